// A right press on the grid's cells: on a data cell it moves to that record and column
// like a left press, but it never starts a drag and never opens the editor.
#include "TDBGrid.h"

#include "TDataSource.h"
#include "TField.h"
#include "TStringGrid.h"
#include "TTable.h"
#include "TestApplication.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Sends a press and its release through the viewport, as a real pointer would.
void RightClick(QWidget& viewport, QPoint at) {
  const QPointF pos(at);
  const QPointF global(viewport.mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&viewport, &release);
}

QPoint Centre(const TRect& r) { return QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2); }

// A table `t` of 10 records: id 1..10, name "N<id>", qty id * 10, shown in a grid.
struct Fixture {
  QApplication& app = testsupport::TestApp();
  QTemporaryDir dir;
  TTable table;
  TDataSource source{&table};
  TDBGrid grid;
  int mouseDowns = 0;
  TMouseButton lastButton = mbLeft;
  int recNoSeen = -1;

  Fixture() {
    const QString path = dir.filePath(QStringLiteral("t.db"));
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(8), qty INTEGER);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
                 "INSERT INTO t SELECT i, 'N' || i, i * 10 FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    table.SetDatabaseName(path);
    table.SetTableName(QStringLiteral("t"));
    grid.resize(400, 300);
    grid.show();
    grid.SetDataSource(&source);
    grid.OnMouseDown = [this](QObject*, TMouseButton button, TShiftState, int, int) {
      ++mouseDowns;
      lastButton = button;
      recNoSeen = table.RecNo();
    };
    table.Open();
    QApplication::processEvents();
  }
  // Grid coordinates of a record (1-based) and a data column (0-based).
  int RowOf(int recNo) const { return grid.TitleOffset() + recNo - 1; }
  int ColOf(int index) const { return grid.IndicatorOffset() + index; }
};

TEST(DBGridRightPressTest, MovesToThePressedRecordAndColumn) {
  struct Case {
    int recNo;
    int index;
  };
  for (const Case c : {Case{3, 2}, Case{7, 0}, Case{1, 1}}) {
    Fixture f;
    RightClick(*f.grid.viewport(), Centre(f.grid.CellRect(f.ColOf(c.index), f.RowOf(c.recNo))));
    SCOPED_TRACE(testing::Message() << "record " << c.recNo << ", column " << c.index);
    EXPECT_EQ(f.table.RecNo(), c.recNo);
    EXPECT_EQ(f.table.FieldByName(QStringLiteral("id"))->AsInteger(), c.recNo);
    EXPECT_EQ(f.grid.SelectedIndex(), c.index);
    EXPECT_EQ(f.grid.Row(), f.RowOf(c.recNo));
    // The handler already sees the record the press moved to.
    EXPECT_EQ(f.mouseDowns, 1);
    EXPECT_EQ(f.lastButton, mbRight);
    EXPECT_EQ(f.recNoSeen, c.recNo);
    EXPECT_EQ(f.grid.GridState(), gsNormal);
    EXPECT_FALSE(f.grid.EditorMode());
  }
}

TEST(DBGridRightPressTest, OpensNoEditorEvenOnTheCurrentCell) {
  Fixture f;
  ASSERT_TRUE(f.grid.Options().testFlag(dgEditing));
  const QPoint at = Centre(f.grid.CellRect(f.ColOf(1), f.RowOf(2)));
  RightClick(*f.grid.viewport(), at);
  RightClick(*f.grid.viewport(), at);
  EXPECT_EQ(f.table.RecNo(), 2);
  EXPECT_FALSE(f.grid.EditorMode());
  EXPECT_EQ(f.table.State(), dsBrowse);
}

TEST(DBGridRightPressTest, OnTheTitleRowStartsNoSizingOrMoving) {
  Fixture f;
  const TRect title = f.grid.CellRect(f.ColOf(1), 0);
  const int widthBefore = f.grid.ColWidths(f.ColOf(1));
  // On the boundary a left press would size the column; in the middle it would move it.
  for (const QPoint at : {QPoint(title.Right - 1, title.Top + 2), Centre(title)}) {
    RightClick(*f.grid.viewport(), at);
    EXPECT_EQ(f.grid.GridState(), gsNormal);
  }
  EXPECT_EQ(f.grid.ColWidths(f.ColOf(1)), widthBefore);
  EXPECT_EQ(f.table.RecNo(), 1);
  EXPECT_EQ(f.grid.SelectedIndex(), 0);
  EXPECT_EQ(f.grid.Columns().Items(1)->Field()->FieldName(), QStringLiteral("name"));
}

TEST(DBGridRightPressTest, StringGridMovesTheCurrentCellWithoutSelectingARange) {
  testsupport::TestApp();
  TStringGrid grid;
  grid.SetOptions(grid.Options() | goRangeSelect);
  grid.resize(400, 300);
  grid.show();
  RightClick(*grid.viewport(), Centre(grid.CellRect(3, 2)));
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.GridState(), gsNormal);
  const TGridRect selection = grid.Selection();
  EXPECT_EQ(selection.Left, 3);
  EXPECT_EQ(selection.Right, 3);
  // A press on a fixed cell is no cell to move to.
  RightClick(*grid.viewport(), Centre(grid.CellRect(0, 4)));
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 2);
}

}  // namespace
