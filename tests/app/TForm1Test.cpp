// The main window: start-up state, choosing a database and a table, the failures the
// user sees, the panel commands, the export command and the About box.
#include "AppTestFixture.h"
#include "TCustomPanel.h"
#include "TFlatSpdBtn.h"
#include "TForm1.h"
#include "THelpWindow.h"
#include "TStringGrid.h"
#include "TField.h"
#include "TTable.h"
#include "TTipsForm.h"
#include "TesseraVersion.h"
#include "tessera.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

using apptest::Choose;
using apptest::DemoFolder;
using apptest::Items;
using apptest::MessageLog;

namespace {

// Adds two helpers to the shared program fixture. The tests drive the window through m_form, take
// files from m_folder, and read what the user would have been told from m_log. An empty log
// therefore means that no message was shown, and its entries are compared whole, so a second
// report of the same fault also fails a test.
class Form1Test : public apptest::ProgramTest {
protected:
  // The keys go to the box's inner line edit at its cursor, so text already there stays unless the
  // caller selects it first. No Enter is sent: the name is typed but not committed.
  void Type(QComboBox* combo, const QString& text) { QTest::keyClicks(combo->lineEdit(), text); }
  // The database must come first, because choosing it is what fills the table list. The log is
  // cleared last, so a caller's checks see only messages from its own steps. A failed ASSERT_TRUE
  // leaves this helper only; the calling test carries on.
  void OpenCountries() {
    Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
    Choose(m_form->Tablecombo(), QStringLiteral("countries"));
    ASSERT_TRUE(m_form->Table1()->Active());
    m_log->Clear();
  }
};

TEST_F(Form1Test, StartsWithTheDatabaseListAndNothingChosen) {
  // The order matters to later tests: DEMO is index 0 and WRECKED index 1, so one Down key from
  // DEMO reaches WRECKED.
  EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "WRECKED"}));
  // A QComboBox selects its first item when an empty box is filled, so having two entries and
  // index -1 means the start-up code leaves the box without a choice.
  EXPECT_EQ(m_form->dbcombo()->currentIndex(), -1);
  EXPECT_EQ(m_form->dbcombo()->currentText(), QString());
  EXPECT_EQ(m_form->Tablecombo()->count(), 0);
  EXPECT_EQ(m_form->Tablecombo()->currentIndex(), -1);
  EXPECT_EQ(m_form->Tablecombo()->currentText(), QString());
  EXPECT_FALSE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->DatabaseName(), QString());
  EXPECT_EQ(m_form->Table1()->TableName(), QString());
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

TEST_F(Form1Test, StartsWithItsDesignSizeCaptionHelpFileAndGridSettings) {
  // The window has not been shown yet and has no frame, so size() is still the full design size.
  // The next test covers the framed window.
  EXPECT_EQ(m_form->size(), QSize(600, 420));
  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Tessera v1.0 Demo"));
  EXPECT_EQ(m_form->Font().Name(), QStringLiteral("MS Sans Serif"));
  // A negative font height gives the character height in pixels, so -11 here corresponds to the
  // pixelSize() of 11 checked on the labels and boxes below.
  EXPECT_EQ(m_form->Font().Height(), -11);
  EXPECT_EQ(m_form->Font().Color(), clWindowText);
  for (QWidget* control : std::initializer_list<QWidget*>{m_form->Label1(), m_form->Label2(),
                                                          m_form->dbcombo(), m_form->Tablecombo()})
    EXPECT_EQ(control->font().pixelSize(), 11) << control->objectName().toStdString();
  EXPECT_EQ(TApplication::HelpFile(),
            QCoreApplication::applicationDirPath() + QStringLiteral("/tessera-help.html"));
  TTessera* grid = m_form->Tessera1();
  EXPECT_EQ(grid->HTMLFileName(), m_folder->TempDir() + QStringLiteral("/HTM1.htm"));
  EXPECT_EQ(grid->Cellstyle(), csNone);
  EXPECT_EQ(grid->RequestedRowHeight(), 17);
  EXPECT_EQ(grid->HTMLCellSpacing(), 0);
  EXPECT_EQ(grid->HTMLCellPadding(), 0);
  EXPECT_EQ(grid->HTMLBorder(), 1);
  EXPECT_EQ(grid->HTMLTableWidth(), 100);
  EXPECT_FALSE(grid->HTMLRelativeWidth());
  EXPECT_EQ(grid->HTMLBreakAction(), baNone);
  EXPECT_EQ(grid->TitleFont().Name(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(grid->TitleFont().Height(), -11);
  EXPECT_EQ(grid->TitleFont().Color(), clWindowText);
  EXPECT_EQ(grid->DataSource(), m_form->DataSource1());
}

// The stored 600 x 420 is the outer size: once the window is framed (the offscreen platform
// draws a frame of 2 pixels), the client area gives up the frame and the frame is centred.
TEST_F(Form1Test, OuterSizeIncludesTheFrameAndIsCentred) {
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  // Lets events still queued after the exposure take effect before the frame and position are
  // measured.
  QCoreApplication::processEvents();
  const QMargins frame = m_form->windowHandle()->frameMargins();
  // With null margins the subtraction below would take nothing away, and the test would no longer
  // tell outer size from client size.
  ASSERT_FALSE(frame.isNull()) << "the platform draws no frame";
  EXPECT_EQ(m_form->frameGeometry().size(), QSize(600, 420));
  // With a frame of 2 pixels on each side the client area is 600 - 2 - 2 = 596 by 420 - 2 - 2 =
  // 416.
  EXPECT_EQ(m_form->size(),
            QSize(600 - frame.left() - frame.right(), 420 - frame.top() - frame.bottom()));
  const QPoint centre = m_form->screen()->geometry().center();
  // QRect::center() works in whole pixels, so halving an even size rounds; a total difference of
  // one pixel over both axes is accepted.
  EXPECT_LE((m_form->frameGeometry().center() - centre).manhattanLength(), 1);
}

TEST_F(Form1Test, LaysOutItsComponents) {
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  struct Expected {
    QWidget* control;
    QString name;
    QRect geometry;  // in the parent's coordinates; an empty size is not checked
  };
  // Kept to compare with the grid's height further down: the panel and the grid stand side by side
  // and must be equally tall, whatever client height the frame leaves.
  const int panel1Height = m_form->Panel1()->height();
  const Expected expected[] = {
      {m_form->Panel1(), "Panel1", QRect(0, 0, 190, 0)},
      {m_form->Label1(), "Label1", QRect(14, 29, 0, 0)},
      {m_form->Label2(), "Label2", QRect(14, 46, 0, 0)},
      {m_form->dbcombo(), "dbcombo", QRect(83, 22, 95, 21)},
      {m_form->Tablecombo(), "Tablecombo", QRect(83, 46, 95, 21)},
      {m_form->FlatSpdBtn2(), "FlatSpdBtn2", QRect(41, 6, 105, 25)},
  };
  // Position and name are compared for each entry, width and height only where they are above
  // zero. Panel1 thus has its width of 190 checked but not its height.
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name.toStdString());
    EXPECT_EQ(e.control->objectName(), e.name);
    EXPECT_EQ(e.control->pos(), e.geometry.topLeft());
    if (e.geometry.width() > 0) EXPECT_EQ(e.control->width(), e.geometry.width());
    if (e.geometry.height() > 0) EXPECT_EQ(e.control->height(), e.geometry.height());
  }
  // Panel1's single-line border is a 2-pixel sunken edge; its aligned panels lie inside.
  EXPECT_EQ(m_form->Panel2()->objectName(), QStringLiteral("Panel2"));
  // Panel1 is 190 wide and loses 2 pixels at each side, which leaves 186 for Panel2, starting at
  // (2, 2). Panel5 starts at (0, 0) because its position is relative to its own parent.
  EXPECT_EQ(m_form->Panel2()->geometry(), QRect(2, 2, 186, 70));
  EXPECT_EQ(m_form->Panel5()->geometry(), QRect(0, 0, 186, 20));
  EXPECT_EQ(m_form->Panel2()->height(), 70);
  EXPECT_EQ(m_form->Panel5()->height(), 20);
  EXPECT_EQ(m_form->Panel5()->Caption(), QStringLiteral("  Tessera Properties"));
  EXPECT_EQ(m_form->Panel5()->Alignment(), taLeftJustify);
  EXPECT_EQ(m_form->Panel4()->height(), 33);
  // The next three checks prove that the panels stack without gap or overlap: Panel4 ends at the
  // bottom of Panel1's client area, Panel3 starts where Panel2 ends, at 2 + 70 = 72, and Panel3
  // ends where Panel4 starts.
  EXPECT_EQ(m_form->Panel4()->y() + 33, m_form->Panel1()->ClientRect().Bottom);
  EXPECT_EQ(m_form->Panel3()->y(), m_form->Panel2()->y() + 70);
  EXPECT_EQ(m_form->Panel3()->y() + m_form->Panel3()->height(), m_form->Panel4()->y());
  EXPECT_EQ(m_form->FlatSpdBtn1()->size(), QSize(22, 20));
  // The X button sits flush with the right end of the title panel: 186 - 22 puts it at x = 164.
  EXPECT_EQ(m_form->FlatSpdBtn1()->x() + 22, m_form->Panel5()->width());
  EXPECT_EQ(m_form->FlatSpdBtn1()->Caption(), QStringLiteral("X"));
  EXPECT_EQ(m_form->FlatSpdBtn2()->Caption(), QStringLiteral("GenerateHTML"));
  EXPECT_EQ(m_form->FlatSpdBtn2()->Font().Color(), clRed);
  EXPECT_TRUE(m_form->FlatSpdBtn2()->Font().Style().testFlag(fsBold));
  // The grid begins exactly where the 190-pixel left panel ends, and below it must reach the right
  // edge of the central widget, so the two share the full width.
  EXPECT_EQ(m_form->Tessera1()->x(), 190);
  EXPECT_EQ(m_form->Tessera1()->height(), panel1Height);
  EXPECT_EQ(m_form->Tessera1()->x() + m_form->Tessera1()->width(),
            m_form->centralWidget()->width());
  EXPECT_FALSE(m_form->bitbtn()->isHidden() && m_form->ellipbtn()->isHidden() &&
               m_form->sg1()->isHidden());
  EXPECT_EQ(m_form->sg1()->parentWidget(), m_form->Panel3());
  EXPECT_TRUE(m_form->dbcombo()->isEditable());
  EXPECT_TRUE(m_form->Tablecombo()->isEditable());
  const QPoint screenCentre = m_form->screen()->geometry().center();
  EXPECT_LE((m_form->frameGeometry().center() - screenCentre).manhattanLength(), 1);
}

TEST_F(Form1Test, MenuHoldsItsItems) {
  // The menu bar is flattened into one list, so a single comparison covers captions, order and
  // separators. Top-level menus stand unindented, their items get two leading spaces, and a
  // separator becomes "  -".
  QStringList captions;
  for (QAction* menu : m_form->MainMenu1()->actions()) {
    captions << menu->text();
    // Only one level is walked. The Recent submenu appears by its title alone, so the list does
    // not depend on which files it holds.
    for (QAction* item : menu->menu()->actions())
      captions << (item->isSeparator() ? QStringLiteral("  -") : "  " + item->text());
  }
  EXPECT_EQ(captions, (QStringList{"&File",
                                   "  &Open Database File…",
                                   "  Open &Query…",
                                   "  &Recent",
                                   "  &Load Settings…",
                                   "  Save &Settings…",
                                   "  -",
                                   "  &Exit",
                                   "  &Generate HTML",
                                   "&Edit",
                                   "  Set to &Null",
                                   "  -",
                                   "  &Find…",
                                   "  Find Ne&xt",
                                   "  Find Pre&vious",
                                   "&Record",
                                   "  &Save",
                                   "  &Cancel Changes",
                                   "  &Refresh",
                                   "  -",
                                   "  &Insert",
                                   "  &Delete",
                                   "  -",
                                   "  &Go to Record…",
                                   "&Data",
                                   "  Sort &Ascending",
                                   "  Sort &Descending",
                                   "  &Unsort",
                                   "  -",
                                   "  &Filter…",
                                   "  &Remove Filter",
                                   "&Settings",
                                   "  &Properties",
                                   "&Help",
                                   "  &About",
                                   "  &Help",
                                   "  &Tip"}));
  EXPECT_EQ(m_form->OpenDatabaseFile1()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_EQ(m_form->OpenQuery1()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
  EXPECT_EQ(m_form->Recent1()->menuAction()->text(), QStringLiteral("&Recent"));
  // These commands must have no shortcut; the object name in the failure text tells which one
  // gained one.
  for (QAction* item :
       {m_form->Exit1(), m_form->GenerateHTML1(), m_form->Properties1(), m_form->About1(),
        m_form->Help2(), m_form->Tip1(), m_form->LoadSettings1(), m_form->SaveSettings1()})
    EXPECT_TRUE(item->shortcut().isEmpty()) << item->objectName().toStdString();
}

TEST_F(Form1Test, SetsUpTheInspectorInPanel3) {
  // Column 0 of the inspector holds property names and column 1 their values. Checking rows 0 and
  // 19 pins both ends of the list, and the value checks below show that the cells were filled from
  // the grid's settings.
  EXPECT_EQ(m_form->sg1()->Cells(0, 0), QStringLiteral("BorderStyle"));
  EXPECT_EQ(m_form->sg1()->Cells(0, 19), QStringLiteral("TitleFont"));
  EXPECT_EQ(m_form->sg1()->Col(), 1);
  EXPECT_EQ(m_form->sg1()->Row(), 0);
  EXPECT_EQ(m_form->sg1()->Cells(1, 8), QStringLiteral("1"));
  EXPECT_EQ(m_form->sg1()->Cells(1, 13), m_form->Tessera1()->HTMLFileName());
  // The set-up's click rule placed the cycle button over row 0's value; showing the
  // window, which does not change its size, leaves it there.
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  EXPECT_TRUE(m_form->bitbtn()->isVisible());
  // The button lies over the value cell and hides its text, so its caption has to repeat that
  // text.
  EXPECT_EQ(m_form->bitbtn()->Caption(), m_form->sg1()->Cells(1, 0));
  EXPECT_TRUE(m_form->ellipbtn()->isHidden());
}

TEST_F(Form1Test, ResizingLaysTheInspectorOutAgain) {
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  // The new size differs from the 600 x 420 start in both directions, so a resize really takes
  // place; processing events then lets the new layout settle before it is measured.
  m_form->resize(760, 500);
  QCoreApplication::processEvents();
  TStringGrid* sg1 = m_form->sg1();
  EXPECT_EQ(sg1->ColWidths(0) + sg1->ColWidths(1) + 2, sg1->viewport()->width());
  // Both in-cell buttons go away on a resize, because they were placed for the old column widths
  // and would otherwise lie beside their cell.
  EXPECT_TRUE(m_form->bitbtn()->isHidden());
  EXPECT_TRUE(m_form->ellipbtn()->isHidden());
}

// The database's own tables only: sqlite_schema and sqlite_sequence are SQLite's.
TEST_F(Form1Test, ChoosingTheDemoDatabaseListsItsUserTablesSorted) {
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  // The sorting ignores case: plain character order would put the capitalised Beta before alpha.
  // The test that steps from countries up to Beta also relies on this order.
  EXPECT_EQ(Items(m_form->Tablecombo()), (QStringList{"alpha", "Beta", "countries"}));
  // Listing the tables selects none of them. The database name is already set on Table1, but the
  // table stays closed until a name is chosen.
  EXPECT_EQ(m_form->Tablecombo()->currentText(), QString());
  EXPECT_FALSE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->DatabaseName(), QStringLiteral("DEMO"));
  EXPECT_EQ(m_form->Table1()->TableName(), QString());
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// A long table name is shown whole in the drop-down list, which grows past its box.
TEST_F(Form1Test, TheDropDownListIsAsWideAsItsLongestName) {
  const QString longName = QStringLiteral("orders_by_customer_and_sales_region_of_2026");
  // The table has to exist before DEMO is chosen, since the names are read at that moment.
  apptest::Exec(m_folder->Path(QStringLiteral("demo.db")),
                "CREATE TABLE orders_by_customer_and_sales_region_of_2026 (x INTEGER)");
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  QComboBox* box = m_form->Tablecombo();
  box->showPopup();
  QAbstractItemView* list = box->view();
  // The list gets its real width when the popup opens, so the measurements below are made while it
  // is showing.
  ASSERT_TRUE(list->isVisible());
  EXPECT_GT(list->width(), box->width());
  // Comparing the viewport rather than the whole list leaves out borders and any scroll bar, so
  // the full name must fit in the part that shows text. The last check keeps the popup from
  // growing wider than the screen.
  EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(longName));
  EXPECT_LE(list->window()->width(), box->screen()->availableGeometry().width());
  box->hidePopup();
}

TEST_F(Form1Test, ChoosingATableOpensIt) {
  OpenCountries();
  EXPECT_EQ(m_form->Table1()->DatabaseName(), QStringLiteral("DEMO"));
  EXPECT_EQ(m_form->Table1()->TableName(), QStringLiteral("countries"));
  EXPECT_EQ(m_form->Tessera1()->Columns().Count(), 3);
}

TEST_F(Form1Test, ChoosingADatabaseAgainClosesTheTableAndEmptiesTheTableBox) {
  OpenCountries();
  // DEMO picked once more from the drop-down list.
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  m_form->dbcombo()->showPopup();
  ASSERT_TRUE(m_form->dbcombo()->view()->isVisible());
  // Return picks the entry that is already current, so the box's index does not change. The
  // handling must therefore follow the user's pick itself, not a change of index, or the table
  // would stay open.
  QTest::keyClick(m_form->dbcombo()->view(), Qt::Key_Return);
  EXPECT_EQ(m_form->dbcombo()->currentText(), QStringLiteral("DEMO"));
  EXPECT_FALSE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Tablecombo()->currentText(), QString());
  EXPECT_EQ(m_form->Table1()->TableName(), QString());
}

TEST_F(Form1Test, ATableThatCannotBeOpenedShowsOneErrorAndStaysClosed) {
  OpenCountries();
  // Selecting the text makes the typed letter replace it; otherwise the committed name would be
  // "countries" with an x added.
  m_form->Tablecombo()->lineEdit()->selectAll();
  Type(m_form->Tablecombo(), QStringLiteral("x"));
  QTest::keyClick(m_form->Tablecombo()->lineEdit(), Qt::Key_Return);
  // Exactly one entry shows that the failure is not reported twice, and stopping here on an empty
  // log keeps front() from being called on an empty list.
  ASSERT_EQ(m_log->Messages().size(), 1u);
  const TMessageBoxRequest& box = m_log->Messages().front();
  EXPECT_EQ(box.Kind, mbkError);
  EXPECT_EQ(box.Text, QStringLiteral("Table 'x' does not exist in database 'DEMO'."));
  EXPECT_FALSE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->DatabaseName(), QStringLiteral("DEMO"));
  // The failed name stays on the closed table together with the database name. The step below
  // shows that this state does not block a later choice.
  EXPECT_EQ(m_form->Table1()->TableName(), QStringLiteral("x"));

  // Choosing another table tries again with the database box's text.
  m_log->Clear();
  Choose(m_form->Tablecombo(), QStringLiteral("alpha"));
  EXPECT_TRUE(m_form->Table1()->Active());
  EXPECT_TRUE(m_log->Texts().isEmpty());
}

// Typing alone opens nothing: the name is tried once, when the user presses Enter or
// leaves the box; leaving a box whose text is what the grid shows tries nothing.
TEST_F(Form1Test, ATypedNameOpensOnceWhenCommitted) {
  struct Case {
    const char* scenario;
    Qt::Key commit;  // Enter, or Tab to leave the box
  } const cases[] = {{"Enter", Qt::Key_Return}, {"leaving", Qt::Key_Tab}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // Each scenario needs a window in its start-up state, because the checks before the commit
    // expect an empty table list and no database name.
    Start();
    m_form->show();
    // Keyboard focus, and Tab moving it, work only in an active window, so being exposed is not
    // enough here.
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QComboBox* box = m_form->dbcombo();
    box->setFocus();
    Type(box, QStringLiteral("DEMO"));
    EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
    // All four letters of a valid name are in the box, yet nothing has been listed or set, which
    // shows that typing alone does not count as a choice.
    EXPECT_EQ(m_form->Tablecombo()->count(), 0);
    EXPECT_EQ(m_form->Table1()->DatabaseName(), QString());
    QTest::keyClick(box, c.commit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
    EXPECT_EQ(m_form->Tablecombo()->count(), 3);
    EXPECT_EQ(m_form->Table1()->DatabaseName(), QStringLiteral("DEMO"));

    // Leaving the box again, unchanged, and coming back lists nothing anew.
    Choose(m_form->Tablecombo(), QStringLiteral("countries"));
    ASSERT_TRUE(m_form->Table1()->Active());
    // Handling DEMO a second time would close the table and empty the table box, as choosing it
    // again from the list does. An open table and the text "countries" afterwards prove that
    // leaving the unchanged box did nothing.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_form->Table1()->Active());
    EXPECT_EQ(m_form->Tablecombo()->currentText(), QStringLiteral("countries"));
  }
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// A name that opens nothing is reported once, and does not stay in the box: the boxes go
// back to what the grid shows.
TEST_F(Form1Test, ATypedNameThatFailsLeavesTheBoxAsTheGridShows) {
  QComboBox* box = m_form->dbcombo();
  // The message names 'D' although DEMO is in the list, so the typed text is taken as it stands
  // and not completed to the matching entry.
  Type(box, QStringLiteral("D"));
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(m_log->Texts(),
            QStringList{QStringLiteral("Database 'D' is not an alias and not a database file.")});
  // No database is open yet, so the box goes back to being empty with index -1. In the second half
  // the grid shows DEMO, so the box returns to that text and to index 0.
  EXPECT_EQ(box->currentText(), QString());
  EXPECT_EQ(box->currentIndex(), -1);

  OpenCountries();
  box->lineEdit()->selectAll();
  Type(box, QStringLiteral("DEMOS"));
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(
      m_log->Texts(),
      QStringList{QStringLiteral("Database 'DEMOS' is not an alias and not a database file.")});
  EXPECT_EQ(box->currentText(), QStringLiteral("DEMO"));
  EXPECT_EQ(box->currentIndex(), 0);
  // The failed name must not disturb the open table either: its name, the three listed tables and
  // the active state all survive.
  EXPECT_EQ(m_form->Tablecombo()->currentText(), QStringLiteral("countries"));
  EXPECT_EQ(m_form->Tablecombo()->count(), 3);
  EXPECT_TRUE(m_form->Table1()->Active());
}

TEST_F(Form1Test, ADatabaseThatCannotBeListedLeavesTheTableAsItWas) {
  OpenCountries();
  // DEMO is current at index 0, so Down moves to index 1 and counts as a choice by the user,
  // unlike an index set by the program.
  QTest::keyClick(m_form->dbcombo(), Qt::Key_Down);  // WRECKED
  ASSERT_EQ(m_log->Messages().size(), 1u);
  EXPECT_EQ(m_log->Messages().front().Kind, mbkError);
  EXPECT_TRUE(m_log->Messages().front().Text.endsWith(QLatin1Char('.')));
  // The listing comes before the close: the grid, the boxes and the table list stay as
  // they were.
  EXPECT_EQ(m_form->Tablecombo()->count(), 3);
  EXPECT_TRUE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->DatabaseName(), QStringLiteral("DEMO"));
  EXPECT_EQ(m_form->Table1()->TableName(), QStringLiteral("countries"));
  EXPECT_EQ(m_form->dbcombo()->currentText(), QStringLiteral("DEMO"));
  EXPECT_EQ(m_form->Tablecombo()->currentText(), QStringLiteral("countries"));
}

TEST_F(Form1Test, TheProgramSettingTheBoxesRunsNoChangeHandling) {
  // WRECKED is used because handling it would show: choosing it as a user logs an error. A quiet
  // log and an empty table list after both calls mean that no handler ran.
  m_form->dbcombo()->setEditText(QStringLiteral("WRECKED"));
  m_form->dbcombo()->setCurrentIndex(1);
  EXPECT_EQ(m_form->Tablecombo()->count(), 0);
  EXPECT_EQ(m_form->Table1()->DatabaseName(), QString());
  EXPECT_TRUE(m_log->Texts().isEmpty());
}

TEST_F(Form1Test, XCollapsesTheLeftPanelAndPropertiesBringsItBack) {
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  // The widths are taken before the first collapse. Squeezing the panel to one pixel must not
  // leave the columns changed once it has its old width again.
  const int col0 = m_form->sg1()->ColWidths(0);
  const int col1 = m_form->sg1()->ColWidths(1);
  // The second round starts from a restored panel, so it shows that restoring leaves the window in
  // a state that can be collapsed again.
  for (int round = 0; round < 2; ++round) {
    QTest::mousePress(m_form->FlatSpdBtn1(), Qt::LeftButton);  // flat buttons click on the press
    QTest::mouseRelease(m_form->FlatSpdBtn1(), Qt::LeftButton);
    // The collapsed panel keeps a width of 1 rather than 0, and the grid moves left to x = 1 to
    // take up the freed space.
    EXPECT_EQ(m_form->Panel1()->width(), 1);
    EXPECT_EQ(m_form->Tessera1()->x(), 1);
    m_form->Properties1()->trigger();
    EXPECT_EQ(m_form->Panel1()->width(), 190);
    EXPECT_EQ(m_form->Tessera1()->x(), 190);
  }
  EXPECT_EQ(m_form->sg1()->ColWidths(0), col0);
  EXPECT_EQ(m_form->sg1()->ColWidths(1), col1);
  EXPECT_TRUE(m_log->Texts().isEmpty());
}

TEST_F(Form1Test, GenerateHTMLWritesTheStoredFile) {
  OpenCountries();
  const QString file = m_folder->TempDir() + QStringLiteral("/HTM1.htm");
  // The file must be absent at first, or the checks below could pass on a document left by
  // something else.
  ASSERT_FALSE(QFileInfo::exists(file));
  QTest::mousePress(m_form->FlatSpdBtn2(), Qt::LeftButton);
  QTest::mouseRelease(m_form->FlatSpdBtn2(), Qt::LeftButton);
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  QFile html(file);
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QByteArray document = html.readAll();
  EXPECT_TRUE(document.contains("Iceland"));
  EXPECT_TRUE(document.contains("Chile"));
  // The closing tag shows that the document was written through to its end, not only as far as the
  // records.
  EXPECT_TRUE(document.contains("</HTML>"));
}

// An export that lasts past half a second shows a progress dialog; its Cancel button
// stops the export through the same clean-up as an error: the grid back on its record,
// the file left as far as it was written, and a message box (no error icon) saying so.
TEST_F(Form1Test, ProgressDialogCancelsALongExport) {
  const QString db = m_folder->Path(QStringLiteral("demo.db"));
  // A picture per row: each one is a file to create, which keeps the export going well
  // past half a second however fast the machine writes text. A 1 x 1 red BMP.
  apptest::Exec(db,
                "CREATE TABLE big (id INTEGER, name VARCHAR(40), pic GRAPHIC);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000)"
                " INSERT INTO big SELECT i, 'name ' || i, X'424D3A0000000000000036000000"
                "280000000100000001000000010018000000000004000000000000000000000000000000"
                "000000000000FF00' FROM n;");
  // The new table was created before this choice so that it appears in the list that the next line
  // chooses from.
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  Choose(m_form->Tablecombo(), QStringLiteral("big"));
  ASSERT_TRUE(m_form->Table1()->Active());
  m_form->Tessera1()->setFocus();
  // Four steps down from record 1 lead to record 5. Starting away from the first record lets the
  // later RecNo check tell a restored position from one left at the start.
  for (int i = 0; i < 4; ++i) QTest::keyClick(m_form->Tessera1(), Qt::Key_Down);
  ASSERT_EQ(m_form->Table1()->RecNo(), 5);
  m_log->Clear();
  // An earlier export's document and first picture, which the cancelled one leaves alone.
  const QString file = m_folder->TempDir() + QStringLiteral("/HTM1.htm");
  const QString picture = m_folder->TempDir() + QStringLiteral("/htm1_0.bmp");
  // Each earlier file holds its own path, so the comparison at the end would also notice if the
  // two had been swapped. The 8 in the size check is the length of "earlier " with its space.
  for (const QString& earlier : {file, picture}) {
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write("earlier " + earlier.toUtf8()), 8 + earlier.toUtf8().size());
  }

  QElapsedTimer clock;
  // The value -1 means that no dialog has been seen yet. It also serves as the guard that lets the
  // watcher press Cancel only once.
  qint64 shownAfter = -1;
  // The export runs inside the mouse press below, so the test cannot act until it ends. This timer
  // gets its turn when events are processed during the export, and looks for the dialog every 10
  // milliseconds.
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || shownAfter >= 0) return;
    shownAfter = clock.elapsed();
    QPushButton* cancel = dialog->findChild<QPushButton*>();
    // Inside the lambda a failed assertion ends only this timer call, not the test; the checks
    // after the export still run.
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  watch.start();
  clock.start();
  // The button acts on the press, so this call returns only after the export has ended; the
  // release merely completes the gesture.
  QTest::mousePress(m_form->FlatSpdBtn2(), Qt::LeftButton);
  QTest::mouseRelease(m_form->FlatSpdBtn2(), Qt::LeftButton);
  watch.stop();

  // This fails in two cases: the dialog came up too early, or it was never seen and the value is
  // still -1.
  EXPECT_GE(shownAfter, 500);
  EXPECT_EQ(
      m_log->Texts(),
      QStringList{QStringLiteral("Export cancelled, previous document kept (%1).").arg(file)});
  ASSERT_EQ(m_log->Messages().size(), 1u);
  EXPECT_EQ(m_log->Messages().front().Kind, mbkMessage);
  EXPECT_EQ(m_form->Table1()->RecNo(), 5);
  // A cancelled run must undo what the export suspends: the table's link to its controls, the
  // modal dialog and the grid's repainting. A leftover of any of them would leave the window
  // looking frozen.
  EXPECT_FALSE(m_form->Table1()->ControlsDisabled());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(m_form->Tessera1()->updatesEnabled());
  for (const QString& earlier : {file, picture}) {
    QFile f(earlier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "earlier " + earlier.toUtf8());
  }
  EXPECT_FALSE(QFile::exists(m_folder->TempDir() + QStringLiteral("/htm1_1.bmp")));
  // The names begin with a dot, and QDir leaves such entries out on Unix unless Hidden is given;
  // without that flag the list could be empty even with a folder left behind.
  EXPECT_EQ(QDir(m_folder->TempDir())
                .entryList({QStringLiteral(".tessera-*")}, QDir::AllEntries | QDir::Hidden),
            QStringList())
      << "the cancelled run's pictures went with their folder";
}

TEST_F(Form1Test, AnUnreadablePictureIsReportedWithItsFieldAndRecord) {
  // Record 1 has no picture at all, which the export accepts. Record 2 holds four bytes that
  // cannot be read as a picture, so the message must name record 2 and the field "flag".
  testsupport::RunSqlite(m_folder->Path(QStringLiteral("demo.db")),
                         "CREATE TABLE flags (id INTEGER, flag GRAPHIC);"
                         "INSERT INTO flags VALUES (1, NULL), (2, X'424D3132');");
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  Choose(m_form->Tablecombo(), QStringLiteral("flags"));
  ASSERT_TRUE(m_form->Table1()->Active());
  m_log->Clear();
  m_form->GenerateHTML1()->trigger();
  ASSERT_EQ(m_log->Messages().size(), 1u) << m_log->Texts().join(" | ").toStdString();
  EXPECT_EQ(m_log->Messages().front().Kind, mbkError);
  EXPECT_EQ(m_log->Messages().front().Text,
            QStringLiteral("Stream read error.\nIn field \"flag\" of record 2."));
}

TEST_F(Form1Test, GenerateHTMLWithoutATableDoesNothing) {
  // With no table open the command is silent: it reports no error and creates no empty document.
  m_form->GenerateHTML1()->trigger();
  EXPECT_TRUE(m_log->Texts().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(m_folder->TempDir() + QStringLiteral("/HTM1.htm")));
}

TEST_F(Form1Test, AboutShowsFourLinesInAPlainBox) {
  m_form->About1()->trigger();
  ASSERT_EQ(m_log->Messages().size(), 1u);
  const TMessageBoxRequest& box = m_log->Messages().front();
  EXPECT_EQ(box.Kind, mbkMessage);
  EXPECT_EQ(box.Title, TApplication::Title());
  const QStringList lines = box.Text.split(QStringLiteral("\r\n"));
  // The count is asserted, not merely expected, because the lines are then read by index up to 3.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("Tessera Data Aware Component Demo"));
  EXPECT_FALSE(lines[1].isEmpty());
  EXPECT_TRUE(lines[2].contains(QLatin1Char('@')));
  // The project's version, which for 1.0 gives the line the box has always shown.
  EXPECT_EQ(lines[3], QStringLiteral("Version " TESSERA_VERSION " May 1999"));
}

TEST_F(Form1Test, HelpShowsTheContentsOfTheHelpFileBesideTheProgram) {
  m_form->Help2()->trigger();
  THelpWindow* help = TApplication::HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->CurrentFile(),
            QCoreApplication::applicationDirPath() + QStringLiteral("/tessera-help.html"));
  // The jump that follows names no topic: the window stays at the top.
  EXPECT_EQ(help->CurrentAnchor(), QString());
  EXPECT_TRUE(m_log->Texts().isEmpty());
  // The help window is reached through TApplication and not through the form, so it is hidden here
  // rather than left on screen for the tests that follow.
  help->hide();
}

TEST_F(Form1Test, ExitClosesTheWindowAndSaysSo) {
  m_form->show();
  int closed = 0;
  // Counting the signal, instead of noting that it came, also catches a close that is announced
  // twice.
  QObject::connect(m_form.get(), &TForm1::Closed, [&closed] { ++closed; });
  m_form->Exit1()->trigger();
  EXPECT_FALSE(m_form->isVisible());
  EXPECT_EQ(closed, 1);
}

TEST_F(Form1Test, ShowingTheWindowShowsTheTipsWindow) {
  TTipsForm tips(TTipsForm::DirectoryOf(TApplication::ExeName()));
  m_form->SetTipsForm(&tips);
  m_form->show();
  EXPECT_TRUE(tips.isVisible());
  // Hiding the window first makes the next check meaningful: only the Tip command can have brought
  // it back.
  tips.hide();
  m_form->Tip1()->trigger();
  EXPECT_TRUE(tips.isVisible());
  // The tips window is a local object and is destroyed when this test body ends, while the form
  // lives on in the fixture. Clearing the pointer keeps the form from holding a dead window.
  m_form->SetTipsForm(nullptr);
}

// The path is worked out by a static function, so no window or fixture is needed. The cases cover
// an ordinary folder, the root folder, where adding a slash to "/" would give two, and a path
// whose doubled slash must come out as one.
TEST(Form1HelpFile, LiesBesideTheProgramWithOneSeparator) {
  struct Case {
    const char* exe;
    const char* help;
  } const cases[] = {
      {"/usr/lib/tessera/bin/tessera", "/usr/lib/tessera/bin/tessera-help.html"},
      {"/tessera", "/tessera-help.html"},
      {"/opt//tessera", "/opt/tessera-help.html"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TForm1::HelpFileFor(QString::fromLatin1(c.exe)), QString::fromLatin1(c.help))
        << c.exe;
}

}  // namespace

namespace {

// A change not yet written is never dropped without a word: before the window closes or
// the grid goes to another table, the user saves it, discards it or stays.
TEST_F(Form1Test, APendingEditIsSavedDiscardedOrKeptAsTheUserAnswers) {
  struct Case {
    const char* scenario;
    QMessageBox::StandardButton answer;
    bool leaves;         // the window closes, the other table opens
    const char* stored;  // the record's name in the database afterwards
  };
  const Case cases[] = {
      {"save", QMessageBox::Save, true, "Iceland!"},
      {"discard", QMessageBox::Discard, true, "Iceland"},
      {"cancel", QMessageBox::Cancel, false, "Iceland"},
  };
  const QString db = m_folder->Path(QStringLiteral("demo.db"));
  // Two ways of leaving the record times three answers give six rounds, each with a fresh window
  // but all on the same database file.
  for (bool closing : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.scenario) + (closing ? " on closing" : " on another table"));
      Start();
      OpenCountries();
      m_form->Table1()->First();
      m_form->Table1()->Edit();
      m_form->Table1()
          ->FieldByName(QStringLiteral("name"))
          ->SetAsString(QStringLiteral("Iceland!"));
      QString asked;
      // The answer is arranged before the action that asks, because the question box blocks until
      // it is answered. The text is copied to asked, since the box is gone by the time it is
      // checked.
      testsupport::AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
        asked = box.text();
        box.button(c.answer)->click();
      });
      if (closing) {
        // close() returns false when the window refuses to close, which is what Cancel must bring
        // about.
        EXPECT_EQ(m_form->close(), c.leaves);
      } else {
        // One step up the list (alpha, Beta, countries): one choice, one question.
        QTest::keyClick(m_form->Tablecombo(), Qt::Key_Up);
        // After Cancel the table box must go back to "countries" as well, so that it does not name
        // a table the grid is not showing.
        EXPECT_EQ(m_form->Table1()->TableName(), c.leaves ? "Beta" : "countries");
        EXPECT_EQ(m_form->Tablecombo()->currentText(), c.leaves ? "Beta" : "countries");
      }
      EXPECT_EQ(asked, "Save changes to this record?");
      // The name is read straight from the database file, not through the form, so an edit that is
      // still pending in Table1 does not count as stored.
      EXPECT_EQ(testsupport::SqliteScalar(db, "SELECT name FROM countries WHERE id = 1"), c.stored);
      if (!c.leaves) {
        // Staying means that nothing is lost: the record is still being edited and still holds the
        // typed value. Cancel() then drops the edit, so that no question comes up when this window
        // is replaced.
        EXPECT_EQ(m_form->Table1()->State(), dsEdit);
        EXPECT_EQ(m_form->Table1()->FieldByName(QStringLiteral("name"))->AsString(), "Iceland!");
        m_form->Table1()->Cancel();
      }
      // The save rounds leave "Iceland!" in the file. Without this reset the discard round that
      // follows would read that value and fail.
      testsupport::RunSqlite(db, "UPDATE countries SET name = 'Iceland' WHERE id = 1");
    }
  }
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(u'|').toStdString();
}

// Nothing to save asks nothing.
TEST_F(Form1Test, WithoutAPendingEditNothingIsAsked) {
  OpenCountries();
  m_form->Table1()->First();
  // Edit mode is entered and left again, so the test shows that an edit already cancelled does not
  // count as a pending change. No answer is arranged, as no question may appear.
  m_form->Table1()->Edit();
  m_form->Table1()->Cancel();
  EXPECT_TRUE(m_form->close());
}

}  // namespace
