#pragma once
#include "../TFieldValue.h"
#include <QString>

struct sqlite3;
struct sqlite3_stmt;
class TSqliteConnection;

// One prepared statement, reset and cleared on every Reset so it can be run again.
class TSqliteStatement {
public:
  // `what` names the thing concerned in error messages (the table).
  TSqliteStatement(TSqliteConnection* connection, const QString& sql, const QString& what,
                   bool persistent);
  ~TSqliteStatement();
  TSqliteStatement(const TSqliteStatement&) = delete;
  TSqliteStatement& operator=(const TSqliteStatement&) = delete;

  void Reset();
  // Back to the first row, the bindings kept.
  void Rewind();
  void Bind(int index, const TFieldValue& value);  // 1-based, as SQLite counts
  void BindInt(int index, qint64 value);
  bool Step();  // true when a row is ready; raises on error (after a reset)
  int ColumnCount() const;
  TFieldValue Column(int index) const;  // 0-based
  // Column(first + i) written into into[i] for i in [0, count), each text or blob
  // buffer reused when it is not shared and large enough: a record walk then allocates
  // nothing per row.
  void ReadColumns(int first, int count, TFieldValue* into) const;
  qint64 ColumnInt(int index) const;
  QByteArray ColumnText(int index) const;
  sqlite3_stmt* Handle() const { return m_stmt; }

private:
  TSqliteConnection* m_connection;
  QString m_what;
  sqlite3_stmt* m_stmt = nullptr;
};
