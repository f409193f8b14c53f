// What only PostgreSQL servers do: logging in, the search path, domains and the types
// SQLite lacks, tables without a key, other users' changes, a connection that drops.
#include "EDatabaseError.h"
#include "TField.h"
#include "TFieldTypes.h"
#include "TSession.h"
#include "TTable.h"
#include "drivers/TDriverConnection.h"
#include "EnvGuard.h"
#include "PgTestServer.h"
#include "TCursorCountingTable.h"
#include "TestDatabase.h"

#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <ctime>

namespace {

using testsupport::PgTestServer;

class PgDriverTest : public testing::Test {
protected:
  void SetUp() override {
    TESSERA_REQUIRE_PG_SERVER();
    db = std::make_unique<TestDatabase>(QString(), TestDriver::Postgres);
  }
  // Replaces the alias file with `text`.
  void WriteAliases(const QString& text) const {
    QFile file(db->AliasFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
  }
  // The test database's alias under `name`, with its password line left out.
  QString AliasWithoutPassword(const QString& name) const {
    QStringList lines = db->AliasSection(name).split(u'\n');
    lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("password=")); });
    return lines.join(u'\n');
  }
  void Open(TTable& table, const QString& name, const QString& database = QString()) const {
    table.SetDatabaseName(database.isEmpty() ? db->Path() : database);
    table.SetTableName(name);
    table.Open();
  }
  QString S(const TTable& table, const char* field) const {
    return table.FieldByName(QString::fromUtf8(field))->AsString();
  }
  std::unique_ptr<TestDatabase> db;
};

// A login prompt for one test, removed when the test ends.
class PromptGuard {
public:
  explicit PromptGuard(TLoginPrompt prompt) {
    TSession::Instance().SetLoginPrompt(std::move(prompt));
  }
  ~PromptGuard() { TSession::Instance().SetLoginPrompt({}); }
};

using testsupport::EnvGuard;

TEST_F(PgDriverTest, TheServerAsksForThePasswordOnceThroughTheLoginPrompt) {
  db->Exec(QStringLiteral(
      "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1, 'one');"));
  // No password from libpq's own sources either.
  const EnvGuard noPassword("PGPASSWORD", QByteArray());
  const EnvGuard noPassFile("PGPASSFILE",
                            db->Dir().filePath(QStringLiteral("none.pgpass")).toUtf8());
  WriteAliases(AliasWithoutPassword(QStringLiteral("PGLOGIN")));
  const QString user = PgTestServer::Get().User();
  const QString refused = QStringLiteral("Cannot connect to database 'PGLOGIN': ");

  struct Case {
    const char* name;
    bool setPrompt;
    bool accept;
    const char* password;  // nullptr: the right one
    const char* reason;    // part of the server's message, or nullptr when it opens
  };
  const Case cases[] = {
      {"no prompt", false, false, "", "no password supplied"},
      {"cancelled", true, false, "", "no password supplied"},
      {"wrong password", true, true, "wrong", "password authentication failed for user"},
      {"right password", true, true, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TLoginRequest> asked;
    const PromptGuard guard(c.setPrompt ? TLoginPrompt([&](TLoginRequest& request) {
      asked.push_back(request);
      request.password =
          c.password ? QString::fromUtf8(c.password) : PgTestServer::Get().Password();
      return c.accept;
    })
                                        : TLoginPrompt());
    TTable table;
    const QString error =
        ErrorOf([&] { Open(table, QStringLiteral("t"), QStringLiteral("PGLOGIN")); });
    if (c.reason) {
      EXPECT_TRUE(error.startsWith(refused)) << error.toStdString();
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
      EXPECT_FALSE(table.Active());
    } else {
      EXPECT_EQ(error, "<no error>");
      EXPECT_EQ(S(table, "v"), "one");
    }
    // Never a password in a message.
    EXPECT_FALSE(error.contains(PgTestServer::Get().Password()));
    ASSERT_EQ(asked.size(), c.setPrompt ? 1u : 0u);  // once, never a loop
    if (c.setPrompt) {
      EXPECT_EQ(asked[0].databaseName, "PGLOGIN");
      EXPECT_EQ(asked[0].userName, user);
      EXPECT_TRUE(asked[0].password.isEmpty());
    }
  }
}

TEST_F(PgDriverTest, AConnectionStringOrUriStandsForTheKeywords) {
  db->Exec(QStringLiteral(
      "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1, 'one');"));
  const auto& server = PgTestServer::Get();
  const QString path = QStringLiteral("options=-csearch_path%3D") +
                       db->Scalar(QStringLiteral("SELECT current_schema()"));
  WriteAliases(
      QStringLiteral("[URI]\ndriver=postgresql\nconninfo=postgresql://%1:%2@%3:%4/%5?%6\n"
                     "[KEYWORDS]\ndriver=postgresql\nconninfo=host=%3 port=%4 dbname=%5 user=%1\n"
                     "password=%2\noptions=-csearch_path=%7\n")
          .arg(server.User(), server.Password(), server.Host(), server.Port(),
               server.DatabaseName(), path, db->Scalar(QStringLiteral("SELECT current_schema()"))));
  for (const char* alias : {"URI", "KEYWORDS"}) {
    TTable table;
    Open(table, QStringLiteral("t"), QString::fromLatin1(alias));
    EXPECT_EQ(S(table, "v"), "one") << alias;
  }
}

TEST_F(PgDriverTest, TablesOfTheSearchPathAreListedQualifiedWhereNeeded) {
  const QString first = db->Scalar(QStringLiteral("SELECT current_schema()"));
  db->Exec(QStringLiteral(
               "CREATE SCHEMA %1_b; CREATE SCHEMA %1_off;"
               "CREATE TABLE only_first (a INTEGER); CREATE TABLE both_ (a INTEGER);"
               "CREATE VIEW a_view AS SELECT 1 AS a; CREATE MATERIALIZED VIEW a_matview AS SELECT "
               "2 AS a;"
               "CREATE TABLE %1_b.both_ (a INTEGER); CREATE TABLE %1_b.only_second (a INTEGER);"
               "INSERT INTO %1_b.only_second VALUES (7);"
               "CREATE TABLE %1_off.elsewhere (a INTEGER); INSERT INTO %1_off.elsewhere VALUES (9);"
               "CREATE SEQUENCE not_a_table; CREATE INDEX not_a_table_either ON only_first (a);")
               .arg(first));
  WriteAliases(db->AliasSection(QStringLiteral("PATHS"))
                   .replace(first + u'\n', first + u',' + first + QStringLiteral("_b\n")));
  // A name in both schemas is qualified in both; one only in the second schema too. The
  // first schema's come first, each schema's by the relation's name.
  const QStringList expected = {
      QStringLiteral("a_matview"),        QStringLiteral("a_view"),
      first + QStringLiteral(".both_"),   QStringLiteral("only_first"),
      first + QStringLiteral("_b.both_"), first + QStringLiteral("_b.only_second")};
  QStringList listed =
      TSession::Instance().TableNames(QStringLiteral("PATHS"), QStringLiteral("*"), false, false);
  EXPECT_EQ(listed, expected);
  const QStringList withSystem =
      TSession::Instance().TableNames(QStringLiteral("PATHS"), QStringLiteral("*"), false, true);
  EXPECT_TRUE(withSystem.contains(QStringLiteral("pg_catalog.pg_class")));
  EXPECT_TRUE(withSystem.contains(QStringLiteral("information_schema.tables")));
  EXPECT_FALSE(listed.contains(QStringLiteral("pg_catalog.pg_class")));

  // Both forms open; a schema outside the path opens by its qualified name.
  struct Case {
    QString name, value;
  };
  const Case cases[] = {
      {QStringLiteral("only_second"), QStringLiteral("7")},
      {first + QStringLiteral("_b.only_second"), QStringLiteral("7")},
      {first + QStringLiteral("_off.elsewhere"), QStringLiteral("9")},
      {QStringLiteral("a_matview"), QStringLiteral("2")},
      {QStringLiteral("A_VIEW"), QStringLiteral("1")},
  };
  for (const Case& c : cases) {
    TTable table;
    Open(table, c.name, QStringLiteral("PATHS"));
    EXPECT_EQ(S(table, "a"), c.value) << c.name.toStdString();
  }
  // A name that is not there is told with the listed names nearest to it, a qualified
  // one measured by its table's part too.
  struct Missing {
    QString name, suggestion;
  };
  const Missing missing[] = {
      {QStringLiteral("elsewhere"), QString()},
      {QStringLiteral("not_a_table"), QString()},
      {QStringLiteral("not_a_table_either"), QString()},
      {QStringLiteral("only_frist"), QStringLiteral("; did you mean 'only_first'?")},
      {QStringLiteral("only_secnd"),
       QStringLiteral("; did you mean '%1_b.only_second'?").arg(first)},
      {QStringLiteral("a_viw"), QStringLiteral("; did you mean 'a_view'?")},
  };
  for (const Missing& m : missing) {
    TTable table;
    EXPECT_EQ(ErrorOf([&] { Open(table, m.name, QStringLiteral("PATHS")); }),
              QStringLiteral("Table '%1' does not exist in database 'PATHS'%2")
                  .arg(m.name, m.suggestion));
  }
}

TEST_F(PgDriverTest, NamesWithQuotesDotsSemicolonsAndDashesAreOnlyNames) {
  const QString first = db->Scalar(QStringLiteral("SELECT current_schema()"));
  // The schema is dropped with the test's own (its tables go first).
  db->Exec(QStringLiteral("CREATE SCHEMA \"%1.we\"\"ird; --\";"
                          "CREATE TABLE \"%1.we\"\"ird; --\".\"ta.b\"\"le; DROP TABLE x; --\" "
                          "(\"k.e\"\"y; --\" INTEGER PRIMARY KEY, \"v\"\"al\" TEXT);"
                          "INSERT INTO \"%1.we\"\"ird; --\".\"ta.b\"\"le; DROP TABLE x; --\" "
                          "VALUES (1, 'a'), (2, 'b');"
                          "CREATE TABLE x (a INTEGER);")
               .arg(first));
  const QString name = first + QStringLiteral(".we\"ird; --.ta.b\"le; DROP TABLE x; --");
  TTable table;
  Open(table, name);
  EXPECT_EQ(table.Fields()[0]->FieldName(), "k.e\"y; --");
  EXPECT_EQ(S(table, "v\"al"), "a");
  table.Next();
  EXPECT_EQ(S(table, "v\"al"), "b");
  table.Edit();
  table.FieldByName(QStringLiteral("v\"al"))->SetAsString(QStringLiteral("'); DELETE FROM x; --"));
  table.Post();
  table.Insert();
  table.Fields()[0]->SetAsInteger(3);
  table.Post();
  table.First();
  table.Delete();
  table.Close();
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT string_agg(\"k.e\"\"y; --\" || ':' || "
                                      "coalesce(\"v\"\"al\", ''), '|' ORDER BY 1) "
                                      "FROM \"%1.we\"\"ird; --\".\"ta.b\"\"le; DROP TABLE x; --\"")
                           .arg(first)),
            "2:'); DELETE FROM x; --|3:");
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT count(*) FROM x")), "0");
  db->Exec(QStringLiteral("DROP SCHEMA \"%1.we\"\"ird; --\" CASCADE").arg(first));
}

// PostgreSQL makes a table of no columns (and one whose every column was dropped): it
// exists, and the message says what it lacks.
TEST_F(PgDriverTest, ATableWithoutColumnsSaysSo) {
  db->Exec(
      QStringLiteral("CREATE TABLE empty (); CREATE TABLE dropped (a INTEGER);"
                     "ALTER TABLE dropped DROP COLUMN a"));
  for (const char* name : {"empty", "dropped"}) {
    TTable table;
    EXPECT_EQ(ErrorOf([&] { Open(table, QString::fromUtf8(name)); }),
              QStringLiteral("Table '%1' in database '%2' has no columns")
                  .arg(QString::fromUtf8(name), db->Path()));
    EXPECT_FALSE(table.Active());
  }
}

// The server drops the connection (a restart, an administrator): the next action makes it
// again, an edit under way is kept and posted, and the grid reads on where it was.
TEST_F(PgDriverTest, ALostConnectionIsMadeAgainAndKeepsTheEdit) {
  const QByteArray name = "tessera-lost-" + QByteArray::number(QCoreApplication::applicationPid());
  // The watcher connects before the name is set: it is not one of the program's.
  testsupport::PgTestConnection watcher;
  const testsupport::EnvGuard appName("PGAPPNAME", name);
  db->Exec(
      QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);"
                     "INSERT INTO t SELECT i, 'r' || i FROM generate_series(1, 3000) i;"
                     "CREATE TABLE loose (a INTEGER, b TEXT);"
                     "INSERT INTO loose SELECT i, 'r' || i FROM generate_series(1, 3000) i"));
  const auto drop = [&] {
    watcher.Scalar(
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
        "application_name = '" +
        name.toStdString() + "'");
    // Until the server has let go of them all, and its last words have arrived.
    for (int i = 0; i < 500 && watcher.Scalar("SELECT count(*) FROM pg_stat_activity WHERE "
                                              "application_name = '" +
                                              name.toStdString() + "'") != "0";
         ++i)
      QThread::msleep(10);
    QThread::msleep(200);
  };
  TTable table;
  Open(table, QStringLiteral("t"));
  table.MoveBy(1499);
  table.Edit();
  table.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("changed"));
  drop();
  table.Post();
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT name FROM t WHERE id = 1500")), "changed");
  EXPECT_EQ(table.RecNo(), 1500);
  drop();
  table.Next();
  EXPECT_EQ(S(table, "id"), "1501");
  table.Last();
  EXPECT_EQ(S(table, "id"), "3000");

  // A relation read by place reads on in a new snapshot.
  TTable loose;
  Open(loose, QStringLiteral("loose"));
  loose.MoveBy(10);
  drop();
  loose.Last();
  EXPECT_EQ(loose.RecNo(), 3000);
  table.First();
  EXPECT_EQ(S(table, "id"), "1");
  EXPECT_EQ(watcher.Scalar("SELECT count(*) FROM pg_stat_activity WHERE application_name = '" +
                           name.toStdString() + "'"),
            "2")
      << "each table connected again";
}

// The declared type is the domain's name when the shared table knows it, else the
// type's own; every type SQLite lacks is a string in its PostgreSQL text form.
TEST_F(PgDriverTest, ColumnTypesAndDomains) {
  db->Exec(QStringLiteral(
      "CREATE DOMAIN graphic AS bytea; CREATE DOMAIN memo AS text; CREATE DOMAIN currency AS "
      "numeric(12,2);"
      "CREATE DOMAIN zipcode AS varchar(5);"
      "CREATE TYPE mood AS ENUM ('sad', 'happy');"
      "CREATE TABLE t (id SERIAL PRIMARY KEY, i2 SMALLINT, i8 BIGINT, ok BOOLEAN, r REAL, "
      "dp DOUBLE PRECISION, n NUMERIC(10,3), m MONEY, vc VARCHAR(12), ch CHAR(3), tx TEXT, "
      "d DATE, tm TIME, ts TIMESTAMP, tz TIMESTAMPTZ, b BYTEA, g graphic, me memo, cu currency, "
      "zip zipcode, u UUID, j JSONB, arr INTEGER[], mo mood, iv INTERVAL, "
      "ident BIGINT GENERATED ALWAYS AS IDENTITY, twice INTEGER GENERATED ALWAYS AS (i2 * 2) "
      "STORED);"
      "INSERT INTO t (i2, i8, ok, r, dp, n, m, vc, ch, tx, d, tm, ts, tz, b, g, me, cu, zip, u, j, "
      "arr, mo, iv) VALUES (-7, 9223372036854775807, true, 1.1, -2.5e-300, 1234.5, 12.5, "
      "'varchar', "
      "'ab', 'long text', '2024-02-29', '13:45:07.25', '1899-12-29 06:00', "
      "'2024-07-01 12:00:00+00', '\\x00ff0a'::bytea, 'BM'::bytea, 'memo text', 99.99, '12345', "
      "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '{\"k\": [1, 2]}', '{1,2,3}', 'happy', "
      "'1 day 02:00:00');"));
  const EnvGuard tz("TZ", "America/New_York");
  TTable table;
  Open(table, QStringLiteral("t"));
  struct Case {
    const char* field;
    TFieldType type;
    int size;
    const char* declared;
    bool readOnly;
    const char* text;
  };
  const Case cases[] = {
      {"id", ftAutoInc, 0, "integer", false, "1"},
      {"i2", ftSmallint, 0, "smallint", false, "-7"},
      {"i8", ftInteger, 0, "bigint", false, "9223372036854775807"},
      {"ok", ftBoolean, 0, "boolean", false, "True"},
      {"r", ftFloat, 0, "real", false, "1.1"},
      {"dp", ftFloat, 0, "double precision", false, "-2.5E-300"},
      {"n", ftBCD, 3, "numeric(10,3)", false, "1234.5"},
      {"m", ftCurrency, 0, "money", false, "12.5"},
      {"vc", ftString, 12, "character varying(12)", false, "varchar"},
      {"ch", ftString, 3, "character(3)", false, "ab "},
      {"tx", ftMemo, 0, "text", false, "long text"},
      {"d", ftDate, 0, "date", false, "2024-02-29"},
      {"tm", ftTime, 0, "time without time zone", false, "13:45:07.250"},
      {"ts", ftDateTime, 0, "timestamp without time zone", false, "1899-12-29 06:00:00"},
      {"tz", ftDateTime, 0, "timestamp with time zone", false, "2024-07-01 08:00:00"},
      {"b", ftBlob, 0, "bytea", false, "\x00\xff\n"},
      {"g", ftGraphic, 0, "graphic", false, "BM"},
      {"me", ftMemo, 0, "memo", false, "memo text"},
      {"cu", ftCurrency, 0, "currency", false, "99.99"},
      {"zip", ftString, 5, "character varying(5)", false, "12345"},
      {"u", ftString, 0, "uuid", false, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"},
      {"j", ftString, 0, "jsonb", false, "{\"k\": [1, 2]}"},
      {"arr", ftString, 0, "integer[]", false, "{1,2,3}"},
      {"mo", ftString, 0, "mood", false, "happy"},
      {"iv", ftString, 0, "interval", false, "1 day 02:00:00"},
      {"ident", ftAutoInc, 0, "bigint", true, "1"},
      {"twice", ftInteger, 0, "integer", true, "-14"},
  };
  ASSERT_EQ(table.FieldCount(), static_cast<int>(std::size(cases)));
  // The declared type the kinds come from is the driver's word, below the fields.
  const std::unique_ptr<TDriverConnection> connection =
      TDriverConnection::Connect(TSession::Instance().Resolve(db->Path()));
  const std::unique_ptr<TDriverTable> driverTable =
      connection->OpenTable(QStringLiteral("t"), TReading::Scrollable);
  const std::vector<TDriverColumn>& columns = driverTable->Columns();
  ASSERT_EQ(columns.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.field);
    const TField* f = table.FieldByName(QString::fromUtf8(c.field));
    EXPECT_EQ(TFieldTypes::Name(f->DataType()), TFieldTypes::Name(c.type));
    EXPECT_EQ(f->Size(), c.size);
    EXPECT_EQ(columns[i].name, QString::fromUtf8(c.field));
    EXPECT_EQ(columns[i].declaredType, c.declared);
    EXPECT_EQ(f->ReadOnly(), c.readOnly);
    if (f->IsBlob() && !f->IsMemo())
      EXPECT_EQ(f->AsBytes(), QByteArray(c.text, c.field[0] == 'b' ? 3 : 2));
    else EXPECT_EQ(f->AsString(), QString::fromUtf8(c.text));
  }
  EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("m"))->AsFloat(), 12.5);

  // Written back: text forms, numbers and day numbers all reach their columns; the
  // picture is left as it was.
  table.Edit();
  table.FieldByName(QStringLiteral("u"))
      ->SetAsString(QStringLiteral("00000000-0000-0000-0000-000000000001"));
  table.FieldByName(QStringLiteral("j"))->SetAsString(QStringLiteral("[true]"));
  table.FieldByName(QStringLiteral("mo"))->SetAsString(QStringLiteral("sad"));
  table.FieldByName(QStringLiteral("m"))->SetAsFloat(7.25);
  table.FieldByName(QStringLiteral("n"))->SetAsString(QStringLiteral("0.125"));
  table.FieldByName(QStringLiteral("ok"))->SetAsBoolean(false);
  table.FieldByName(QStringLiteral("ts"))->SetAsString(QStringLiteral("2001-02-03 04:05:06"));
  table.FieldByName(QStringLiteral("tz"))->SetAsString(QStringLiteral("2024-01-15 10:00:00"));
  table.Post();
  EXPECT_EQ(db->Scalar(QStringLiteral(
                "SELECT concat_ws('|', u, j, mo, m::numeric, n, ok, encode(g, 'hex'), ts, "
                "tz AT TIME ZONE 'UTC') FROM t")),
            "00000000-0000-0000-0000-000000000001|[true]|sad|7.25|0.125|f|424d|"
            "2001-02-03 04:05:06|2024-01-15 15:00:00");
  EXPECT_EQ(ErrorOf([&] {
              table.Edit();
              table.FieldByName(QStringLiteral("ident"))->SetAsInteger(5);
            }),
            "Field 'ident' cannot be modified");
}

// One table of cases on both drivers: the same columns and rows give the same fields
// and the same values, text for text.
TEST_F(PgDriverTest, TheSameTableGivesTheSameFieldsOnBothDrivers) {
  const char* const columns =
      "CREATE TABLE same (id INTEGER PRIMARY KEY, s VARCHAR(10), n INTEGER, sm SMALLINT, "
      "b BIGINT, f DOUBLE PRECISION, r REAL, d NUMERIC(10,2), m MONEY, bo BOOLEAN, dt DATE, "
      "tm TIME, ts TIMESTAMP, t TEXT, ";
  const char* const rows =
      "INSERT INTO same VALUES "
      "(1, 'plain', 42, -3, 9223372036854775807, 3.25, 1.1, 12.5, 1234.56, TRUE, '2024-02-29', "
      "'23:59:59', '2024-02-29 13:45:07.25', 'memo', NULL),"
      "(2, '', 0, 0, -9223372036854775807, -0.001, 0.5, -0.75, 0, FALSE, '1899-12-30', "
      "'00:00:00', '1899-12-29 06:00:00', '', NULL),"
      "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
      "(4, 'ünï ✓', 7, 32767, 1, 1e300, 3.5, 100, 99.99, TRUE, '0001-01-01', '12:00:00', "
      "'9999-12-31 23:59:59', 'x', NULL);";
  const TestDatabase sqlite(QString::fromUtf8(columns) + QStringLiteral("bl BLOB);") +
                            QString::fromUtf8(rows) +
                            QStringLiteral("UPDATE same SET bl = X'00FF' WHERE id = 1;"));
  db->Exec(QString::fromUtf8(columns) + QStringLiteral("bl BYTEA);") + QString::fromUtf8(rows) +
           QStringLiteral("UPDATE same SET bl = '\\x00ff' WHERE id = 1;"));
  TTable lite, pg;
  Open(lite, QStringLiteral("same"), sqlite.Path());
  Open(pg, QStringLiteral("same"));
  ASSERT_EQ(lite.FieldCount(), pg.FieldCount());
  for (int i = 0; i < lite.FieldCount(); ++i) {
    EXPECT_EQ(lite.Fields()[i]->DataType(), pg.Fields()[i]->DataType()) << i;
    EXPECT_EQ(lite.Fields()[i]->Size(), pg.Fields()[i]->Size()) << i;
  }
  int records = 0;
  for (lite.First(), pg.First(); !lite.Eof() || !pg.Eof(); lite.Next(), pg.Next(), ++records) {
    ASSERT_EQ(lite.Eof(), pg.Eof());
    for (int i = 0; i < lite.FieldCount(); ++i) {
      const TField* a = lite.Fields()[i].get();
      const TField* b = pg.Fields()[i].get();
      SCOPED_TRACE(testing::Message()
                   << "record " << records + 1 << " field " << a->FieldName().toStdString());
      EXPECT_EQ(a->IsNull(), b->IsNull());
      EXPECT_EQ(a->AsString(), b->AsString());
      EXPECT_EQ(a->AsUtf8(), b->AsUtf8());
      EXPECT_EQ(a->GridText(), b->GridText());
      // SQLite keeps a date-time as the text it was given, which its raw bytes show;
      // PostgreSQL keeps the instant. Every reading of the value agrees.
      if (a->DataType() != ftDate && a->DataType() != ftTime && a->DataType() != ftDateTime)
        EXPECT_EQ(a->AsBytes(), b->AsBytes());
      EXPECT_EQ(a->AsDateTime(), b->AsDateTime());
      EXPECT_EQ(a->AsFloat(), b->AsFloat());
      EXPECT_EQ(a->AsBoolean(), b->AsBoolean());
    }
  }
  EXPECT_EQ(records, 4);
  // And they are the right values, not only equal ones.
  pg.First();
  EXPECT_EQ(S(pg, "b"), "9223372036854775807");
  EXPECT_EQ(S(pg, "r"), "1.1");
  EXPECT_EQ(S(pg, "m"), "1234.56");
  EXPECT_EQ(S(pg, "ts"), "2024-02-29 13:45:07.250");
  EXPECT_EQ(pg.FieldByName(QStringLiteral("bl"))->AsBytes(), QByteArray("\x00\xff", 2));
}

// money travels as its count of cents and becomes the same value as its cast to numeric
// does: an integer when whole, else the double nearest to the decimal, and the exact
// decimal text when a double would lose a digit, up to the ends of its range and around
// the largest whole count of cents a double holds exactly.
TEST_F(PgDriverTest, MoneyReadsAsTheNumberItCastsTo) {
  db->Exec(QStringLiteral(
      "CREATE TABLE cash (id SERIAL PRIMARY KEY, m MONEY, n NUMERIC);"
      "INSERT INTO cash (m) SELECT v::numeric::money FROM unnest(ARRAY["
      "'0', '0.01', '-0.01', '0.1', '-0.3', '12.5', '-12.34', '1234.56', '100', '-100', "
      "'99999999999999.99', '90071992547409.91', '90071992547409.92', '90071992547409.93', "
      "'-90071992547409.93', '9999999999999999', '-9999999999999999', '10000000000000000', "
      "'-10000000000000000', '92233720368547758.07', '-92233720368547758.08']) v;"
      "INSERT INTO cash (m) VALUES (NULL); UPDATE cash SET n = m::numeric;"));
  const std::unique_ptr<TDriverConnection> connection =
      TDriverConnection::Connect(TSession::Instance().Resolve(db->Path()));
  const std::unique_ptr<TDriverTable> cash =
      connection->OpenTable(QStringLiteral("cash"), TReading::Scrollable);
  cash->OpenCursor(nullptr);
  TRecord record;
  int rows = 0, whole = 0, fractions = 0;
  QStringList texts;
  while (cash->Step(record)) {
    ++rows;
    const TFieldValue& m = record.values.at(1);
    const TFieldValue& n = record.values.at(2);
    SCOPED_TRACE(rows);
    EXPECT_EQ(m.kind, n.kind);
    EXPECT_EQ(m.integer, n.integer);
    EXPECT_EQ(std::memcmp(&m.real, &n.real, sizeof m.real), 0) << m.real << " " << n.real;
    EXPECT_EQ(m.bytes, n.bytes);
    whole += m.kind == TFieldValue::Integer;
    fractions += m.kind == TFieldValue::Float;
    if (m.kind == TFieldValue::Text) texts << QString::fromUtf8(m.bytes);
  }
  EXPECT_EQ(rows, 22);
  // The three ways of reading are exercised, and the null stays null.
  EXPECT_EQ(whole, 3);
  EXPECT_EQ(fractions, 9);
  EXPECT_EQ(texts,
            QStringList({"99999999999999.99", "90071992547409.91", "90071992547409.92",
                         "90071992547409.93", "-90071992547409.93", "9999999999999999",
                         "-9999999999999999", "92233720368547758.07", "-92233720368547758.08"}));
  EXPECT_EQ(record.values.at(1).kind, TFieldValue::Null);

  TTable table;
  Open(table, QStringLiteral("cash"));
  QStringList shown;
  for (table.First(); !table.Eof(); table.Next()) shown << S(table, "m");
  EXPECT_EQ(shown.mid(0, 8).join(u' '), "0 0.01 -0.01 0.1 -0.3 12.5 -12.34 1234.56");
}

// A record a walk reached carries its row version: another user's change since is
// refused, and the version read again lets the change through.
TEST_F(PgDriverTest, AWalkedRecordIsWrittenOnlyOverTheVersionItWasReadAt) {
  db->Exec(
      QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
                     "INSERT INTO t SELECT i, 'r' || i FROM generate_series(1, 3) i;"));
  const std::unique_ptr<TDriverConnection> connection =
      TDriverConnection::Connect(TSession::Instance().Resolve(db->Path()));
  const std::unique_ptr<TDriverTable> t =
      connection->OpenTable(QStringLiteral("t"), TReading::Scrollable);
  t->OpenCursor(nullptr);
  TRecord second;
  ASSERT_TRUE(t->Step(second));
  ASSERT_TRUE(t->Step(second));
  ASSERT_EQ(second.key.at(0).integer, 2);
  EXPECT_NE(second.version.kind, TFieldValue::Null);
  t->CloseCursor();
  db->Exec(QStringLiteral("UPDATE t SET v = 'theirs' WHERE id = 2"));
  TFieldValue mine;
  mine.kind = TFieldValue::Text;
  mine.bytes = "mine";
  EXPECT_EQ(ErrorOf([&] { t->Update(second, {1}, {mine}); }),
            "Record in table 't' was changed by another user since it was read");
  const TRecord again = t->Fetch(TSeek::AtOrAfter, &second.key, 1, 0).at(0);
  t->Update(again, {1}, {mine});
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT string_agg(v, ',' ORDER BY id) FROM t")),
            "r1,mine,r3");
}

TEST_F(PgDriverTest, ATableWithoutAPrimaryKeyIsReadInFullAndIsReadOnly) {
  db->Exec(
      QStringLiteral("CREATE TABLE loose (a INTEGER, b TEXT);"
                     "INSERT INTO loose SELECT i, 'r' || i FROM generate_series(1, 5) i;"));
  TTable table;
  Open(table, QStringLiteral("loose"));
  QStringList walked;
  for (table.First(); !table.Eof(); table.Next()) walked << S(table, "a");
  EXPECT_EQ(walked, (QStringList{"1", "2", "3", "4", "5"}));
  table.Last();
  table.Prior();
  EXPECT_EQ(S(table, "a"), "4");
  EXPECT_EQ(table.RecNo(), 4);
  const QString refused = QStringLiteral("Table 'loose' is read-only: it has no primary key");
  EXPECT_EQ(table.ReadOnlyReason(), refused);
  EXPECT_EQ(ErrorOf([&] { table.Edit(); }), refused);
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(ErrorOf([&] { table.Delete(); }), refused);
  EXPECT_EQ(ErrorOf([&] { table.Append(); }), refused);
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(
      db->Scalar(QStringLiteral("SELECT string_agg(coalesce(b, '-'), ',' ORDER BY a) FROM loose")),
      "r1,r2,r3,r4,r5");
}

// A walk longer than a chunk streams through one cursor, and a connection that drops
// in the middle of it is an error that leaves the table able to close.
TEST_F(PgDriverTest, AWalkStreamsInChunksAndADroppedConnectionIsAnError) {
  db->Exec(
      QStringLiteral("CREATE TABLE big (id INTEGER PRIMARY KEY, v INTEGER);"
                     "INSERT INTO big SELECT i, i * 2 FROM generate_series(1, 2500) i;"));
  WriteAliases(db->AliasSection(QStringLiteral("WALK")) +
               QStringLiteral("application_name=tessera-walk-%1\n")
                   .arg(db->Scalar(QStringLiteral("SELECT current_schema()"))));
  TCursorCountingTable table;
  Open(table, QStringLiteral("big"), QStringLiteral("WALK"));
  qint64 sum = 0;
  int count = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    sum += table.FieldByName(QStringLiteral("v"))->AsLargeInt();
    ++count;
  }
  EXPECT_EQ(count, 2500);
  EXPECT_EQ(sum, 2500LL * 2501);
  EXPECT_EQ(table.CursorsOpened(), 1);

  // Other statements on the connection in the middle of a walk, while its next chunk is
  // on its way, leave the walk's rows whole and in order.
  {
    const std::unique_ptr<TDriverConnection> connection =
        TDriverConnection::Connect(TSession::Instance().Resolve(QStringLiteral("WALK")));
    const std::unique_ptr<TDriverTable> walked =
        connection->OpenTable(QStringLiteral("big"), TReading::Scrollable);
    walked->OpenCursor(nullptr);
    TRecord record;
    std::vector<qint64> ids;
    while (walked->Step(record)) {
      ids.push_back(record.key.at(0).integer);
      if (ids.size() % 700 == 0) {
        EXPECT_EQ(walked->Count(nullptr), 2500);
        EXPECT_EQ(walked->Fetch(TSeek::After, &record.key, 1, 0).at(0).key.at(0).integer,
                  ids.back() + 1);
      }
    }
    ASSERT_EQ(ids.size(), 2500u);
    for (size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(ids[i], qint64(i) + 1);
  }

  table.First();
  table.MoveBy(10);  // the walk's first chunk is read
  // The walk's server process (and the one closed above, if it has not left yet).
  EXPECT_GE(
      db->Scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                "WHERE application_name = 'tessera-walk-' || current_schema()"))
          .toInt(),
      1);
  const QString error = ErrorOf([&] {
    for (int i = 0; i < 2500; ++i) table.Next();
  });
  EXPECT_TRUE(error.startsWith(QStringLiteral("Connection to database 'WALK' was lost: ")))
      << error.toStdString();
  table.Close();
  EXPECT_FALSE(table.Active());
}

TEST_F(PgDriverTest, SmallTablesAreCountedExactlyLargeOnesEstimated) {
  db->Exec(
      QStringLiteral("CREATE TABLE small (id INTEGER PRIMARY KEY);"
                     "INSERT INTO small SELECT generate_series(1, 10); ANALYZE small;"
                     "INSERT INTO small SELECT generate_series(11, 15);"
                     "CREATE TABLE large (id INTEGER PRIMARY KEY);"
                     "INSERT INTO large SELECT generate_series(1, 120000); ANALYZE large;"
                     "CREATE TABLE loose (id INTEGER); INSERT INTO loose SELECT id FROM large;"
                     "ANALYZE loose; CREATE VIEW few AS SELECT id FROM small;"));
  // Keyed and keyless alike: a large table is reckoned, and its places stay exact.
  for (const char* name : {"large", "loose"}) {
    SCOPED_TRACE(name);
    TTable large;
    Open(large, QString::fromUtf8(name));
    EXPECT_NEAR(large.RecordCount(), 120000, 6000);
    large.MoveBy(99);
    EXPECT_EQ(large.RecNo(), 100);
    large.Last();
    EXPECT_EQ(large.RecNo(), 120000);
  }
  for (const char* name : {"small", "few"}) {
    SCOPED_TRACE(name);
    TTable small;
    Open(small, QString::fromUtf8(name));
    EXPECT_EQ(small.RecordCount(), 15);
  }
}

}  // namespace

namespace {

// The rows of `table` walked from first to last as "a|b", sorted: a multiset to compare.
QStringList SortedRows(TTable& table) {
  QStringList rows;
  for (table.First(); !table.Eof(); table.Next())
    rows << table.FieldByName(QStringLiteral("a"))->AsString() + u'|' +
                table.FieldByName(QStringLiteral("b"))->AsString();
  rows.sort();
  return rows;
}

}  // namespace

// A foreign table has neither a key nor row addresses: it is read by place, every row
// once (equal rows too), and refuses every write.
TEST_F(PgDriverTest, AForeignTableIsReadExactlyAndIsReadOnly) {
  const PgTestServer& server = PgTestServer::Get();
  const QString schema = db->AliasSection(QStringLiteral("X")).section(u'=', -1).trimmed();
  const QString foreignServer = QStringLiteral("loop_") + schema;
  db->Exec(
      QStringLiteral(
          "CREATE TABLE base (a INTEGER, b TEXT);"
          "INSERT INTO base SELECT i % 1100, 'r' || (i % 1100) FROM generate_series(1, 2600) i;"
          "CREATE SERVER %1 FOREIGN DATA WRAPPER postgres_fdw OPTIONS (host '%2', port "
          "'%3', dbname '%4');"
          "CREATE USER MAPPING FOR CURRENT_USER SERVER %1 OPTIONS (user '%5', password '%6');"
          "CREATE FOREIGN TABLE ft (a INTEGER, b TEXT) SERVER %1 OPTIONS (schema_name '%7', "
          "table_name 'base');")
          .arg(foreignServer, server.Host(), server.Port(), server.DatabaseName(), server.User(),
               server.Password(), schema));
  struct DropServer {
    const TestDatabase& db;
    QString name;
    ~DropServer() { db.Exec(QStringLiteral("DROP SERVER %1 CASCADE").arg(name)); }
  } dropServer{*db, foreignServer};
  TTable base;
  Open(base, QStringLiteral("base"));
  TTable table;
  Open(table, QStringLiteral("ft"));
  const QStringList rows = SortedRows(table);
  EXPECT_EQ(rows.size(), 2600);
  EXPECT_EQ(rows, SortedRows(base));
  const QString refused = QStringLiteral("Table 'ft' is read-only: it is a foreign table");
  EXPECT_EQ(ErrorOf([&] { table.Edit(); }), refused);
  EXPECT_EQ(ErrorOf([&] { table.Delete(); }), refused);
}

// A hot standby that streams from the test server: tables, keyless tables and queries
// are read as on the primary, and every write is refused before it reaches the server.
TEST_F(PgDriverTest, AHotStandbyIsReadAndQueriedAndRefusesWrites) {
  const PgTestServer& server = PgTestServer::Get();
  const QString replicaPort = server.Value(QStringLiteral("replica_port"));
  ASSERT_FALSE(replicaPort.isEmpty()) << "the test server has no standby";
  db->Exec(
      QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT);"
                     "INSERT INTO t SELECT i, 'r' || i FROM generate_series(1, 1500) i;"
                     "CREATE TABLE loose (a INTEGER, b TEXT); INSERT INTO loose SELECT a, b FROM t;"
                     "INSERT INTO loose SELECT a, b FROM t;"));
  // Wait until the standby has replayed all of it (the primary commits without waiting
  // for its log to reach the disk, so on a busy machine this may take a moment).
  const testsupport::PgTestConnection primary;
  const std::string written = primary.Scalar("SELECT pg_current_wal_lsn()").toStdString();
  const testsupport::PgTestConnection standby("port=" + replicaPort.toStdString());
  bool replayed = false;
  for (int i = 0; i < 600 && !replayed; ++i) {
    replayed =
        standby.Scalar("SELECT pg_last_wal_replay_lsn() >= '" + written + "'::pg_lsn") == "t";
    if (!replayed) QThread::msleep(50);
  }
  ASSERT_TRUE(replayed) << "the standby did not replay " << written << " within 30 s";
  // And until a new reading there sees the tables: once under heavy load the replay
  // position had passed while a new connection did not find them yet.
  const std::string schema = db->Scalar(QStringLiteral("SELECT current_schema()")).toStdString();
  bool seen = false;
  for (int i = 0; i < 600 && !seen; ++i) {
    seen = standby.Scalar(
               "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
               "c.relnamespace WHERE n.nspname = '" +
               schema + "' AND c.relname IN ('t', 'loose')") == "2";
    if (!seen) QThread::msleep(50);
  }
  ASSERT_TRUE(seen) << "the standby's readings did not see the tables within 30 s";
  WriteAliases(
      db->AliasSection(QStringLiteral("STANDBY"))
          .replace(QStringLiteral("port=") + server.Port(), QStringLiteral("port=") + replicaPort));

  TTable keyed;
  Open(keyed, QStringLiteral("t"), QStringLiteral("STANDBY"));
  EXPECT_EQ(SortedRows(keyed).size(), 1500);
  const QString standbyRefuses =
      QStringLiteral("Table 't' is read-only: the server is a read-only standby");
  EXPECT_EQ(ErrorOf([&] { keyed.Edit(); }), standbyRefuses);
  EXPECT_EQ(ErrorOf([&] { keyed.Append(); }), standbyRefuses);
  EXPECT_EQ(ErrorOf([&] { keyed.Delete(); }), standbyRefuses);

  TTable loose;
  Open(loose, QStringLiteral("loose"), QStringLiteral("STANDBY"));
  const QStringList rows = SortedRows(loose);
  EXPECT_EQ(rows.size(), 3000);
  EXPECT_EQ(rows.count(QStringLiteral("1|r1")), 2);

  TTable query;
  query.SetDatabaseName(QStringLiteral("STANDBY"));
  query.SetSQL(QStringLiteral("SELECT a, b FROM loose WHERE a <= $1 ORDER BY a DESC"));
  query.SetParams({{QStringLiteral("1"), QStringLiteral("700")}});
  query.Open();
  EXPECT_EQ(SortedRows(query).size(), 1400);
}

// A socket bound to a port of the loopback address that the system chooses (`port`), and
// listening when asked; -1 when it cannot be had.
static int LoopbackSocket(bool listening, int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      (listening && listen(fd, 4) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// A server that takes the connection and never answers is given up after the default
// time, not waited for for ever.
TEST_F(PgDriverTest, AServerThatNeverAnswersIsGivenUpAfterTheDefaultTime) {
  int port = 0;
  const int listener = LoopbackSocket(true, port);
  ASSERT_GE(listener, 0);
  WriteAliases(QStringLiteral("[SILENT]\ndriver=postgresql\nhost=127.0.0.1\nport=%1\n"
                              "dbname=x\nuser=y\npassword=z\nsslmode=disable\n")
                   .arg(port));
  const EnvGuard noTimeout("PGCONNECT_TIMEOUT", QByteArray());
  QElapsedTimer clock;
  clock.start();
  TTable table;
  const QString error =
      ErrorOf([&] { Open(table, QStringLiteral("t"), QStringLiteral("SILENT")); });
  const qint64 waited = clock.elapsed();
  close(listener);
  EXPECT_TRUE(error.startsWith("Cannot connect to database 'SILENT': ")) << error.toStdString();
  EXPECT_GE(waited, 9000);
  EXPECT_LT(waited, 30000);
}

// libpq lays its messages out for a terminal (a hint on a tab-indented line, two blanks
// after "FATAL:"); the message keeps its words and lines, without that layout.
TEST_F(PgDriverTest, AServersMessageKeepsItsTextWithoutItsTerminalLayout) {
  // A port on which nothing listens: one the system gave and took back.
  int closedPort = 0;
  const int probe = LoopbackSocket(false, closedPort);
  ASSERT_GE(probe, 0);
  close(probe);
  const PgTestServer& server = PgTestServer::Get();
  WriteAliases(QStringLiteral("[CLOSED]\ndriver=postgresql\nhost=127.0.0.1\nport=%1\n"
                              "dbname=x\nuser=y\nsslmode=disable\n"
                              "[WRONG]\ndriver=postgresql\nhost=%2\nport=%3\ndbname=%4\nuser=%5\n"
                              "password=wrong\n")
                   .arg(closedPort)
                   .arg(server.Host(), server.Port(), server.DatabaseName(), server.User()));
  const EnvGuard noPassword("PGPASSWORD", QByteArray());
  struct Case {
    const char* alias;
    QString message;
  };
  const Case cases[] = {
      {"CLOSED",
       QStringLiteral("Cannot connect to database 'CLOSED': connection to server at "
                      "\"127.0.0.1\", port %1 failed: Connection refused\n"
                      "Is the server running on that host and accepting TCP/IP connections?")
           .arg(closedPort)},
      {"WRONG",
       QStringLiteral("FATAL: password authentication failed for user \"%1\"").arg(server.User())},
  };
  for (const Case& c : cases) {
    TTable table;
    const QString error =
        ErrorOf([&] { Open(table, QStringLiteral("t"), QString::fromLatin1(c.alias)); });
    EXPECT_TRUE(error.startsWith(
        QStringLiteral("Cannot connect to database '%1': ").arg(QLatin1String(c.alias))))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(c.message)) << error.toStdString();
    EXPECT_FALSE(error.contains(u'\t')) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("  "))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("\n "))) << error.toStdString();
  }
}
