/*
 * Holds what the drivers share: the errors they raise in common wording, and default answers for
 * searching and for naming a row across readings. Identity and Locate work as a pair, the first
 * taking a value from a record of one reading and the second turning it back into a key in
 * another.
 */
#include "TDriverConnection.h"

#include "../ClosestNames.h"
#include "../EDatabaseError.h"

void TDriverTable::RaiseInsertDropped() const {
  throw EDatabaseError(
      QStringLiteral("Table '%1' ignored the new record: a trigger or a conflict clause dropped it")
          .arg(Name()));
}

void TDriverTable::RaiseUpdateDropped(const TRecordKey& key) {
  // Asks the database again to tell two causes apart: a row still there means the write was
  // dropped, a missing one that it was deleted.
  if (Exists(key))
    throw EDatabaseError(
        QStringLiteral("Table '%1' ignored the change: a trigger or a conflict clause dropped it")
            .arg(Name()));
  throw EDatabaseError(
      QStringLiteral("Record not found in table '%1': another program deleted it").arg(Name()));
}

void TDriverTable::RaiseChangedSince() const {
  throw EDatabaseError(
      QStringLiteral("Record in table '%1' was changed by another user since it was read")
          .arg(Name()));
}

QString TDriverTable::ReadOnlyMessage() const {
  const QString reason = ReadOnlyReason();
  if (reason.isEmpty()) return {};
  const QString what =
      Name().isEmpty() ? QStringLiteral("Query") : QStringLiteral("Table '%1'").arg(Name());
  return QStringLiteral("%1 is read-only: %2").arg(what, reason);
}

// Call it when ReadOnlyReason gives a reason; without one the message is empty.
void TDriverTable::RaiseReadOnly() const { throw EDatabaseError(ReadOnlyMessage()); }

void TDriverConnection::RaiseNotAQuery() {
  throw EDatabaseError(
      QStringLiteral("Query: only a statement that reads can be run, and this one would change "
                     "the database or returns no rows; nothing was changed"));
}

void TDriverConnection::RaiseNoSuchTable(const QString& tableName) {
  QString suggestion;
  // A name that cannot be a table's is not measured against the others.
  if (!tableName.isEmpty() && !tableName.contains(QChar(0))) {
    try {
      // System tables are left out of the suggestions.
      suggestion = ClosestNames::Suggestion(ClosestNames::Of(tableName, TableNames(false)));
    } catch (const EDatabaseError&) {
      // The names could not be read: the message is complete without them.
    }
  }
  // All three texts go into one arg call, so a table name that itself contains %2 is not expanded.
  throw EDatabaseError(QStringLiteral("Table '%1' does not exist in database '%2'%3")
                           .arg(tableName, DatabaseName(), suggestion));
}

std::optional<TRecordKey> TDriverTable::Find(const TFindRequest&, const TRecordKey*) {
  throw EDatabaseError(QStringLiteral("%1 cannot be searched")
                           .arg(Name().isEmpty() ? QStringLiteral("Query")
                                                 : QStringLiteral("Table '%1'").arg(Name())));
}

TFieldValue TDriverTable::Identity(const TRecord& record) const {
  // A key (5) gives 5; a key (5, 2) gives null, since one value cannot name that row.
  return Keyed() && record.key.size() == 1 ? record.key[0] : TFieldValue();
}

std::optional<TRecordKey> TDriverTable::Locate(const TFieldValue& identity) {
  if (!Keyed() || identity.kind == TFieldValue::Null) return std::nullopt;
  TRecordKey key{identity};
  // The row may be gone since its identity was taken, so the key is returned only after the
  // database confirms it.
  if (!Exists(key)) return std::nullopt;
  return key;
}
