// The grid's mouse handling: right presses on column titles open the column window
// (through the grid's factory), other presses and releases go to the platform with
// the grid's own events around them, clicks and double clicks are silenced.
#include "TDataSource.h"
#include "TField.h"
#include "TTable.h"
#include "tessera.h"

#include "SqliteScript.h"
#include "TestApplication.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QApplication& App() { return testsupport::TestApp(); }

// Five records of (id INTEGER, name VARCHAR, price FLOAT).
class PriceDb {
public:
  // Googletest's ASSERT_ macros cannot be used in a constructor, so a bad temporary directory is
  // recorded by EXPECT_TRUE and construction carries on.
  PriceDb() {
    EXPECT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("prices.db"));
    std::string sql = "CREATE TABLE prices (id INTEGER, name VARCHAR(20), price FLOAT);";
    // Record i holds id i, name "n" plus i and price i.5, so i = 3 inserts (3, 'n3', 3.5). The
    // three column types lead to the kinds ckInteger, ckText and ckDecimal that the tests expect.
    for (int i = 1; i <= 5; ++i)
      sql += "INSERT INTO prices VALUES (" + std::to_string(i) + ", 'n" + std::to_string(i) +
             "', " + std::to_string(i) + ".5);";
    testsupport::RunSqlite(m_path, sql);
  }
  const QString& Path() const { return m_path; }

private:
  // Deletes the directory and the database in it when the PriceDb goes, so a PriceDb must outlive
  // the table opened on its file.
  QTemporaryDir m_dir;
  QString m_path;
};

// What the factory was passed on one call, plus the dialog it made. The QPointer turns null when
// the dialog is deleted, which is how the tests see its destruction without touching a dead
// widget.
struct Opened {
  TColumn* column;
  TField* field;
  TCellKind kind;
  QPointer<QWidget> dialog;
};

// Snapshot taken inside a mouse handler. The grid may change further before the event returns, so
// order is tested against these values and not against the grid afterwards.
struct MouseCall {
  TMouseButton button;
  TShiftState shift;
  int x;
  int y;
  int row;       // the grid's current row when the handler ran
  int selected;  // the grid's selected data column then
  int width1;    // data column 1's width then
};

class TesseraMouseTest : public ::testing::Test {
protected:
  // The columns get their widths after table.Open(), once the grid has columns to loop over. The
  // handlers come last, so setup leaves nothing in downs or ups. Three columns of 60 take 180 of
  // the 400 pixels, which leaves an empty title area on the right for the tests to press.
  TesseraMouseTest() {
    App();
    grid.SetColumnDialogFactory(
        [this](TTessera* owner, TColumn* column, TField* field, TCellKind kind) -> QWidget* {
          // As a child of the grid the dialog is deleted with it at the latest, while Qt::Window
          // still makes it a top-level window. It is not shown here; the tests expect the grid to
          // do that.
          auto* dialog = new QWidget(owner, Qt::Window);
          dialog->resize(142, 109);
          opened.push_back({column, field, kind, dialog});
          return dialog;
        });
    table.SetDatabaseName(db.Path());
    table.SetTableName(QStringLiteral("prices"));
    grid.SetBorderStyle(bsNone);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(400, 200);
    grid.show();
    grid.SetDataSource(&source);
    table.Open();
    for (int i = 0; i < grid.Columns().Count(); ++i) grid.Columns().Items(i)->SetWidth(60);
    QApplication::processEvents();
    grid.OnMouseDown = [this](QObject* sender, TMouseButton b, TShiftState s, int x, int y) {
      EXPECT_EQ(sender, &grid);
      downs.push_back(Call(b, s, x, y));
    };
    grid.OnMouseUp = [this](QObject* sender, TMouseButton b, TShiftState s, int x, int y) {
      EXPECT_EQ(sender, &grid);
      ups.push_back(Call(b, s, x, y));
    };
  }
  // Reads the grid at the moment of the call, so it belongs inside a handler. Items(1) is the
  // second data column, and width1 is -1 when there is none.
  MouseCall Call(TMouseButton b, TShiftState s, int x, int y) {
    const TColumn* second = grid.Columns().Items(1);  // none while the dataset is closed
    return {b, s, x, y, grid.Row(), grid.SelectedIndex(), second ? second->Width() : -1};
  }

  // Takes grid cell coordinates, in which column 0 is the indicator: Centre(3, 0) lies on the
  // title of Columns().Items(2). Row 0 is the title row unless dgTitles is off.
  QPoint Centre(int col, int row) const {
    const TRect r = grid.CellRect(col, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }

  // Delivers the event synchronously to the viewport, so its effects can be checked on return. As
  // Qt defines it, held is the state after the event: a press includes its own button, a release
  // no longer does.
  void Send(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(grid.viewport()->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &event);
  }
  void Press(Qt::MouseButton button, QPoint at) {
    Send(QEvent::MouseButtonPress, button, at, button);
  }
  void Release(Qt::MouseButton button, QPoint at) {
    Send(QEvent::MouseButtonRelease, button, at, Qt::NoButton);
  }
  void Move(QPoint at, Qt::MouseButtons held) { Send(QEvent::MouseMove, Qt::NoButton, at, held); }
  // Both events go straight to the grid's viewport, so the release arrives there even when the
  // press has just opened a dialog under the pointer.
  void RightClickAt(QPoint at) {
    Press(Qt::RightButton, at);
    Release(Qt::RightButton, at);
  }

  // Members are built in this order and destroyed in reverse: the grid goes before its source, the
  // source before the table it points to, and the table before the database file.
  QApplication& app = App();  // before any widget
  PriceDb db;
  TTable table;
  TDataSource source{&table};
  TTessera grid;
  std::vector<Opened> opened;
  std::vector<MouseCall> downs;
  std::vector<MouseCall> ups;
};

TEST_F(TesseraMouseTest, RightPressOnThirdTitleOpensItsDialogAtThePointer) {
  ASSERT_EQ(grid.Columns().Count(), 3);
  ASSERT_EQ(grid.SelectedIndex(), 0);
  const int rowBefore = grid.Row();
  // Off centre, so that a dialog placed at the middle of the cell instead of at the pointer would
  // fail the position check below.
  const QPoint at = Centre(3, 0) + QPoint(-7, 3);
  Press(Qt::RightButton, at);

  ASSERT_EQ(opened.size(), 1u);
  TColumn* third = grid.Columns().Items(2);
  EXPECT_EQ(opened[0].column, third);
  EXPECT_EQ(opened[0].field, third->Field());
  EXPECT_EQ(opened[0].field->FieldName(), QStringLiteral("price"));
  EXPECT_EQ(opened[0].kind, ckDecimal);
  EXPECT_EQ(grid.SelectedIndex(), 2);
  EXPECT_EQ(grid.Row(), rowBefore);
  EXPECT_EQ(grid.LastMouseX(), at.x());
  EXPECT_EQ(grid.LastMouseY(), at.y());
  // The press is swallowed: no OnMouseDown, the grid takes no focus.
  EXPECT_TRUE(downs.empty());

  QWidget* dialog = opened[0].dialog;
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  // frameGeometry() includes the window frame, so it is the outer corner that must meet the
  // pointer.
  EXPECT_EQ(dialog->frameGeometry().topLeft(), grid.ClientToScreen(at));
  EXPECT_EQ(grid.ColumnDialogs(), std::vector<QWidget*>{dialog});

  // Its release still goes through: OnMouseUp with the right button.
  Release(Qt::RightButton, at);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].button, mbRight);
}

// A hidden dialog still counts in ColumnDialogs() until the next right press replaces it. The test
// runs no event loop before checking first, so the old dialog has to be gone by the time the click
// returns.
TEST_F(TesseraMouseTest, SecondRightPressReplacesTheDialog) {
  RightClickAt(Centre(3, 0));
  ASSERT_EQ(opened.size(), 1u);
  QPointer<QWidget> first = opened[0].dialog;
  first->hide();  // closed by the user: hidden, still owned
  ASSERT_EQ(grid.ColumnDialogs().size(), 1u);

  RightClickAt(Centre(2, 0));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(opened[1].column, grid.Columns().Items(1));
  EXPECT_EQ(opened[1].kind, ckText);
  EXPECT_EQ(grid.ColumnDialogs(), std::vector<QWidget*>{opened[1].dialog.data()});
  EXPECT_EQ(grid.SelectedIndex(), 1);
}

TEST_F(TesseraMouseTest, RightPressOnTheCornerCellOpensTheFirstColumn) {
  // Starts from the third column, so the final index 0 proves that the press moved the selection.
  grid.SetSelectedIndex(2);
  RightClickAt(Centre(0, 0));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].column, grid.Columns().Items(0));
  EXPECT_EQ(opened[0].kind, ckInteger);
  EXPECT_EQ(grid.SelectedIndex(), 0);
}

TEST_F(TesseraMouseTest, PressesThatAreNotOnATitleGoToThePlatform) {
  const TRect last = grid.CellRect(3, 0);
  struct Case {
    const char* name;
    Qt::MouseButton button;
    QPoint at;
    TMouseButton expected;
  } cases[] = {
      {"right, empty title area", Qt::RightButton, QPoint(last.Right + 20, 5), mbRight},
      {"right, data cell", Qt::RightButton, Centre(2, 3), mbRight},
      {"left, title", Qt::LeftButton, Centre(2, 0), mbLeft},
  };
  // opened is not cleared between the cases, so a dialog from an earlier one would fail the later
  // ones too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    downs.clear();
    Press(c.button, c.at);
    Release(c.button, c.at);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].button, c.expected);
    EXPECT_EQ(downs[0].x, c.at.x());
    EXPECT_EQ(downs[0].y, c.at.y());
    EXPECT_EQ(grid.LastMouseX(), c.at.x());
    EXPECT_EQ(grid.LastMouseY(), c.at.y());
  }
}

TEST_F(TesseraMouseTest, WithTitlesOffRowZeroIsATitleForTheRightButton) {
  grid.SetOptions(grid.Options() & ~TDBGridOptions(dgTitles));
  QApplication::processEvents();
  // Moves off the first row, so a right press on row 0 that also moved the current record would
  // show in Row() and in the id.
  Press(Qt::LeftButton, Centre(1, 3));
  Release(Qt::LeftButton, Centre(1, 3));
  ASSERT_EQ(grid.Row(), 3);
  const int recordBefore = table.FieldByName(QStringLiteral("id"))->AsInteger();

  RightClickAt(Centre(2, 0));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].column, grid.Columns().Items(1));
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(table.FieldByName(QStringLiteral("id"))->AsInteger(), recordBefore);
}

TEST_F(TesseraMouseTest, MouseDownSeesTheNewCellAndMouseUpPrecedesTheResize) {
  // A left press on a data cell: the handler runs once the current cell has moved.
  Press(Qt::LeftButton, Centre(2, 4));
  Release(Qt::LeftButton, Centre(2, 4));
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].row, 4);
  EXPECT_EQ(downs[0].selected, 1);

  // Dragging the right boundary of column 1's title 25 pixels further.
  const TRect title = grid.CellRect(2, 0);
  // Right is one past the cell's last pixel, so the press lands in the gap after the title, where
  // the drag starts.
  const QPoint boundary(title.Right, (title.Top + title.Bottom) / 2);
  const int before = grid.Columns().Items(1)->Width();
  Press(Qt::LeftButton, boundary);
  Move(boundary + QPoint(25, 0), Qt::LeftButton);
  Release(Qt::LeftButton, boundary + QPoint(25, 0));
  // The first entry is the release on the data cell and the second ends the drag. Its width1 is
  // still the old width, so OnMouseUp ran before the new width was applied.
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_EQ(ups[1].width1, before);
  EXPECT_GT(grid.Columns().Items(1)->Width(), before);
}

TEST_F(TesseraMouseTest, ClickAndDoubleClickHandlersAreNeverCalled) {
  int clicks = 0;
  int doubleClicks = 0;
  grid.TCustomGrid::OnClick = [&](QObject*) { ++clicks; };
  grid.TCustomGrid::OnDblClick = [&](QObject*) { ++doubleClicks; };
  const QPoint at = Centre(1, 2);
  Press(Qt::LeftButton, at);
  Release(Qt::LeftButton, at);
  // Qt sends a double click in place of the second press, so the sequence is press, release,
  // double click, release. That gives two OnMouseDown calls, the second with ssDouble.
  Send(QEvent::MouseButtonDblClick, Qt::LeftButton, at, Qt::LeftButton);
  Release(Qt::LeftButton, at);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(doubleClicks, 0);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_FALSE(downs[0].shift.testFlag(ssDouble));
  EXPECT_TRUE(downs[1].shift.testFlag(ssDouble));
}

// The second pass starts with the dialog left open by the first. Its right click replaces that
// one, so ColumnDialogs() is empty again once the table closes.
TEST_F(TesseraMouseTest, ClosingTheDatasetDestroysTheDialogShownOrHidden) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    opened.clear();
    RightClickAt(Centre(1, 0));
    ASSERT_EQ(opened.size(), 1u);
    QPointer<QWidget> dialog = opened[0].dialog;
    if (hidden) dialog->hide();
    table.Close();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(grid.ColumnDialogs().empty());

    // Without a dataset a right press on the title row opens nothing and stays swallowed.
    downs.clear();
    RightClickAt(QPoint(5, 5));
    // Still the entry from before the close; a second one would mean the factory had been called
    // without a dataset.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(downs.empty());

    table.Open();
    for (int i = 0; i < grid.Columns().Count(); ++i) grid.Columns().Items(i)->SetWidth(60);
    QApplication::processEvents();
    RightClickAt(Centre(1, 0));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[1].dialog.data(), nullptr);
    EXPECT_EQ(grid.ColumnDialogs().size(), 1u);
  }
}

TEST_F(TesseraMouseTest, AColumnWithoutAFieldIsSelectedButOpensNothing) {
  // The table has no field of this name, so Field() is null. The press is still swallowed and
  // selects index 3, the fourth column, but the factory is not called.
  TColumn* orphan = grid.Columns().Add();
  orphan->SetFieldName(QStringLiteral("nosuch"));
  orphan->SetWidth(60);
  QApplication::processEvents();
  ASSERT_EQ(grid.Columns().Count(), 4);
  ASSERT_EQ(orphan->Field(), nullptr);
  RightClickAt(Centre(4, 0));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(downs.empty());
  EXPECT_EQ(grid.SelectedIndex(), 3);
  // The fields' columns still open theirs.
  RightClickAt(Centre(1, 0));
  EXPECT_EQ(opened.size(), 1u);
}

// The borrowed factory captures the fixture, so the dialog of the second grid is recorded in
// opened as well. Send() is tied to the fixture's grid, hence the event built by hand. Leaving the
// block destroys the second grid, and the QPointer outside it must then be null.
TEST_F(TesseraMouseTest, DialogGoesWithTheGrid) {
  QPointer<QWidget> dialog;
  {
    TTessera other;
    other.SetColumnDialogFactory(grid.ColumnDialogFactory());
    other.resize(300, 150);
    other.show();
    other.SetDataSource(&source);
    QApplication::processEvents();
    const TRect r = other.CellRect(1, 0);
    const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at),
                      QPointF(other.viewport()->mapToGlobal(at)), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(other.viewport(), &press);
    ASSERT_EQ(opened.size(), 1u);
    dialog = opened[0].dialog;
    ASSERT_FALSE(dialog.isNull());
  }
  EXPECT_TRUE(dialog.isNull());
}

}  // namespace
