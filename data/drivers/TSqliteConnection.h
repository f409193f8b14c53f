#pragma once
#include "TDriverConnection.h"

struct sqlite3;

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
  std::unique_ptr<TDriverTable> OpenTable(const QString& tableName) override;

  sqlite3* Handle() const { return m_db; }
  // Raises EDatabaseError for result code `rc`, with `what` (the thing concerned).
  [[noreturn]] void Fail(int rc, const QString& what) const;

private:
  QString m_name;
  QString m_path;
  sqlite3* m_db = nullptr;
};
