#pragma once
#include "TDriverConnection.h"

#include <QString>

// A driver built as a module of its own, loaded the first time a database needs it and
// kept for the rest of the run: its library and everything that library links then cost
// nothing to a run that never opens such a database. A module names its entry
// `tessera_connect`, of type Entry, with the contract of TDriverConnection::Connect.
class TDriverModule {
public:
  using Entry = TDriverConnection* (*)(const TDatabaseParams& params, const TLoginPrompt& prompt,
                                       const TServerWaitPtr& wait);

  // The entry of the module `fileName` (found by ShippedFiles::ModuleDirectory from the
  // program's folder); raises the data layer's "needs the driver" error, with the
  // loader's reason, when the module cannot be loaded.
  static Entry Load(const TDatabaseParams& params, const QString& fileName);
};
