#include "TestDatabase.h"

#include "EDatabaseError.h"
#include "PgTestServer.h"

#include <QFile>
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

const QString kAlias = QStringLiteral("PGTEST");

}  // namespace

TestDatabase::TestDatabase(const QString& sql, TestDriver driver) : m_driver(driver) {
  if (driver == TestDriver::Sqlite) {
    m_path = m_dir.filePath(QStringLiteral("test.db"));
    Exec(sql.isEmpty() ? QStringLiteral("PRAGMA user_version = 1") : sql);
    return;
  }
  m_schema = std::make_unique<testsupport::PgScratchSchema>();
  m_path = kAlias;
  m_aliasFile = m_dir.filePath(QStringLiteral("aliases.ini"));
  QFile file(m_aliasFile);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AliasSection(kAlias).toUtf8());
  file.close();
  m_hadAliases = qEnvironmentVariableIsSet("TESSERA_ALIASES");
  m_previousAliases = qgetenv("TESSERA_ALIASES");
  qputenv("TESSERA_ALIASES", m_aliasFile.toUtf8());
  if (!sql.isEmpty()) Exec(sql);
}

TestDatabase::~TestDatabase() {
  if (m_driver != TestDriver::Postgres) return;
  if (m_hadAliases)
    qputenv("TESSERA_ALIASES", m_previousAliases);
  else
    qunsetenv("TESSERA_ALIASES");
}

QString TestDatabase::AliasSection(const QString& name) const {
  const auto& server = testsupport::PgTestServer::Get();
  return QStringLiteral(
             "[%1]\ndriver=postgresql\nhost=%2\nport=%3\ndbname=%4\nuser=%5\npassword=%6\n"
             "options=-csearch_path=%7\n")
      .arg(name, server.Host(), server.Port(), server.DatabaseName(), server.User(),
           server.Password(), m_schema ? m_schema->Name() : QString());
}

void TestDatabase::Exec(const QString& sql) const {
  if (m_schema) return m_schema->Exec(sql.toStdString());
  Db db(m_path);
  char* error = nullptr;
  // Temporary files need no flushing to the disk; it would only slow the tests down.
  sqlite3_exec(db.db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  const int rc = sqlite3_exec(db.db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in: " << sql.toStdString();
  sqlite3_free(error);
}

QString TestDatabase::Scalar(const QString& sql) const {
  if (m_schema) return m_schema->Scalar(sql.toStdString());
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
