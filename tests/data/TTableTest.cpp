/*
 * Runs TTable against real databases, SQLite files and a PostgreSQL server, and compares its
 * answers with values worked out by hand and with what plain SQL reads back. Each fixture hands
 * its base class the SQL that makes its tables; SetUp builds a database from it before the test
 * body, which then opens `table` on it. The parameterised suites run their tests on the given
 * drivers, while the SQLite ones cover rowids, file locks, paths and column limits. Changes go
 * through the table, or past it through `db` or a second SQLite connection, so that what the table
 * holds can be told from what the database stores.
 */
#include "EDatabaseError.h"
#include "TDataLink.h"
#include "TDataSource.h"
#include "TField.h"
#include "TTable.h"
#include "EnvGuard.h"
#include "PgTestServer.h"
#include "TCursorCountingTable.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Ten records with gaps in their rowids (3 and 7 were deleted), so that positions and
// keys differ.
#define NUMBERS_ROWS                                                              \
  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12) " \
  "INSERT INTO nums SELECT i, i * 10, 'r' || i FROM n;"                           \
  "DELETE FROM nums WHERE id IN (3, 7);"
// The ids left are 1, 2, 4, 5, 6, 8, 9, 10, 11 and 12, and v is ten times the id. The third record
// therefore has id 4 and v 40, and a test that mixes up position and key gets a wrong value.
const char* const kNumbers =
    "CREATE TABLE nums (id INTEGER PRIMARY KEY, v INTEGER, name VARCHAR(10));" NUMBERS_ROWS;
// The same table on PostgreSQL, whose new keys come from a sequence.
const char* const kPgNumbers =
    "CREATE TABLE nums (id SERIAL PRIMARY KEY, v INTEGER, name VARCHAR(10));" NUMBERS_ROWS
    "SELECT setval('nums_id_seq', 12);";

// A table opened on one driver; the SQL that makes it is given for each.
class TableFixture : public testing::Test {
protected:
  // Only the script for the chosen driver is kept, so a fixture that runs on one driver may pass
  // nullptr for the other.
  TableFixture(TestDriver driver, const char* sqlite, const char* postgres)
      : m_driver(driver), m_sql(driver == TestDriver::Sqlite ? sqlite : postgres) {}
  // The server check stands before the database is made, since a PostgreSQL TestDatabase has
  // nothing to connect to without a server.
  void SetUp() override {
    if (m_driver == TestDriver::Postgres) TESSERA_REQUIRE_PG_SERVER();
    db = std::make_unique<TestDatabase>(QString::fromUtf8(m_sql), m_driver);
  }
  // The table must be closed when this is called, because an open table refuses a new name or
  // database. A test that opens a second table calls Close first.
  void OpenTable(const QString& name) {
    table.SetDatabaseName(db->Path());
    table.SetTableName(name);
    table.Open();
  }
  // Reads v from the record that fields currently show. That is the current record, unless a
  // link's SetActiveRecord has pointed the fields at another row of its window.
  QString V() const { return table.FieldByName(QStringLiteral("v"))->AsString(); }
  // The values of the records visited by First and Next to the end.
  QStringList Walk() {
    // Eof turns true only when Next is called on the last record, so that record's value is
    // collected before the loop ends. Afterwards the table stands on the last record with Eof set,
    // which callers rely on.
    QStringList values;
    for (table.First(); !table.Eof(); table.Next()) values << V();
    return values;
  }
  TestDriver m_driver;
  // Not owned. The fixtures pass string literals and constants, which live for the whole program,
  // so the pointer is still good when SetUp reads it.
  const char* m_sql;
  // Declared before `table` and so destroyed after it: the table is gone before the database it
  // reads is taken down.
  std::unique_ptr<TestDatabase> db;
  // CursorsOpened on this table lets a test check how many cursors a series of moves cost, which
  // the values alone would not show.
  TCursorCountingTable table;
};

// Behaviour that every driver shares.
class TableTest : public TableFixture, public testing::WithParamInterface<TestDriver> {
protected:
  // GetParam may be called before the WithParamInterface base is built: it is a static function,
  // and gtest sets the parameter before it makes the fixture.
  TableTest() : TableFixture(GetParam(), kNumbers, kPgNumbers) {}
};

INSTANTIATE_TEST_SUITE_P(Drivers, TableTest, kEveryTestDriver, TestDriverName);

// What only SQLite files do.
class SqliteTableTest : public TableFixture {
protected:
  SqliteTableTest() : TableFixture(TestDriver::Sqlite, kNumbers, nullptr) {}
  // Another program's write finds the database held while a read stands open, and goes
  // through once control has returned to the event loop.
  void ExpectAWriterWaitsUntilControlReturnsToTheEventLoop() {
    // Needs a QCoreApplication in the calling test, since processEvents is what lets the table
    // give up its read. The other connection has no busy timeout, so a held lock answers
    // SQLITE_BUSY at once instead of waiting. The second UPDATE does change the data: the last
    // record's v goes from 120 to 1, and callers expect "1" there afterwards.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db->Path().toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE nums SET v = 1 WHERE id = 12", nullptr, nullptr, nullptr),
              SQLITE_BUSY);
    QCoreApplication::processEvents();
    EXPECT_EQ(sqlite3_exec(other, "UPDATE nums SET v = 1 WHERE id = 12", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
  }
};

// The v of each record in key order. Record numbers start at 1, so record n has the value kAll[n -
// 1]; RecNo 6, for example, is "80".
const QStringList kAll = {"10", "20", "40", "50", "60", "80", "90", "100", "110", "120"};

TEST_P(TableTest, FirstNextWalksEveryRecordInKeyOrderThroughOneCursor) {
  OpenTable(QStringLiteral("nums"));
  EXPECT_EQ(Walk(), kAll);
  EXPECT_TRUE(table.Eof());
  EXPECT_EQ(V(), "120");  // Next at the end stays on the last record
  // The values would also be right if each Next ran a query of its own; the count shows that the
  // walk went on through a single read.
  EXPECT_EQ(table.CursorsOpened(), 1);
}

TEST_P(TableTest, WalkWithAWindowStillUsesOneCursor) {
  OpenTable(QStringLiteral("nums"));
  TDataSource source(&table);
  TDataLink link;
  link.SetDataSource(&source);
  // The link asks for four rows, so the table has to keep a window of records around the current
  // one instead of a single record.
  link.SetBufferCount(4);
  EXPECT_EQ(Walk(), kAll);
  EXPECT_EQ(table.CursorsOpened(), 1);
  // The window must not grow with the walk: after ten records it still holds four at the most.
  EXPECT_LE(table.WindowSize(), 4);
}

TEST_F(SqliteTableTest, TheCursorIsReleasedWhenControlReturnsToTheEventLoop) {
  // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so both are
  // locals declared before it.
  int argc = 1;
  char name[] = "data_TTableTest";
  char* argv[] = {name};
  QCoreApplication app(argc, argv);
  OpenTable(QStringLiteral("nums"));
  EXPECT_EQ(Walk(), kAll);  // one event's work: one cursor
  EXPECT_EQ(table.CursorsOpened(), 1);

  table.First();
  table.Next();  // past the one-record window: the cursor is open
  // The open cursor is a read in progress, and SQLite does not let another connection commit a
  // write while it lasts.
  ExpectAWriterWaitsUntilControlReturnsToTheEventLoop();
  table.Next();  // a new cursor goes on from where the window ends
  EXPECT_EQ(V(), "40");
  // Walk opened the first cursor, First and Next the second, and the Next after the event loop the
  // third. The release must not lose the place: the records seen are 10, 20 and then 40.
  EXPECT_EQ(table.CursorsOpened(), 3);
  table.Last();
  // Id 12 now holds the value written by the other connection, so Last has read the database again
  // and not an old copy.
  EXPECT_EQ(V(), "1");
}

TEST_P(TableTest, PriorWalksBackToBof) {
  OpenTable(QStringLiteral("nums"));
  table.Last();
  EXPECT_TRUE(table.Eof());
  QStringList values;
  // The mirror of Walk: Bof turns true only when Prior is called on the first record, so "10" is
  // collected once and the table stays on it.
  while (!table.Bof()) {
    values.prepend(V());
    table.Prior();
  }
  EXPECT_EQ(values, kAll);
  EXPECT_EQ(V(), "10");
}

// MoveBy returns the signed number of records it really moved. Eof and Bof are set when the move
// was cut short by an end, not when it merely lands on the first or last record.
TEST_P(TableTest, MoveByRecNoAndRecordCount) {
  struct Case {
    const char* name;
    int start;  // RecNo before (1 or 10)
    int distance;
    int moved;
    int recNo;
    bool eof, bof;
  };
  // From record 1 a distance of 100 can move only 9, to record 10, and sets Eof. Distance 0 after
  // First keeps the Bof that First set. The two extreme distances catch careless arithmetic:
  // adding 1 to INT_MAX overflows, and INT_MIN has no positive counterpart in an int.
  const Case cases[] = {
      {"forward inside", 1, 3, 3, 4, false, false},
      {"forward past the end", 1, 100, 9, 10, true, false},
      {"back from the end", 10, -4, -4, 6, false, false},
      {"back past the start", 10, -100, -9, 1, false, true},
      {"zero after First", 1, 0, 0, 1, false, true},
      {"the longest move forward", 1, INT_MAX, 9, 10, true, false},
      {"the longest move back", 10, INT_MIN, -9, 1, false, true},
  };
  OpenTable(QStringLiteral("nums"));
  EXPECT_EQ(table.RecordCount(), 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // First leaves Bof set and Last leaves Eof set, so the cases that move inward also check that
    // MoveBy clears the flag.
    c.start == 1 ? table.First() : table.Last();
    EXPECT_EQ(table.MoveBy(c.distance), c.moved);
    EXPECT_EQ(table.RecNo(), c.recNo);
    EXPECT_EQ(V(), kAll[c.recNo - 1]);
    EXPECT_EQ(table.Eof(), c.eof);
    EXPECT_EQ(table.Bof(), c.bof);
  }
}

// Every start, distance and window size: long moves skip in the database, short ones
// step; both must land where counting by hand says.
TEST_P(TableTest, MoveByLandsOnTheRightRecordFromEverywhere) {
  OpenTable(QStringLiteral("nums"));
  TDataSource source(&table);
  TDataLink link;
  link.SetDataSource(&source);
  for (int window : {1, 2, 3}) {
    link.SetBufferCount(window);
    for (int start = 1; start <= 10; ++start) {
      for (int distance = -12; distance <= 12; ++distance) {
        // A zero move leaves Eof and Bof as the last move set them. At record 1 Bof would still be
        // true from First, which the formulas below do not describe.
        if (distance == 0) continue;
        SCOPED_TRACE(testing::Message()
                     << "window " << window << " start " << start << " distance " << distance);
        for (bool known : {false, true}) {  // with and without a known window position
          table.First();
          table.MoveBy(start - 1);
          if (!known) {
            // Refresh drops the count and the window's position but must keep the current record.
            // The moves that follow then have to work without a known record number.
            table.Refresh();
            ASSERT_EQ(V(), kAll[start - 1]);
          }
          // From record 9, a distance of 5 asks for record 14. The target is held at 10, so MoveBy
          // returns 1 and Eof is set because 14 is greater than 10.
          const int target = std::clamp(start + distance, 1, 10);
          EXPECT_EQ(table.MoveBy(distance), target - start);
          EXPECT_EQ(V(), kAll[target - 1]);
          EXPECT_EQ(table.RecNo(), target);
          EXPECT_EQ(table.Eof(), start + distance > 10);
          EXPECT_EQ(table.Bof(), start + distance < 1);
          // The link's rows are consecutive records around the current one.
          const int first = table.RecNo() - link.CurrentRecordIndex();
          for (int row = 0; row < link.RecordCount(); ++row) {
            // Points the fields at a row of the window without moving the table, so V reads that
            // row.
            link.SetActiveRecord(row);
            EXPECT_EQ(V(), kAll[first + row - 1]) << "row " << row;
          }
          // Puts the fields back on the current record; otherwise V in the next round would read
          // the last row checked.
          link.SetActiveRecord(link.CurrentRecordIndex());
        }
      }
    }
  }
}

TEST_P(TableTest, BookmarksReturnToTheirRecord) {
  OpenTable(QStringLiteral("nums"));
  // Five on from the first record is record 6, with id 8 and v 80. The bookmark has to lead back
  // by key, since the position and the id differ.
  table.MoveBy(5);
  TBookmark mark = table.GetBookmark();
  ASSERT_FALSE(mark.isEmpty());
  table.Last();
  table.GotoBookmark(mark);
  EXPECT_EQ(V(), "80");
  EXPECT_EQ(table.RecNo(), 6);
  EXPECT_TRUE(table.BookmarkValid(mark));
  // Walking on from a bookmark continues in key order.
  table.Next();
  EXPECT_EQ(V(), "90");
  // Empties the variable it is given, so the GotoBookmark below receives an empty bookmark.
  table.FreeBookmark(mark);
  EXPECT_TRUE(mark.isEmpty());
  table.GotoBookmark(mark);  // absent: nothing happens
  EXPECT_EQ(V(), "90");
}

// After a jump by bookmark the table has not counted its way to the record, so RecNo has to be
// worked out afresh. It must come out the same with the record count known and unknown, and from
// either end of the table.
TEST_P(TableTest, RecNoAfterJumpingToEveryBookmark) {
  OpenTable(QStringLiteral("nums"));
  TDataSource source(&table);
  TDataLink link;
  link.SetDataSource(&source);
  link.SetBufferCount(3);
  std::vector<TBookmark> marks;
  for (table.First(); !table.Eof(); table.Next()) marks.push_back(table.GetBookmark());
  for (bool counted : {false, true}) {
    if (counted) EXPECT_EQ(table.RecordCount(), 10);
    for (int i = 0; i < 10; ++i) {
      table.Refresh();  // forgets the count and the window's position
      if (counted) table.RecordCount();
      // Even rounds jump back from the last record and odd ones forward from the first, so the
      // window never starts at the same end twice running.
      i % 2 ? table.First() : table.Last();
      table.GotoBookmark(marks[i]);
      EXPECT_EQ(table.RecNo(), i + 1) << (counted ? "counted " : "") << i;
      EXPECT_EQ(V(), kAll[i]);
    }
  }
}

TEST_P(TableTest, BookmarkOfADeletedRecordIsNotFound) {
  OpenTable(QStringLiteral("nums"));
  table.MoveBy(2);
  const TBookmark mark = table.GetBookmark();
  table.First();
  // Record 3 has id 4. It is deleted through `db`, so the table is not told that its bookmark no
  // longer leads anywhere.
  db->Exec(QStringLiteral("DELETE FROM nums WHERE id = 4"));
  EXPECT_FALSE(table.BookmarkValid(mark));
  EXPECT_EQ(ErrorOf([&] { table.GotoBookmark(mark); }), "Record not found");
  // A failed jump must leave the table where it was, on the first record. The next check shows
  // that bytes which are no bookmark at all fail with the same message.
  EXPECT_EQ(V(), "10");
  EXPECT_EQ(ErrorOf([&] { table.GotoBookmark(QByteArray("garbage")); }), "Record not found");
}

TEST_P(TableTest, EmptyTable) {
  db->Exec(QStringLiteral("CREATE TABLE empty (a INTEGER)"));
  OpenTable(QStringLiteral("empty"));
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_TRUE(table.Eof());
  EXPECT_TRUE(table.Bof());
  EXPECT_TRUE(table.GetBookmark().isEmpty());
  // Record numbers start at 1, so 0 stands for no current record.
  EXPECT_EQ(table.RecNo(), 0);
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_TRUE(table.Fields()[0]->IsNull());
  table.First();
  table.Next();
  EXPECT_TRUE(table.Eof());
  // With no first record there is nothing to walk on to, so neither opening the table nor First
  // and Next may open a cursor.
  EXPECT_EQ(table.CursorsOpened(), 0);
}

TEST_P(TableTest, TableWithoutRowidWalksItsPrimaryKey) {
  // A key of two columns, one of them text (PostgreSQL: a key read and bound as text).
  db->Exec(
      QString::fromUtf8(db->Sql(
          "CREATE TABLE pairs (a TEXT, b INTEGER, v INTEGER, PRIMARY KEY (a, b)) WITHOUT ROWID;",
          "CREATE TABLE pairs (a TEXT, b INTEGER, v INTEGER, PRIMARY KEY (a, b));")) +
      QStringLiteral(
          "INSERT INTO pairs VALUES ('y', 1, 3), ('x', 2, 2), ('x', 1, 1), ('z', 0, 4);"));
  // The rows went in out of order. Ordered by a and then b they are (x, 1), (x, 2), (y, 1) and (z,
  // 0), and v numbers them 1 to 4 in that order.
  OpenTable(QStringLiteral("pairs"));
  EXPECT_EQ(Walk(), (QStringList{"1", "2", "3", "4"}));
  table.First();
  table.Next();
  const TBookmark mark = table.GetBookmark();
  table.Last();
  EXPECT_EQ(V(), "4");
  table.Prior();
  EXPECT_EQ(V(), "3");
  table.GotoBookmark(mark);
  EXPECT_EQ(V(), "2");
  table.Edit();
  table.FieldByName(QStringLiteral("v"))->SetAsInteger(20);
  table.Post();
  // Two rows share a = 'x', so the update is right only if it names both columns of the key.
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT v FROM pairs WHERE a = 'x' AND b = 2")), "20");
}

// A column that is the rowid under another name gives the record its key; a column
// that merely looks like one (not quite INTEGER, a descending key, named "rowid") does
// not, and the records still walk, return to their bookmarks and post by their rowid.
TEST_F(SqliteTableTest, AKeyColumnIsTheRowidOnlyWhereSqliteMakesItOne) {
  // The ids are out of step with the order of insertion, so the walk tells which key is in use. If
  // id is the rowid, the order is 10, 20, 30, giving b, c, a. If it is not, SQLite numbers the
  // rows 1, 2, 3 as they arrive, giving a, b, c.
  const char* const keyFirst = "(30, 'a'), (10, 'b'), (20, 'c')";
  const struct {
    const char* columns;
    const char* rows;
    QStringList walk;  // v in key order
  } cases[] = {
      {"id INTEGER PRIMARY KEY, v TEXT", keyFirst, {"b", "c", "a"}},
      {"Id integer primary key, v TEXT", keyFirst, {"b", "c", "a"}},
      {"id INT PRIMARY KEY, v TEXT", keyFirst, {"a", "b", "c"}},
      {"id INTEGER PRIMARY KEY DESC, v TEXT", keyFirst, {"a", "b", "c"}},
      {"rowid INTEGER PRIMARY KEY DESC, v TEXT", keyFirst, {"a", "b", "c"}},
      {"rowid INTEGER PRIMARY KEY, v TEXT", keyFirst, {"b", "c", "a"}},
      {"v TEXT, id INTEGER PRIMARY KEY", "('a', 30), ('b', 10), ('c', 20)", {"b", "c", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    // The table from the previous round has to be closed before it is dropped and before OpenTable
    // sets the name again. On the first round nothing is open and Close does nothing.
    table.Close();
    db->Exec(QStringLiteral("DROP TABLE IF EXISTS k; CREATE TABLE k (%1);"
                            "INSERT INTO k VALUES %2;")
                 .arg(QLatin1String(c.columns), QLatin1String(c.rows)));
    OpenTable(QStringLiteral("k"));
    EXPECT_EQ(Walk(), c.walk);
    std::vector<TBookmark> marks;
    for (table.First(); !table.Eof(); table.Next()) marks.push_back(table.GetBookmark());
    for (size_t i = 0; i < marks.size(); ++i) {
      table.GotoBookmark(marks[i]);
      EXPECT_EQ(V(), c.walk[static_cast<int>(i)]);
    }
    // Edits the middle record, so a post that used the wrong key would hit another row or none.
    // The walk shows that the right row changed, and the count that only one did.
    table.GotoBookmark(marks[1]);
    table.Edit();
    table.FieldByName(QStringLiteral("v"))->SetAsString(QStringLiteral("x"));
    table.Post();
    QStringList changed = c.walk;
    changed[1] = QStringLiteral("x");
    EXPECT_EQ(Walk(), changed);
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT count(*) FROM k WHERE v = 'x'")), "1");
  }
}

TEST_P(TableTest, ANameThatLooksLikeSqlNamesATableAndNothingElse) {
  db->Exec(QStringLiteral(
      "CREATE TABLE \"we\"\"ird; DROP TABLE nums; --\" (\"col \"\"1\"\"; x\" INTEGER PRIMARY KEY, "
      "\"v\" TEXT);"
      "INSERT INTO \"we\"\"ird; DROP TABLE nums; --\" VALUES (1, 'one');"
      "CREATE TABLE \"order details\" (v INTEGER); INSERT INTO \"order details\" VALUES (5);"));
  // The table's name as a user would give it. The doubled quotation mark in the SQL above is only
  // the way SQL writes one mark inside a quoted name.
  const QString weird = QStringLiteral("we\"ird; DROP TABLE nums; --");
  OpenTable(weird);
  EXPECT_EQ(table.Fields()[0]->FieldName(), "col \"1\"; x");
  EXPECT_EQ(V(), "one");
  table.Edit();
  // Changes the key itself from 1 to 2, so Post has to find the row by the key it was read with
  // and not by the one just entered.
  table.Fields()[0]->SetAsString(QStringLiteral("2"));
  table.FieldByName(QStringLiteral("v"))->SetAsString(QStringLiteral("'); DELETE FROM nums; --"));
  table.Post();
  table.Insert();
  // No v is entered, so it is stored as null. The coalesce in the query below turns that into
  // empty text, which is why the expected result ends in "3:".
  table.Fields()[0]->SetAsInteger(3);
  table.Post();
  table.Close();
  EXPECT_EQ(db->Scalar(QString::fromUtf8(
                db->Sql("SELECT group_concat(\"col \"\"1\"\"; x\" || ':' || coalesce(v, ''), '|') "
                        "FROM \"we\"\"ird; DROP TABLE nums; --\"",
                        "SELECT string_agg(\"col \"\"1\"\"; x\" || ':' || coalesce(v, ''), '|' "
                        "ORDER BY \"col \"\"1\"\"; x\") FROM \"we\"\"ird; DROP TABLE nums; --\""))),
            "2:'); DELETE FROM nums; --|3:");
  // Neither the table's name, the column's name nor the value posted was run as SQL: nums still
  // exists with its ten rows.
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT count(*) FROM nums")), "10");

  table.SetTableName(QStringLiteral("order details"));
  table.Open();
  EXPECT_EQ(V(), "5");
  table.Close();
  // A name that would be an injection if pasted into SQL is only a name: no such table,
  // and the table it quotes is offered as the nearest.
  struct Missing {
    const char* name;
    const char* suggestion;
  };
  // The last name has quotation marks as part of it, so it matches no table either, but it is
  // close enough to nums for the message to suggest that.
  const Missing missing[] = {{"nums; DROP TABLE nums", ""},
                             {"nums\" WHERE 1 --", ""},
                             {"nums --", ""},
                             {"\"nums\"", "; did you mean 'nums'?"}};
  for (const Missing& m : missing) {
    table.SetTableName(QString::fromUtf8(m.name));
    EXPECT_EQ(ErrorOf([&] { table.Open(); }),
              QStringLiteral("Table '%1' does not exist in database '%2'%3")
                  .arg(m.name, db->Path(), m.suggestion));
    EXPECT_FALSE(table.Active());
  }
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT count(*) FROM nums")), "10");
}

TEST_P(TableTest, TableNamesIgnoreLetterCase) {
  // PostgreSQL compares quoted names letter by letter, and "NUMS" would not match nums there, so
  // the table has to find the stored spelling first.
  OpenTable(QStringLiteral("NUMS"));
  EXPECT_EQ(table.FieldCount(), 3);
  EXPECT_EQ(table.RecordCount(), 10);
}

TEST_F(SqliteTableTest, ErrorsNameWhatIsMissing) {
  QFile junk(db->Dir().filePath(QStringLiteral("junk.db")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The file must have some content: SQLite takes an empty file for a new, empty database and
  // would not call it junk.
  junk.write(QByteArray(4096, 'j'));
  junk.close();
  const QString missingFile = db->Dir().filePath(QStringLiteral("none.db"));
  // A path longer than SQLite opens, reached through an alias.
  QString deep = db->Dir().path();
  // Six folders of 100 letters, each with its separator, add 606 characters to the path, while
  // each single name stays short enough for a file system.
  for (int i = 0; i < 6; ++i) deep += u'/' + QString(100, QLatin1Char('d'));
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString deepFile = deep + QStringLiteral("/deep.db");
  // A copy of a working database, so that opening it can fail only because of where it lies.
  ASSERT_TRUE(QFile::copy(db->Path(), deepFile));
  const QString aliasFile = db->Dir().filePath(QStringLiteral("aliases.ini"));
  {
    // The block ends the life of this QFile, which flushes and closes it before a table looks up
    // an alias in it.
    QFile aliases(aliasFile);
    ASSERT_TRUE(aliases.open(QIODevice::WriteOnly));
    aliases.write(QStringLiteral("[DEEP]\ndriver=sqlite\npath=%1\n").arg(deepFile).toUtf8());
  }
  const testsupport::EnvGuard aliasesGuard("TESSERA_ALIASES", QFile::encodeName(aliasFile));
  struct Case {
    QString database, tableName, message;
  };
  const Case cases[] = {
      {db->Path(), QStringLiteral("nosuch"),
       QStringLiteral("Table 'nosuch' does not exist in database '%1'").arg(db->Path())},
      {db->Path(), QString(), QStringLiteral("No table name given")},
      {QString(), QStringLiteral("nums"), QStringLiteral("No database name given")},
      {QStringLiteral("NOWHERE"), QStringLiteral("nums"),
       QStringLiteral("Database 'NOWHERE' is not an alias and not a database file")},
      {missingFile, QStringLiteral("nums"),
       QStringLiteral("Database '%1' is not an alias and not a database file").arg(missingFile)},
      {junk.fileName(), QStringLiteral("nums"),
       QStringLiteral("File '%1' is not a SQLite database").arg(junk.fileName())},
      {db->Dir().path(), QStringLiteral("nums"),
       QStringLiteral("Database '%1' is not an alias and not a database file")
           .arg(db->Dir().path())},
      {QStringLiteral("DEEP"), QStringLiteral("nums"),
       QStringLiteral("Cannot open database 'DEEP' ('%1'): unable to open database file")
           .arg(deepFile)},
  };
  for (const Case& c : cases) {
    // A new table for each case, so nothing set or left by an earlier failure can affect the next
    // message.
    TTable t;
    t.SetDatabaseName(c.database);
    t.SetTableName(c.tableName);
    EXPECT_EQ(ErrorOf([&] { t.Open(); }), c.message);
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(t.FieldCount(), 0);
  }
  // SQLite by default creates a database file that is not there, so a mistyped name would
  // otherwise leave an empty file behind.
  EXPECT_FALSE(QFile::exists(missingFile));  // never created by trying
}

TEST_F(SqliteTableTest, ATableWithMoreColumnsThanOneReadCanHoldSaysSo) {
  // SQLite makes tables of up to 2000 columns, and a read holds at most 2000: the key
  // read with them would be one too many.
  QStringList columns;
  // The names run from c0 to c1999. None of them is a primary key, so the rowid has to be read as
  // column 2001.
  for (int i = 0; i < 2000; ++i) columns << QStringLiteral("c%1 INTEGER").arg(i);
  db->Exec(QStringLiteral("CREATE TABLE wide (%1); INSERT INTO wide (c0) VALUES (1)")
               .arg(columns.join(QStringLiteral(", "))));
  table.SetDatabaseName(db->Path());
  table.SetTableName(QStringLiteral("wide"));
  EXPECT_EQ(ErrorOf([&] { table.Open(); }),
            "Table 'wide' has too many columns to be read: 2000, of which at most 1999 can be "
            "read with its key");
  EXPECT_FALSE(table.Active());
  // One column fewer opens.
  columns.removeLast();
  db->Exec(QStringLiteral("CREATE TABLE wide2 (%1); INSERT INTO wide2 (c0) VALUES (1)")
               .arg(columns.join(QStringLiteral(", "))));
  table.SetTableName(QStringLiteral("wide2"));
  table.Open();
  EXPECT_EQ(table.FieldCount(), 1999);
  EXPECT_EQ(table.FieldByName(QStringLiteral("c0"))->AsString(), "1");
  table.Close();
  // A column that is the rowid is the key: a read of 2000 such columns holds it already,
  // and the table reads and takes an edit.
  columns << QStringLiteral("c1999 INTEGER");
  // Making c0 the rowid means the 2000 columns already include the key, so nothing has to be added
  // to the read.
  columns[0] = QStringLiteral("c0 INTEGER PRIMARY KEY");
  db->Exec(QStringLiteral("CREATE TABLE wide3 (%1); INSERT INTO wide3 (c0, c1999) VALUES (7, 8)")
               .arg(columns.join(QStringLiteral(", "))));
  table.SetTableName(QStringLiteral("wide3"));
  table.Open();
  ASSERT_EQ(table.FieldCount(), 2000);
  EXPECT_EQ(table.FieldByName(QStringLiteral("c1999"))->AsString(), "8");
  table.Edit();
  table.FieldByName(QStringLiteral("c1999"))->SetAsString(QStringLiteral("9"));
  table.Post();
  // Closing and opening again makes the values below come from the database and not from the
  // record just edited.
  table.Close();
  table.Open();
  EXPECT_EQ(table.FieldByName(QStringLiteral("c0"))->AsString(), "7");
  EXPECT_EQ(table.FieldByName(QStringLiteral("c1999"))->AsString(), "9");
}

TEST_F(SqliteTableTest, MissingTableInAnAliasNamesTheAlias) {
  db->Exec(QStringLiteral("CREATE TABLE other (a INTEGER)"));
  // The file moves away from db->Path(), so from here on the database can be reached only through
  // the alias. The alias gives a relative path, with demo.db lying beside the alias file.
  QFile::rename(db->Path(), db->Dir().filePath(QStringLiteral("demo.db")));
  const QString aliases = db->Dir().filePath(QStringLiteral("aliases.ini"));
  QFile file(aliases);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[DEMO]\ndriver=sqlite\npath=demo.db\n");
  file.close();
  qputenv("TESSERA_ALIASES", aliases.toUtf8());
  table.SetDatabaseName(QStringLiteral("DEMO"));
  table.SetTableName(QStringLiteral("x"));
  EXPECT_EQ(ErrorOf([&] { table.Open(); }), "Table 'x' does not exist in database 'DEMO'");
  // The failed Open has left the table closed, so its name may be changed without calling Close.
  table.SetTableName(QStringLiteral("other"));
  table.Open();
  EXPECT_TRUE(table.Active());
  table.Close();
  qunsetenv("TESSERA_ALIASES");
}

TEST_P(TableTest, OperationsOnAClosedOrOpenTable) {
  EXPECT_EQ(ErrorOf([&] { table.First(); }), "Cannot perform this operation on a closed dataset");
  OpenTable(QStringLiteral("nums"));
  EXPECT_EQ(ErrorOf([&] { table.SetTableName(QStringLiteral("other")); }),
            "Cannot change the table name of an open table");
  EXPECT_EQ(ErrorOf([&] { table.SetDatabaseName(QStringLiteral("DEMO")); }),
            "Cannot change the database name of an open table");
  // A refused change leaves the old name in place.
  EXPECT_EQ(table.TableName(), "nums");
  table.Close();
  // The fields belong to the open table: Close removes them, and a TField pointer kept from before
  // must not be used afterwards.
  EXPECT_EQ(table.FieldCount(), 0);
  EXPECT_EQ(table.FindField(QStringLiteral("v")), nullptr);
}

TEST_P(TableTest, SourceFilesNameTheDatabaseFileAndItsCompanions) {
  EXPECT_TRUE(table.SourceFiles().isEmpty()) << "closed";
  QStringList expected;
  if (m_driver == TestDriver::Sqlite) {
    // Opened by a relative path, still named absolutely.
    table.SetDatabaseName(QDir::current().relativeFilePath(db->Path()));
    table.SetTableName(QStringLiteral("nums"));
    table.Open();
    const QString file = QFileInfo(db->Path()).absoluteFilePath();
    // SQLite keeps its rollback journal, write-ahead log and shared memory in files named after
    // the database. They are expected in this order, without a check that they exist at the
    // moment.
    expected = {file, file + "-journal", file + "-wal", file + "-shm"};
  } else {
    OpenTable(QStringLiteral("nums"));
  }
  EXPECT_EQ(table.SourceFiles(), expected) << "a server has no local file";
  table.Close();
  EXPECT_TRUE(table.SourceFiles().isEmpty());
}

// --- editing -----------------------------------------------------------------------

TEST_P(TableTest, EditPostAndCancel) {
  OpenTable(QStringLiteral("nums"));
  table.MoveBy(1);
  table.Edit();
  EXPECT_EQ(table.State(), dsEdit);
  table.FieldByName(QStringLiteral("v"))->SetAsInteger(21);
  table.Post();
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(V(), "21");
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT v FROM nums WHERE id = 2")), "21");

  table.Edit();
  table.FieldByName(QStringLiteral("v"))->SetAsInteger(22);
  table.Cancel();
  // Cancel brings back the posted 21, not the 20 that the table was opened with.
  EXPECT_EQ(V(), "21");
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT v FROM nums WHERE id = 2")), "21");
}

TEST_P(TableTest, MovingOffAnEditedRecordPostsIt) {
  OpenTable(QStringLiteral("nums"));
  table.Edit();
  table.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("first"));
  // Next posts the pending edit before it moves. The SQL check on id 1 shows that the change went
  // to the record that was left and not to the one arrived at.
  table.Next();
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(V(), "20");
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT name FROM nums WHERE id = 1")), "first");
}

TEST_P(TableTest, InsertAppendAndDelete) {
  OpenTable(QStringLiteral("nums"));
  EXPECT_EQ(table.RecordCount(), 10);  // known from here on: inserts and deletes adjust it
  // No id is entered, so the database chooses it: 13, one more than the highest id in SQLite and
  // the next number of the sequence that the script set to 12 on PostgreSQL.
  table.Append();
  EXPECT_EQ(table.State(), dsInsert);
  table.FieldByName(QStringLiteral("v"))->SetAsInteger(130);
  table.Post();
  EXPECT_EQ(V(), "130");
  EXPECT_EQ(table.RecordCount(), 11);
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT max(id) FROM nums")), "13");

  table.First();
  table.Delete();
  EXPECT_EQ(V(), "20");  // the next record is current
  EXPECT_EQ(table.RecordCount(), 10);
  // The last record is now the appended one with v 130. Deleting it leaves ids 2 to 12 without 3
  // and 7, which are nine records from 20 to 120.
  table.Last();
  table.Delete();
  EXPECT_EQ(V(), "120");  // at the end: the new last one
  EXPECT_EQ(
      db->Scalar(QStringLiteral("SELECT count(*) || ':' || min(v) || ':' || max(v) FROM nums")),
      "9:20:120");

  table.Insert();
  // Cancelling an insert returns to the record that was current before it and leaves the count
  // alone.
  table.Cancel();
  EXPECT_EQ(V(), "120");
  EXPECT_EQ(table.RecordCount(), 9);
  // Refresh forgets the count, so the next RecordCount asks the database and shows that the
  // adjusted count was right.
  table.Refresh();
  EXPECT_EQ(table.RecordCount(), 9);
  EXPECT_EQ(table.RecNo(), 9);
}

TEST_P(TableTest, RecNoAfterPostAndDeleteAnywhere) {
  OpenTable(QStringLiteral("nums"));
  TDataSource source(&table);
  TDataLink link;
  link.SetDataSource(&source);
  link.SetBufferCount(3);
  for (int position = 1; position <= 10; ++position) {
    SCOPED_TRACE(position);
    table.First();
    table.MoveBy(position - 1);
    table.Edit();
    table.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("edited"));
    table.Post();
    EXPECT_EQ(table.RecNo(), position);
    EXPECT_EQ(V(), kAll[position - 1]);
  }
  // Follows the deletions by hand. The positions below refer to this shrinking list and not to the
  // ten records at the start.
  QStringList left = kAll;
  for (int position : {5, 1, 8, 7, 3}) {  // the last two are at the end when deleted
    SCOPED_TRACE(position);
    table.First();
    table.MoveBy(position - 1);
    ASSERT_EQ(V(), left[position - 1]);
    table.Delete();
    left.removeAt(position - 1);
    // A deletion makes the next record current at the same position: deleting 5 of 10 removes 60
    // and leaves position 5 on 80. Where there is no next record the position drops by one:
    // deleting 8 of 8 leaves seven records and gives min(8, 7) = 7.
    const int now = std::min(position, int(left.size()));
    EXPECT_EQ(table.RecNo(), now);
    EXPECT_EQ(V(), left[now - 1]);
  }
  EXPECT_EQ(Walk(), left);
}

#define STOCK_ROWS "INSERT INTO stock VALUES (1, 'bolt', 5, 'B'), (2, 'nut', 7, 'N');"
// Gives the table a column for each kind of constraint that can reject a post: item must not be
// null, qty must not be negative and code must be unique. The PostgreSQL sequence is set to 2
// because the rows were inserted with ids of their own, which do not advance it.
class ConstrainedTableTest : public TableFixture, public testing::WithParamInterface<TestDriver> {
protected:
  ConstrainedTableTest()
      : TableFixture(GetParam(),
                     "CREATE TABLE stock (id INTEGER PRIMARY KEY, item VARCHAR(10) NOT NULL, "
                     "qty INTEGER CHECK (qty >= 0), code VARCHAR(4) UNIQUE);" STOCK_ROWS,
                     "CREATE TABLE stock (id SERIAL PRIMARY KEY, item VARCHAR(10) NOT NULL, "
                     "qty INTEGER CHECK (qty >= 0), code VARCHAR(4) UNIQUE);" STOCK_ROWS
                     "SELECT setval('stock_id_seq', 2);") {}
  // Puts the whole table into one string, such as "1:bolt:5:B|2:nut:7:N", so one comparison shows
  // that nothing changed. A null in any column makes that row's text null, and the aggregate
  // leaves it out, so the rows compared need all their columns filled.
  QString Stored() const {
    return db->Scalar(QString::fromUtf8(db->Sql(
        "SELECT group_concat(id || ':' || item || ':' || qty || ':' || code, '|') FROM stock",
        "SELECT string_agg(id || ':' || item || ':' || qty || ':' || code, '|' ORDER BY id) "
        "FROM stock")));
  }
};

INSTANTIATE_TEST_SUITE_P(Drivers, ConstrainedTableTest, kEveryTestDriver, TestDriverName);

class SqliteConstrainedTableTest : public TableFixture {
protected:
  SqliteConstrainedTableTest()
      : TableFixture(TestDriver::Sqlite,
                     "CREATE TABLE stock (id INTEGER PRIMARY KEY, item VARCHAR(10) NOT NULL, "
                     "qty INTEGER CHECK (qty >= 0), code VARCHAR(4) UNIQUE);" STOCK_ROWS,
                     nullptr) {}
};

TEST_P(ConstrainedTableTest, RejectedPostChangesNothing) {
  const QString before = Stored();
  struct Case {
    const char* name;
    const char* item;
    const char* qty;
    const char* code;
    const char* sqliteMessage;
    const char* pgMessage;
  };
  // Each case breaks one constraint and keeps to the others, so the message can come only from
  // that one. The code "N" clashes because the second record has it.
  const Case cases[] = {
      {"check", "washer", "-1", "W", "CHECK constraint failed: qty >= 0",
       "new row for relation \"stock\" violates check constraint \"stock_qty_check\""},
      {"not null", nullptr, "3", "W", "NOT NULL constraint failed: stock.item",
       "null value in column \"item\" of relation \"stock\" violates not-null constraint"},
      {"unique", "washer", "3", "N", "UNIQUE constraint failed: stock.code",
       "duplicate key value violates unique constraint \"stock_code_key\""},
  };
  OpenTable(QStringLiteral("stock"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString message = QStringLiteral("Table 'stock' rejected the change: ") +
                            QString::fromUtf8(db->Sql(c.sqliteMessage, c.pgMessage));
    table.First();
    table.Edit();
    TField* item = table.FieldByName(QStringLiteral("item"));
    // A null item stands for a cleared field. Empty text would not do, since it is not null and
    // the constraint would accept it.
    c.item ? item->SetAsString(QString::fromUtf8(c.item)) : item->Clear();
    table.FieldByName(QStringLiteral("qty"))->SetAsString(QString::fromUtf8(c.qty));
    table.FieldByName(QStringLiteral("code"))->SetAsString(QString::fromUtf8(c.code));
    EXPECT_EQ(ErrorOf([&] { table.Post(); }), message);
    // Still editing, with what was entered; the table holds what it held.
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName(QStringLiteral("qty"))->AsString(), c.qty);
    EXPECT_EQ(Stored(), before);
    // Moving away tries to post and fails the same way, staying put.
    EXPECT_EQ(ErrorOf([&] { table.Next(); }), message);
    EXPECT_EQ(table.State(), dsEdit);
    // The edit has to be dropped before the next case, because First would try to post it again
    // and fail.
    table.Cancel();
    EXPECT_EQ(table.FieldByName(QStringLiteral("item"))->AsString(), "bolt");
    EXPECT_EQ(table.FieldByName(QStringLiteral("qty"))->AsString(), "5");
  }
  // A rejected insert leaves no record behind.
  table.Append();
  table.FieldByName(QStringLiteral("qty"))->SetAsInteger(1);
  EXPECT_EQ(ErrorOf([&] { table.Post(); }),
            QStringLiteral("Table 'stock' rejected the change: ") +
                db->Sql("NOT NULL constraint failed: stock.item",
                        "null value in column \"item\" of relation \"stock\" violates not-null "
                        "constraint"));
  table.Cancel();
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(table.RecordCount(), 2);
}

// A table whose triggers and conflict clause make the database drop some writes without
// an error: each dropped write is logged once in `audit`.
class IgnoringTableTest : public TableFixture, public testing::WithParamInterface<TestDriver> {
protected:
  // Both scripts write the audit row first and then drop the write without an error. In SQLite
  // RAISE(IGNORE) abandons the row but keeps what the trigger has done so far; in PostgreSQL a
  // BEFORE trigger that returns NULL makes the server skip the row.
  IgnoringTableTest()
      : TableFixture(
            GetParam(),
            "CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(10),"
            " code VARCHAR(4) UNIQUE ON CONFLICT IGNORE);"
            "CREATE TABLE audit (what TEXT);"
            "INSERT INTO item VALUES (1, 'bolt', 'B');"
            "CREATE TRIGGER item_insert BEFORE INSERT ON item WHEN NEW.name = 'blocked' BEGIN"
            " INSERT INTO audit VALUES ('insert ' || NEW.name); SELECT RAISE(IGNORE); END;"
            "CREATE TRIGGER item_update BEFORE UPDATE ON item WHEN NEW.name = 'blocked' BEGIN"
            " INSERT INTO audit VALUES ('update ' || NEW.name); SELECT RAISE(IGNORE); END;",
            "CREATE TABLE item (id SERIAL PRIMARY KEY, name VARCHAR(10), code VARCHAR(4));"
            "CREATE TABLE audit (what TEXT);"
            "INSERT INTO item VALUES (1, 'bolt', 'B'); SELECT setval('item_id_seq', 1);"
            "CREATE FUNCTION drop_blocked() RETURNS trigger AS $$ BEGIN"
            " IF NEW.name = 'blocked' THEN"
            "  INSERT INTO audit VALUES (lower(TG_OP) || ' ' || NEW.name); RETURN NULL;"
            " END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
            "CREATE TRIGGER item_write BEFORE INSERT OR UPDATE ON item"
            " FOR EACH ROW EXECUTE FUNCTION drop_blocked();") {}
  QString Stored() const {
    return db->Scalar(QString::fromUtf8(
        db->Sql("SELECT group_concat(id || ':' || name || ':' || code, '|') FROM item",
                "SELECT string_agg(id || ':' || name || ':' || code, '|' ORDER BY id) FROM item")));
  }
  // An aggregate over no rows is null, and coalesce turns it into empty text, so an empty audit
  // can be compared with "".
  QString Audit() const {
    return db->Scalar(
        QString::fromUtf8(db->Sql("SELECT coalesce(group_concat(what, '|'), '') FROM audit",
                                  "SELECT coalesce(string_agg(what, '|'), '') FROM audit")));
  }
};

INSTANTIATE_TEST_SUITE_P(Drivers, IgnoringTableTest,
                         testing::Values(TestDriver::Sqlite, TestDriver::Postgres),
                         [](const auto& info) { return std::string(DriverName(info.param)); });

// The database reports success for a dropped write, so Post has to notice by itself that no row
// was written and treat it as a failure. It must not find out by running the statement again,
// since triggers would then act twice.
TEST_P(IgnoringTableTest, AWriteTheDatabaseDropsRunsOnceAndStaysInEditing) {
  const QString insertIgnored = QStringLiteral(
      "Table 'item' ignored the new record: a trigger or a conflict clause "
      "dropped it");
  const QString updateIgnored =
      QStringLiteral("Table 'item' ignored the change: a trigger or a conflict clause dropped it");
  struct Case {
    const char* scenario;
    bool insert;
    const char* name;
    const char* code;
    const char* audit;  // what the trigger logged
    bool sqliteOnly;    // PostgreSQL has no conflict clause on a column
  };
  // The second case uses the code of the existing record. No trigger fires for "washer", so its
  // audit stays empty.
  const Case cases[] = {
      {"insert dropped by a trigger", true, "blocked", "K", "insert blocked", false},
      {"insert dropped by the conflict clause", true, "washer", "B", "", true},
      {"update dropped by a trigger", false, "blocked", "B", "update blocked", false},
  };
  OpenTable(QStringLiteral("item"));
  const QString before = Stored();
  for (const Case& c : cases) {
    // The PostgreSQL table has no unique constraint on code, so this insert would be kept there.
    if (c.sqliteOnly && m_driver != TestDriver::Sqlite) continue;
    SCOPED_TRACE(c.scenario);
    // Starts each case with an empty log, so the audit shows the writes of this Post alone.
    db->Exec(QStringLiteral("DELETE FROM audit"));
    table.First();
    c.insert ? table.Append() : table.Edit();
    table.FieldByName(QStringLiteral("name"))->SetAsString(QString::fromUtf8(c.name));
    table.FieldByName(QStringLiteral("code"))->SetAsString(QString::fromUtf8(c.code));
    EXPECT_EQ(ErrorOf([&] { table.Post(); }), c.insert ? insertIgnored : updateIgnored);
    // A second run of the statement would give "insert blocked|insert blocked".
    EXPECT_EQ(Audit(), QString::fromUtf8(c.audit)) << "the statement ran once";
    EXPECT_EQ(table.State(), c.insert ? dsInsert : dsEdit);
    EXPECT_EQ(table.FieldByName(QStringLiteral("name"))->AsString(), c.name);
    EXPECT_EQ(table.FieldByName(QStringLiteral("code"))->AsString(), c.code);
    EXPECT_EQ(Stored(), before);
    // Leaves editing, so that First in the next round has nothing to post.
    table.Cancel();
  }
  // A write that the database keeps still posts once.
  db->Exec(QStringLiteral("DELETE FROM audit"));
  table.Append();
  table.FieldByName(QStringLiteral("name"))->SetAsString(QStringLiteral("nut"));
  table.FieldByName(QStringLiteral("code"))->SetAsString(QStringLiteral("N"));
  table.Post();
  EXPECT_EQ(table.State(), dsBrowse);
  EXPECT_EQ(table.FieldByName(QStringLiteral("name"))->AsString(), "nut");
  // (PostgreSQL's sequence has given its numbers to the dropped inserts too.)
  EXPECT_EQ(Stored(), before + db->Sql("|2:nut:N", "|3:nut:N"));
}

TEST_F(SqliteConstrainedTableTest, ALockedDatabaseIsReportedAndNothingIsWritten) {
  OpenTable(QStringLiteral("stock"));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db->Path().toUtf8().constData(), &other), SQLITE_OK);
  // The table is opened before the lock is taken, so the failure comes from Post and not from
  // Open. Getting the lock also shows that the open table is holding no read, which would have
  // made this statement fail.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  table.Edit();
  table.FieldByName(QStringLiteral("qty"))->SetAsInteger(9);
  EXPECT_EQ(ErrorOf([&] { table.Post(); }),
            QStringLiteral("Database '%1' is locked by another program").arg(db->Path()));
  EXPECT_EQ(table.State(), dsEdit);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The failed post kept the record in editing with the 9 still entered, so once the lock is gone
  // the same Post can simply be called again.
  table.Post();
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT qty FROM stock WHERE id = 1")), "9");
}

}  // namespace

namespace {

// A view is read by place: a read leaves its statement where it stopped, so that the
// next one goes on from there, and gives it back with the event, so other programs can
// write between events.
TEST_F(SqliteTableTest, AViewsReadLockIsGivenBackWhenControlReturnsToTheEventLoop) {
  int argc = 1;
  char name[] = "data_TTableTest";
  char* argv[] = {name};
  QCoreApplication app(argc, argv);
  // A view has no rowid and no primary key, so the table has no key by which to find its place
  // again and must count rows instead.
  db->Exec(QStringLiteral("CREATE VIEW numbers AS SELECT id, v FROM nums"));
  OpenTable(QStringLiteral("numbers"));
  TDataSource source(&table);
  TDataLink link;
  link.SetDataSource(&source);
  // The window holds three rows and the move below goes to the fifth, so it cannot be answered
  // from the first read.
  link.SetBufferCount(3);
  table.First();
  table.MoveBy(4);  // the window read on from where the first one stopped
  EXPECT_EQ(V(), "60");
  ExpectAWriterWaitsUntilControlReturnsToTheEventLoop();
  // The statement was given back in the event loop, so this has to start a new read. It sees the
  // other connection's write through the view.
  table.Last();
  EXPECT_EQ(V(), "1");
  EXPECT_EQ(table.RecNo(), 10);
  // Back to the first row by row: each row once, in order.
  QStringList back;
  // Rows are found by place here, so a slip of one in the count would repeat or skip a row where
  // the window moves back. The ten values show that none is lost or doubled.
  for (; !table.Bof(); table.Prior()) back.prepend(V());
  EXPECT_EQ(back, (QStringList{"10", "20", "40", "50", "60", "80", "90", "100", "110", "1"}));
}

}  // namespace
