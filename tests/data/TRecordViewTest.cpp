// Sorting, filtering and finding run in the database: every case is checked against the
// engine's own answer to the same question, on a table larger than a window and a fetch
// chunk, with nulls, ties and LIKE's wildcards in the data.
#include "EDatabaseError.h"
#include "TDataLink.h"
#include "TDataSource.h"
#include "TField.h"
#include "TTable.h"
#include "PgTestServer.h"
#include "TestDatabase.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr int kRows = 1500;
// Ids are a permutation of 1..kRows, inserted out of order. Names hold '%' and '_' and
// differ in case; n repeats and is sometimes null; note is null, empty or text.
#define ROW_VALUES                                                            \
  "(i * 7919) % 1500 + 1, "                                                   \
  "CASE i % 3 WHEN 0 THEN 'bob_' || (i % 50) WHEN 1 THEN 'BOB%' || (i % 50) " \
  "ELSE 'alice' || (i % 50) END, "                                            \
  "CASE WHEN i % 11 = 0 THEN NULL ELSE i % 13 END, (i % 17) * 1.5, "          \
  "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'note ' || i END"
const char* const kSqlite =
    "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER, price REAL, note TEXT);"
    "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1500) "
    "INSERT INTO t SELECT " ROW_VALUES
    " FROM s;"
    "CREATE VIEW v AS SELECT * FROM t;";
const char* const kPostgres =
    "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, n INTEGER, price DOUBLE PRECISION, "
    "note TEXT);"
    "INSERT INTO t SELECT " ROW_VALUES
    " FROM generate_series(1, 1500) i;"
    "CREATE VIEW v AS SELECT * FROM t;";

class RecordViewTest : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    if (GetParam() == TestDriver::Postgres) TESSERA_REQUIRE_PG_SERVER();
    db = std::make_unique<TestDatabase>(
        QString::fromUtf8(GetParam() == TestDriver::Sqlite ? kSqlite : kPostgres), GetParam());
  }
  void OpenOn(TTable& table, const char* relation) {
    table.SetDatabaseName(db->Path());
    table.SetTableName(QString::fromUtf8(relation));
    table.Open();
  }
  // The engine's ids of `relation`'s rows that meet `where`, in the order `order` gives
  // (rows equal on it by id, as a table's key breaks ties).
  QStringList EngineIds(const QString& where, const QString& order) const {
    const QString numbered = QStringLiteral(
                                 "SELECT id, row_number() OVER (ORDER BY %1) AS r "
                                 "FROM t WHERE %2")
                                 .arg(order.isEmpty() ? QStringLiteral("id") : order + ", id",
                                      where.isEmpty() ? QStringLiteral("1 = 1") : where);
    const QString all = db->Scalar(
        db->Driver() == TestDriver::Sqlite
            ? QStringLiteral("SELECT group_concat(id, ',') FROM (%1 ORDER BY r)").arg(numbered)
            : QStringLiteral("SELECT string_agg(id::text, ',' ORDER BY r) FROM (%1) x")
                  .arg(numbered));
    return all == QLatin1String("NULL") ? QStringList() : all.split(u',');
  }
  static QString Id(const TTable& table) {
    return table.FieldByName(QStringLiteral("id"))->AsString();
  }
  // Every record front to back, and again back to front: both must be the same records.
  static QStringList Walk(TTable& table) {
    QStringList ids;
    for (table.First(); !table.Eof(); table.Next()) ids << Id(table);
    QStringList back;
    for (table.Last(); !table.Bof(); table.Prior()) back.prepend(Id(table));
    EXPECT_EQ(back, ids);
    return ids;
  }
  std::unique_ptr<TestDatabase> db;
};

struct ViewCase {
  const char* name;
  TRecordView view;
  const char* where;  // the same selection in the engine's SQL
  const char* order;
};

const ViewCase kViews[] = {
    {"SortByTextAscending", {{{"name", false}}, {}}, "", "name ASC"},
    {"SortByRepeatedNullableDescendingThenText",
     {{{"n", true}, {"name", false}}, {}},
     "",
     "n DESC, name ASC"},
    {"SortByRealDescending", {{{"price", true}}, {}}, "", "price DESC"},
    {"Equals", {{}, {{"n", TFilterTest::Equals, "3"}}}, "n = 3", ""},
    {"ContainsTakesWildcardsAsLetters",
     {{}, {{"name", TFilterTest::Contains, "b%1"}}},
     "name LIKE '%b\\%1%' ESCAPE '\\'",
     ""},
    {"BeginsWith",
     {{}, {{"name", TFilterTest::BeginsWith, "bob_"}}},
     "name LIKE 'bob\\_%' ESCAPE '\\'",
     ""},
    {"LessThanAndNotEmpty",
     {{}, {{"price", TFilterTest::LessThan, "7.5"}, {"note", TFilterTest::IsNotEmpty, ""}}},
     "price < 7.5 AND note IS NOT NULL AND note <> ''",
     ""},
    {"EmptyMeansNullOrNoText",
     {{}, {{"note", TFilterTest::IsEmpty, ""}}},
     "note IS NULL OR note = ''",
     ""},
    {"GreaterThanSortedByTwoKeys",
     {{{"price", false}, {"n", true}}, {{"n", TFilterTest::GreaterThan, "9"}}},
     "n > 9",
     "price ASC, n DESC"},
    {"NothingPasses", {{{"name", false}}, {{"n", TFilterTest::Equals, "99"}}}, "n = 99", "name"},
};

TEST_P(RecordViewTest, EachViewReadsTheEnginesRowsInItsOrderBothWays) {
  for (const ViewCase& c : kViews) {
    SCOPED_TRACE(c.name);
    TTable table;
    table.SetView(c.view);  // set while closed: the table opens with it
    OpenOn(table, "t");
    const QStringList engine = EngineIds(QString::fromUtf8(c.where), QString::fromUtf8(c.order));
    ASSERT_EQ(Walk(table), engine);
    EXPECT_EQ(table.RecordCount(), engine.size());
    // A grid's window in the middle, as a scroll bar jumps there.
    if (engine.size() > 100) {
      table.First();
      table.MoveBy(engine.size() / 2);
      EXPECT_EQ(Id(table), engine.at(engine.size() / 2));
      EXPECT_EQ(table.RecNo(), engine.size() / 2 + 1);
    }
  }
}

TEST_P(RecordViewTest, ChangingTheViewKeepsTheCurrentRecordAndTheGridsWindow) {
  TTable table;
  TDataSource source(&table);
  TDataLink link;
  link.SetDataSource(&source);
  link.SetBufferCount(37);
  OpenOn(table, "t");
  table.MoveBy(776);
  const QString id = Id(table);
  table.SetView({{{"name", true}}, {}});
  EXPECT_EQ(Id(table), id);
  const QStringList engine = EngineIds(QString(), QStringLiteral("name DESC"));
  EXPECT_EQ(table.RecNo(), engine.indexOf(id) + 1);
  EXPECT_FALSE(table.CanModify());
  EXPECT_EQ(table.ReadOnlyReason(),
            "Table 't' is read-only: it is sorted or filtered; Unsort and Remove Filter to "
            "change it");
  // A filter the record does not pass: the first record that does is current.
  table.SetView({{{"name", true}}, {{"n", TFilterTest::Equals, "4"}}});
  EXPECT_EQ(Id(table), EngineIds(QStringLiteral("n = 4"), QStringLiteral("name DESC")).at(0));
  // Back to the table as it is: keyed, writable, on the record that was current.
  table.SetView({{{"name", true}}, {}});
  table.MoveBy(300);
  const QString later = Id(table);
  table.SetView({});
  EXPECT_EQ(Id(table), later);
  EXPECT_TRUE(table.CanModify());
  EXPECT_EQ(Walk(table), EngineIds(QString(), QString()));
}

TEST_P(RecordViewTest, AViewTheDatabaseRefusesLeavesTheTableAsItWas) {
  TTable table;
  OpenOn(table, "t");
  table.MoveBy(10);
  const QString id = Id(table);
  EXPECT_EQ(ErrorOf([&] { table.SetView({{{"nope", false}}, {}}); }), "Field 'nope' not found");
  if (GetParam() == TestDriver::Postgres) {
    const QString error = ErrorOf([&] { table.SetView({{}, {{"n", TFilterTest::Equals, "x"}}}); });
    EXPECT_TRUE(error.contains("invalid input syntax for type integer")) << error.toStdString();
  }
  EXPECT_TRUE(table.View().Empty());
  EXPECT_EQ(Id(table), id);
  EXPECT_TRUE(table.CanModify());
  // A value is only a value, whatever it holds.
  table.SetView({{}, {{"name", TFilterTest::Equals, "x' OR '1'='1"}}});
  EXPECT_TRUE(table.IsEmpty());
}

TEST_P(RecordViewTest, AViewWithoutAKeySortsButStartsAgainAtTheFirstRecord) {
  TTable table;
  OpenOn(table, "v");
  table.MoveBy(20);
  table.SetView({{{"price", true}, {"name", false}}, {}});
  EXPECT_EQ(table.RecNo(), 1);  // a view names no row: the first is current
  QStringList prices;
  for (table.First(); !table.Eof(); table.Next())
    prices << table.FieldByName(QStringLiteral("price"))->AsString() + u'|' +
                  table.FieldByName(QStringLiteral("name"))->AsString();
  ASSERT_EQ(prices.size(), kRows);
  for (int i = 1; i < prices.size(); ++i) {
    const double a = prices[i - 1].section(u'|', 0, 0).toDouble();
    const double b = prices[i].section(u'|', 0, 0).toDouble();
    ASSERT_GE(a, b) << i;
    if (a == b) ASSERT_LE(prices[i - 1].section(u'|', 1), prices[i].section(u'|', 1)) << i;
  }
  EXPECT_EQ(table.ReadOnlyReason(), "Table 'v' is read-only: it is a view");
}

// Find, checked against the records as the walk reads them: the first after the current
// one (before it, backwards) whose searched fields hold the text.
struct FindCase {
  const char* name;
  const char* relation;
  TRecordView view;
  TFindRequest request;
  int startAt;  // 0: no current record wanted beyond the first; -1: the last
};

const FindCase kFinds[] = {
    {"AnyFieldIgnoringCase", "t", {}, {"ob%4", "", false, false}, 0},
    {"OneFieldMatchingCase", "t", {}, {"BOB", "name", true, false}, 700},
    {"BackwardsFromTheLast", "t", {}, {"note 7", "", false, true}, -1},
    {"ANumber", "t", {}, {"12", "n", false, false}, 40},
    {"SortedAndFiltered",
     "t",
     {{{"note", true}}, {{"price", TFilterTest::GreaterThan, "3"}}},
     {"e 1", "note", false, false},
     500},
    {"KeylessViewInItsOwnOrder", "v", {}, {"alice4", "", false, false}, 900},
    {"NothingHoldsIt", "t", {}, {"zebra", "", false, false}, 0},
};

bool Holds(const TTable& table, const TFindRequest& request) {
  for (const auto& field : table.Fields()) {
    if (!request.field.isEmpty() && field->FieldName() != request.field) continue;
    if (field->IsNull()) continue;
    if (field->AsString().contains(request.text,
                                   request.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive))
      return true;
  }
  return false;
}

TEST_P(RecordViewTest, FindMovesToTheNextRecordThatHoldsTheText) {
  for (const FindCase& c : kFinds) {
    SCOPED_TRACE(c.name);
    TTable table;
    table.SetView(c.view);
    OpenOn(table, c.relation);
    // The records in reading order, and which of them hold the text.
    QStringList ids;
    std::vector<bool> holds;
    for (table.First(); !table.Eof(); table.Next()) {
      ids << Id(table) + u'@' + QString::number(table.RecNo());
      holds.push_back(Holds(table, c.request));
    }
    int at = c.startAt < 0 ? static_cast<int>(ids.size()) - 1 : c.startAt;
    table.First();
    table.MoveBy(at);
    // Up to three finds in a row, each from where the last one stopped.
    for (int step = 0; step < 3; ++step) {
      int expected = -1;
      for (int i = at + (c.request.backwards ? -1 : 1); i >= 0 && i < static_cast<int>(ids.size());
           i += c.request.backwards ? -1 : 1)
        if (holds[static_cast<std::size_t>(i)]) {
          expected = i;
          break;
        }
      const bool found = table.Find(c.request);
      ASSERT_EQ(found, expected >= 0) << step;
      if (!found) {
        EXPECT_EQ(table.RecNo(), at + 1);  // no move
        break;
      }
      EXPECT_EQ(Id(table) + u'@' + QString::number(table.RecNo()), ids.at(expected));
      at = expected;
    }
  }
}

TEST_P(RecordViewTest, FindRefusesAFieldOfBytesAndAQueryKeepsItsOwnOrder) {
  db->Exec(QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, pic %1)")
               .arg(QLatin1String(db->Sql("BLOB", "BYTEA"))));
  TTable table;
  OpenOn(table, "p");
  EXPECT_EQ(ErrorOf([&] {
              table.Find({"x", "pic", false, false});
            }),
            "Field 'pic' holds no text to find");
  TTable query;
  query.SetDatabaseName(db->Path());
  query.SetSQL(QStringLiteral("SELECT * FROM t"));
  query.Open();
  EXPECT_EQ(ErrorOf([&] {
              query.SetView({{{"name", false}}, {}});
            }),
            "Query: a query sorts and filters its records in its own text");
}

INSTANTIATE_TEST_SUITE_P(Drivers, RecordViewTest, kEveryTestDriver, TestDriverName);

}  // namespace
