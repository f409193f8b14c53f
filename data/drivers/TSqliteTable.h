#pragma once
#include "TDriverConnection.h"
#include "TSqliteStatement.h"
#include <functional>
#include <memory>

class TSqliteConnection;

// One SQLite table. Records are walked in key order: the rowid, or the primary key of
// a table declared WITHOUT ROWID. Key ranges are row-value comparisons on the key
// columns ("WHERE (k1,k2) > (?,?) ORDER BY k1,k2"), so every move costs an index seek,
// never a scan. Names enter SQL only as quoted identifiers, values only as bound
// parameters. Statements are prepared once per table and reused.
class TSqliteTable : public TDriverTable {
public:
  TSqliteTable(TSqliteConnection* connection, const QString& tableName);
  ~TSqliteTable() override;

  QString Name() const override { return m_name; }
  const std::vector<TDriverColumn>& Columns() const override { return m_columns; }

  std::vector<TRecord> Fetch(Seek seek, const TRecordKey* key, int limit, qint64 skip) override;
  void OpenCursor(const TRecordKey* key) override;
  bool Step(TRecord& record) override;
  void CloseCursor() override;
  qint64 Count(const TRecordKey* before) override;
  bool Exists(const TRecordKey& key) override;
  // Searched in key order from `from`, by an index seek on the key.
  std::optional<TRecordKey> Find(const TFindRequest& request, const TRecordKey* from) override;
  TRecordKey Insert(const std::vector<int>& columns,
                    const std::vector<TFieldValue>& values) override;
  // SQLite keeps no row versions: a change or deletion applies only where every column
  // still holds the value read.
  TRecordKey Update(const TRecord& original, const std::vector<int>& columns,
                    const std::vector<TFieldValue>& values) override;
  void Delete(const TRecord& original) override;

  // The key as expressions of the table's SQL, in key order.
  const std::vector<QString>& KeyColumns() const { return m_keyColumns; }

  // Double quotes around `name`, inner double quotes doubled.
  static QString QuoteIdentifier(const QString& name);

private:
  TSqliteStatement& Cached(int slot, const std::function<QString()>& sql);
  void ReadRecord(TSqliteStatement& st, TRecord& record) const;
  void BindKey(TSqliteStatement& st, int first, const TRecordKey& key) const;
  // How many key columns a read selects before the table's columns: none when a column
  // is the rowid and brings the key itself.
  int SelectedKeyCount() const;
  QString SelectList() const;
  QString KeyTuple() const;
  QString KeyParams() const;
  QString KeyOrder(bool descending) const;
  QString ReturningKey() const;
  void CheckKey(const TRecordKey& key) const;
  // "(k) = (?) AND "c1" IS ? AND ...": the record at its key, as it was read.
  QString AsRead() const;
  void BindAsRead(TSqliteStatement& st, int first, const TRecord& original) const;
  // The error for a write that found no row as it was read: changed since, deleted, or
  // dropped by a trigger.
  [[noreturn]] void NotAsRead(const TRecord& original);

  TSqliteConnection* m_connection;
  QString m_name;
  QString m_quotedName;
  std::vector<TDriverColumn> m_columns;
  std::vector<QString> m_keyColumns;  // quoted key expressions in key order
  int m_keyColumn = -1;  // the column that is the rowid under another name, -1 when none
  std::vector<std::unique_ptr<TSqliteStatement>> m_cache;
  std::unique_ptr<TSqliteStatement> m_cursor;
};
