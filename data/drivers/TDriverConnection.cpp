#include "TDriverConnection.h"

#include "../EDatabaseError.h"
#include "TSqliteConnection.h"

std::unique_ptr<TDriverConnection> TDriverConnection::Connect(const TDatabaseParams& params) {
  if (params.driver.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
    return std::make_unique<TSqliteConnection>(params);
  // PostgreSQL joins here once its driver exists.
  throw EDatabaseError(QStringLiteral("Database '%1' needs the driver '%2', which is not available")
                           .arg(params.name, params.driver));
}
