#include "TDriverConnection.h"

#include "../EDatabaseError.h"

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
