#pragma once
// Test databases are written through SQLite's C interface directly, so the code under
// test builds none of its own fixtures.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace testsupport {

// Runs `sql` (any number of statements) on the database file at `path`, creating it if
// need be; a failure fails the test with SQLite's message.
inline void RunSqlite(const QString& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  // Temporary files need no flushing to the disk; it would only slow the tests down.
  sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message << " in: " << sql;
}

// Runs one statement with two parameters on the database file at `path`: ?1 takes
// `value` (as a blob, or as text when `asText`), ?2 the integer `key`. For pictures and
// memos that a literal would not carry.
inline void RunSqliteWithValue(const QString& path, const std::string& sql, const QByteArray& value,
                               int key, bool asText = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  const int prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  const std::string message = sqlite3_errmsg(db);
  if (prepared == SQLITE_OK) {
    if (asText)
      sqlite3_bind_text(statement, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    else sqlite3_bind_blob(statement, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, key);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db) << " in: " << sql;
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  ASSERT_EQ(prepared, SQLITE_OK) << message << " in: " << sql;
}

// The first column of the first row of a query on the database file at `path`, as
// text: "NULL" for a null, "<no row>" when there is none.
inline QString SqliteScalar(const QString& path, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db) << " in: " << sql;
  QString result = QStringLiteral("<no row>");
  if (statement && sqlite3_step(statement) == SQLITE_ROW) {
    result =
        sqlite3_column_type(statement, 0) == SQLITE_NULL
            ? QStringLiteral("NULL")
            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return result;
}

}  // namespace testsupport
