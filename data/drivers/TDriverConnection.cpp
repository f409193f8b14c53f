#include "TDriverConnection.h"

#include "../EDatabaseError.h"
#include "TSqliteConnection.h"

std::unique_ptr<TDriverConnection> TDriverConnection::Connect(const TDatabaseSpec& spec) {
  if (spec.driver.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
    return std::make_unique<TSqliteConnection>(spec);
  // PostgreSQL joins here once its driver exists.
  throw EDatabaseError(QStringLiteral("Database '%1' needs the driver '%2', which is not available")
                           .arg(spec.name, spec.driver));
}
