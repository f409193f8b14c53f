// A query in place of a table: its rows exactly, its parameters bound and never pasted,
// nothing written, each result column typed as its source column.
#include "EDatabaseError.h"
#include "TField.h"
#include "TFieldTypes.h"
#include "TTable.h"
#include "PgTestServer.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Runs each test once per database driver against a fresh 2500-row table named base, where row i
// holds the text 'r' followed by i. Tests pass through Open, which points the shared table at a
// statement and turns any error into its message, and then read rows with Column or move the table
// directly. Expected results come from fixed values or from db, which asks the engine the same
// question without going through the table. SetUp has to build db first, since Open takes the
// database path from it.
class QueryTest : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    if (GetParam() == TestDriver::Postgres) TESSERA_REQUIRE_PG_SERVER();
    // The 2500 rows come from a recursive select on SQLite and from generate_series on PostgreSQL,
    // so both drivers start from identical data.
    db = std::make_unique<TestDatabase>(
        QString::fromUtf8(
            Sql("CREATE TABLE base (a INTEGER PRIMARY KEY, b TEXT);"
                "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s "
                "WHERE i < 2500) INSERT INTO base SELECT i, 'r' || i FROM s;",
                "CREATE TABLE base (a INTEGER PRIMARY KEY, b TEXT);"
                "INSERT INTO base SELECT i, 'r' || i FROM generate_series(1, 2500) i;")),
        GetParam());
  }
  // Depends on the test's parameter alone, so SetUp can call it while db is still null.
  const char* Sql(const char* sqlite, const char* postgres) const {
    return GetParam() == TestDriver::Sqlite ? sqlite : postgres;
  }
  // Opens `sql` with `params`; the error's message, or empty when it opened.
  QString Open(const QString& sql, const TQueryParams& params = {},
               TReading reading = TReading::Scrollable) {
    // One test may call this many times on the same table, so the previous statement is closed
    // before the reading mode, text and parameters change.
    table.Close();
    table.SetReading(reading);
    table.SetDatabaseName(db->Path());
    table.SetSQL(sql);
    table.SetParams(params);
    const QString error = ErrorOf([&] { table.Open(); });
    // ErrorOf reports success as the text "<no error>"; turning that into an empty string lets
    // callers compare with QString().
    return error == QLatin1String("<no error>") ? QString() : error;
  }
  QStringList Column(const char* field) {
    QStringList values;
    // Starts with First, so the whole result is read wherever the table stood, and ends with the
    // table at Eof.
    for (table.First(); !table.Eof(); table.Next())
      values << table.FieldByName(QString::fromUtf8(field))->AsString();
    return values;
  }
  // Declared before table, so it is destroyed after it: the table never outlives the database
  // object it was opened on.
  std::unique_ptr<TestDatabase> db;
  TTable table;
};

// Both conditions matter: 'r24%' alone also matches 24 and 240 to 249, and a > 2390 removes those
// 11 rows, leaving 2499 down to 2400, which is 100 rows. Parameter names are given without their
// marker: "low" for :low, "1" for $1.
TEST_P(QueryTest, ParametersAreBoundByNameAndRowsComeInTheQuerysOrder) {
  ASSERT_EQ(Open(QString::fromUtf8(
                     Sql("SELECT a, b FROM base WHERE a > :low AND b LIKE :pattern ORDER BY a DESC",
                         "SELECT a, b FROM base WHERE a > $1 AND b LIKE $2 ORDER BY a DESC")),
                 {{QString::fromUtf8(Sql("low", "1")), QStringLiteral("2390")},
                  {QString::fromUtf8(Sql("pattern", "2")), QStringLiteral("r24%")}}),
            QString());
  QStringList expected;
  for (int a = 2499; a >= 2400; --a) expected << QString::number(a);
  EXPECT_EQ(Column("a"), expected);
  EXPECT_EQ(table.RecordCount(), 100);
}

TEST_P(QueryTest, AHostileValueIsOnlyAValue) {
  // Pasted into the text, the quote would end the literal at 'r1', match row 1 and let DROP TABLE
  // follow. Bound, it equals no b, so the result is empty and base still counts 2500.
  const QString hostile = QStringLiteral("r1'; DROP TABLE base; --");
  ASSERT_EQ(Open(QString::fromUtf8(
                     Sql("SELECT a FROM base WHERE b = :b", "SELECT a FROM base WHERE b = $1")),
                 {{QString::fromUtf8(Sql("b", "1")), hostile}}),
            QString());
  EXPECT_EQ(Column("a"), QStringList());
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT count(*) FROM base")), "2500");
}

TEST_P(QueryTest, AQueryLargerThanAChunkIsReadWholeThroughEveryPath) {
  ASSERT_EQ(Open(QStringLiteral("SELECT b, a FROM base ORDER BY b")), QString());
  const QStringList walked = Column("b");
  QStringList expected;
  for (int a = 1; a <= 2500; ++a) expected << QStringLiteral("r%1").arg(a);
  // The engine's own order of the texts.
  EXPECT_EQ(walked.join(u','),
            db->Scalar(QString::fromUtf8(
                Sql("SELECT group_concat(b, ',') FROM (SELECT b FROM base ORDER BY b)",
                    "SELECT string_agg(b, ',' ORDER BY b) FROM base"))));
  EXPECT_EQ(walked.size(), 2500);
  table.Last();
  EXPECT_EQ(table.RecNo(), 2500);
  EXPECT_EQ(table.FieldByName(QStringLiteral("b"))->AsString(), walked.last());
  // From record 2500, moving back 1250 lands on RecNo 1250. RecNo counts from 1 and the list from
  // 0, hence walked.at(1249).
  table.MoveBy(-1250);
  EXPECT_EQ(table.RecNo(), 1250);
  EXPECT_EQ(table.FieldByName(QStringLiteral("b"))->AsString(), walked.at(1249));
  const TBookmark mark = table.GetBookmark();
  // Moves away first, so that GotoBookmark has to travel back for the next check to pass.
  table.First();
  table.GotoBookmark(mark);
  EXPECT_EQ(table.FieldByName(QStringLiteral("b"))->AsString(), walked.at(1249));
}

// An export's reading: the server sorts as it sends and keeps nothing to return to.
TEST_P(QueryTest, AForwardReadingPassesEveryRowOnceAndCannotGoBack) {
  ASSERT_EQ(Open(QStringLiteral("SELECT b FROM base ORDER BY b DESC"), {}, TReading::Forward),
            QString());
  const bool postgres = GetParam() == TestDriver::Postgres;
  // Counting first would pass the rows: the count is known only once they are passed.
  EXPECT_EQ(table.RecordCount(), postgres ? -1 : 2500);
  // Column calls First, which is accepted here because no row has been passed yet; its walk to the
  // end is also what makes the count known below.
  const QStringList walked = Column("b");
  EXPECT_EQ(walked.join(u','),
            db->Scalar(QString::fromUtf8(
                Sql("SELECT group_concat(b, ',') FROM (SELECT b FROM base ORDER BY b DESC)",
                    "SELECT string_agg(b, ',' ORDER BY b DESC) FROM base"))));
  EXPECT_EQ(table.RecordCount(), 2500);
  if (postgres) {
    EXPECT_EQ(ErrorOf([&] { table.First(); }),
              "Query is read once, forwards: it cannot return to record 1");
  } else {
    // A SQLite statement steps forwards either way, and starts over when asked to.
    table.First();
    EXPECT_EQ(table.FieldByName(QStringLiteral("b"))->AsString(), walked.first());
  }
}

TEST_P(QueryTest, AQueryIsReadOnly) {
  ASSERT_EQ(Open(QStringLiteral("SELECT a, b FROM base")), QString());
  // One text serves as the stated reason and as the error of Edit, Append and Delete, so the three
  // refusals cannot drift apart from it.
  const QString refused =
      QStringLiteral("Query is read-only: a query's records are not written back");
  EXPECT_EQ(table.ReadOnlyReason(), refused);
  EXPECT_EQ(ErrorOf([&] { table.Edit(); }), refused);
  EXPECT_EQ(ErrorOf([&] { table.Append(); }), refused);
  EXPECT_EQ(ErrorOf([&] { table.Delete(); }), refused);
  EXPECT_TRUE(table.FieldByName(QStringLiteral("b"))->ReadOnly());
}

// Whatever would write is refused, and the database is as it was.
TEST_P(QueryTest, AStatementThatWritesIsRefusedAndNothingChanges) {
  const QString onlyReads = QStringLiteral(
      "Query: only a statement that reads can be run, and this one would change the database "
      "or returns no rows; nothing was changed");
  struct Case {
    const char* sql;
    const char* sqlite;    // the message on SQLite
    const char* postgres;  // on PostgreSQL
  };
  // The cases hold bare pointers into this array's bytes, so it must outlive them.
  const QByteArray reads = onlyReads.toUtf8();
  // Prepares the last case for each driver: a view to drop on SQLite, and on PostgreSQL a function
  // that hides an INSERT behind a plain SELECT, which is refused only when it runs, by the
  // read-only transaction.
  db->Exec(QString::fromUtf8(Sql("CREATE VIEW v AS SELECT a FROM base",
                                 "CREATE FUNCTION sneaky() RETURNS integer LANGUAGE sql AS "
                                 "'INSERT INTO base VALUES (9999, ''x'') RETURNING 1'")));
  const Case cases[] = {
      {"DELETE FROM base", reads, reads},
      {"UPDATE base SET b = 'x'", reads, reads},
      {"INSERT INTO base VALUES (9999, 'x') RETURNING a", reads, reads},
      {"DROP TABLE base", reads, reads},
      {"SELECT a FROM base; DELETE FROM base",
       "Query: only one statement can be run, and the text holds more",
       "Query: cannot insert multiple commands into a prepared statement"},
      {"WITH gone AS (DELETE FROM base RETURNING a) SELECT a FROM gone",
       "Query: near \"DELETE\": syntax error (at character 15)", reads},
      {"BEGIN", reads, reads},
      {Sql("DROP VIEW v", "SELECT sneaky()"), reads,
       "Query: cannot execute INSERT in a read-only transaction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const QString error = Open(QString::fromUtf8(c.sql));
    EXPECT_EQ(error, QString::fromUtf8(GetParam() == TestDriver::Sqlite ? c.sqlite : c.postgres));
    EXPECT_FALSE(table.Active());
    // The count reveals rows added or removed; max(b) reveals changed text. 'r999' is the greatest
    // as text, above 'r2500', and any 'x' written by a case would replace it.
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT count(*) || '/' || max(b) FROM base")),
              "2500/r999");
  }
}

TEST_P(QueryTest, FaultsInTheTextOrItsParametersAreNamed) {
  // FORM is read as an alias for a, so the fault is reported at the next word, base, which starts
  // at character 15.
  EXPECT_EQ(Open(QStringLiteral("SELECT a FORM base")),
            Sql("Query: near \"base\": syntax error (at character 15)",
                "Query: syntax error at or near \"base\" (at character 15)"));
  EXPECT_EQ(Open(QStringLiteral("SELECT missing FROM base")),
            Sql("Query: no such column: missing (at character 8)",
                "Query: column \"missing\" does not exist (at character 8)"));
  const QString withParameter =
      QString::fromUtf8(Sql("SELECT a FROM base WHERE a = :a", "SELECT a FROM base WHERE a = $1"));
  EXPECT_EQ(Open(withParameter),
            Sql("Query parameter ':a' has no value", "Query parameter '$1' has no value"));
  // The needed parameter has its value here, so the only fault left is the extra one, named '9'.
  EXPECT_EQ(Open(withParameter, {{QString::fromUtf8(Sql("a", "1")), QStringLiteral("1")},
                                 {QStringLiteral("9"), QStringLiteral("2")}}),
            "Query has no parameter named '9'");
}

TEST_P(QueryTest, ResultColumnsKeepTheirTableColumnsTypes) {
  // SQLite takes any word as a column type, while PostgreSQL needs graphic and memo created as
  // domains first. The insert leaves flag null, so no value hints at its type.
  db->Exec(QString::fromUtf8(Sql(
      "CREATE TABLE pics (id INTEGER PRIMARY KEY AUTOINCREMENT, flag GRAPHIC, notes MEMO, "
      "price MONEY, born DATE, name VARCHAR(20));"
      "INSERT INTO pics (notes, price, born, name) VALUES ('long', 12.5, '2024-02-29', 'n');",
      "CREATE DOMAIN graphic AS bytea; CREATE DOMAIN memo AS text;"
      "CREATE TABLE pics (id SERIAL PRIMARY KEY, flag graphic, notes memo, price MONEY, "
      "born DATE, name VARCHAR(20));"
      "INSERT INTO pics (notes, price, born, name) VALUES ('long', 12.5, '2024-02-29', 'n');")));
  // remarks is renamed but should still be typed by notes; twice and label are expressions with no
  // source column, expected as integer and string.
  ASSERT_EQ(Open(QStringLiteral("SELECT p.flag, p.notes AS remarks, p.price, p.born, p.name, "
                                "p.id * 2 AS twice, 'x' || p.name AS label FROM pics p")),
            QString());
  struct Case {
    const char* field;
    TFieldType type;
  };
  const Case cases[] = {
      {"flag", ftGraphic}, {"remarks", ftMemo},  {"price", ftCurrency}, {"born", ftDate},
      {"name", ftString},  {"twice", ftInteger}, {"label", ftString},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const TField* field = table.FindField(QString::fromUtf8(c.field));
    ASSERT_NE(field, nullptr);
    // Compares type names rather than enum values, so a failure prints something readable.
    EXPECT_EQ(TFieldTypes::Name(field->DataType()), TFieldTypes::Name(c.type));
  }
  EXPECT_EQ(table.FieldByName(QStringLiteral("name"))->Size(), 20);
  table.First();
  // The only row gets id 1 from the automatic key, so twice is 2.
  EXPECT_EQ(table.FieldByName(QStringLiteral("twice"))->AsString(), "2");
}

INSTANTIATE_TEST_SUITE_P(Drivers, QueryTest, kEveryTestDriver, TestDriverName);

}  // namespace
