// The string grid: cell texts, their drawing, the in-place editor that the texts follow
// keystroke by keystroke, and what the property inspector uses of it.
#include "TInplaceEdit.h"
#include "QtConversions.h"
#include "TStringGrid.h"

#include "GridTestSupport.h"
#include "TestApplication.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testsupport::TestApp;

// Records each edit as "col,row=text" and then passes it on to the base class, so the cells still
// behave as in a plain string grid while a test can check how often and in what order they were
// written.
class EditGrid : public TStringGrid {
public:
  std::vector<std::string> edits;  // every SetEditText, in order

protected:
  void SetEditText(int c, int r, const QString& value) override {
    edits.push_back(std::to_string(c) + "," + std::to_string(r) + "=" + value.toStdString());
    TStringGrid::SetEditText(c, r, value);
  }
};

void Key(QWidget* target, int qtKey, const QString& text = QString(),
         Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // sendEvent delivers before it returns, so the event can live on the stack and a test can check
  // the result on its next line.
  QKeyEvent event(QEvent::KeyPress, qtKey, mods, text);
  QApplication::sendEvent(target, &event);
}

void Type(QWidget* target, const QString& text) {
  // Qt's key codes for letters are those of the capitals, hence toUpper for the key while the text
  // keeps its case. The target stays the same throughout: Type(&grid, "new") sends "e" and "w" to
  // the grid even after "n" has opened the editor.
  for (QChar ch : text) Key(target, ch.toUpper().unicode(), QString(ch));
}

// The application comes first: derived fixtures hold grids as members.
class TStringGridTest : public ::testing::Test {
protected:
  // A base constructor runs before the members of a derived class are built, so the application
  // exists before EditorTest's grid; Qt aborts when a widget is created without one.
  TStringGridTest() { TestApp(); }
};

TEST_F(TStringGridTest, CellsHoldTextsForEveryCellAndFollowTheSize) {
  TStringGrid grid;
  EXPECT_EQ(grid.Cells(0, 0), QString());
  grid.SetCells(0, 0, "corner");
  grid.SetCells(4, 4, "last");
  EXPECT_EQ(grid.Cells(0, 0), "corner");
  EXPECT_EQ(grid.Cells(4, 4), "last");
  EXPECT_EQ(grid.Cells(5, 0), QString()) << "outside reads empty";
  EXPECT_EQ(grid.Cells(-1, 0), QString());
  EXPECT_THROW(grid.SetCells(5, 0, "x"), std::out_of_range);
  grid.SetRowCount(20);
  grid.SetCells(1, 19, "deep");
  EXPECT_EQ(grid.Cells(4, 4), "last");
  // Dropping columns 3 and 4 must discard their texts, not just hide them, or "last" would come
  // back when the count returns to 5. Column 1 stays throughout, and so does "deep".
  grid.SetColCount(3);
  EXPECT_EQ(grid.Cells(4, 4), QString());
  grid.SetColCount(5);
  EXPECT_EQ(grid.Cells(4, 4), QString()) << "a column removed and added again is empty";
  EXPECT_EQ(grid.Cells(1, 19), "deep");
}

TEST_F(TStringGridTest, TextIsDrawnInTheFontTwoPixelsIn) {
  TStringGrid grid;
  grid.SetColor(clWhite);
  grid.Font().SetColor(clBlack);
  grid.Font().SetHeight(-13);
  // Cell (2, 2) is not the current cell, which starts at (1, 1), so its background stays the plain
  // white that the reference image has.
  grid.SetCells(2, 2, "Wg");
  Place(grid, 400, 200);
  const QImage image = PaintedImage(grid);
  const TRect cell = grid.CellRect(2, 2);

  // The same text drawn by the canvas at the cell's corner plus two, on white.
  QImage reference(image.size(), QImage::Format_RGB32);
  reference.fill(Qt::white);
  {
    // The block ends the painter before the reference pixels are read.
    QPainter painter(&reference);
    TCanvas canvas(painter);
    canvas.Font() = grid.Font();
    // With a clear brush the text is drawn without a filled background.
    canvas.Brush().Style = bsClear;
    canvas.TextOut(cell.Left + 2, cell.Top + 2, "Wg");
  }
  int inked = 0;
  for (int y = cell.Top; y < cell.Bottom; ++y) {
    for (int x = cell.Left; x < cell.Right; ++x) {
      ASSERT_EQ(QColor(image.pixel(x, y)).name().toStdString(),
                QColor(reference.pixel(x, y)).name().toStdString())
          << "x=" << x << " y=" << y;
      if (QColor(image.pixel(x, y)) != QColor(Qt::white)) ++inked;
    }
  }
  // Two blank images would also match, so the comparison proves something only if ink was found.
  EXPECT_GT(inked, 10) << "the text is really there";
  for (int y = cell.Top; y < cell.Bottom; ++y) {
    EXPECT_EQ(QColor(image.pixel(cell.Left, y)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(cell.Left + 1, y)), QColor(Qt::white));
  }
}

TEST_F(TStringGridTest, LongTextIsClippedToItsCell) {
  TStringGrid grid;
  grid.SetColor(clWhite);
  grid.Font().SetColor(clBlack);
  // Without a gap or lines, column 3 starts on the very pixel where column 2 ends, so the first
  // pixel of text that spills over shows up in the next cell.
  grid.SetGridLineWidth(0);
  grid.SetOptions(TGridOptions());
  grid.SetCells(2, 2, QString(60, QChar('W')));
  Place(grid, 400, 200);
  const QImage image = PaintedImage(grid);
  const TRect next = grid.CellRect(3, 2);
  for (int y = next.Top; y < next.Bottom; ++y)
    for (int x = next.Left; x < next.Right; ++x)
      ASSERT_EQ(QColor(image.pixel(x, y)), QColor(Qt::white)) << "x=" << x << " y=" << y;
}

TEST_F(TStringGridTest, OnDrawCellComesAfterTheDefaultDrawing) {
  TStringGrid grid;
  Place(grid, 400, 200);
  int calls = 0;
  grid.OnDrawCell = [&](QObject* sender, int c, int r, const TRect& rect, TGridDrawState) {
    EXPECT_EQ(sender, &grid);
    EXPECT_EQ(rect, grid.CellRect(c, r));
    if (c == 3 && r == 3) {
      grid.Canvas().Brush().Color = clRed;
      grid.Canvas().FillRect(rect);
    }
    ++calls;
  };
  const QImage image = PaintedImage(grid);
  // The 5 x 5 cells take 325 x 125 pixels and all fit in the view, so one painting calls the
  // handler once for each. The red fill is still there afterwards only because nothing is drawn
  // over it.
  EXPECT_EQ(calls, 25);
  const TRect cell = grid.CellRect(3, 3);
  EXPECT_EQ(QColor(image.pixel(cell.Left + 5, cell.Top + 5)), QColor(Qt::red));
}

TEST_F(TStringGridTest, WhatTheInspectorUses) {
  TStringGrid grid;
  grid.SetColCount(2);
  grid.SetRowCount(20);
  grid.SetFixedCols(0);
  grid.SetFixedRows(0);
  grid.SetDefaultColWidth(80);
  grid.SetDefaultRowHeight(16);
  Place(grid, 190, 300);
  EXPECT_EQ(grid.ClientWidth(), 190);
  EXPECT_EQ(grid.ClientHeight(), 300);
  EXPECT_EQ(grid.TextWidth("DefaultRowHeight"),
            QFontMetrics(ToQFont(grid.Font())).horizontalAdvance("DefaultRowHeight"));
  grid.SetColWidths(0, 100);
  // The 2 makes room for the gap after each of the two columns: 190 - 100 - 2 = 88, so column 1
  // runs from 101 to 189 and its gap takes the last pixel.
  grid.SetColWidths(1, grid.ClientWidth() - grid.ColWidths(0) - 2);
  EXPECT_EQ(grid.ColWidths(1), 88);
  EXPECT_EQ(grid.CellRect(1, 3), TRect(101, 51, 189, 67));
  // Program moves go through the select-cell event, then the click event.
  std::vector<std::string> log;
  grid.OnSelectCell = [&](QObject*, int c, int r, bool& can) {
    log.push_back("select " + std::to_string(c) + "," + std::to_string(r));
    can = c == 1;
  };
  grid.OnClick = [&](QObject*) { log.push_back("click"); };
  grid.SetCol(1);
  grid.SetRow(0);
  grid.SetRow(5);
  // Three calls give two moves: one of the first two asks for the place the current cell already
  // has, and such a call raises neither event.
  EXPECT_EQ(log, (std::vector<std::string>{"select 1,0", "click", "select 1,5", "click"}));
}

TEST_F(TStringGridTest, DraggedColumnTakesItsTextsAlong) {
  TStringGrid grid;
  grid.SetOptions(grid.Options() | goColMoving);
  for (int c = 0; c < 5; ++c) grid.SetCells(c, 2, QString::number(c));
  Place(grid, 400, 200);
  const TRect from = grid.CellRect(1, 0);
  const TRect to = grid.CellRect(4, 0);
  // Five pixels into the title is clear of the sizing zone, which reaches 3 pixels past a gap, so
  // the press starts a move and not a sizing.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(from.Left + 5, 5), QPointF(), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to.Left + 5, 5), QPointF(),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // A scroll area gets its mouse events through the viewport, whose coordinates CellRect uses. No
  // move event is sent: the release position alone decides where the column lands.
  QApplication::sendEvent(grid.viewport(), &press);
  QApplication::sendEvent(grid.viewport(), &release);
  QStringList row;
  for (int c = 0; c < 5; ++c) row << grid.Cells(c, 2);
  // Column 1 is taken out and put back at index 4, so columns 2 to 4 each step one to the left.
  EXPECT_EQ(row.join(","), "0,2,3,4,1");
}

TEST_F(TStringGridTest, DraggedRowTakesItsTextsAlong) {
  TStringGrid grid;
  grid.SetOptions(grid.Options() | goRowMoving);
  for (int r = 0; r < 5; ++r) grid.SetCells(2, r, QString::number(r));
  Place(grid, 400, 200);
  const TRect from = grid.CellRect(0, 3);
  const TRect to = grid.CellRect(0, 1);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, from.Top + 5), QPointF(), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, to.Top + 5), QPointF(), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &press);
  QApplication::sendEvent(grid.viewport(), &release);
  QStringList column;
  for (int r = 0; r < 5; ++r) column << grid.Cells(2, r);
  // Row 3 is put in at index 1, which pushes rows 1 and 2 down; row 4 lies beyond the move and
  // stays.
  EXPECT_EQ(column.join(","), "0,3,1,2,4");
  EXPECT_EQ(grid.Row(), 2) << "the current row (1) was pushed down by one";
}

// --- the in-place editor -------------------------------------------------------------

class EditorTest : public TStringGridTest {
protected:
  void SetUp() override {
    // Editing is added to the default options, so the tests keep the rest of the grid's ordinary
    // behaviour.
    grid.SetOptions(grid.Options() | goEditing);
    grid.SetCells(1, 1, "old");
    grid.SetCells(1, 2, "below");
    Place(grid, 400, 200);
  }
  QWidget* Editor() { return grid.InplaceEditor(); }
  EditGrid grid;
};

TEST_F(EditorTest, TypingOpensTheEditorAndTheCellFollowsEachKeystroke) {
  ASSERT_FALSE(grid.EditorMode());
  Type(&grid, "x");
  ASSERT_TRUE(grid.EditorMode());
  EXPECT_EQ(grid.Cells(1, 1), "x") << "the first character replaces the text";
  // From here the keys go to the editor itself, and each one still reaches the grid as a
  // SetEditText with the whole text, not just the new character. Backspace counts as an edit too.
  Type(Editor(), "yz");
  EXPECT_EQ(grid.Cells(1, 1), "xyz");
  Key(Editor(), Qt::Key_Backspace);
  EXPECT_EQ(grid.Cells(1, 1), "xy");
  EXPECT_EQ(grid.edits, (std::vector<std::string>{"1,1=x", "1,1=xy", "1,1=xyz", "1,1=xy"}));
  EXPECT_EQ(TRect::FromQRect(grid.InplaceEditor()->geometry()), grid.CellRect(1, 1));
  EXPECT_TRUE(grid.InplaceEditor()->isVisible());
}

TEST_F(EditorTest, EscapeRestoresTheTextAndClosesTheEditor) {
  Type(&grid, "new");
  Key(Editor(), Qt::Key_Escape);
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_EQ(grid.Cells(1, 1), "old");
  // The cell has followed every keystroke and already holds "new", so Escape has to write the old
  // text back, and that goes through SetEditText like any other edit.
  EXPECT_EQ(grid.edits.back(), "1,1=old");
}

TEST_F(EditorTest, EnterAcceptsWithoutMoving) {
  Type(&grid, "new");
  Key(Editor(), Qt::Key_Return);
  EXPECT_FALSE(grid.EditorMode());
  // Nothing is left to store on Enter, because the cell already has the text.
  EXPECT_EQ(grid.Cells(1, 1), "new");
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 1);
}

TEST_F(EditorTest, MovingDownFromTheEditorEndsTheEditAndKeepsTheText) {
  Type(&grid, "new");
  // A single-line editor has no use for Down, so the key moves the current cell, and leaving the
  // cell closes the editor.
  Key(Editor(), Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_EQ(grid.Cells(1, 1), "new");
  EXPECT_EQ(grid.Cells(1, 2), "below");
}

TEST_F(EditorTest, LeftAndRightMoveTheCaretUntilTheTextEnds) {
  Key(&grid, Qt::Key_F2);
  ASSERT_TRUE(grid.EditorMode());
  Type(Editor(), "!");
  EXPECT_EQ(grid.Cells(1, 1), "old!") << "F2 keeps the text and puts the caret at its end";
  Key(Editor(), Qt::Key_Left);
  EXPECT_EQ(grid.Col(), 1);
  Type(Editor(), "?");
  EXPECT_EQ(grid.Cells(1, 1), "old?!");
  // After "?" the caret stands before "!". The first Right passes it and reaches the end of the
  // text; only the second leaves the cell.
  Key(Editor(), Qt::Key_Right);
  Key(Editor(), Qt::Key_Right);
  EXPECT_EQ(grid.Col(), 2) << "Right at the end of the text moves to the next cell";
}

TEST_F(EditorTest, EditorClosesWhenItsCellScrollsAway) {
  // With the default five rows everything fits and nothing could scroll; 40 rows let row 20 come
  // to the top and push row 1 out of view.
  grid.SetRowCount(40);
  Type(&grid, "kept");
  ASSERT_TRUE(grid.EditorMode());
  grid.SetTopRow(20);
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_FALSE(grid.InplaceEditor()->isVisible());
  EXPECT_EQ(grid.Cells(1, 1), "kept");
  EXPECT_EQ(grid.Row(), 1) << "scrolling leaves the current cell where it is";
}

TEST_F(EditorTest, EditorFollowsItsCellWhenAColumnBeforeItGrows) {
  Type(&grid, "a");
  grid.SetColWidths(0, 100);
  // The open editor has to be placed again when the layout changes; otherwise it would stay at 65
  // while its cell moved to 101.
  EXPECT_EQ(TRect::FromQRect(grid.InplaceEditor()->geometry()), grid.CellRect(1, 1));
  EXPECT_EQ(grid.CellRect(1, 1).Left, 101);
}

TEST_F(EditorTest, NothingOpensWithoutGoEditing) {
  grid.SetOptions(grid.Options() & ~TGridOptions(goEditing));
  // Both ways to open the editor are tried, a typed character and F2, and the empty log shows that
  // neither wrote to a cell.
  Type(&grid, "x");
  Key(&grid, Qt::Key_F2);
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_EQ(grid.Cells(1, 1), "old");
  EXPECT_TRUE(grid.edits.empty());
}

TEST_F(EditorTest, AlwaysShownEditorFollowsTheCurrentCell) {
  grid.SetOptions(grid.Options() | goAlwaysShowEditor);
  grid.SetEditorMode(true);
  ASSERT_TRUE(grid.EditorMode());
  // In the ordinary mode this move would close the editor; here it stays open, moves to the new
  // cell and loads its text.
  grid.SetRow(2);
  EXPECT_TRUE(grid.EditorMode());
  EXPECT_EQ(grid.InplaceEditor()->text(), "below");
  EXPECT_EQ(TRect::FromQRect(grid.InplaceEditor()->geometry()), grid.CellRect(1, 2));
  Key(Editor(), Qt::Key_Return);
  EXPECT_TRUE(grid.EditorMode()) << "Enter keeps an always-shown editor";
}

TEST_F(EditorTest, KeyDownHandlerSeesKeysTypedIntoTheEditor) {
  std::vector<int> keys;
  grid.OnKeyDown = [&](QObject*, int& key, TShiftState) {
    keys.push_back(key);
    // Setting the key to 0 through the reference consumes it, so the editor never inserts the "q".
    if (key == 'Q') key = 0;
  };
  Type(&grid, "a");
  Type(Editor(), "q");
  Key(Editor(), Qt::Key_F1);
  // The handler gets virtual key codes, not characters: a typed "a" arrives as 'A' and Qt's F1 as
  // VK_F1, whether the grid or the editor received the key.
  EXPECT_EQ(keys, (std::vector<int>{'A', 'Q', VK_F1}));
  EXPECT_EQ(grid.Cells(1, 1), "a") << "a consumed key does not edit";
}

}  // namespace
