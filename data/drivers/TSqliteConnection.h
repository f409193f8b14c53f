#pragma once
#include "TDriverConnection.h"
#include "TPositionalTable.h"

struct sqlite3;
class TSqliteStatement;

// A SQLite database file, opened for reading and writing (read-only when the file is
// write-protected), never created: a missing file is an error. Waits up to two
// seconds for a lock held by another program before reporting it.
class TSqliteConnection : public TDriverConnection {
public:
  explicit TSqliteConnection(const TDatabaseParams& params);
  ~TSqliteConnection() override;

  QString DatabaseName() const override { return m_name; }
  // The database file and its -journal, -wal and -shm companions.
  QStringList Files() const override;
  QStringList TableNames(bool systemTables) override;
  // A table opens keyed (TSqliteTable), a view by place (TPositionalTable); with a view
  // of records, by place over a copy in their order (TSqliteViewCursor).
  std::unique_ptr<TDriverTable> OpenTable(const QString& tableName, TReading reading,
                                          const TRecordView& view = {}) override;
  // One statement that reads and returns rows: sqlite3_stmt_readonly's word, and any
  // text after the first statement but comments and white space, refuse it. Parameters
  // go by any of SQLite's forms (:name, @name, $name, ?NNN as "NNN"); a value that is
  // an integer as written binds as one, any other as text; each must have a value.
  std::unique_ptr<TDriverTable> OpenQuery(const QString& sql, const TQueryParams& params,
                                          TReading reading) override;

  sqlite3* Handle() const { return m_db; }
  // Raises EDatabaseError for result code `rc`, with `what` (the thing concerned).
  [[noreturn]] void Fail(int rc, const QString& what) const;

private:
  // Reads `statement`'s rows by place as the fields `columns` (see Describe).
  std::unique_ptr<TDriverTable> ByPlace(std::unique_ptr<TSqliteStatement> statement,
                                        std::vector<TDriverColumn> columns, const QString& name,
                                        const QString& readOnly,
                                        TPositionalTable::Answers answers = {});
  // Each result column of `statement` as a field typed as its source column was declared
  // (a computed one by its first value).
  std::vector<TDriverColumn> Describe(TSqliteStatement& statement);
  // The view `view` of table or view `name` (`isView` says which).
  std::unique_ptr<TDriverTable> OpenView(const QString& name, bool isView, const TRecordView& view);
  QString m_name;
  QString m_path;
  sqlite3* m_db = nullptr;
};
