/*
 * Routes each call by whether a scratch schema exists: with one, SQL goes to PostgreSQL through
 * it, otherwise to the SQLite file at the stored path. The constructor makes that choice once. The
 * schema has to exist before the alias file, which takes the schema's name as its search path.
 */
#include "TestDatabase.h"

#include "EDatabaseError.h"
#include "PgAliasFile.h"
#include "PgTestServer.h"
#include "SqliteScript.h"

#include <gtest/gtest.h>

namespace {

const QString kAlias = QStringLiteral("PGTEST");

}  // namespace

TestDatabase::TestDatabase(const QString& sql, TestDriver driver) : m_driver(driver) {
  if (driver == TestDriver::Sqlite) {
    m_path = m_dir.filePath(QStringLiteral("test.db"));
    // Setting the version writes the header, so a real database file exists even without a script.
    Exec(sql.isEmpty() ? QStringLiteral("PRAGMA user_version = 1") : sql);
    return;
  }
  m_schema = std::make_unique<testsupport::PgScratchSchema>();
  m_path = kAlias;
  m_aliases = std::make_unique<testsupport::PgAliasFile>(kAlias, true, m_schema->Name());
  if (!sql.isEmpty()) Exec(sql);
}

// Defaulted here because the header only forward-declares the types its unique_ptr members delete.
TestDatabase::~TestDatabase() = default;

QString TestDatabase::AliasFile() const { return m_aliases ? m_aliases->Path() : QString(); }

QString TestDatabase::AliasSection(const QString& name) const {
  return testsupport::PgAliasFile::Section(name, true, m_schema ? m_schema->Name() : QString());
}

void TestDatabase::Exec(const QString& sql) const {
  if (m_schema) return m_schema->Exec(sql.toStdString());
  testsupport::RunSqlite(m_path, sql.toStdString());
}

void TestDatabase::Insert(const std::string& table, const std::vector<QVariant>& values) const {
  std::string sql = "INSERT INTO " + table + " VALUES (";
  // Three values give ($1,$2,$3) for PostgreSQL and (?,?,?) for SQLite.
  for (size_t i = 0; i < values.size(); ++i)
    sql += (i ? "," : "") + (m_schema ? "$" + std::to_string(i + 1) : std::string("?"));
  sql += ")";
  if (m_schema) return m_schema->ExecWithValues(sql, values);
  testsupport::RunSqliteWithValues(m_path, sql, values);
}

QString TestDatabase::Scalar(const QString& sql) const {
  if (m_schema) return m_schema->Scalar(sql.toStdString());
  return testsupport::SqliteScalar(m_path, sql.toStdString());
}

// Exceptions of other types pass through to the caller.
QString ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
  return QStringLiteral("<no error>");
}
