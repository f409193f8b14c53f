// Behaviour of the grid base: row heights and their notifications, scrolling, the
// current cell with select-cell refusal and clicks, the mouse buttons it answers to,
// keyboard navigation, the mouse drags that size rows and columns, and the size of a grid
// never shown.
#include "TCustomGrid.h"

#include "GridTestSupport.h"
#include "TStringGrid.h"
#include "TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testsupport::TestApp;

// A grid that counts its own notifications so the tests can compare exact numbers. Each override
// records first and then calls the base, so the grid's normal handling still runs. Counters and
// log start at zero and empty and are never reset here: a test that cares about one step clears
// them just before it, since setup calls such as SetCol add clicks of their own.
class HookGrid : public TCustomGrid {
public:
  int rowHeightsChanged = 0;
  int colWidthsChanged = 0;
  int topLeftChanged = 0;
  int clicks = 0;
  int dblClicks = 0;
  // Selection questions and clicks share one list, which lets a test check their order as well as
  // their number. Some tests also push their mouse handler entries into it.
  std::vector<std::string> log;

protected:
  void RowHeightsChanged() override {
    ++rowHeightsChanged;
    TCustomGrid::RowHeightsChanged();
  }
  void ColWidthsChanged() override {
    ++colWidthsChanged;
    TCustomGrid::ColWidthsChanged();
  }
  void TopLeftChanged() override {
    ++topLeftChanged;
    TCustomGrid::TopLeftChanged();
  }
  void Click() override {
    ++clicks;
    log.push_back("click");
    TCustomGrid::Click();
  }
  void DblClick() override {
    ++dblClicks;
    TCustomGrid::DblClick();
  }
  // Logs the question before the base answers it, so refused cells are recorded too. The base's
  // verdict is returned unchanged, which keeps an OnSelectCell handler in charge of the outcome.
  bool SelectCell(int c, int r) override {
    log.push_back("select " + std::to_string(c) + "," + std::to_string(r));
    return TCustomGrid::SelectCell(c, r);
  }
};

// Follows Qt's convention for the two button arguments: button is the one that caused the event,
// held is the state after it. So a press has the button in both, a release has it only in the
// first, and a move has it only in the second. sendEvent delivers synchronously, so the grid has
// reacted by the time this returns and the stack event may go away.
void Mouse(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button,
           Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(p), QPointF(target->mapToGlobal(p)), button, held, mods);
  QApplication::sendEvent(target, &event);
}
// Mouse events go to the viewport because a Qt scroll area receives them there; the point is
// therefore in viewport coordinates, the same ones the tests take from CellRect.
void Press(TCustomGrid& g, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Mouse(g.viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
}
void DragTo(TCustomGrid& g, QPoint p) {
  Mouse(g.viewport(), QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
void Release(TCustomGrid& g, QPoint p) {
  Mouse(g.viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}
// Sent to the widget itself, not to its viewport as the mouse helpers do. No focus is needed,
// since sendEvent bypasses the window system's focus routing.
void Key(QWidget* target, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier,
         const QString& text = QString()) {
  QKeyEvent event(QEvent::KeyPress, qtKey, mods, text);
  QApplication::sendEvent(target, &event);
}

// The application comes first: derived fixtures hold grids as members.
class TCustomGridTest : public ::testing::Test {
protected:
  // Has to be in the constructor: a base constructor runs before the members of a derived fixture
  // are built, while SetUp would run after them, and a QWidget cannot be created before the
  // QApplication.
  TCustomGridTest() { TestApp(); }
};

// --- row heights -----------------------------------------------------------------

TEST_F(TCustomGridTest, NewGridHasTheClassicDefaults) {
  HookGrid grid;
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.DefaultColWidth(), 64);
  EXPECT_EQ(grid.DefaultRowHeight(), 24);
  EXPECT_EQ(grid.GridLineWidth(), 1);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Color(), clWindow);
  EXPECT_EQ(grid.FixedColor(), clBtnFace);
  EXPECT_EQ(grid.Options(),
            goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect);
}

// Rows 2 and 0 get heights of their own, giving two notifications; the new default then overwrites
// both, the fixed row included, and adds a single notification for the whole grid rather than one
// per row.
TEST_F(TCustomGridTest, SettingTheDefaultRowHeightDropsIndividualHeights) {
  HookGrid grid;
  grid.SetRowHeights(2, 40);
  grid.SetRowHeights(0, 30);
  ASSERT_EQ(grid.rowHeightsChanged, 2);
  grid.SetDefaultRowHeight(17);
  EXPECT_EQ(grid.rowHeightsChanged, 3);
  for (int r = 0; r < grid.RowCount(); ++r) EXPECT_EQ(grid.RowHeights(r), 17) << "row " << r;
  grid.SetDefaultRowHeight(17);
  EXPECT_EQ(grid.rowHeightsChanged, 4) << "notified even when the value is unchanged";
}

// Writing 24 over the default 24 is silent, unlike SetDefaultRowHeight, which notifies regardless.
// Reading and writing also differ at the edge: reading row 5 of a five-row grid yields the
// default, writing it throws.
TEST_F(TCustomGridTest, OneRowHeightNotifiesOnlyWhenItChanges) {
  HookGrid grid;
  grid.SetRowHeights(3, 24);
  EXPECT_EQ(grid.rowHeightsChanged, 0);
  grid.SetRowHeights(3, 31);
  EXPECT_EQ(grid.rowHeightsChanged, 1);
  EXPECT_EQ(grid.RowHeights(3), 31);
  EXPECT_EQ(grid.RowHeights(2), 24);
  EXPECT_EQ(grid.RowHeights(5), 24) << "at RowCount: the default";
  EXPECT_EQ(grid.RowHeights(99), 24) << "past RowCount: the default";
  EXPECT_THROW(grid.SetRowHeights(5, 10), std::out_of_range);
  // Rows 0 to 2 take 25 pixels each and row 3 takes 31 + 1 = 32, so row 4 starts at 107. This
  // shows that the changed height reaches the cell geometry and not just the getter.
  EXPECT_EQ(grid.CellRect(1, 4).Top, 25 + 25 + 25 + 32);
}

// Growing must keep the heights already set, while shrinking must discard those cut off. If row
// 4's 50 survived the cut to 3 rows, it would reappear when the count goes back to 6.
TEST_F(TCustomGridTest, GrowingRowCountGivesNewRowsTheDefault) {
  HookGrid grid;
  grid.SetRowHeights(4, 50);
  grid.SetRowCount(8);
  EXPECT_EQ(grid.RowHeights(4), 50);
  EXPECT_EQ(grid.RowHeights(7), 24);
  grid.SetRowCount(3);
  grid.SetRowCount(6);
  EXPECT_EQ(grid.RowHeights(4), 24) << "a row removed and added again starts afresh";
}

// Shrinking pulls the current cell back to the last one left: with 4 columns, column 7 becomes 3,
// and row 6 is untouched because only the columns shrank. One row cannot be both fixed and
// scrolling, so FixedRows drops to 0. Asking directly for 4 fixed columns out of 4 is refused with
// an exception instead of being adjusted.
TEST_F(TCustomGridTest, CountsKeepOneScrollingCellAndTheCurrentCellInside) {
  HookGrid grid;
  grid.SetColCount(8);
  grid.SetRowCount(8);
  grid.SetCol(7);
  grid.SetRow(6);
  grid.SetColCount(4);
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 6);
  grid.SetRowCount(1);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.FixedRows(), 0) << "the fixed row gives way to the last scrolling row";
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_THROW(grid.SetFixedCols(4), std::out_of_range);
}

// --- scrolling ---------------------------------------------------------------------

TEST_F(TCustomGridTest, TopRowIsClampedAndChangesAreAnnounced) {
  HookGrid grid;
  grid.SetRowCount(20);
  Place(grid, 300, 100);  // fixed row 25, then three whole rows
  std::vector<int> seen;
  // Reads TopRow inside the handler, which proves that the new value is already in place when the
  // change is announced.
  grid.OnTopLeftChanged = [&](QObject* sender) {
    EXPECT_EQ(sender, &grid);
    seen.push_back(grid.TopRow());
  };
  grid.SetTopRow(5);
  grid.SetTopRow(5);
  grid.SetTopRow(100);
  grid.SetTopRow(-3);
  EXPECT_EQ(seen, (std::vector<int>{5, 17, 1}));
  EXPECT_EQ(grid.topLeftChanged, 3);
  EXPECT_EQ(grid.VisibleRowCount(), 3);
}

// The bar counts from the first scrolling row, so its value is TopRow less the one fixed row: top
// row 6 is position 5, and position 2 is top row 3. The link works in both directions, and the two
// changes give exactly two notifications, so neither side echoes the other.
TEST_F(TCustomGridTest, ScrollBarPositionIsTheFirstScrollingRow) {
  HookGrid grid;
  grid.SetRowCount(20);
  grid.SetBorderStyle(bsNone);
  grid.resize(300, 100);
  grid.show();
  QApplication::processEvents();
  QScrollBar* bar = grid.verticalScrollBar();
  EXPECT_EQ(bar->minimum(), 0);
  const int clientHeight = grid.ClientHeight();
  // Derived from the real client height, which a horizontal scroll bar may reduce. The first 25
  // pixels belong to the fixed row; the division drops a partly visible last row. If three rows
  // fit, the 19 scrolling rows leave a maximum of 19 - 3 = 16.
  const int whole = (clientHeight - 25) / 25;
  EXPECT_EQ(bar->maximum(), 19 - whole + 1 - 1) << "client height " << clientHeight;
  grid.SetTopRow(6);
  EXPECT_EQ(bar->value(), 5);
  bar->setValue(2);
  EXPECT_EQ(grid.TopRow(), 3);
  EXPECT_EQ(grid.topLeftChanged, 2);
}

// One grid goes through all steps in order, so each starts from the size the previous one left.
// The bar is read straight after resize, without processing events, because range, value and page
// must be right by then. At height 200, for example, (200 - 25) / 25 = 7 rows fit, so the maximum
// is 19 - 7 = 12 and the page is 7.
TEST_F(TCustomGridTest, ScrollBarFollowsScrollingAndResizingAtOnce) {
  HookGrid grid;
  grid.SetRowCount(20);
  Place(grid, 300, 100);  // a fixed row, then three whole rows of 25 in 75 pixels
  QScrollBar* bar = grid.verticalScrollBar();
  struct Step {
    int height;
    int top;  // TopRow asked for, before resizing
    int max;
    int value;
    int page;
  } steps[] = {
      {100, 10, 16, 9, 3},  // last row whole from row 17 on
      {200, 10, 12, 9, 7},  // seven whole rows: row 13 is the last top row
      {400, 10, 4, 4, 15},  // fifteen: the top row is pulled back to 5
      {100, 2, 16, 1, 3},
  };
  for (const Step& s : steps) {
    grid.SetTopRow(s.top);
    grid.resize(300, s.height);
    EXPECT_EQ(bar->maximum(), s.max) << "height " << s.height;
    EXPECT_EQ(bar->value(), s.value) << "height " << s.height;
    EXPECT_EQ(bar->pageStep(), s.page) << "height " << s.height;
    EXPECT_EQ(grid.TopRow(), s.value + 1);
  }
}

// The view moves just far enough to show the current row whole. With top row 1, rows 1 to 3 are in
// view; going to row 4 needs top row 2. A jump to row 15 gives 15 - 3 + 1 = 13, and going up puts
// the target itself at the top.
TEST_F(TCustomGridTest, MovingDownPastTheBottomScrollsOneRow) {
  HookGrid grid;
  grid.SetRowCount(20);
  Place(grid, 300, 100);
  grid.SetRow(3);  // last whole row
  ASSERT_EQ(grid.TopRow(), 1);
  Key(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.TopRow(), 2);
  EXPECT_EQ(grid.topLeftChanged, 1);
  grid.SetRow(15);
  EXPECT_EQ(grid.TopRow(), 13) << "row 15 becomes the last whole row";
  grid.SetRow(1);
  EXPECT_EQ(grid.TopRow(), 1);
}

// --- current cell ----------------------------------------------------------------

TEST_F(TCustomGridTest, ProgramMoveAsksSelectCellThenClicks) {
  HookGrid grid;
  grid.SetCol(3);
  EXPECT_EQ(grid.log, (std::vector<std::string>{"select 3,1", "click"}));
  EXPECT_EQ(grid.Col(), 3);
  grid.log.clear();
  grid.SetCol(3);
  EXPECT_TRUE(grid.log.empty()) << "no move, no question, no click";
  EXPECT_THROW(grid.SetCol(0), std::out_of_range) << "a fixed column cannot be current";
  EXPECT_THROW(grid.SetRow(5), std::out_of_range);
}

// The inspector's shape: two columns, no fixed cells, column 0 refused.
class RefusingGridTest : public TCustomGridTest {
protected:
  void SetUp() override {
    grid.SetColCount(2);
    grid.SetRowCount(20);
    grid.SetFixedCols(0);
    grid.SetFixedRows(0);
    // Installed after the counts are set, so asked starts with the grid already configured. A
    // refused cell may still be the current one: the grid begins at 0,0, in the column this
    // handler turns down.
    grid.OnSelectCell = [this](QObject*, int c, int, bool& can) {
      ++asked;
      can = c == 1;
    };
    Place(grid, 200, 200);
  }
  HookGrid grid;
  int asked = 0;
};

// Removing the fixed column and row moves the current cell from 1,1 to the new first cell. Placing
// the grid on screen must not raise a question either, hence the count of 0.
TEST_F(RefusingGridTest, FixedCountsStartTheCurrentCellAtTheTopLeft) {
  EXPECT_EQ(grid.Col(), 0);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(asked, 0);
}

// The two clicks are one for the accepted SetRow(4) and one for the refused SetCol(0). Callers
// must not take a click as proof that the cell changed.
TEST_F(RefusingGridTest, RefusedProgramMoveStaysButStillClicks) {
  grid.SetCol(1);
  ASSERT_EQ(grid.Col(), 1);
  grid.clicks = 0;
  grid.SetRow(4);
  EXPECT_EQ(grid.Row(), 4);
  grid.SetCol(0);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.clicks, 2);
}

// Left and Home both aim at column 0 and are refused. The mouse press aims at 0,3, and the refusal
// covers the cell as a whole: the row stays 0 too, though only the column is objectionable.
// Question and click are separate steps, on press and on release, so the release clicks even after
// a refusal.
TEST_F(RefusingGridTest, RefusedKeyboardAndMouseMovesStay) {
  grid.SetCol(1);
  Key(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.Col(), 1);
  Key(&grid, Qt::Key_Home);
  EXPECT_EQ(grid.Col(), 1);
  const TRect name = grid.CellRect(0, 3);
  grid.clicks = 0;
  const int before = asked;
  Press(grid, QPoint(name.Left + 5, name.Top + 5));
  Release(grid, QPoint(name.Left + 5, name.Top + 5));
  EXPECT_EQ(asked, before + 1) << "the press asks";
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.clicks, 1) << "the release clicks";
  const TRect value = grid.CellRect(1, 3);
  Press(grid, QPoint(value.Left + 5, value.Top + 5));
  EXPECT_EQ(grid.Row(), 3) << "an allowed cell is taken on the press";
}

// Qt reports the second press of a double click as its own event type in place of a normal press.
// OnMouseDown still sees both presses, told apart by ssDouble, but the second one neither selects
// a cell nor arms a click for its release.
TEST_F(TCustomGridTest, DoubleClickSecondPressOnlyCallsDblClick) {
  HookGrid grid;
  Place(grid, 400, 200);
  std::vector<TShiftState> downs;
  grid.OnMouseDown = [&](QObject*, TMouseButton, TShiftState s, int, int) { downs.push_back(s); };
  const TRect a = grid.CellRect(2, 2);
  const QPoint p(a.Left + 3, a.Top + 3);
  Press(grid, p);
  Release(grid, p);
  ASSERT_EQ(grid.Col(), 2);
  grid.SetCol(1);  // move away so that a press-like handling of the second press would show
  // Needed because the SetCol above has itself clicked; without the reset the check for no click
  // would fail.
  grid.clicks = 0;
  Mouse(grid.viewport(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  Release(grid, p);
  EXPECT_EQ(grid.dblClicks, 1);
  EXPECT_EQ(grid.Col(), 1) << "the second press does not move the current cell";
  EXPECT_EQ(grid.clicks, 0) << "its release is no click";
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_FALSE(downs[0].testFlag(ssDouble));
  EXPECT_TRUE(downs[1].testFlag(ssDouble));
}

// On a left click the cell is chosen before OnMouseDown runs, so a handler that reads Col and Row
// gets 3,2 and not the old 1,1. Click comes last, after OnMouseUp. The button is logged as its
// number: 0 for left, 1 for right.
TEST_F(TCustomGridTest, MouseHandlersSeeTheNewCurrentCellAndComeInOrder) {
  HookGrid grid;
  Place(grid, 400, 200);
  grid.OnMouseDown = [&](QObject*, TMouseButton b, TShiftState, int x, int y) {
    grid.log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," +
                       std::to_string(y) + " at " + std::to_string(grid.Col()) + "," +
                       std::to_string(grid.Row()));
  };
  grid.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { grid.log.push_back("up"); };
  const TRect cell = grid.CellRect(3, 2);
  const QPoint p(cell.Left + 4, cell.Top + 6);
  Press(grid, p);
  Release(grid, p);
  EXPECT_EQ(grid.log, (std::vector<std::string>{"select 3,2",
                                                "down 0 " + std::to_string(p.x()) + "," +
                                                    std::to_string(p.y()) + " at 3,2",
                                                "up", "click"}));
  grid.log.clear();
  Mouse(grid.viewport(), QEvent::MouseButtonPress, QPoint(10, 60), Qt::RightButton,
        Qt::RightButton);
  Mouse(grid.viewport(), QEvent::MouseButtonRelease, QPoint(10, 60), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(grid.log, (std::vector<std::string>{"down 1 10,60 at 3,2", "up"}))
      << "a right press moves nothing and a right release clicks nothing";
}

// Buttons a classic control does not have (back, forward) do nothing on the grid; the left
// button moves the current cell.
TEST_F(TCustomGridTest, OnlyTheClassicButtonsPressTheGrid) {
  struct Case {
    const char* name;
    Qt::MouseButton button;
    bool moves;
  } cases[] = {{"Back", Qt::BackButton, false},
               {"Forward", Qt::ForwardButton, false},
               {"Left", Qt::LeftButton, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HookGrid grid;
    Place(grid, 400, 200);
    int downs = 0;
    int ups = 0;
    grid.OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    grid.OnMouseUp = [&](QObject*, TMouseButton, TShiftState, int, int) { ++ups; };
    const TRect cell = grid.CellRect(3, 2);
    const QPoint p(cell.Left + 5, cell.Top + 5);
    Mouse(grid.viewport(), QEvent::MouseButtonPress, p, c.button, c.button);
    Mouse(grid.viewport(), QEvent::MouseButtonRelease, p, c.button, Qt::NoButton);
    Mouse(grid.viewport(), QEvent::MouseButtonDblClick, p, c.button, c.button);
    Mouse(grid.viewport(), QEvent::MouseButtonRelease, p, c.button, Qt::NoButton);
    EXPECT_EQ(grid.Col(), c.moves ? 3 : 1);
    EXPECT_EQ(grid.Row(), c.moves ? 2 : 1);
    EXPECT_EQ(downs, c.moves ? 2 : 0);
    EXPECT_EQ(ups, c.moves ? 2 : 0);
    EXPECT_EQ(grid.clicks, c.moves ? 1 : 0) << "the double click's release clicks nothing";
    EXPECT_EQ(grid.dblClicks, c.moves ? 1 : 0);
  }
}

// The ssDouble mark and the DblClick call are independent: the mark follows the Qt event type, the
// call is reserved for the left button.
TEST_F(TCustomGridTest, ARightDoubleClickIsNoDoubleClick) {
  HookGrid grid;
  Place(grid, 400, 200);
  std::vector<TShiftState> downs;
  grid.OnMouseDown = [&](QObject*, TMouseButton, TShiftState s, int, int) { downs.push_back(s); };
  const TRect cell = grid.CellRect(2, 3);
  const QPoint p(cell.Left + 5, cell.Top + 5);
  Mouse(grid.viewport(), QEvent::MouseButtonDblClick, p, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(grid.dblClicks, 0);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_TRUE(downs[0].testFlag(ssDouble)) << "the press itself still carries the mark";
}

// At this height seven whole rows fit, so with top row 4 rows 4 to 10 are in view and going to row
// 6 does not scroll. Both values therefore stay as set and can be compared after the window is
// recreated.
TEST_F(TCustomGridTest, RecreateWndKeepsStateAndGivesTheFocusBack) {
  HookGrid grid;
  grid.SetRowCount(30);
  Place(grid, 300, 200);
  grid.activateWindow();
  grid.setFocus();
  // Activation and focus may arrive through the event queue, so events must be handled before
  // hasFocus means anything.
  QApplication::processEvents();
  if (!grid.hasFocus()) GTEST_SKIP() << "this platform plugin gives no keyboard focus";
  grid.SetTopRow(4);
  grid.SetRow(6);
  grid.RecreateWnd();
  EXPECT_TRUE(grid.hasFocus());
  EXPECT_EQ(grid.TopRow(), 4);
  EXPECT_EQ(grid.Row(), 6);
}

// --- keyboard navigation -------------------------------------------------------------

struct NavCase {
  const char* name;
  int startCol;
  int startRow;
  int key;
  Qt::KeyboardModifiers mods;
  // Options added to the grid's defaults for this case, not a replacement for them.
  TGridOptions extra;
  int col;
  int row;
};

class KeyboardNavigationTest : public ::testing::TestWithParam<NavCase> {
protected:
  // SetUp is early enough here, as this fixture holds no grid; the test body creates it later.
  void SetUp() override { TestApp(); }
};

// 10 x 30 cells, one fixed column and row, client 300 x 200: seven whole rows.
TEST_P(KeyboardNavigationTest, MovesTheCurrentCell) {
  const NavCase& c = GetParam();
  HookGrid grid;
  grid.SetColCount(10);
  grid.SetRowCount(30);
  grid.SetOptions(grid.Options() | c.extra);
  Place(grid, 300, 200);
  ASSERT_EQ(grid.VisibleRowCount(), 7);
  grid.SetCol(c.startCol);
  grid.SetRow(c.startRow);
  Key(&grid, c.key, c.mods);
  EXPECT_EQ(grid.Col(), c.col);
  EXPECT_EQ(grid.Row(), c.row);
}

const TGridOptions kNone;
// A page is the seven visible rows: 5 + 7 = 12 down and back again up, while 5 - 7 is held at row
// 1 and 27 + 7 at row 29. Tab wraps to column 1 because column 0 is fixed. Shift+Tab is sent as
// Key_Backtab, the code Qt uses for it. The names become test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardNavigationTest,
    ::testing::Values(
        NavCase{"Up", 3, 5, Qt::Key_Up, Qt::NoModifier, kNone, 3, 4},
        NavCase{"Down", 3, 5, Qt::Key_Down, Qt::NoModifier, kNone, 3, 6},
        NavCase{"Left", 3, 5, Qt::Key_Left, Qt::NoModifier, kNone, 2, 5},
        NavCase{"Right", 3, 5, Qt::Key_Right, Qt::NoModifier, kNone, 4, 5},
        NavCase{"UpAtFirstRowStays", 3, 1, Qt::Key_Up, Qt::NoModifier, kNone, 3, 1},
        NavCase{"LeftAtFirstColumnStays", 1, 5, Qt::Key_Left, Qt::NoModifier, kNone, 1, 5},
        NavCase{"RightAtLastColumnStays", 9, 5, Qt::Key_Right, Qt::NoModifier, kNone, 9, 5},
        NavCase{"Home", 3, 5, Qt::Key_Home, Qt::NoModifier, kNone, 1, 5},
        NavCase{"End", 3, 5, Qt::Key_End, Qt::NoModifier, kNone, 9, 5},
        NavCase{"CtrlHome", 3, 5, Qt::Key_Home, Qt::ControlModifier, kNone, 1, 1},
        NavCase{"CtrlEnd", 3, 5, Qt::Key_End, Qt::ControlModifier, kNone, 9, 29},
        NavCase{"PageDown", 3, 5, Qt::Key_PageDown, Qt::NoModifier, kNone, 3, 12},
        NavCase{"PageUp", 3, 12, Qt::Key_PageUp, Qt::NoModifier, kNone, 3, 5},
        NavCase{"PageUpNearTop", 3, 5, Qt::Key_PageUp, Qt::NoModifier, kNone, 3, 1},
        NavCase{"PageDownNearBottom", 3, 27, Qt::Key_PageDown, Qt::NoModifier, kNone, 3, 29},
        NavCase{"TabWithoutGoTabsStays", 3, 5, Qt::Key_Tab, Qt::NoModifier, kNone, 3, 5},
        NavCase{"Tab", 3, 5, Qt::Key_Tab, Qt::NoModifier, goTabs, 4, 5},
        NavCase{"TabWrapsToNextRow", 9, 5, Qt::Key_Tab, Qt::NoModifier, goTabs, 1, 6},
        NavCase{"ShiftTab", 3, 5, Qt::Key_Backtab, Qt::ShiftModifier, goTabs, 2, 5},
        NavCase{"ShiftTabWrapsToPreviousRow", 1, 5, Qt::Key_Backtab, Qt::ShiftModifier, goTabs, 9,
                4},
        NavCase{"TabAtLastCellStays", 9, 29, Qt::Key_Tab, Qt::NoModifier, goTabs, 9, 29}),
    [](const auto& info) { return std::string(info.param.name); });

// The start cell 3,5 stays as the anchor while the current cell moves to 4,6, which gives the
// range 3,5 to 4,6. A plain Down continues from the current cell, not the anchor, and lands on
// 4,7. With goRangeSelect off, Shift is ignored and the selection is the single cell 4,8.
TEST_F(TCustomGridTest, ShiftArrowExtendsTheSelectionUnderRangeSelect) {
  HookGrid grid;
  grid.SetColCount(10);
  grid.SetRowCount(30);
  Place(grid, 300, 200);
  grid.SetCol(3);
  grid.SetRow(5);
  Key(&grid, Qt::Key_Down, Qt::ShiftModifier);
  Key(&grid, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 5, 4, 6}));
  Key(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Selection(), (TGridRect{4, 7, 4, 7})) << "a plain move drops the range";
  grid.SetOptions(grid.Options() & ~TGridOptions(goRangeSelect));
  Key(&grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(grid.Selection(), (TGridRect{4, 8, 4, 8}));
}

// The handler receives VK codes, not Qt's, and gets the key by reference: setting it to 0 stops
// the grid's own navigation. It also sees keys the grid does not navigate with, such as F1.
TEST_F(TCustomGridTest, KeyDownHandlerSeesKeysFirstAndMayConsumeThem) {
  HookGrid grid;
  Place(grid, 400, 200);
  std::vector<int> keys;
  grid.OnKeyDown = [&](QObject*, int& key, TShiftState) {
    keys.push_back(key);
    if (key == VK_DOWN) key = 0;
  };
  Key(&grid, Qt::Key_F1);
  Key(&grid, Qt::Key_Down);
  Key(&grid, Qt::Key_Right);
  EXPECT_EQ(keys, (std::vector<int>{VK_F1, VK_DOWN, VK_RIGHT}));
  EXPECT_EQ(keys.front(), 112);
  EXPECT_EQ(grid.Row(), 1) << "consumed Down does nothing";
  EXPECT_EQ(grid.Col(), 2);
}

// --- sizing by dragging ----------------------------------------------------------------

TEST_F(TCustomGridTest, DraggingARowBoundaryInTheFixedColumnSizesTheRowOnRelease) {
  HookGrid grid;
  grid.SetOptions(grid.Options() | goRowSizing);
  Place(grid, 400, 300);
  const TRect row2 = grid.CellRect(0, 2);  // fixed column, row 2: 50..73, gap at 74
  ASSERT_EQ(row2.Bottom, 74);
  Press(grid, QPoint(10, 74));
  EXPECT_EQ(grid.GridState(), gsRowSizing);
  DragTo(grid, QPoint(10, 82));
  EXPECT_EQ(grid.rowHeightsChanged, 0) << "nothing changes while dragging";
  EXPECT_EQ(grid.RowHeights(2), 24);
  Release(grid, QPoint(10, 80));
  EXPECT_EQ(grid.GridState(), gsNormal);
  EXPECT_EQ(grid.RowHeights(2), 30);
  EXPECT_EQ(grid.rowHeightsChanged, 1);
  EXPECT_EQ(grid.RowHeights(1), 24);
  EXPECT_EQ(grid.RowHeights(3), 24);
  EXPECT_EQ(grid.Row(), 1) << "a sizing press does not move the current cell";
}

// Sizing needs both the option and a press in the fixed column; each half of the test takes one
// away. At x = 100 the press falls in column 1, which spans 65 to 128, and the line at 74 counts
// as part of row 2, so that row becomes current.
TEST_F(TCustomGridTest, RowBoundaryOutsideTheFixedColumnOrWithoutRowSizingDoesNotSize) {
  HookGrid grid;
  Place(grid, 400, 300);
  Press(grid, QPoint(10, 74));
  Release(grid, QPoint(10, 90));
  EXPECT_EQ(grid.RowHeights(2), 24) << "goRowSizing off";
  grid.SetOptions(grid.Options() | goRowSizing);
  Press(grid, QPoint(100, 74));  // a scrolling column
  Release(grid, QPoint(100, 90));
  EXPECT_EQ(grid.RowHeights(2), 24);
  EXPECT_EQ(grid.rowHeightsChanged, 0);
  EXPECT_EQ(grid.Row(), 2) << "an ordinary press in the gap selects the row above it";
}

// Without a fixed column, x = 10 lies in a scrolling column, so the same press that sizes a row
// elsewhere is an ordinary one, even with goRowSizing on.
TEST_F(TCustomGridTest, RowSizingNeedsAFixedColumn) {
  HookGrid grid;
  grid.SetOptions(grid.Options() | goRowSizing);
  grid.SetFixedCols(0);
  Place(grid, 400, 300);
  Press(grid, QPoint(10, 74));
  Release(grid, QPoint(10, 90));
  EXPECT_EQ(grid.RowHeights(2), 24);
}

// The width changes by the distance dragged, not to the pointer's position: a press at 127 and a
// release at 147 give 64 + 20 = 84. A press need not hit the line exactly, so 127 works for the
// boundary at 129. The second drag would give 84 - 149, which is held at 1; the line is then at x
// = 66, where the last press falls in the body and sizes nothing.
TEST_F(TCustomGridTest, DraggingAColumnBoundaryInTheFixedRowSizesTheColumn) {
  HookGrid grid;
  grid.SetOptions(grid.Options() | goColSizing);
  Place(grid, 400, 300);
  ASSERT_EQ(grid.CellRect(1, 0).Right, 129);
  Press(grid, QPoint(127, 10));  // inside the margin left of the boundary
  EXPECT_EQ(grid.GridState(), gsColSizing);
  DragTo(grid, QPoint(140, 10));
  Release(grid, QPoint(147, 12));
  EXPECT_EQ(grid.ColWidths(1), 84);
  EXPECT_EQ(grid.colWidthsChanged, 1);
  EXPECT_EQ(grid.CellRect(2, 1).Left, 65 + 85);
  // Dragged far to the left: the column keeps at least one pixel.
  Press(grid, QPoint(65 + 84, 10));
  Release(grid, QPoint(0, 10));
  EXPECT_EQ(grid.ColWidths(1), 1);
  // In the body the same boundary is an ordinary press.
  Press(grid, QPoint(66, 60));
  Release(grid, QPoint(100, 60));
  EXPECT_EQ(grid.ColWidths(1), 1);
  EXPECT_EQ(grid.colWidthsChanged, 2);
}

// Column 1 gets a width of its own so that it can be recognised after the move. The press is 10
// pixels into the title, away from the boundary. The target's rectangle is read before the drag,
// while the columns are still in their old places.
TEST_F(TCustomGridTest, DraggingATitleMovesTheColumn) {
  HookGrid grid;
  grid.SetColCount(6);
  grid.SetOptions(grid.Options() | goColMoving);
  grid.SetColWidths(1, 40);
  Place(grid, 500, 300);
  const TRect title1 = grid.CellRect(1, 0);
  const TRect title3 = grid.CellRect(3, 0);
  Press(grid, QPoint(title1.Left + 10, 10));
  EXPECT_EQ(grid.GridState(), gsColMoving);
  DragTo(grid, QPoint(title3.Left + 10, 10));
  Release(grid, QPoint(title3.Left + 10, 10));
  EXPECT_EQ(grid.ColWidths(3), 40) << "the width travels with the column";
  EXPECT_EQ(grid.ColWidths(1), 64);
  EXPECT_EQ(grid.Col(), 3) << "the current column moved with it";
}

// --- a grid resized before it was ever shown --------------------------------------------
// Its client area and visible range follow the new size at once, not only after the first
// show.
struct Expected {
  int clientWidth;
  int clientHeight;
  int visibleCols;
  int visibleRows;
};

// What the same grid reports once shown at that size: the reference the hidden grid
// must already match.
Expected Shown(TStringGrid& grid) {
  grid.show();
  return {grid.ClientWidth(), grid.ClientHeight(), grid.VisibleColCount(), grid.VisibleRowCount()};
}

// Applied alike to the hidden and the reference grid, so that size and visibility are all that can
// differ. With lines, 8 columns need 8 * 41 = 328 pixels and 20 rows need 20 * 21 = 420, more than
// the 200 x 100 used below.
void Configure(TStringGrid& grid) {
  grid.SetColCount(8);
  grid.SetRowCount(20);
  grid.SetDefaultColWidth(40);
  grid.SetDefaultRowHeight(20);
}

TEST(TCustomGridHiddenSizeTest, NeverShownGridFollowsItsNewSize) {
  TestApp();
  struct Case {
    Qt::ScrollBarPolicy bars;
  };
  for (const Case c :
       {Case{Qt::ScrollBarAlwaysOff}, Case{Qt::ScrollBarAsNeeded}, Case{Qt::ScrollBarAlwaysOn}}) {
    SCOPED_TRACE(testing::Message() << "scroll bar policy " << c.bars);
    TStringGrid hidden;
    Configure(hidden);
    hidden.setHorizontalScrollBarPolicy(c.bars);
    hidden.setVerticalScrollBarPolicy(c.bars);
    // Read once at the old size, so any cached size would be a stale one.
    hidden.ClientWidth();
    hidden.resize(200, 100);
    ASSERT_FALSE(hidden.isVisible());
    // The expected client size is the widget's size less the frame on both sides and less a bar
    // that is forced on. Under ScrollBarAsNeeded the bars depend on the content, so that case is
    // checked against the shown grid alone.
    const int frame = hidden.frameWidth();
    const int vbar =
        c.bars == Qt::ScrollBarAlwaysOff ? 0 : hidden.verticalScrollBar()->sizeHint().width();
    const int hbar =
        c.bars == Qt::ScrollBarAlwaysOff ? 0 : hidden.horizontalScrollBar()->sizeHint().height();
    const Expected got{hidden.ClientWidth(), hidden.ClientHeight(), hidden.VisibleColCount(),
                       hidden.VisibleRowCount()};
    if (c.bars != Qt::ScrollBarAsNeeded) {
      EXPECT_EQ(got.clientWidth, 200 - 2 * frame - vbar);
      EXPECT_EQ(got.clientHeight, 100 - 2 * frame - hbar);
    }
    // The geometry object that lays out the cells must agree with the reported client size;
    // otherwise the visible counts would be worked out from an old extent.
    EXPECT_EQ(hidden.Geometry().Cols().ClientExtent(), got.clientWidth);
    EXPECT_EQ(hidden.Geometry().Rows().ClientExtent(), got.clientHeight);

    TStringGrid reference;
    Configure(reference);
    reference.setHorizontalScrollBarPolicy(c.bars);
    reference.setVerticalScrollBarPolicy(c.bars);
    reference.resize(200, 100);
    const Expected want = Shown(reference);
    EXPECT_EQ(got.clientWidth, want.clientWidth);
    EXPECT_EQ(got.clientHeight, want.clientHeight);
    EXPECT_EQ(got.visibleCols, want.visibleCols);
    EXPECT_EQ(got.visibleRows, want.visibleRows);
  }
}

// Two resizes with no show in between: a size taken over once and then kept would pass the first
// checks and fail the second. Without border and scroll bars the client area equals the widget's
// size, so the expected numbers follow from the resize arguments alone.
TEST(TCustomGridHiddenSizeTest, SecondResizeWhileHiddenIsFollowedToo) {
  TestApp();
  TStringGrid grid;
  Configure(grid);
  grid.SetBorderStyle(bsNone);
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.resize(200, 100);
  EXPECT_EQ(grid.ClientWidth(), 200);
  EXPECT_EQ(grid.VisibleRowCount(), 3);  // (100 - 21) / 21: rows of 20 plus a line of 1
  grid.resize(300, 170);
  EXPECT_EQ(grid.ClientWidth(), 300);
  EXPECT_EQ(grid.ClientHeight(), 170);
  EXPECT_EQ(grid.VisibleColCount(), 6);  // (300 - 41) / 41
  EXPECT_EQ(grid.VisibleRowCount(), 7);  // (170 - 21) / 21
}

}  // namespace
