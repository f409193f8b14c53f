#include "TestDatabase.h"

#include "EDatabaseError.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct Db {
  explicit Db(const QString& path) {
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~Db() { sqlite3_close(db); }
  sqlite3* db = nullptr;
};

}  // namespace

TestDatabase::TestDatabase(const QString& sql) : m_path(m_dir.filePath(QStringLiteral("test.db"))) {
  Exec(sql.isEmpty() ? QStringLiteral("PRAGMA user_version = 1") : sql);
}

void TestDatabase::Exec(const QString& sql) const {
  Db db(m_path);
  char* error = nullptr;
  // Temporary files need no flushing to the disk; it would only slow the tests down.
  sqlite3_exec(db.db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  const int rc = sqlite3_exec(db.db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in: " << sql.toStdString();
  sqlite3_free(error);
}

QString TestDatabase::Scalar(const QString& sql) const {
  Db db(m_path);
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db.db);
  QString result = QStringLiteral("<no row>");
  if (st && sqlite3_step(st) == SQLITE_ROW) {
    result = sqlite3_column_type(st, 0) == SQLITE_NULL
                 ? QStringLiteral("NULL")
                 : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  return result;
}

QString ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
  return QStringLiteral("<no error>");
}
