#pragma once
// Test databases are written through SQLite's C interface directly, so the code under
// test builds none of its own fixtures.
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
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace testsupport
