/*
 * Moves, edits, opens and closes a table of the records 1 to 8 and checks what a link attached
 * through a data source hears and which rows its window shows. The recording link turns each
 * notification into a short word; Take returns the words and forgets them, so a check covers just
 * what happened since the Take before it. Rows reads the window through the dataset's fields by
 * moving the active record. The tests run once for each test driver.
 */
#include "TDataLink.h"
#include "TDataSource.h"
#include "TField.h"
#include "TTable.h"
#include "PgTestServer.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A link that writes down every notification it gets, and which record its row 0
// showed at the time.
class RecordingLink : public TDataLink {
public:
  QStringList events;
  QString Take() {
    const QString text = events.join(u' ');
    events.clear();
    return text;
  }
  // The values of field 0 in the link's window rows, the current one in brackets.
  QString Rows() {
    QStringList rows;
    // Moving the active record changes which row the fields read, so it is put back after the
    // loop. Otherwise a later field read would give the window's last row and not the current one.
    const int saved = ActiveRecord();
    for (int i = 0; i < RecordCount(); ++i) {
      SetActiveRecord(i);
      const QString v = DataSet()->Fields()[0]->AsString();
      rows << (i == CurrentRecordIndex() ? u'[' + v + u']' : v);
    }
    SetActiveRecord(saved);
    return rows.join(u' ');
  }

protected:
  void ActiveChanged() override { events << QStringLiteral("active:%1").arg(Active() ? 1 : 0); }
  void LayoutChanged() override { events << QStringLiteral("layout"); }
  void DataSetChanged() override { events << QStringLiteral("changed"); }
  void DataSetScrolled(int distance) override {
    events << QStringLiteral("scrolled:%1").arg(distance);
  }
  void RecordChanged(TField* field) override {
    // A notification without a field is written as "record:-".
    events << QStringLiteral("record:%1").arg(field ? field->FieldName() : QStringLiteral("-"));
  }
  void EditingChanged() override { events << QStringLiteral("editing"); }
};

// Every driver gives the link the same window and notifications.
class DataLinkTest : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    if (GetParam() == TestDriver::Postgres) TESSERA_REQUIRE_PG_SERVER();
    db = std::make_unique<TestDatabase>(
        QStringLiteral(
            "CREATE TABLE t (v INTEGER PRIMARY KEY);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8) "
            "INSERT INTO t SELECT i FROM n;"),
        GetParam());
    table.SetDatabaseName(db->Path());
    table.SetTableName(QStringLiteral("t"));
    source.SetDataSet(&table);
    // The table is still closed when the link is attached, so nothing has been recorded when a
    // test begins.
    link.SetDataSource(&source);
  }
  // Members are destroyed in reverse order: the link and the source go before the table, and the
  // table before the database it reads.
  std::unique_ptr<TestDatabase> db;
  TTable table;
  TDataSource source;
  RecordingLink link;
};

INSTANTIATE_TEST_SUITE_P(Drivers, DataLinkTest, kEveryTestDriver, TestDriverName);

TEST_P(DataLinkTest, OpenAndCloseTellTheLink) {
  EXPECT_FALSE(link.Active());
  table.Open();
  EXPECT_EQ(link.Take(), "active:1");
  EXPECT_TRUE(link.Active());
  table.Close();
  EXPECT_EQ(link.Take(), "active:0");
  EXPECT_EQ(link.RecordCount(), 0);
}

TEST_P(DataLinkTest, WindowRowsFollowTheCurrentRecord) {
  link.SetBufferCount(3);
  table.Open();
  EXPECT_EQ(link.Take(), "active:1");
  EXPECT_EQ(link.Rows(), "[1] 2 3");
  struct Step {
    const char* action;
    const char* events;
    const char* rows;
  };
  // Each step goes on from where the last one ended. The number after "scrolled" is how far the
  // window moved, 0 when only the current row changed. From "1 2 [3]" one more next moves it by 1;
  // from "[1] 2 3" a move by 4 must bring 5 into the last row, so it moves by 2. First and last
  // fill the window anew and report "changed". A move past either end reports nothing.
  const Step steps[] = {
      {"next", "scrolled:0", "1 [2] 3"},
      {"next", "scrolled:0", "1 2 [3]"},
      {"next", "scrolled:1", "2 3 [4]"},
      {"prior", "scrolled:0", "2 [3] 4"},
      {"last", "changed", "6 7 [8]"},
      {"next", "", "6 7 [8]"},
      {"prior", "scrolled:0", "6 [7] 8"},
      {"first", "changed", "[1] 2 3"},
      {"prior", "", "[1] 2 3"},
      {"moveby4", "scrolled:2", "3 4 [5]"},
      {"moveby-4", "scrolled:-2", "[1] 2 3"},
  };
  for (const Step& s : steps) {
    const QString action = QString::fromLatin1(s.action);
    if (action == "next") table.Next();
    if (action == "prior") table.Prior();
    if (action == "first") table.First();
    if (action == "last") table.Last();
    // What follows the six letters of "moveby" is the signed distance, so "moveby-4" gives -4.
    if (action.startsWith("moveby")) table.MoveBy(action.mid(6).toInt());
    EXPECT_EQ(link.Take(), s.events) << s.action;
    EXPECT_EQ(link.Rows(), s.rows) << s.action;
  }
}

TEST_P(DataLinkTest, ActiveRecordReadsAnotherRowAndIsPutBackByTheCaller) {
  link.SetBufferCount(4);
  table.Open();
  TField* v = table.Fields()[0].get();
  // Window rows count from 0, so row 2 holds the third record.
  link.SetActiveRecord(2);
  EXPECT_EQ(v->AsString(), "3");
  link.SetActiveRecord(99);  // clamped to the window
  EXPECT_EQ(v->AsString(), "4");
  link.SetActiveRecord(0);
  EXPECT_EQ(v->AsString(), "1");
  // The dataset's own position has not moved; only the row that the fields read did.
  EXPECT_EQ(link.CurrentRecordIndex(), 0);
}

TEST_P(DataLinkTest, ShrinkingTheWindowKeepsTheCurrentRecord) {
  link.SetBufferCount(5);
  table.Open();
  table.MoveBy(4);
  EXPECT_EQ(link.Rows(), "1 2 3 4 [5]");
  link.SetBufferCount(2);
  // Rows are given up at the front here, since keeping the first two would lose the current record
  // 5.
  EXPECT_EQ(link.Rows(), "4 [5]");
  EXPECT_LE(table.WindowSize(), 2);
  // Growing reads on after the window, then before it where the table ends.
  link.SetBufferCount(6);
  // From "4 [5]", the records 6, 7 and 8 make five rows, and 3 from before the window makes the
  // sixth.
  EXPECT_EQ(link.Rows(), "3 4 [5] 6 7 8");
  link.events.clear();
  table.Last();
  // The window already reached record 8, so the rows stay and only the current one changes.
  EXPECT_EQ(link.Rows(), "3 4 5 6 7 [8]");
}

TEST_P(DataLinkTest, EditingNotifications) {
  table.Open();
  link.Take();
  table.Edit();
  EXPECT_EQ(link.Take(), "editing");
  EXPECT_TRUE(link.Editing());
  table.Fields()[0]->SetAsInteger(10);
  EXPECT_EQ(link.Take(), "record:v");
  table.Post();
  // Posting first reports the end of editing and then the refreshed records.
  EXPECT_EQ(link.Take(), "editing changed");
  EXPECT_FALSE(link.Editing());
  EXPECT_TRUE(link.Edit());
  table.Cancel();
  // The first "editing" comes from link.Edit() above, whose words were not taken; Cancel adds
  // "editing changed".
  EXPECT_EQ(link.Take(), "editing editing changed");
}

TEST_P(DataLinkTest, DisabledControlsHearNothingThenOneRefresh) {
  table.Open();
  link.Take();
  table.DisableControls();
  // Disabling is counted, so two calls need two calls of EnableControls before the link hears
  // anything.
  table.DisableControls();
  table.Next();
  table.Last();
  table.First();
  table.EnableControls();
  EXPECT_EQ(link.Take(), "");  // still disabled once
  EXPECT_TRUE(table.ControlsDisabled());
  table.EnableControls();
  EXPECT_EQ(link.Take(), "changed");
  EXPECT_FALSE(table.ControlsDisabled());
  table.EnableControls();  // one too many: nothing
  EXPECT_EQ(link.Take(), "");
  table.Next();  // a one-record window: every move is a new window
  EXPECT_EQ(link.Take(), "changed");
}

TEST_P(DataLinkTest, ABookmarkReadAnewFillsTheWindowFromEitherSide) {
  link.SetBufferCount(4);
  table.Open();
  std::vector<TBookmark> marks;
  // The walk leaves record 1's bookmark at index 0, which is why the cases subtract 1.
  for (table.First(); !table.Eof(); table.Next()) marks.push_back(table.GetBookmark());
  struct Case {
    bool fromEnd;  // where the window stands before the jump
    int record;    // 1-based
    const char* rows;
  };
  // The record goes to the second row if there are enough records on both sides, as in "2 [3] 4
  // 5". Record 1 has none before it and takes the first row; 7 has only 8 after it, so the window
  // is filled up from before: "5 6 [7] 8".
  const Case cases[] = {
      {true, 1, "[1] 2 3 4"},  {true, 2, "1 [2] 3 4"},  {true, 3, "2 [3] 4 5"},
      {false, 6, "5 [6] 7 8"}, {false, 8, "5 6 7 [8]"}, {false, 7, "5 6 [7] 8"},
  };
  for (const Case& c : cases) {
    // Starting from the far end keeps the target out of the window, which holds 5 to 8 or 1 to 4,
    // so the jump has to read it anew.
    c.fromEnd ? table.Last() : table.First();
    table.GotoBookmark(marks[static_cast<size_t>(c.record - 1)]);
    EXPECT_EQ(link.Rows(), c.rows) << c.record;
    EXPECT_EQ(table.RecNo(), c.record);
  }
}

TEST_P(DataLinkTest, AWalkUnderDisabledControlsThatReturnsShowsTheSameRows) {
  link.SetBufferCount(4);
  table.Open();
  struct Case {
    int moveBy;        // from the first record
    int stopAt;        // the walk ends after this many records (0: at the end)
    const char* rows;  // before and after
  };
  // The current record must return to the row it had, not to the centred one. With a move of 4 the
  // window is "2 3 4 [5]"; the walk stops on record 7, and going back must not give "4 [5] 6 7".
  const Case cases[] = {
      {0, 0, "[1] 2 3 4"}, {2, 0, "1 2 [3] 4"}, {5, 0, "3 4 5 [6]"},
      {5, 2, "3 4 5 [6]"}, {7, 0, "5 6 7 [8]"}, {4, 6, "2 3 4 [5]"},
  };
  for (const Case& c : cases) {
    table.First();
    table.MoveBy(c.moveBy);
    ASSERT_EQ(link.Rows(), c.rows) << c.moveBy;
    link.events.clear();
    TBookmark mark = table.GetBookmark();
    table.DisableControls();
    int walked = 0;
    for (table.First(); !table.Eof() && (c.stopAt == 0 || walked < c.stopAt); table.Next())
      ++walked;
    table.GotoBookmark(mark);
    table.EnableControls();
    // However long the walk was, the link hears of it once.
    EXPECT_EQ(link.Take(), "changed");
    EXPECT_EQ(link.Rows(), c.rows) << c.moveBy << " " << c.stopAt;
  }
  // Any other record read anew is centred as before.
  table.Last();
  const TBookmark last = table.GetBookmark();
  table.First();
  table.MoveBy(2);
  table.DisableControls();
  // Record 3 was current when the controls were disabled, so record 6, reached by two steps back
  // from 8, has no former row to return to.
  table.GotoBookmark(last);
  table.Prior();
  table.Prior();
  const TBookmark sixth = table.GetBookmark();
  table.First();
  table.GotoBookmark(sixth);
  table.EnableControls();
  EXPECT_EQ(link.Rows(), "5 [6] 7 8");
}

TEST_P(DataLinkTest, OpeningWhileDisabledEndsInActiveChanged) {
  table.DisableControls();
  table.Open();
  table.Next();
  EXPECT_EQ(link.Take(), "");
  table.EnableControls();
  // The change of state is the one thing reported: the move made meanwhile adds no "changed" after
  // it. Closing below works the same way.
  EXPECT_EQ(link.Take(), "active:1");
  table.DisableControls();
  table.Close();
  table.EnableControls();
  EXPECT_EQ(link.Take(), "active:0");
}

TEST_P(DataLinkTest, SourcesAndLinksLearnWhenTheOtherGoes) {
  table.Open();
  link.Take();
  {
    TTable other;
    other.SetDatabaseName(db->Path());
    other.SetTableName(QStringLiteral("t"));
    other.Open();
    source.SetDataSet(&other);
    // Both tables are open, so the link stays active and is told of a new layout only.
    EXPECT_EQ(link.Take(), "layout");
    // The dataset goes away: it closes, and the source is left without one.
  }
  EXPECT_EQ(link.Take(), "active:0");
  EXPECT_EQ(source.DataSet(), nullptr);
  EXPECT_FALSE(link.Active());
  // This table stayed open all along, so attaching it makes the link active at once.
  source.SetDataSet(&table);
  EXPECT_EQ(link.Take(), "active:1");
  auto second = std::make_unique<TDataSource>(&table);
  RecordingLink other;
  other.SetDataSource(second.get());
  EXPECT_EQ(other.Take(), "active:1");
  table.Next();
  EXPECT_EQ(link.Take(), "changed");
  EXPECT_EQ(other.Take(), "changed");
  second.reset();
  EXPECT_EQ(other.DataSource(), nullptr);
  table.Next();
  EXPECT_EQ(link.Take(), "changed");
  // This also covers the moment its source went: the link lost it without a notification, not even
  // "active:0".
  EXPECT_EQ(other.Take(), "");
}

}  // namespace
