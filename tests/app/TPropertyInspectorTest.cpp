// The property inspector driven as a user drives it: keys typed into sg1, cell moves by
// keyboard and mouse, clicks on the value buttons, dialogs answered through their hooks.
#include "TPropertyInspector.h"

#include "TAlignLayout.h"
#include "TApplication.h"
#include "TColorDialog.h"
#include "TCustomPanel.h"
#include "TFlatSpdBtn.h"
#include "TFontDialog.h"
#include "TStringGrid.h"
#include "tessera.h"

#include "THelpWindow.h"
#include "ShippedResources.h"

#include "TestApplication.h"

#include <QApplication>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Exercises TPropertyInspector, which ties a two-column list of settings (sg1) to a TTessera grid.
// Typed text waits in its cell until the current cell moves or a name is clicked; then it goes
// through the grid's setter, and the cell shows what the grid accepted. The cycle button and a
// confirmed dialog change the grid at once. The fixture builds a window with the same parts as the
// main one, runs a layout pass and then Setup, while a few tests build the parts by hand to try
// another order. Dialogs are answered by hooks, so no modal loop runs.
QApplication& App() { return testsupport::TestApp(); }

const QString kStoredFileName = QStringLiteral("/tmp/HTM1.htm");

// A window laid out like the main window's left side: a bordered panel (Panel3) holding
// sg1 and the two value buttons, and beside it the grid whose settings are edited, with
// the settings the main window gives it.
class InspectorTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { App(); }

  void SetUp() override {
    // The window owns the widgets and dialogs created below through Qt's parent-child rule; the
    // raw pointers in the fixture just refer to them.
    m_window = std::make_unique<QWidget>();
    m_window->resize(500, 280);

    m_panel = new TCustomPanel(m_window.get());
    m_panel->setObjectName(QStringLiteral("Panel3"));
    m_panel->SetBevelOuter(bvNone);
    m_panel->SetBorderStyle(bsSingle);
    m_panel->setGeometry(0, 0, 190, 250);  // shorter than 20 rows: sg1 scrolls

    m_sg1 = new TStringGrid(m_panel);
    m_sg1->setObjectName(QStringLiteral("sg1"));
    ConfigureInspectorGrid(*m_sg1);
    TAlignLayout::SetAlign(m_sg1, alClient);
    m_bitbtn = new TFlatSpdBtn(m_panel);
    m_bitbtn->SetName(QStringLiteral("bitbtn"));
    ConfigureValueButton(*m_bitbtn);
    m_ellipbtn = new TFlatSpdBtn(m_panel);
    m_ellipbtn->SetName(QStringLiteral("ellipbtn"));
    ConfigureValueButton(*m_ellipbtn);

    m_grid = new TTessera(m_window.get());
    // The name matters beyond lookup: the grid builds its default file name from it, which gives
    // the "Tessera1.htm" expected when the file name is emptied.
    m_grid->setObjectName(QStringLiteral("Tessera1"));
    m_grid->setGeometry(190, 0, 310, 280);
    // The start-up test expects these values in the list again, so a change here has to be
    // repeated in its table.
    m_grid->SetCellstyle(csNone);
    m_grid->SetDefaultRowHeight(17);
    m_grid->SetHTMLFileName(kStoredFileName);
    m_grid->SetHTMLCellSpacing(0);
    m_grid->SetHTMLCellPadding(0);
    m_grid->SetHTMLBorder(1);
    m_grid->SetHTMLTableWidth(100);
    m_grid->SetHTMLRelativeWidth(false);
    m_grid->SetHTMLBreakAction(baNone);

    m_color1 = new TColorDialog(m_window.get());
    m_font1 = new TFontDialog(m_window.get());
    m_inspector = std::make_unique<TPropertyInspector>(*m_sg1, *m_bitbtn, *m_ellipbtn, *m_grid,
                                                       *m_color1, *m_font1);
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // The same order as in the main window: layout first, then Setup. The names are not written
    // yet at this point, so the name column gets its final width in a later layout pass.
    m_inspector->LayoutInspector();
    m_inspector->Setup();
  }

  // The inspector goes first, because it works on widgets that the window owns and takes its
  // handlers off them when it is destroyed.
  void TearDown() override {
    m_inspector.reset();
    m_window.reset();
  }

  // Keys go where the user's keys go: to whatever has the focus inside sg1 (the grid or
  // its in-place editor).
  QWidget* KeyTarget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == m_sg1 || m_sg1->isAncestorOf(focus)) ? focus : m_sg1;
  }
  void Type(const QString& text) {
    // The target is looked up for each character: the first key goes to the grid and opens the
    // editor, and the rest go to the editor.
    for (QChar c : text) QTest::keyClick(KeyTarget(), c.toLatin1());
  }
  void Press(Qt::Key key) { QTest::keyClick(KeyTarget(), key); }
  // Empties the current value cell the way a user does: start editing by typing, then
  // rub the text out.
  void TypeEmpty() {
    Type(QStringLiteral("x"));
    // The first typed character replaces the old text, so one Backspace is enough: "1" becomes
    // "x", then empty.
    Press(Qt::Key_Backspace);
  }
  // Moves to a row by the keyboard, as a user walking down the list would.
  void GoToRow(int row) {
    while (m_sg1->Row() < row) Press(Qt::Key_Down);
    while (m_sg1->Row() > row) Press(Qt::Key_Up);
    // Stops this helper if the row was not reached; the calling test itself runs on.
    ASSERT_EQ(m_sg1->Row(), row);
  }
  // A left click in the middle of a cell (scrolled into view first by the keyboard).
  void ClickCell(int col, int row) {
    // A cell scrolled out of view has an empty rectangle, and a click at its centre would hit
    // something else.
    const TRect r = m_sg1->CellRect(col, row);
    ASSERT_FALSE(r.IsEmpty()) << "cell " << col << "," << row << " is not visible";
    QTest::mouseClick(m_sg1->viewport(), Qt::LeftButton, {},
                      QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  void ClickButton(TFlatSpdBtn* button) {
    ASSERT_TRUE(button->isVisible());
    // Near the left edge at half height, so the click lands on the button whatever its width.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
  }
  QString Value(int row) const { return m_sg1->Cells(1, row); }
  // The rectangle a button must cover: the value cell grown by one pixel, in Panel3.
  QRect ExpectedButtonRect(int row) const {
    const TRect r = m_sg1->CellRect(1, row).Inflated(1, 1);
    // The cell rectangle is in viewport coordinates, while the buttons are children of the panel,
    // so the corner has to be mapped. A 100 by 16 cell gives a 102 by 18 button that starts one
    // pixel further up and left.
    const QPoint origin = m_sg1->viewport()->mapTo(m_panel, QPoint(r.Left, r.Top));
    return QRect(origin, QSize(r.Width(), r.Height()));
  }

  std::unique_ptr<QWidget> m_window;
  TCustomPanel* m_panel = nullptr;
  TStringGrid* m_sg1 = nullptr;
  TFlatSpdBtn* m_bitbtn = nullptr;
  TFlatSpdBtn* m_ellipbtn = nullptr;
  TTessera* m_grid = nullptr;
  TColorDialog* m_color1 = nullptr;
  TFontDialog* m_font1 = nullptr;
  std::unique_ptr<TPropertyInspector> m_inspector;
};

// --- name lookup -------------------------------------------------------------------------

TEST(FindEnumIndex, MatchesWholeNamesIgnoringOnlyAsciiCase) {
  struct Case {
    const char* scenario;
    TNameTable names;
    QString text;
    int expected;
  };
  // A text that matches no name gives 0, which is also the index of the first name. The cases that
  // should match therefore expect 1 or 2, so that a hit cannot be mistaken for the fallback.
  const Case cases[] = {
      {"exact", TPropertyInspector::BorderStyleNames, QStringLiteral("bsSingle"), 1},
      {"upper case", TPropertyInspector::BorderStyleNames, QStringLiteral("BSSINGLE"), 1},
      {"mixed case", TPropertyInspector::CellStyleNames, QStringLiteral("CSnONE"), 2},
      {"part of a name", TPropertyInspector::BorderStyleNames, QStringLiteral("single"), 0},
      {"leading blank", TPropertyInspector::BorderStyleNames, QStringLiteral(" bsSingle"), 0},
      {"trailing blank", TPropertyInspector::BreakActionNames, QStringLiteral("baSum "), 0},
      {"empty", TPropertyInspector::BooleanNames, QString(), 0},
      {"last of three", TPropertyInspector::CellStyleNames, QStringLiteral("csnone"), 2},
      {"yes-or-no name", TPropertyInspector::BooleanNames, QStringLiteral("TRUE"), 1},
      // Unicode folding would take the long s for an s and the Kelvin sign for a k.
      {"long s", TPropertyInspector::BorderStyleNames, QStringLiteral("b\u017fSingle"), 0},
      {"dotless i", TPropertyInspector::BorderStyleNames, QStringLiteral("bsS\u0131ngle"), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPropertyInspector::FindEnumIndex(c.names, c.text), c.expected) << c.scenario;
}

// --- start-up ----------------------------------------------------------------------------

TEST_F(InspectorTest, StartsWithNamesAndTheGridsSettings) {
  for (int row = 0; row < TPropertyInspector::kRowCount; ++row)
    EXPECT_EQ(m_sg1->Cells(0, row), QString::fromLatin1(TPropertyInspector::PropertyNames[row]));
  EXPECT_EQ(m_sg1->Cells(0, 2), QStringLiteral("CellStyle"));
  struct Expected {
    int row;
    QString text;
  };
  const Expected expected[] = {
      {8, QStringLiteral("1")},
      {9, QString()},
      {10, QStringLiteral("baNone")},
      {11, QStringLiteral("0")},
      {12, QStringLiteral("0")},
      {13, kStoredFileName},
      {14, QStringLiteral("False")},
      {15, QStringLiteral("100")},
      {16, QString()},
      {1, QStringLiteral("1")},
      {2, QStringLiteral("csNone")},
      {3, QStringLiteral("(TColor)...")},
      {5, QStringLiteral("17")},
      {6, QStringLiteral("(TColor)...")},
      {7, QStringLiteral("(TFont)...")},
      {17, QStringLiteral("True")},
      {18, QStringLiteral("True")},
      {19, QStringLiteral("(TFont)...")},
  };
  for (const Expected& e : expected) EXPECT_EQ(Value(e.row), e.text) << "row " << e.row;
  // The fixture does not set the border style or Ctl3D, so both expectations are taken from the
  // grid instead of being written out.
  EXPECT_EQ(Value(0),
            QString::fromLatin1(TPropertyInspector::BorderStyleNames[m_grid->BorderStyle()]));
  EXPECT_EQ(Value(4), m_grid->Ctl3D() ? QStringLiteral("True") : QStringLiteral("False"));
}

// Setup has to end with a current value cell whose button is already in place: visible, captioned
// with the cell's text and covering the cell.
TEST_F(InspectorTest, SetupLeavesTheCurrentCellOnRowZeroWithItsCycleButton) {
  EXPECT_EQ(m_sg1->Col(), 1);
  EXPECT_EQ(m_sg1->Row(), 0);
  EXPECT_TRUE(m_bitbtn->isVisible());
  EXPECT_FALSE(m_ellipbtn->isVisible());
  EXPECT_EQ(m_bitbtn->Caption(), Value(0));
  EXPECT_EQ(m_bitbtn->geometry(), ExpectedButtonRect(0));
}

// Set-up applies row 0 from its cell: without a layout pass before it, the empty cell
// would have reset the border style to bsNone.
TEST(InspectorSetup, WithoutALayoutPassFirstKeepsTheBorderStyle) {
  // This test does without the fixture, so the application has to be created before the first
  // widget.
  App();
  QWidget panel;
  panel.resize(190, 300);
  auto* sg1 = new TStringGrid(&panel);
  ConfigureInspectorGrid(*sg1);
  sg1->setGeometry(0, 0, 190, 300);
  auto* bitbtn = new TFlatSpdBtn(&panel);
  ConfigureValueButton(*bitbtn);
  auto* ellipbtn = new TFlatSpdBtn(&panel);
  ConfigureValueButton(*ellipbtn);
  TTessera grid;
  // Set before the inspector exists. Any style but bsNone would do, since bsNone is what an empty
  // cell would be read as.
  grid.SetBorderStyle(bsSingle);
  TColorDialog color1;
  TFontDialog font1;
  // Declared after the widgets and dialogs it refers to, so it is destroyed before them.
  TPropertyInspector inspector(*sg1, *bitbtn, *ellipbtn, grid, color1, font1);
  inspector.Setup();
  EXPECT_EQ(grid.BorderStyle(), bsSingle);
  EXPECT_EQ(sg1->Cells(1, 0), QStringLiteral("bsSingle"));
  EXPECT_EQ(sg1->Col(), 1);
}

// The main window runs its first layout pass before it is shown, when Qt has not yet
// told sg1 its size.
TEST(InspectorLayout, BeforeTheWindowIsShownFitsTheValueColumnToTheGivenSize) {
  App();
  QWidget panel;
  panel.resize(190, 300);
  auto* sg1 = new TStringGrid(&panel);
  ConfigureInspectorGrid(*sg1);
  // Given while the panel is still hidden. The layout pass below has to work from this size,
  // although sg1 has not had its resize event.
  sg1->setGeometry(2, 2, 186, 296);
  auto* bitbtn = new TFlatSpdBtn(&panel);
  ConfigureValueButton(*bitbtn);
  auto* ellipbtn = new TFlatSpdBtn(&panel);
  ConfigureValueButton(*ellipbtn);
  TTessera grid;
  TColorDialog color1;
  TFontDialog font1;
  TPropertyInspector inspector(*sg1, *bitbtn, *ellipbtn, grid, color1, font1);
  ASSERT_FALSE(panel.isVisible());
  inspector.LayoutInspector();
  inspector.Setup();
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  // Guards the next check, which a very small client width could also satisfy.
  EXPECT_GT(sg1->ClientWidth(), 150);
  EXPECT_EQ(sg1->ColWidths(1), sg1->ClientWidth() - sg1->ColWidths(0) - 2);
}

// Pins the stored form of the list. The 20 rows match the settings listed by the inspector, and
// goEditing is what lets values be typed into the cells.
TEST(InspectorGridForm, IsStoredAsTheMainWindowHasIt) {
  App();
  TStringGrid sg1;
  ConfigureInspectorGrid(sg1);
  EXPECT_EQ(sg1.ColCount(), 2);
  EXPECT_EQ(sg1.RowCount(), 20);
  EXPECT_EQ(sg1.FixedCols(), 0);
  EXPECT_EQ(sg1.FixedRows(), 0);
  EXPECT_EQ(sg1.DefaultColWidth(), 80);
  EXPECT_EQ(sg1.DefaultRowHeight(), 16);
  EXPECT_EQ(sg1.BorderStyle(), bsNone);
  EXPECT_EQ(sg1.Color(), clBtnFace);
  EXPECT_FALSE(sg1.Ctl3D());
  EXPECT_EQ(sg1.Font().Name(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(sg1.Font().Height(), -11);
  EXPECT_EQ(sg1.Font().Color(), clBlack);
  EXPECT_EQ(sg1.Options(), TGridOptions(goFixedVertLine | goFixedHorzLine | goVertLine |
                                        goHorzLine | goColSizing | goEditing));
  EXPECT_EQ(sg1.Col(), 0);
  EXPECT_EQ(sg1.Row(), 0);
}

// Setting up the grid moves its current cell, which would normally be reported. The handlers must
// stay silent during that time and still be attached afterwards.
TEST(InspectorGridForm, StartsOnTheTopLeftCellWithoutTellingHandlers) {
  App();
  TStringGrid sg1;
  int calls = 0;
  sg1.OnSelectCell = [&](QObject*, int, int, bool&) { ++calls; };
  sg1.OnClick = [&](QObject*) { ++calls; };
  ConfigureInspectorGrid(sg1);
  EXPECT_EQ(sg1.Col(), 0);
  EXPECT_EQ(sg1.Row(), 0);
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(sg1.OnSelectCell);
  ASSERT_TRUE(sg1.OnClick);
  // One move calls OnSelectCell once and OnClick once, which makes the count 2.
  sg1.SetRow(3);
  EXPECT_EQ(calls, 2) << "the handlers are back in place";
}

// A handler left on the widgets would call into a destroyed inspector at the next cell move or
// click.
TEST_F(InspectorTest, GoneInspectorLeavesNoHandlersBehind) {
  m_inspector.reset();
  EXPECT_FALSE(m_sg1->OnSelectCell);
  EXPECT_FALSE(m_sg1->OnClick);
  EXPECT_FALSE(m_sg1->OnTopLeftChanged);
  EXPECT_FALSE(m_sg1->OnKeyDown);
  EXPECT_FALSE(m_bitbtn->OnClick);
  EXPECT_FALSE(m_ellipbtn->OnClick);
  // A cell move would run the select and click handlers if they were still attached.
  m_sg1->SetRow(5);  // the grid keeps working on its own
  EXPECT_EQ(m_sg1->Row(), 5);
}

// The button starts hidden, since whether it is needed depends on the current row.
TEST(InspectorValueButton, LooksLikeALink) {
  App();
  TFlatSpdBtn button;
  ConfigureValueButton(button);
  EXPECT_EQ(button.Alignment(), taLeftJustify);
  EXPECT_EQ(button.BorderStyle(), bsSingle);
  EXPECT_FALSE(button.Ctl3D());
  EXPECT_EQ(button.Font().Color(), clBlue);
  EXPECT_EQ(button.Font().Style(), TFontStyles(fsUnderline));
  EXPECT_EQ(button.BorderWidth(), 1);
  EXPECT_TRUE(button.HoverUnderline());
  EXPECT_TRUE(button.isHidden());
}

// --- typed values ------------------------------------------------------------------------

TEST_F(InspectorTest, TypedIntegersFollowTheIntegerRuleAndTheSettersLimits) {
  struct Case {
    const char* typed;
    int border;  // HTMLBorder afterwards; the cell shows it in decimal
  };
  // The whole text has to be a number or the result is 0: "12abc" and "7 " fail, while a leading
  // blank is accepted. A "$" starts a hexadecimal number, so $1F is 1 * 16 + 15 = 31. 9999999999
  // does not fit a 32-bit integer and gives 0 as well. What parses then meets the setter's limits,
  // which turn 500 into 64 and -3 into 0.
  const Case cases[] = {
      {"12abc", 0}, {"7 ", 0}, {" 7", 7},   {"$1F", 31},       {"500", 64},
      {"-3", 0},    {"+9", 9}, {"$1f", 31}, {"9999999999", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    // Back to 1 before each case. No case expects 1, so a value that was not applied cannot pass
    // for a correct result.
    m_grid->SetHTMLBorder(1);
    m_inspector->ShowPropertyValue(TPropertyInspector::rowHTMLBorder);
    GoToRow(8);
    if (*c.typed) Type(QString::fromLatin1(c.typed));
    else TypeEmpty();
    EXPECT_EQ(m_grid->HTMLBorder(), 1) << c.typed << ": applied before the cell moved";
    Press(Qt::Key_Down);
    EXPECT_EQ(m_sg1->Row(), 9);
    EXPECT_EQ(m_grid->HTMLBorder(), c.border) << '"' << c.typed << '"';
    // The cell must show the value the grid holds now, not the text typed: after "500" it reads
    // 64.
    EXPECT_EQ(Value(8), QString::number(c.border)) << '"' << c.typed << '"';
  }
}

// Enter ends the typing but does not move the cell, and the move is what applies a value. The 5
// therefore stays in the list alone until Up is pressed.
TEST_F(InspectorTest, EnterKeepsTheTypedValueUntilTheCellMoves) {
  GoToRow(8);
  Type(QStringLiteral("5"));
  Press(Qt::Key_Return);
  EXPECT_EQ(m_sg1->Row(), 8);
  EXPECT_EQ(Value(8), QStringLiteral("5"));
  EXPECT_EQ(m_grid->HTMLBorder(), 1);
  Press(Qt::Key_Up);
  EXPECT_EQ(m_grid->HTMLBorder(), 5);
}

TEST_F(InspectorTest, OtherIntegerRowsGoThroughTheirSetters) {
  struct Case {
    int row;
    const char* typed;
    QString shown;
  };
  // $7D0 is 7 * 256 + 13 * 16 = 2000. The two cases for row 15 run in this order, so the width
  // ends at 2000, as checked at the end.
  const Case cases[] = {
      {5, "20", QStringLiteral("20")},
      {11, "65", QStringLiteral("64")},
      {12, "-1", QStringLiteral("0")},
      {15, "5", QStringLiteral("100")},  // pixel widths start at 100
      {15, "$7D0", QStringLiteral("2000")},
  };
  for (const Case& c : cases) {
    GoToRow(c.row);
    Type(QString::fromLatin1(c.typed));
    // Row 19 is the last one, so a value typed there would have to be left upwards.
    Press(c.row < 19 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(Value(c.row), c.shown) << "row " << c.row << " typed " << c.typed;
  }
  EXPECT_EQ(m_grid->DefaultRowHeight(), 20);
  EXPECT_EQ(m_grid->HTMLCellPadding(), 64);
  EXPECT_EQ(m_grid->HTMLCellSpacing(), 0);
  EXPECT_EQ(m_grid->HTMLTableWidth(), 2000);
}

// This setter refuses a value out of range instead of moving it to the nearest limit as the HTML
// border does: 33 leaves the width at 3, and the cell goes back to showing 3.
TEST_F(InspectorTest, CellSpacingGoesThroughItsSetter) {
  GoToRow(1);
  Type(QStringLiteral("3"));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->GridLineWidth(), 3);
  EXPECT_EQ(Value(1), QStringLiteral("3"));
  GoToRow(1);
  Type(QStringLiteral("33"));  // outside -1..32: the width stays
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->GridLineWidth(), 3);
  EXPECT_EQ(Value(1), QStringLiteral("3"));
}

// An empty name is not stored as such. The setter puts the grid's own object name with ".htm" in
// its place, and the cell shows the result.
TEST_F(InspectorTest, AnEmptiedFileNameShowsTheGridsNameWithHtm) {
  GoToRow(13);
  TypeEmpty();
  EXPECT_EQ(Value(13), QString());
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->HTMLFileName(), QStringLiteral("Tessera1.htm"));
  EXPECT_EQ(Value(13), QStringLiteral("Tessera1.htm"));
}

// Blanks at both ends count as part of the text. The file name still gets its extension, added
// after the trailing blank: " out " becomes " out .htm".
TEST_F(InspectorTest, TextRowsKeepBlanksAsTyped) {
  GoToRow(16);
  Type(QStringLiteral("  My title  "));
  Press(Qt::Key_Up);
  EXPECT_EQ(m_grid->HTMLTitle(), QStringLiteral("  My title  "));
  EXPECT_EQ(Value(16), QStringLiteral("  My title  "));
  GoToRow(9);
  Type(QStringLiteral(" Country,3 "));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->HTMLBreak(), QStringLiteral(" Country,3 "));
  GoToRow(13);
  Type(QStringLiteral(" out "));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->HTMLFileName(), QStringLiteral(" out .htm"));
  EXPECT_EQ(Value(13), QStringLiteral(" out .htm"));
}

TEST_F(InspectorTest, TypedNamesFollowTheNameRule) {
  // Starts from the other style, so that the typed BSSINGLE has to cause a real change.
  m_grid->SetBorderStyle(bsNone);
  m_inspector->ShowPropertyValue(0);
  Type(QStringLiteral("BSSINGLE"));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->BorderStyle(), bsSingle);
  EXPECT_EQ(Value(0), QStringLiteral("bsSingle"));

  GoToRow(0);
  // Part of a name does not match and falls back to index 0, which is bsNone. A wrong name thus
  // changes the setting instead of leaving it alone.
  Type(QStringLiteral("single"));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->BorderStyle(), bsNone);
  EXPECT_EQ(Value(0), QStringLiteral("bsNone"));

  GoToRow(10);
  Type(QStringLiteral("basum"));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->HTMLBreakAction(), baSum);
  EXPECT_EQ(Value(10), QStringLiteral("baSum"));
  GoToRow(10);
  Type(QStringLiteral("sum"));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->HTMLBreakAction(), baNone);
}

// The same fallback on a list of three: an unmatched text gives the first name, csRaised, and not
// the style that was set before.
TEST_F(InspectorTest, TypedCellStyleFollowsTheNameRule) {
  GoToRow(2);
  Type(QStringLiteral("CSLOWERED"));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->Cellstyle(), csLowered);
  EXPECT_EQ(Value(2), QStringLiteral("csLowered"));
  GoToRow(2);
  Type(QStringLiteral("lowered"));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->Cellstyle(), csRaised);
  EXPECT_EQ(Value(2), QStringLiteral("csRaised"));
}

// The first character decides: t or T means yes and anything else no. That is why "tralala" is yes
// and " True", which begins with a blank, is no. The cell then shows the full word in place of the
// typed text.
TEST_F(InspectorTest, TypedYesOrNoTextsFollowTheFirstLetter) {
  struct Case {
    int row;
    const char* typed;
    bool yes;
  };
  const Case cases[] = {
      {17, "tralala", true}, {17, "yes", false},   {17, "t", true},   {17, "1", false},
      {18, "False", false},  {18, "True", true},   {4, "TRUE", true}, {4, "no", false},
      {14, "true", true},    {14, " True", false},
  };
  for (const Case& c : cases) {
    GoToRow(c.row);
    Type(QString::fromLatin1(c.typed));
    Press(Qt::Key_Down);
    bool actual = false;
    // The setting is read from the grid as well, so a cell that merely shows the right word is not
    // enough to pass.
    switch (c.row) {
      case 4: actual = m_grid->Ctl3D(); break;
      case 14: actual = m_grid->HTMLRelativeWidth(); break;
      case 17: actual = m_grid->ShowImages(); break;
      case 18: actual = m_grid->ShowMemoText(); break;
    }
    EXPECT_EQ(actual, c.yes) << "row " << c.row << " typed " << c.typed;
    EXPECT_EQ(Value(c.row), c.yes ? QStringLiteral("True") : QStringLiteral("False"))
        << "row " << c.row << " typed " << c.typed;
  }
}

// The cells of these rows hold a fixed label, not a value. Text typed there is thrown away when
// the row is left, and the label comes back.
TEST_F(InspectorTest, TypingOverAColourOrFontLabelChangesNothing) {
  const TColor color = m_grid->Color();
  const TFont font = m_grid->Font();
  GoToRow(3);
  Type(QStringLiteral("clRed"));
  Press(Qt::Key_Down);
  EXPECT_EQ(m_grid->Color(), color);
  EXPECT_EQ(Value(3), QStringLiteral("(TColor)..."));
  GoToRow(7);
  Type(QStringLiteral("Courier"));
  Press(Qt::Key_Down);
  EXPECT_TRUE(m_grid->Font() == font);
  EXPECT_EQ(Value(7), QStringLiteral("(TFont)..."));
}

// --- the mouse on sg1 --------------------------------------------------------------------

TEST_F(InspectorTest, AClickOnANameAppliesTheRowButKeepsTheCurrentCell) {
  GoToRow(8);
  Type(QStringLiteral("500"));
  // A click in the name column does not move the current cell, yet it applies the pending 500,
  // which the grid limits to 64.
  ClickCell(0, 3);
  EXPECT_EQ(m_sg1->Col(), 1);
  EXPECT_EQ(m_sg1->Row(), 8);
  EXPECT_EQ(m_grid->HTMLBorder(), 64);
  EXPECT_EQ(Value(8), QStringLiteral("64"));
  EXPECT_FALSE(m_sg1->EditorMode()) << "the typed 500 would hide the 64 the grid took";
  EXPECT_FALSE(m_bitbtn->isVisible());
  EXPECT_FALSE(m_ellipbtn->isVisible());

  GoToRow(4);
  m_sg1->SetTopRow(1);  // scrolling hid the button
  ASSERT_FALSE(m_bitbtn->isVisible());
  // Clicking the name of the current row brings back the button that scrolling had hidden, placed
  // where the cell is now.
  ClickCell(0, 4);
  EXPECT_EQ(m_sg1->Row(), 4);
  EXPECT_TRUE(m_bitbtn->isVisible());
  EXPECT_EQ(m_bitbtn->geometry(), ExpectedButtonRect(4));
}

TEST_F(InspectorTest, AClickOnAValueCellBringsItsButton) {
  struct Case {
    int row;
    bool cycle;
    bool ellipsis;
  };
  // The three kinds of row are covered: named values get the cycle button, colours and fonts the
  // ellipsis button, and plain numbers such as row 5 neither.
  const Case cases[] = {{3, false, true}, {4, true, false}, {5, false, false},
                        {6, false, true}, {7, false, true}, {2, true, false}};
  for (const Case& c : cases) {
    ClickCell(1, c.row);
    ASSERT_EQ(m_sg1->Row(), c.row);
    EXPECT_EQ(m_bitbtn->isVisible(), c.cycle) << "row " << c.row;
    EXPECT_EQ(m_ellipbtn->isVisible(), c.ellipsis) << "row " << c.row;
    TFlatSpdBtn* shown = c.cycle ? m_bitbtn : c.ellipsis ? m_ellipbtn : nullptr;
    if (shown) {
      EXPECT_EQ(shown->geometry(), ExpectedButtonRect(c.row)) << "row " << c.row;
      EXPECT_EQ(shown->Caption(), Value(c.row)) << "row " << c.row;
    }
  }
}

// A button is a separate widget lying over the cell, so after a scroll or a resize it would stand
// in the wrong place. It is hidden until a cell is selected again.
TEST_F(InspectorTest, ScrollingAndResizingHideTheButtons) {
  ASSERT_TRUE(m_bitbtn->isVisible());
  m_sg1->SetTopRow(2);
  EXPECT_FALSE(m_bitbtn->isVisible());
  EXPECT_FALSE(m_ellipbtn->isVisible());

  GoToRow(3);
  ASSERT_TRUE(m_ellipbtn->isVisible());
  m_panel->resize(200, 240);
  m_inspector->LayoutInspector();  // the main window's resize handling
  EXPECT_FALSE(m_ellipbtn->isVisible());
  EXPECT_FALSE(m_bitbtn->isVisible());

  // Walking down past the last visible row scrolls: the button of the new row comes back.
  GoToRow(17);
  EXPECT_TRUE(m_bitbtn->isVisible());
  EXPECT_EQ(m_bitbtn->geometry(), ExpectedButtonRect(17));
}

TEST_F(InspectorTest, LayoutGrowsTheNameColumnAndFillsTheRest) {
  int widest = 0;
  for (const char* name : TPropertyInspector::PropertyNames)
    widest = std::max(widest, m_sg1->TextWidth(QString::fromLatin1(name)) + 4);
  // If the names fitted into the default 80 pixels, the growth tested below could not be seen.
  ASSERT_GT(widest, 80) << "the names should not fit the default width";
  // The first pass ran before set-up wrote the names; the next resize measures them.
  m_inspector->LayoutInspector();
  EXPECT_EQ(m_sg1->ColWidths(0), widest);
  EXPECT_EQ(m_sg1->ColWidths(1), m_sg1->ClientWidth() - widest - 2);

  m_sg1->SetColWidths(0, 30);  // narrowed by hand
  m_inspector->LayoutInspector();
  EXPECT_EQ(m_sg1->ColWidths(0), widest);
  // The measured width is a lower limit, not a fixed width: with a widest name of 100 pixels, 30
  // grows to 100 but 125 stays.
  m_sg1->SetColWidths(0, widest + 25);  // widened by hand: kept
  m_inspector->LayoutInspector();
  EXPECT_EQ(m_sg1->ColWidths(0), widest + 25);
  EXPECT_EQ(m_sg1->ColWidths(1), m_sg1->ClientWidth() - widest - 25 - 2);
}

// The grid can change without the inspector, so a layout pass reads the values again instead of
// trusting the texts in the cells.
TEST_F(InspectorTest, LayoutShowsEveryRowFromTheGridAgain) {
  m_grid->SetHTMLTitle(QStringLiteral("Changed elsewhere"));
  m_grid->SetShowMemoText(false);
  m_inspector->LayoutInspector();
  EXPECT_EQ(Value(16), QStringLiteral("Changed elsewhere"));
  EXPECT_EQ(Value(18), QStringLiteral("False"));
}

// --- the cycle button --------------------------------------------------------------------

TEST_F(InspectorTest, ThreeCyclesOfTheCellStyleComeBackToTheStart) {
  // The fixture starts with csNone, the last of the three names, so the first click has to wrap
  // round to csRaised.
  GoToRow(2);
  const char* expected[] = {"csRaised", "csLowered", "csNone"};
  const Tcellstyle styles[] = {csRaised, csLowered, csNone};
  for (int i = 0; i < 3; ++i) {
    ClickButton(m_bitbtn);
    EXPECT_EQ(Value(2), QString::fromLatin1(expected[i]));
    EXPECT_EQ(m_bitbtn->Caption(), QString::fromLatin1(expected[i]));
    EXPECT_EQ(m_grid->Cellstyle(), styles[i]);
  }
}

// The button steps from the text in the cell, not from the grid's setting. "xyz" counts as index
// 0, csRaised, and one step further is csLowered; stepping from the grid's csNone would have given
// csRaised.
TEST_F(InspectorTest, CyclingFromAnUnknownNameStepsFromTheFirst) {
  GoToRow(2);
  Type(QStringLiteral("xyz"));  // into the editor under the button; not applied yet
  ASSERT_EQ(Value(2), QStringLiteral("xyz"));
  ClickButton(m_bitbtn);
  EXPECT_EQ(Value(2), QStringLiteral("csLowered"));
  EXPECT_EQ(m_grid->Cellstyle(), csLowered);
}

TEST_F(InspectorTest, CyclingAYesOrNoRowFromAnUnknownNameGivesTrue) {
  // The setting starts as False, so the True expected at the end has to come from the click.
  m_grid->SetShowImages(false);
  GoToRow(17);
  Type(QStringLiteral("maybe"));
  ClickButton(m_bitbtn);
  EXPECT_EQ(Value(17), QStringLiteral("True"));
  EXPECT_TRUE(m_grid->ShowImages());
}

TEST_F(InspectorTest, CyclingSwitchesEveryNamedSettingAtOnce) {
  struct Case {
    int row;
    QString first;
    QString second;
  };
  const Case cases[] = {
      {0, QStringLiteral("bsNone"), QStringLiteral("bsSingle")},
      {4, QStringLiteral("False"), QStringLiteral("True")},
      {10, QStringLiteral("baNone"), QStringLiteral("baSum")},
      {14, QStringLiteral("False"), QStringLiteral("True")},
      {18, QStringLiteral("False"), QStringLiteral("True")},
  };
  for (const Case& c : cases) {
    GoToRow(c.row);
    const QString start = Value(c.row);
    // The start value is read from the cell, so the test holds whichever of the two values the
    // grid begins with.
    const QString next = start == c.first ? c.second : c.first;
    ClickButton(m_bitbtn);
    EXPECT_EQ(Value(c.row), next) << "row " << c.row;
    EXPECT_EQ(m_bitbtn->Caption(), next) << "row " << c.row;
    // Showing the row again from the grid must give the same text: the grid took it.
    m_inspector->ShowPropertyValue(c.row);
    EXPECT_EQ(Value(c.row), next) << "row " << c.row;
    // With two names, a second click returns to the start, which also leaves the setting as it was
    // found.
    ClickButton(m_bitbtn);
    EXPECT_EQ(Value(c.row), start) << "row " << c.row;
  }
}

// --- the ellipsis button -----------------------------------------------------------------

TEST_F(InspectorTest, AConfirmedColourReachesTheGrid) {
  m_grid->SetColor(clBtnFace);
  // Empty until the hook runs, which tells a dialog that was not opened from one that was loaded
  // with the wrong colour.
  std::optional<TColor> loaded;
  m_color1->SetExecuteHook([&](TColorDialog& dialog) {
    loaded = dialog.Color();
    dialog.SetColor(clRed);
    return true;
  });
  GoToRow(3);
  ClickButton(m_ellipbtn);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, clBtnFace);
  EXPECT_EQ(m_grid->Color(), clRed);
  EXPECT_EQ(Value(3), QStringLiteral("(TColor)..."));
  EXPECT_TRUE(m_ellipbtn->isVisible());
  EXPECT_EQ(m_ellipbtn->geometry(), ExpectedButtonRect(3));

  // Cleared so that the value left by the first run cannot pass for the second.
  loaded.reset();
  m_color1->SetExecuteHook([&](TColorDialog& dialog) {
    loaded = dialog.Color();
    dialog.SetColor(clNavy);
    return true;
  });
  GoToRow(6);
  const TColor fixedBefore = m_grid->FixedColor();
  ClickButton(m_ellipbtn);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, fixedBefore);
  EXPECT_EQ(m_grid->FixedColor(), clNavy);
  // Rows 3 and 6 share one dialog object, so the colour confirmed for one must not reach the
  // other.
  EXPECT_EQ(m_grid->Color(), clRed);
}

TEST_F(InspectorTest, ACancelledDialogChangesNothing) {
  m_grid->SetColor(clBtnFace);
  const TColor fixed = m_grid->FixedColor();
  const TFont font = m_grid->Font();
  const TFont titleFont = m_grid->TitleFont();
  // Counts the hook calls. Without it, buttons that opened no dialog would also leave the grid
  // unchanged and the test would pass.
  int runs = 0;
  m_color1->SetExecuteHook([&](TColorDialog& dialog) {
    ++runs;
    dialog.SetColor(clLime);
    return false;
  });
  m_font1->SetExecuteHook([&](TFontDialog& dialog) {
    ++runs;
    dialog.Font().SetName(QStringLiteral("Courier New"));
    dialog.Font().SetHeight(-20);
    return false;
  });
  // The two colour rows and the two font rows, one dialog each, which makes the 4 runs expected
  // below.
  for (int row : {3, 6, 7, 19}) {
    GoToRow(row);
    ClickButton(m_ellipbtn);
  }
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(m_grid->Color(), clBtnFace);
  EXPECT_EQ(m_grid->FixedColor(), fixed);
  EXPECT_TRUE(m_grid->Font() == font);
  EXPECT_TRUE(m_grid->TitleFont() == titleFont);
}

TEST_F(InspectorTest, AConfirmedFontIsCopiedIntoTheGridsFontOrTitleFont) {
  TFont chosen;
  chosen.SetName(QStringLiteral("Courier New"));
  chosen.SetHeight(-16);
  chosen.SetColor(clMaroon);
  chosen.SetStyle(fsBold | fsItalic);
  std::optional<TFont> loaded;
  // The hook holds a reference to chosen, so the new name given to it further down is used in the
  // second run without setting another hook.
  m_font1->SetExecuteHook([&](TFontDialog& dialog) {
    loaded = dialog.Font();
    dialog.SetFont(chosen);
    return true;
  });
  const TFont titleBefore = m_grid->TitleFont();
  GoToRow(7);
  const TFont fontBefore = m_grid->Font();
  ClickButton(m_ellipbtn);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(*loaded == fontBefore);
  EXPECT_TRUE(m_grid->Font() == chosen);
  EXPECT_TRUE(m_grid->TitleFont() == titleBefore);
  EXPECT_EQ(Value(7), QStringLiteral("(TFont)..."));

  loaded.reset();
  chosen.SetName(QStringLiteral("Serif"));
  GoToRow(19);
  ClickButton(m_ellipbtn);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(*loaded == titleBefore);
  EXPECT_TRUE(m_grid->TitleFont() == chosen);
  // The font in chosen has been renamed to "Serif" by now. The grid's own font still has the first
  // name, so it is a copy and the title font is separate from it.
  EXPECT_EQ(m_grid->Font().Name(), QStringLiteral("Courier New"));
}

// --- help --------------------------------------------------------------------------------

TEST_F(InspectorTest, F1AsksForTheTopicOfTheCurrentRow) {
  QTemporaryDir dir;
  const QString helpFile = dir.filePath(QStringLiteral("help.html"));
  QFile file(helpFile);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One topic for each row, numbered like the rows, so the anchor that is opened tells which row
  // was asked for.
  for (int topic = 0; topic < 20; ++topic)
    file.write(QStringLiteral("<h2><a name=\"topic%1\">Topic %1</a></h2><p>text</p>\n")
                   .arg(topic)
                   .toUtf8());
  // Closing writes out what is still buffered, so the help window finds the complete file.
  file.close();
  // The help file is a setting of the whole application, so the old name is kept and put back at
  // the end for the tests that follow.
  const QString oldHelpFile = TApplication::HelpFile();
  TApplication::SetHelpFile(helpFile);
  std::vector<QString> anchors;
  for (int row : {5, 0, 19}) {
    GoToRow(row);
    Press(Qt::Key_F1);
    THelpWindow* help = TApplication::HelpWindow();
    ASSERT_NE(help, nullptr);
    anchors.push_back(help->CurrentAnchor());
    EXPECT_EQ(help->CurrentFile(), helpFile);
    EXPECT_EQ(m_sg1->Row(), row) << "F1 moved the current cell";
  }
  EXPECT_EQ(anchors, (std::vector<QString>{QStringLiteral("topic5"), QStringLiteral("topic0"),
                                           QStringLiteral("topic19")}));
  // Also while a value is being typed: the key then reaches the grid from its editor.
  GoToRow(8);
  Type(QStringLiteral("4"));
  // Makes sure the editor is open, so the next F1 takes the way through it and not straight to the
  // grid.
  ASSERT_TRUE(m_sg1->EditorMode());
  Press(Qt::Key_F1);
  EXPECT_EQ(TApplication::HelpWindow()->CurrentAnchor(), QStringLiteral("topic8"));
  EXPECT_EQ(Value(8), QStringLiteral("4"));
  EXPECT_EQ(m_grid->HTMLBorder(), 1) << "F1 applies nothing";
  // A click on a setting's name leaves the current row, but F1 then tells of the setting
  // clicked; once the current row moves, of the current row again.
  GoToRow(0);
  ClickCell(0, 5);
  ASSERT_EQ(m_sg1->Row(), 0);
  Press(Qt::Key_F1);
  EXPECT_EQ(TApplication::HelpWindow()->CurrentAnchor(), QStringLiteral("topic5"));
  // Moves from row 0 to row 1, which ends the effect of the clicked name: the next help topic is
  // 1, not 5.
  Press(Qt::Key_Down);
  Press(Qt::Key_F1);
  EXPECT_EQ(TApplication::HelpWindow()->CurrentAnchor(), QStringLiteral("topic1"));
  TApplication::HelpWindow()->hide();
  TApplication::SetHelpFile(oldHelpFile);
}

// With the help file the program ships, the window opens with the row's own setting at
// its top: the heading, not the end of the topic before it.
TEST_F(InspectorTest, F1ShowsTheRowsSettingAtTheTopOfTheShippedHelp) {
  const QString oldHelpFile = TApplication::HelpFile();
  // The help file is expected in the same folder as the test program.
  TApplication::SetHelpFile(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/tessera-help.html"));
  // Covers both ends of the list. Row 19 is the demanding one, since a topic near the end of the
  // text can still be scrolled to the top only if there is enough room below it.
  for (int row : {1, 0, 2, 12, 19}) {
    GoToRow(row);
    Press(Qt::Key_F1);
    THelpWindow* help = TApplication::HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // Lets the events still waiting after the window appears run, so the text has reached its
    // final position before it is measured.
    QCoreApplication::processEvents();
    auto* browser = help->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    // The text block found a few pixels inside the top left corner is the first one the user sees;
    // it has to be the heading and not a line of the topic before.
    const QTextBlock top = browser->cursorForPosition(QPoint(4, 4)).block();
    EXPECT_EQ(top.text(), QLatin1String(TGridLookSettings::All()[row].name)) << "row " << row;
  }
  TApplication::HelpWindow()->hide();
  TApplication::SetHelpFile(oldHelpFile);
}

}  // namespace
