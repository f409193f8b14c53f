/*
 * Picks the driver by its name, ignoring letter case: SQLite is built in, PostgreSQL comes from a
 * module loaded on demand, and any other name raises.
 */
#include "TDriverConnection.h"

#include "../EDatabaseError.h"
#include "TDriverModule.h"
#include "TSqliteConnection.h"

std::unique_ptr<TDriverConnection> TDriverConnection::Connect(const TDatabaseParams& params,
                                                              const TLoginPrompt& prompt,
                                                              const TServerWaitPtr& wait) {
  if (params.driver.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
    return std::make_unique<TSqliteConnection>(params);
  // The module's entry returns a raw pointer, which the unique_ptr takes over. Prompt and wait go
  // to this driver alone.
  if (params.driver.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0)
    return std::unique_ptr<TDriverConnection>(
        TDriverModule::Load(params, QStringLiteral("tessera-postgresql.so"))(params, prompt, wait));
  throw EDatabaseError(QStringLiteral("Database '%1' needs the driver '%2', which is not available")
                           .arg(params.name, params.driver));
}
