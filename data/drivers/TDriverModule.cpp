#include "TDriverModule.h"

#include "../EDatabaseError.h"
#include "../ShippedFiles.h"

#include <QLibrary>

TDriverModule::Entry TDriverModule::Load(const TDatabaseParams& params, const QString& fileName) {
  // Never unloaded: the libraries a driver links (TLS, Kerberos) leave exit handlers behind.
  QLibrary library(ShippedFiles::ModuleDirectory(ShippedFiles::ProgramDirectory(), fileName) +
                   fileName);
  if (auto entry = reinterpret_cast<Entry>(library.resolve("tessera_connect"))) return entry;
  throw EDatabaseError(
      QStringLiteral("Database '%1' needs the driver '%2', which is not available: %3")
          .arg(params.name, params.driver, library.errorString()));
}
