#pragma once
// Test databases are written through SQLite's C interface directly, so the code under
// test builds none of its own fixtures.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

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

// Runs one statement on the database file at `path` with `values` bound in order: a
// null QVariant as null, a QByteArray as a blob, Booleans and integers as integers, a
// double as a real, anything else as text. For pictures, memos and values that a
// literal would not carry.
inline void RunSqliteWithValues(const QString& path, const std::string& sql,
                                const std::vector<QVariant>& values) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  const int prepared = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  const std::string message = sqlite3_errmsg(db);
  if (prepared == SQLITE_OK) {
    for (size_t i = 0; i < values.size(); ++i) {
      const QVariant& v = values[i];
      const int n = int(i) + 1;
      switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType: sqlite3_bind_null(statement, n); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong: sqlite3_bind_int64(statement, n, v.toLongLong()); break;
        case QMetaType::Double: sqlite3_bind_double(statement, n, v.toDouble()); break;
        case QMetaType::QByteArray: {
          const QByteArray bytes = v.toByteArray();
          sqlite3_bind_blob(statement, n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
          break;
        }
        default: {
          const QByteArray text = v.toString().toUtf8();
          sqlite3_bind_text(statement, n, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
      }
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db) << " in: " << sql;
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  ASSERT_EQ(prepared, SQLITE_OK) << message << " in: " << sql;
}

// One statement whose ?1 takes `value` (as a blob, or as text when `asText`) and ?2 the
// integer `key`.
inline void RunSqliteWithValue(const QString& path, const std::string& sql, const QByteArray& value,
                               int key, bool asText = false) {
  RunSqliteWithValues(path, sql,
                      {asText ? QVariant(QString::fromUtf8(value)) : QVariant(value), key});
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
