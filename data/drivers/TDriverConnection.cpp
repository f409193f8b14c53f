#include "TDriverConnection.h"

#include "../EDatabaseError.h"
#include "TPgConnection.h"
#include "TSqliteConnection.h"

std::unique_ptr<TDriverConnection> TDriverConnection::Connect(const TDatabaseParams& params,
                                                              const TLoginPrompt& prompt) {
  if (params.driver.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
    return std::make_unique<TSqliteConnection>(params);
  if (params.driver.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0)
    return std::make_unique<TPgConnection>(params, prompt);
  throw EDatabaseError(QStringLiteral("Database '%1' needs the driver '%2', which is not available")
                           .arg(params.name, params.driver));
}

void TDriverTable::RaiseInsertDropped() const {
  throw EDatabaseError(
      QStringLiteral("Table '%1' ignored the new record: a trigger or a conflict clause dropped it")
          .arg(Name()));
}

void TDriverTable::RaiseUpdateDropped(const TRecordKey& key) {
  if (Exists(key))
    throw EDatabaseError(
        QStringLiteral("Table '%1' ignored the change: a trigger or a conflict clause dropped it")
            .arg(Name()));
  throw EDatabaseError(
      QStringLiteral("Record not found in table '%1': another program deleted it").arg(Name()));
}
