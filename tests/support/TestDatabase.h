#pragma once
#include "QStringPrinting.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {
class PgAliasFile;
class PgScratchSchema;
}  // namespace testsupport

// The database servers a shared test runs against.
enum class TestDriver { Sqlite, Postgres };
inline const char* DriverName(TestDriver driver) {
  return driver == TestDriver::Sqlite ? "Sqlite" : "Postgres";
}

// A database that disappears with the object: a SQLite file in a temporary folder, or a
// schema of its own on the test PostgreSQL server (tests/support/PgTestServer.h), which
// an alias in a temporary alias file names ($TESSERA_ALIASES points there while the
// object lives). The SQL runs through the engines' C interfaces directly, so the data
// layer under test builds nothing itself. A PostgreSQL database needs the server: call
// TESSERA_REQUIRE_PG_SERVER() before making one.
class TestDatabase {
public:
  explicit TestDatabase(const QString& sql = QString(), TestDriver driver = TestDriver::Sqlite);
  ~TestDatabase();
  TestDriver Driver() const { return m_driver; }
  // What opens the database: the SQLite file's path, or the PostgreSQL alias.
  const QString& Path() const { return m_path; }
  const QTemporaryDir& Dir() const { return m_dir; }
  // The alias file of a PostgreSQL database (empty for SQLite).
  QString AliasFile() const;
  // The alias file's section for the PostgreSQL database, under `name` (for tests that
  // write alias files of their own).
  QString AliasSection(const QString& name) const;
  void Exec(const QString& sql) const;  // fails the test on error
  // Adds one row to `table` with `values` bound in order (see RunSqliteWithValues): for
  // pictures, memos and values that a literal would not carry the same in both.
  void Insert(const std::string& table, const std::vector<QVariant>& values) const;
  // The first column of the first row of a query, as text ("NULL" for null).
  QString Scalar(const QString& sql) const;
  // `sqlite` or `postgres`, by this database's driver (for SQL that differs).
  const char* Sql(const char* sqlite, const char* postgres) const {
    return m_driver == TestDriver::Sqlite ? sqlite : postgres;
  }

private:
  QTemporaryDir m_dir;
  TestDriver m_driver;
  QString m_path;
  std::unique_ptr<testsupport::PgScratchSchema> m_schema;
  std::unique_ptr<testsupport::PgAliasFile> m_aliases;
};

// The message of the EDatabaseError that `action` raises, or "<no error>".
QString ErrorOf(const std::function<void()>& action);

inline void PrintTo(TestDriver d, std::ostream* os) { *os << DriverName(d); }

// Instantiates a suite parameterized on TestDriver once per driver, named by it:
// INSTANTIATE_TEST_SUITE_P(Drivers, Suite, kEveryTestDriver, TestDriverName).
inline const auto kEveryTestDriver = testing::Values(TestDriver::Sqlite, TestDriver::Postgres);
inline std::string TestDriverName(const testing::TestParamInfo<TestDriver>& info) {
  return DriverName(info.param);
}
