/*
 * Gives a test its own database on either driver and runs SQL on it outside the data layer. SQLite
 * gets a file in the temporary folder; PostgreSQL gets a scratch schema, reached through an alias
 * file that TESSERA_ALIASES names until destruction. A non-null m_schema later routes the SQL to
 * PostgreSQL.
 */
#include "TestDatabase.h"

#include "EDatabaseError.h"
#include "PgTestServer.h"
#include "SqliteScript.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kAlias = QStringLiteral("PGTEST");

}  // namespace

TestDatabase::TestDatabase(const QString& sql, TestDriver driver) : m_driver(driver) {
  if (driver == TestDriver::Sqlite) {
    m_path = m_dir.filePath(QStringLiteral("test.db"));
    Exec(sql.isEmpty() ? QStringLiteral("PRAGMA user_version = 1") : sql);
    return;
  }
  // Must precede AliasSection, which puts the schema's name into search_path.
  m_schema = std::make_unique<testsupport::PgScratchSchema>();
  m_path = kAlias;
  m_aliasFile = m_dir.filePath(QStringLiteral("aliases.ini"));
  QFile file(m_aliasFile);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(AliasSection(kAlias).toUtf8());
  file.close();
  // qgetenv returns an empty value for unset too, so this flag decides between restoring and
  // unsetting.
  m_hadAliases = qEnvironmentVariableIsSet("TESSERA_ALIASES");
  m_previousAliases = qgetenv("TESSERA_ALIASES");
  qputenv("TESSERA_ALIASES", m_aliasFile.toUtf8());
  if (!sql.isEmpty()) Exec(sql);
}

TestDatabase::~TestDatabase() {
  if (m_driver != TestDriver::Postgres) return;
  if (m_hadAliases) qputenv("TESSERA_ALIASES", m_previousAliases);
  else qunsetenv("TESSERA_ALIASES");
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
  testsupport::RunSqlite(m_path, sql.toStdString());
}

QString TestDatabase::Scalar(const QString& sql) const {
  if (m_schema) return m_schema->Scalar(sql.toStdString());
  return testsupport::SqliteScalar(m_path, sql.toStdString());
}

QString ErrorOf(const std::function<void()>& action) {
  try {
    // Exceptions of other types pass through to the caller.
    action();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
  return QStringLiteral("<no error>");
}
