// Every kind of relation is read exactly: each row of the engine once, in the engine's
// order where it has one, through the window a grid keeps and through the walk an export
// makes, on tables large enough to cross a window and a fetch chunk.
#include "EDatabaseError.h"
#include "TDataLink.h"
#include "TDataSource.h"
#include "TField.h"
#include "TTable.h"
#include "PgTestServer.h"
#include "TestDatabase.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Rows 1..n as "a|b" twice over (equal rows repeat), inserted in a scattered order so
// that no order of the engine's is the order of a.
constexpr int kRows = 1300;
#define SQLITE_SERIES(n) \
  "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " #n ") "
const char* const kSqliteBase =
    "CREATE TABLE base (a INTEGER, b TEXT);" SQLITE_SERIES(1300)
    "INSERT INTO base SELECT (i * 7919) % 1300 + 1, 'r' || ((i * 7919) % 1300 + 1) FROM s;"
    "INSERT INTO base SELECT * FROM base;";
const char* const kPgBase =
    "CREATE TABLE base (a INTEGER, b TEXT);"
    "INSERT INTO base SELECT (i * 7919) % 1300 + 1, 'r' || ((i * 7919) % 1300 + 1) "
    "FROM generate_series(1, 1300) i;"
    "INSERT INTO base SELECT * FROM base;";

struct Relation {
  const char* name;
  const char* sqlite;    // what makes it on SQLite after the base table; nullptr: PostgreSQL only
  const char* postgres;  // the same on PostgreSQL
  const char* open;      // the table or view opened
  // The engine's rows as "a|b", in its order when `ordered` (else compared as a multiset).
  const char* rows;
  bool ordered;
};

const Relation kRelations[] = {
    {"KeylessTableWithCopies", "", "", "base", "SELECT a || '|' || b AS x FROM base", false},
    {"ViewOfRepeatedRows",
     "CREATE VIEW rep AS SELECT a, b FROM base UNION ALL SELECT a, b FROM base",
     "CREATE VIEW rep AS SELECT a, b FROM base UNION ALL SELECT a, b FROM base", "rep",
     "SELECT a || '|' || b AS x FROM base UNION ALL SELECT a || '|' || b FROM base", false},
    {"OrderedView", "CREATE VIEW ord AS SELECT a, b FROM base ORDER BY b DESC, a",
     "CREATE VIEW ord AS SELECT a, b FROM base ORDER BY b DESC, a", "ord",
     "SELECT a || '|' || b AS x FROM base ORDER BY b DESC, a", true},
    {"PartitionedWithoutKey", nullptr,
     "CREATE TABLE part (a INTEGER, b TEXT) PARTITION BY RANGE (a);"
     "CREATE TABLE part_low PARTITION OF part FOR VALUES FROM (MINVALUE) TO (651);"
     "CREATE TABLE part_high PARTITION OF part FOR VALUES FROM (651) TO (MAXVALUE);"
     "INSERT INTO part SELECT * FROM base",
     "part", "SELECT a || '|' || b AS x FROM part", false},
    {"MaterializedView", nullptr, "CREATE MATERIALIZED VIEW mat AS SELECT * FROM base", "mat",
     "SELECT a || '|' || b AS x FROM mat", false},
    {"KeyedOnVarchar",
     "CREATE TABLE k (code VARCHAR(12) PRIMARY KEY, a INTEGER, b TEXT) WITHOUT ROWID;"
     "INSERT INTO k SELECT DISTINCT 'c' || a, a, b FROM base",
     "CREATE TABLE k (code VARCHAR(12) PRIMARY KEY, a INTEGER, b TEXT);"
     "INSERT INTO k SELECT DISTINCT 'c' || a, a, b FROM base",
     "k", "SELECT a || '|' || b AS x FROM k ORDER BY code", true},
    {"KeyedOnNumeric",
     "CREATE TABLE k (code NUMERIC(9,2) PRIMARY KEY, a INTEGER, b TEXT) WITHOUT ROWID;"
     "INSERT INTO k SELECT DISTINCT a / 8.0, a, b FROM base",
     "CREATE TABLE k (code NUMERIC(9,3) PRIMARY KEY, a INTEGER, b TEXT);"
     "INSERT INTO k SELECT DISTINCT a / 8.0, a, b FROM base",
     "k", "SELECT a || '|' || b AS x FROM k ORDER BY code", true},
    {"KeyedOnDate",
     "CREATE TABLE k (code DATE PRIMARY KEY, a INTEGER, b TEXT) WITHOUT ROWID;"
     "INSERT INTO k SELECT DISTINCT date('2000-01-01', '+' || a || ' days'), a, b FROM base",
     "CREATE TABLE k (code DATE PRIMARY KEY, a INTEGER, b TEXT);"
     "INSERT INTO k SELECT DISTINCT date '2000-01-01' + a, a, b FROM base",
     "k", "SELECT a || '|' || b AS x FROM k ORDER BY code", true},
    {"KeyedOnTimestamptz", nullptr,
     "CREATE TABLE k (code TIMESTAMPTZ PRIMARY KEY, a INTEGER, b TEXT);"
     "INSERT INTO k SELECT DISTINCT timestamptz '2000-01-01 00:00:00.123456+00' - a * "
     "interval '37 minutes 0.5 seconds', a, b FROM base",
     "k", "SELECT a || '|' || b AS x FROM k ORDER BY code", true},
    {"KeyedOnTime", nullptr,
     "CREATE TABLE k (code TIME PRIMARY KEY, a INTEGER, b TEXT);"
     "INSERT INTO k SELECT DISTINCT time '00:00:00.5' + a * interval '61 seconds', a, b FROM base",
     "k", "SELECT a || '|' || b AS x FROM k ORDER BY code", true},
    {"KeyedOnUuid", nullptr,
     "CREATE TABLE k (code UUID PRIMARY KEY, a INTEGER, b TEXT);"
     "INSERT INTO k SELECT DISTINCT md5(a::text)::uuid, a, b FROM base",
     "k", "SELECT a || '|' || b AS x FROM k ORDER BY code", true},
    {"KeyedOnTextAndInteger",
     "CREATE TABLE k (code TEXT, n INTEGER, a INTEGER, b TEXT, PRIMARY KEY (code, n)) WITHOUT "
     "ROWID;"
     "INSERT INTO k SELECT DISTINCT 'c' || (a % 7), a, a, b FROM base",
     "CREATE TABLE k (code TEXT, n INTEGER, a INTEGER, b TEXT, PRIMARY KEY (code, n));"
     "INSERT INTO k SELECT DISTINCT 'c' || (a % 7), a, a, b FROM base",
     "k", "SELECT a || '|' || b AS x FROM k ORDER BY code, n", true},
};

void PrintTo(const Relation& relation, std::ostream* os) { *os << relation.name; }

class RelationTest : public testing::TestWithParam<std::tuple<TestDriver, Relation>> {
protected:
  void SetUp() override {
    const auto& [driver, relation] = GetParam();
    if (driver == TestDriver::Postgres) TESSERA_REQUIRE_PG_SERVER();
    const char* sql = driver == TestDriver::Sqlite ? relation.sqlite : relation.postgres;
    db = std::make_unique<TestDatabase>(
        QString::fromUtf8(driver == TestDriver::Sqlite ? kSqliteBase : kPgBase), driver);
    if (*sql) db->Exec(QString::fromUtf8(sql));
  }
  // The engine's rows, in its order.
  QStringList EngineRows() const {
    const Relation& relation = std::get<1>(GetParam());
    const QString all = db->Scalar(QStringLiteral("SELECT %1(x, ',') FROM (%2) AS r")
                                       .arg(QLatin1String(db->Sql("group_concat", "string_agg")),
                                            QString::fromUtf8(relation.rows)));
    return all.split(u',');
  }
  static QString Row(const TTable& table) {
    return table.FieldByName(QStringLiteral("a"))->AsString() + u'|' +
           table.FieldByName(QStringLiteral("b"))->AsString();
  }
  // Compares as the relation says: in order, or as multisets.
  void ExpectSameRows(QStringList read, QStringList engine) const {
    if (!std::get<1>(GetParam()).ordered) {
      read.sort();
      engine.sort();
    }
    ASSERT_EQ(read.size(), engine.size());
    EXPECT_EQ(read, engine);
  }
  std::unique_ptr<TestDatabase> db;
};

TEST_P(RelationTest, TheWalkReadsEveryRowOnce) {
  for (const TReading reading : {TReading::Scrollable, TReading::Forward}) {
    SCOPED_TRACE(reading == TReading::Forward ? "forward" : "scrollable");
    TTable table;
    table.SetReading(reading);
    table.SetDatabaseName(db->Path());
    table.SetTableName(QString::fromUtf8(std::get<1>(GetParam()).open));
    table.Open();
    QStringList read;
    for (table.First(); !table.Eof(); table.Next()) read << Row(table);
    ExpectSameRows(read, EngineRows());
  }
}

TEST_P(RelationTest, AGridWindowPagedBothWaysReadsEveryRowOnce) {
  TTable table;
  table.SetDatabaseName(db->Path());
  table.SetTableName(QString::fromUtf8(std::get<1>(GetParam()).open));
  TDataSource source(&table);
  TDataLink link;
  link.SetDataSource(&source);
  link.SetBufferCount(37);
  table.Open();
  const QStringList engine = EngineRows();
  // Down a page at a time, each window's rows read where the link shows them: together
  // they cover every place once.
  std::map<int, QString> pages;
  table.First();
  while (!table.Eof()) {
    const int first = table.RecNo() - link.CurrentRecordIndex();
    for (int row = 0; row < link.RecordCount(); ++row) {
      link.SetActiveRecord(row);
      pages[first + row] = Row(table);
    }
    link.SetActiveRecord(link.CurrentRecordIndex());
    // To the record after the window, which the next window shows with what follows.
    table.MoveBy(first + link.RecordCount() - table.RecNo());
  }
  QStringList down;
  for (const auto& [place, row] : pages) down << row;
  ASSERT_EQ(pages.begin()->first, 1);
  ASSERT_EQ(pages.rbegin()->first, static_cast<int>(pages.size()));
  ExpectSameRows(down, engine);
  // Up from the end one row at a time, then the positions a scroll bar jumps to.
  table.Last();
  EXPECT_EQ(table.RecNo(), engine.size());
  QStringList up;
  for (; !table.Bof(); table.Prior()) up.prepend(Row(table));
  ExpectSameRows(up, engine);
  if (std::get<1>(GetParam()).ordered || std::get<0>(GetParam()) == TestDriver::Sqlite) {
    table.First();
    table.MoveBy(engine.size() / 2);
    EXPECT_EQ(table.RecNo(), engine.size() / 2 + 1);
    EXPECT_EQ(Row(table), engine.at(engine.size() / 2));
  }
}

std::string RelationName(const testing::TestParamInfo<std::tuple<TestDriver, Relation>>& info) {
  return std::string(DriverName(std::get<0>(info.param))) + std::get<1>(info.param).name;
}

// Each relation on each driver that has it.
std::vector<std::tuple<TestDriver, Relation>> Cases() {
  std::vector<std::tuple<TestDriver, Relation>> cases;
  for (const Relation& relation : kRelations) {
    if (relation.sqlite) cases.emplace_back(TestDriver::Sqlite, relation);
    cases.emplace_back(TestDriver::Postgres, relation);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Relations, RelationTest, testing::ValuesIn(Cases()), RelationName);

}  // namespace
