// The property inspector inside the real main window: what it shows right after start-up,
// and a value still being typed when the user exports.
#include "AppTestFixture.h"
#include "TFlatSpdBtn.h"
#include "TForm1.h"
#include "TPropertyInspector.h"
#include "TStringGrid.h"
#include "TTable.h"
#include "tessera.h"

#include <QComboBox>
#include <QFile>
#include <QFontDialog>
#include <QTest>

#include <algorithm>
#include <memory>

using apptest::DemoFolder;
using apptest::MessageLog;

namespace {

// Runs the inspector inside a complete TForm1, with a demo folder and a message log set up around
// it. Keys go to sg1, and the results are read from its value column, from the edited grid
// Tessera1 and from the exported HTML file. A typed value passes through two stages: it first
// stands in the cell alone, and reaches the grid when the current cell moves. The tests also
// follow the opposite direction, where a change made in the grid has to appear in the inspector.
class InspectorFormTest : public ::testing::Test {
protected:
  // The folder and the log come first so that they are in place while the form starts up; a
  // message raised during start-up then lands in the log. A failed assertion here makes gtest skip
  // the test body.
  void SetUp() override {
    m_folder = std::make_unique<DemoFolder>();
    m_log = std::make_unique<MessageLog>();
    m_form = std::make_unique<TForm1>();
    m_form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  }
  // Reverse order of SetUp: the form goes while its folder and the log still exist.
  void TearDown() override {
    m_form.reset();
    m_log.reset();
    m_folder.reset();
  }

  TStringGrid* sg1() const { return m_form->sg1(); }
  QString Value(int row) const { return sg1()->Cells(1, row); }
  // While a cell is being edited, the focus is on a child of sg1 and keys must go there. If the
  // focus is elsewhere, for example on a combo box, sg1 itself gets the key.
  QWidget* KeyTarget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == sg1() || sg1()->isAncestorOf(focus)) ? focus : sg1();
  }
  void Type(const QString& text) {
    // The target is looked up again for each character, since the first one can open the in-place
    // editor and move the focus to it.
    for (QChar c : text) QTest::keyClick(KeyTarget(), c.toLatin1());
  }
  void Press(Qt::Key key) { QTest::keyClick(KeyTarget(), key); }
  void GoToRow(int row) {
    while (sg1()->Row() < row) Press(Qt::Key_Down);
    while (sg1()->Row() > row) Press(Qt::Key_Up);
    // A fatal assertion in a helper ends the helper, not the calling test.
    ASSERT_EQ(sg1()->Row(), row);
  }
  void Choose(QComboBox* combo, const QString& text) {
    const int target = combo->findText(text, Qt::MatchExactly);
    ASSERT_GE(target, 0) << text.toStdString() << " is not listed";
    // Steps one entry at a time, as a user would with the arrow keys: from index 0 to index 2
    // takes two Down presses.
    while (combo->currentIndex() != target)
      QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  }
  QByteArray Export() {
    QTest::mousePress(m_form->FlatSpdBtn2(), Qt::LeftButton);
    QTest::mouseRelease(m_form->FlatSpdBtn2(), Qt::LeftButton);
    // These are EXPECT checks because gtest's ASSERT macros need a function that returns void. An
    // export that raises a message fails here, so callers clear older messages first.
    EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
    QFile html(m_form->Tessera1()->HTMLFileName());
    EXPECT_TRUE(html.open(QIODevice::ReadOnly)) << html.fileName().toStdString();
    return html.readAll();
  }

  std::unique_ptr<DemoFolder> m_folder;
  std::unique_ptr<MessageLog> m_log;
  std::unique_ptr<TForm1> m_form;
};

TEST_F(InspectorFormTest, ShowsTheMainWindowsGridSettingsAfterStartUp) {
  struct Expected {
    int row;
    QString text;
  };
  const Expected expected[] = {
      {1, QStringLiteral("1")},
      {2, QStringLiteral("csNone")},
      {3, QStringLiteral("(TColor)...")},
      {5, QStringLiteral("17")},
      {6, QStringLiteral("(TColor)...")},
      {7, QStringLiteral("(TFont)...")},
      {8, QStringLiteral("1")},
      {9, QString()},
      {10, QStringLiteral("baNone")},
      {11, QStringLiteral("0")},
      {12, QStringLiteral("0")},
      {13, TForm1::InitialHTMLFileName()},
      {14, QStringLiteral("False")},
      {15, QStringLiteral("100")},
      {16, QString()},
      {17, QStringLiteral("True")},
      {18, QStringLiteral("True")},
      {19, QStringLiteral("(TFont)...")},
  };
  for (const Expected& e : expected) EXPECT_EQ(Value(e.row), e.text) << "row " << e.row;
  for (int row = 0; row < TPropertyInspector::kRowCount; ++row)
    EXPECT_EQ(sg1()->Cells(0, row), QString::fromLatin1(TPropertyInspector::PropertyNames[row]));
  EXPECT_EQ(sg1()->Col(), 1);
  EXPECT_EQ(sg1()->Row(), 0);
  // Row 0 is missing from the table above because its text depends on the grid's border style,
  // which serves here as the index into the names.
  EXPECT_EQ(Value(0), QString::fromLatin1(
                          TPropertyInspector::BorderStyleNames[m_form->Tessera1()->BorderStyle()]));
  EXPECT_TRUE(m_form->bitbtn()->isVisible());
  EXPECT_EQ(m_form->bitbtn()->Caption(), Value(0));
  EXPECT_FALSE(m_form->ellipbtn()->isVisible());
  EXPECT_TRUE(m_log->Texts().isEmpty());
}

// Once the shown window has had its size, column 0 fits the widest name.
TEST_F(InspectorFormTest, NameColumnFitsTheWidestNameOnceShown) {
  int widest = 0;
  for (const char* name : TPropertyInspector::PropertyNames)
    widest = std::max(widest, sg1()->TextWidth(QString::fromLatin1(name)) + 4);
  m_form->resize(640, 460);
  // Lets the pending resize events run before the widths are read.
  QTest::qWait(0);
  EXPECT_EQ(sg1()->ColWidths(0), std::max(widest, 80));
  // The value column takes what the name column leaves, less 2 pixels: a client width of 300 and a
  // name column of 110 would give 188.
  EXPECT_EQ(sg1()->ColWidths(1), sg1()->ClientWidth() - sg1()->ColWidths(0) - 2);
  EXPECT_FALSE(m_form->bitbtn()->isVisible()) << "a resize hides the value buttons";
}

TEST_F(InspectorFormTest, AValueStillBeingTypedIsNotExported) {
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  Choose(m_form->Tablecombo(), QStringLiteral("countries"));
  ASSERT_TRUE(m_form->Table1()->Active());
  // Export expects an empty log, so messages from opening the table must not be counted against
  // it.
  m_log->Clear();

  sg1()->setFocus();
  GoToRow(8);
  Type(QStringLiteral("5"));
  // Proves that the 5 is visible in the cell, so the export below really runs with a pending
  // value.
  ASSERT_EQ(Value(8), QStringLiteral("5"));
  QByteArray document = Export();
  EXPECT_TRUE(document.contains("BORDER=\"1\"")) << document.left(400).toStdString();
  EXPECT_FALSE(document.contains("BORDER=\"5\""));

  Press(Qt::Key_Down);  // the cell moves: now the grid takes it
  EXPECT_EQ(m_form->Tessera1()->HTMLBorder(), 5);
  document = Export();
  EXPECT_TRUE(document.contains("BORDER=\"5\"")) << document.left(400).toStdString();
}

// A row edge dragged in the grid's indicator column changes DefaultRowHeight: the inspector
// shows the new height at once, leaving its row applies what it shows, and a font dialog
// confirmed unchanged leaves the rows alone.
TEST_F(InspectorFormTest, DefaultRowHeightFollowsARowEdgeDraggedInTheGrid) {
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  Choose(m_form->Tablecombo(), QStringLiteral("countries"));
  TTessera* grid = m_form->Tessera1();
  ASSERT_TRUE(m_form->Table1()->Active());
  ASSERT_EQ(grid->DefaultRowHeight(), 17);
  ASSERT_EQ(Value(TPropertyInspector::rowDefaultRowHeight), QStringLiteral("17"));

  QWidget* viewport = grid->viewport();
  const TRect row1 = grid->CellRect(0, 1);
  // A point on the lower edge of row 1, 3 pixels into the first column, which is where a press
  // takes hold of the row edge.
  const QPoint edge(row1.Left + 3, row1.Bottom);
  QTest::mousePress(viewport, Qt::LeftButton, {}, edge);
  QTest::mouseMove(viewport, edge + QPoint(0, 13));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge + QPoint(0, 13));
  const int dragged = grid->DefaultRowHeight();
  // The exact height is not fixed here. It needs to differ from 17, or the checks below could pass
  // without any drag.
  ASSERT_NE(dragged, 17) << "the drag changed the rows";
  EXPECT_EQ(Value(TPropertyInspector::rowDefaultRowHeight), QString::number(dragged));

  sg1()->setFocus();
  GoToRow(TPropertyInspector::rowDefaultRowHeight);
  GoToRow(TPropertyInspector::rowDefaultRowHeight + 1);  // leaving applies the shown value
  EXPECT_EQ(grid->DefaultRowHeight(), dragged);

  GoToRow(TPropertyInspector::rowFont);
  ASSERT_TRUE(m_form->ellipbtn()->isVisible());
  // Queued before the button is used, because the click runs the modal dialog and would otherwise
  // wait for an answer.
  apptest::AnswerNextDialog<QFontDialog>([](QFontDialog& d) { d.accept(); });
  QTest::mousePress(m_form->ellipbtn(), Qt::LeftButton);
  QTest::mouseRelease(m_form->ellipbtn(), Qt::LeftButton);
  EXPECT_EQ(grid->DefaultRowHeight(), dragged) << "the font dialog confirmed unchanged";
  // The default height and the height of an actual row are read separately, so a font change that
  // touched just one of them would be noticed.
  EXPECT_EQ(grid->RowHeights(grid->TitleOffset()), dragged);
  EXPECT_EQ(Value(TPropertyInspector::rowDefaultRowHeight), QString::number(dragged));
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

}  // namespace
