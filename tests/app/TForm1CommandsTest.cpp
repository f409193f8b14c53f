// The main window from the keyboard and its record commands: Tab's order and Ctrl+Tab out of
// the grid, the column dialog from the keyboard, Escape closing the program's windows, the
// Record menu and Edit, Set to Null, and the notice after an export.
#include "AnswerNextDialog.h"
#include "AppTestFixture.h"
#include "QStringPrinting.h"
#include "TExportNotice.h"
#include "TField.h"
#include "TFlatSpdBtn.h"
#include "THelpWindow.h"
#include "TStringGrid.h"
#include "TTable.h"
#include "TColumn.h"
#include "TGridLookSettings.h"
#include "TSettingsFile.h"
#include "TTipsForm.h"
#include "tessera.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using apptest::AnswerNextDialog;
using apptest::Choose;

// What the desktop was asked to open.
class UrlLog : public QObject {
  Q_OBJECT
public:
  QList<QUrl> urls;
public slots:
  void Open(const QUrl& url) { urls << url; }
};

namespace {

class Form1CommandsTest : public apptest::ProgramTest {
protected:
  void SetUp() override {
    MakeFolder();
    apptest::Exec(Db(),
                  "CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT NOT NULL, nick TEXT);"
                  "INSERT INTO people (name, nick) VALUES ('Ann', 'annie'), ('Bob', 'bobby');"
                  "CREATE VIEW large AS SELECT * FROM countries WHERE area > 1000;");
    StartLogged();
    m_form->show();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  }
  QString Db() const { return m_folder->Path(QStringLiteral("demo.db")); }
  void Open(const char* table) {
    Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
    Choose(m_form->Tablecombo(), QString::fromLatin1(table));
    ASSERT_TRUE(m_form->Table1()->Active());
    m_log->Clear();
  }
  // The window is active (a box it opened may have taken that), the grid has the focus on
  // field `column` of the first record.
  void FocusCell(int column) {
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    m_form->Table1()->First();
    m_form->Tessera1()->setFocus();
    m_form->Tessera1()->SetSelectedIndex(column);
  }
  // A command of the window, by its object name.
  QAction* Action(const char* name) const {
    QAction* action = m_form->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }
  // The notice of the latest export while it is open, else null.
  TExportNotice* Notice() const {
    return m_form->findChild<TExportNotice*>(QStringLiteral("ExportNotice"));
  }
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCoreApplication::processEvents();
  }
  // The control of the main window that holds the focus, by its object name.
  QString Focused() const {
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_form->dbcombo(), m_form->Tablecombo(), m_form->Tessera1(), m_form->sg1(),
             m_form->bitbtn(), m_form->ellipbtn(), m_form->FlatSpdBtn2(), m_form->FlatSpdBtn1()})
      if (focus == control || control->isAncestorOf(focus)) return control->objectName();
    return focus ? QStringLiteral("other: ") + focus->objectName() : QStringLiteral("none");
  }
  QString Scalar(const char* sql) const { return testsupport::SqliteScalar(Db(), sql); }
};

TEST_F(Form1CommandsTest, TabVisitsEveryControlAndCtrlTabLeavesTheGrid) {
  Open("countries");
  m_form->dbcombo()->setFocus(Qt::TabFocusReason);
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* focused;
  } const steps[] = {
      {Qt::Key_Tab, Qt::NoModifier, "Tablecombo"},
      {Qt::Key_Tab, Qt::NoModifier, "Tessera1"},
      {Qt::Key_Tab, Qt::NoModifier, "Tessera1"},  // the next cell
      {Qt::Key_Tab, Qt::ControlModifier, "sg1"},
      {Qt::Key_Tab, Qt::NoModifier, "bitbtn"},  // the value button over row 0
      {Qt::Key_Tab, Qt::NoModifier, "FlatSpdBtn2"},
      {Qt::Key_Tab, Qt::NoModifier, "FlatSpdBtn1"},
      {Qt::Key_Tab, Qt::NoModifier, "dbcombo"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "FlatSpdBtn1"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "FlatSpdBtn2"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "bitbtn"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "sg1"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "Tessera1"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "Tessera1"},  // the cell before
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Tablecombo"},
  };
  int step = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(step++);
    Press(s.key, s.modifiers);
    EXPECT_EQ(Focused(), QString::fromLatin1(s.focused));
  }
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// The cell's editor is part of the grid: Ctrl+Tab leaves from it too, and Tab there still
// moves between cells.
TEST_F(Form1CommandsTest, CtrlTabLeavesTheGridFromItsEditor) {
  Open("countries");
  FocusCell(1);
  Press(Qt::Key_F2);
  ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
  Press(Qt::Key_Tab);
  EXPECT_EQ(m_form->Tessera1()->SelectedIndex(), 2);
  EXPECT_EQ(Focused(), QStringLiteral("Tessera1"));
  Press(Qt::Key_F2);
  Press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(Focused(), QStringLiteral("sg1"));
  FocusCell(1);
  Press(Qt::Key_F2);
  Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Focused(), QStringLiteral("Tablecombo"));
}

// A focused flat button clicks on Space; X gives the focus to the grid as it folds the panel.
TEST_F(Form1CommandsTest, SpaceClicksTheFocusedButtons) {
  Open("countries");
  m_form->FlatSpdBtn2()->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Space);
  EXPECT_TRUE(QFileInfo::exists(m_folder->TempDir() + QStringLiteral("/HTM1.htm")));
  delete Notice();
  m_form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  m_form->FlatSpdBtn1()->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Space);
  EXPECT_EQ(m_form->Panel1()->width(), 1);
  EXPECT_EQ(Focused(), QStringLiteral("Tessera1"));
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

TEST_F(Form1CommandsTest, TheContextMenuKeyAndShiftF10OpenTheCurrentColumnsDialog) {
  Open("countries");
  struct Case {
    int column;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* title;
  } const cases[] = {
      {1, Qt::Key_Menu, Qt::NoModifier, "name"},
      {2, Qt::Key_F10, Qt::ShiftModifier, "area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    FocusCell(c.column);
    Press(c.key, c.modifiers);
    ASSERT_EQ(m_form->Tessera1()->ColumnDialogs().size(), 1u);
    QPointer<QWidget> dialog = m_form->Tessera1()->ColumnDialogs().front();
    EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.title));
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(!dialog || !dialog->isVisible());
  }
}

TEST_F(Form1CommandsTest, EscapeClosesTheHelpAndTipsWindows) {
  TTipsForm tips(TTipsForm::DirectoryOf(TApplication::ExeName()));
  m_form->SetTipsForm(&tips);
  m_form->Help2()->trigger();
  THelpWindow* help = TApplication::HelpWindow();
  ASSERT_NE(help, nullptr);
  m_form->Tip1()->trigger();
  for (QWidget* window : std::initializer_list<QWidget*>{&tips, help}) {
    SCOPED_TRACE(window->objectName().toStdString());
    ASSERT_TRUE(window->isVisible());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
  }
  m_form->SetTipsForm(nullptr);
}

// Each command is enabled where it can apply: an open relation for Refresh, a change to
// save or drop for Save and Cancel Changes, a relation that can be changed for the rest
// (Delete also needs a record).
TEST_F(Form1CommandsTest, RecordCommandsAreEnabledOnlyWhereTheyApply) {
  auto enabled = [this] {
    QStringList names;
    for (const char* name :
         {"Save1", "CancelChanges1", "Refresh1", "Insert1", "Delete1", "SetToNull1"})
      if (Action(name)->isEnabled()) names << QString::fromLatin1(name);
    return names.join(u' ');
  };
  EXPECT_EQ(enabled(), QString());
  Open("countries");
  EXPECT_EQ(enabled(), QStringLiteral("Refresh1 Insert1 Delete1 SetToNull1"));
  m_form->Table1()->Edit();
  EXPECT_EQ(enabled(), QStringLiteral("Save1 CancelChanges1 Refresh1 Insert1 Delete1 SetToNull1"));
  m_form->Table1()->Cancel();
  Choose(m_form->Tablecombo(), QStringLiteral("Beta"));  // no records
  EXPECT_EQ(enabled(), QStringLiteral("Refresh1 Insert1 SetToNull1"));
  Choose(m_form->Tablecombo(), QStringLiteral("large"));  // a view
  EXPECT_EQ(enabled(), QStringLiteral("Refresh1"));
  EXPECT_EQ(Action("Save1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
  EXPECT_EQ(Action("CancelChanges1")->shortcut(), QKeySequence(QStringLiteral("Esc")));
  EXPECT_EQ(Action("Refresh1")->shortcut(), QKeySequence(QStringLiteral("F5")));
  EXPECT_EQ(Action("Insert1")->shortcut(), QKeySequence(QStringLiteral("Ins")));
  EXPECT_EQ(Action("Delete1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Del")));
  EXPECT_TRUE(Action("SetToNull1")->shortcut().isEmpty());
}

TEST_F(Form1CommandsTest, CtrlSSavesF5RereadsInsertAndEscapeAddAndDrop) {
  Open("countries");
  FocusCell(1);
  QTest::keyClicks(m_form->Tessera1(), QStringLiteral("Island"));
  EXPECT_EQ(m_form->Table1()->State(), dsEdit);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(m_form->Table1()->State(), dsBrowse);
  EXPECT_EQ(Scalar("SELECT name FROM countries WHERE id = 1"), QStringLiteral("Island"));

  // Ctrl+S from the inspector saves the grid's record as well.
  FocusCell(2);
  QTest::keyClicks(m_form->Tessera1(), QStringLiteral("7"));
  m_form->sg1()->setFocus();
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Scalar("SELECT area FROM countries WHERE id = 1"), QStringLiteral("7"));

  testsupport::RunSqlite(Db(), "UPDATE countries SET area = 5 WHERE id = 1");
  FocusCell(2);
  Press(Qt::Key_F5);
  EXPECT_EQ(m_form->Table1()->FieldByName(QStringLiteral("area"))->AsInteger(), 5);

  // Insert and Escape work in the grid only; the inspector keeps its keys.
  m_form->sg1()->setFocus();
  Press(Qt::Key_Insert);
  EXPECT_EQ(m_form->Table1()->State(), dsBrowse);
  FocusCell(1);
  Press(Qt::Key_Insert);
  EXPECT_EQ(m_form->Table1()->State(), dsInsert);
  Press(Qt::Key_Escape);
  EXPECT_EQ(m_form->Table1()->State(), dsBrowse);
  EXPECT_EQ(Scalar("SELECT count(*) FROM countries"), QStringLiteral("3"));
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

TEST_F(Form1CommandsTest, CtrlDeleteDeletesAfterTheQuestion) {
  Open("countries");
  for (QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
    SCOPED_TRACE(answer == QMessageBox::Ok ? "Ok" : "Cancel");
    QString asked;
    testsupport::AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
      asked = box.text();
      box.button(answer)->click();
    });
    FocusCell(1);
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(asked, QStringLiteral("Delete record?"));
    EXPECT_EQ(Scalar("SELECT count(*) FROM countries WHERE id = 1"),
              answer == QMessageBox::Ok ? QStringLiteral("0") : QStringLiteral("1"));
  }
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// An emptied text cell stores an empty text; Set to Null stores null, which a NOT NULL
// column refuses with the database's message, the edit kept.
TEST_F(Form1CommandsTest, SetToNullStoresNullAndANotNullColumnRefusesIt) {
  Open("people");
  FocusCell(2);
  Press(Qt::Key_F2);
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_Backspace);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Scalar("SELECT typeof(nick) FROM people WHERE id = 1"), QStringLiteral("text"));

  FocusCell(2);
  QTest::keyClicks(m_form->Tessera1(), QStringLiteral("typed"));
  Action("SetToNull1")->trigger();
  EXPECT_TRUE(m_form->Table1()->FieldByName(QStringLiteral("nick"))->IsNull());
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Scalar("SELECT typeof(nick) FROM people WHERE id = 1"), QStringLiteral("null"));
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();

  FocusCell(1);
  Action("SetToNull1")->trigger();
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(m_log->Texts(),
            QStringList{QStringLiteral("Table 'people' rejected the change: NOT NULL "
                                       "constraint failed: people.name.")});
  EXPECT_EQ(m_form->Table1()->State(), dsEdit);
  EXPECT_EQ(Scalar("SELECT name FROM people WHERE id = 1"), QStringLiteral("Ann"));
}

TEST_F(Form1CommandsTest, AnExportSaysWhereItWentAndOpensItOrItsFolder) {
  Open("countries");
  UrlLog desktop;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "Open");
  const QString file = m_folder->TempDir() + QStringLiteral("/HTM1.htm");
  struct Case {
    const char* button;
    QUrl url;
  } const cases[] = {
      {"Open", QUrl::fromLocalFile(file)},
      {"Show Folder", QUrl::fromLocalFile(m_folder->TempDir())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    desktop.urls.clear();
    m_form->GenerateHTML1()->trigger();
    QPointer<TExportNotice> notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(notice->text(), QStringLiteral("3 records written to ") + file);
    QPushButton* button =
        std::string(c.button) == "Open" ? notice->OpenButton() : notice->ShowFolderButton();
    EXPECT_EQ(button->text().remove(u'&'), QString::fromLatin1(c.button));
    button->click();
    EXPECT_EQ(desktop.urls, QList<QUrl>{c.url});
    EXPECT_TRUE(!notice || !notice->isVisible());
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// Ctrl+G asks for a record number, within the records there are, and goes to it; Cancel
// stays.
TEST_F(Form1CommandsTest, GoToRecordMovesToTheNumberAsked) {
  EXPECT_FALSE(Action("GoToRecord1")->isEnabled()) << "no table open";
  Open("countries");
  const int count = m_form->Table1()->RecordCount();
  ASSERT_GE(count, 3);
  EXPECT_EQ(Action("GoToRecord1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
  struct Case {
    bool accept;
    int typed;
    int recNo;  // where the grid stands after
  };
  m_form->Table1()->MoveBy(1);
  for (const Case c : {Case{true, count, count}, Case{false, 1, count}, Case{true, 2, 2}}) {
    SCOPED_TRACE(c.typed);
    QString label;
    int maximum = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      label = dialog->labelText();
      maximum = dialog->intMaximum();
      dialog->setIntValue(c.typed);
      if (c.accept) dialog->accept();
      else dialog->reject();
    });
    Action("GoToRecord1")->trigger();
    EXPECT_EQ(label, QStringLiteral("Record number (1 to %1):").arg(count));
    EXPECT_EQ(maximum, count);
    EXPECT_EQ(m_form->Table1()->RecNo(), c.recNo);
  }
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// A column the width rule leaves out is named in the notice.
TEST_F(Form1CommandsTest, TheNoticeNamesTheColumnsLeftOut) {
  Open("countries");
  TTessera* grid = m_form->Tessera1();
  for (int i = 0; i < grid->Columns().Count(); ++i) grid->Columns().Items(i)->SetWidth(i ? 100 : 1);
  m_form->GenerateHTML1()->trigger();
  QPointer<TExportNotice> notice = Notice();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->informativeText(),
            QStringLiteral("Column \"%1\" is left out of the document: its width (0%2) is not "
                           "more than 2% of HTMLTableWidth (%3)")
                .arg(grid->Columns().Items(0)->FieldName(),
                     grid->HTMLRelativeWidth() ? QStringLiteral("%") : QString())
                .arg(grid->HTMLTableWidth()));
  delete notice;
}

// File, Load Settings and Save Settings, their file dialogs answered as a user would: a
// file's grid settings and column properties reach the grid, its columns and the
// inspector; what is saved reads back; a file for another table changes nothing.
TEST_F(Form1CommandsTest, LoadSettingsAndSaveSettingsGoThroughTheSettingsFile) {
  Open("countries");
  auto answer = [](const QString& path, QFileDialog::AcceptMode* mode) {
    AnswerNextDialog<QFileDialog>([=](QFileDialog& dialog) {
      *mode = dialog.acceptMode();
      dialog.selectFile(path);
      static_cast<QDialog&>(dialog).accept();
    });
  };
  auto write = [&](const char* name, const QByteArray& text) {
    const QString path = m_folder->Path(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  };
  const QString look = write("look.ini",
                             "[grid]\nHTMLBorder=7\nCellStyle=csRaised\n"
                             "[column.name]\nTitle.Caption=Country\nColor=clSilver\n");
  QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
  answer(look, &mode);
  Action("LoadSettings1")->trigger();
  EXPECT_EQ(mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(m_log->Texts(), QStringList());
  TTessera& grid = *m_form->Tessera1();
  EXPECT_EQ(grid.Look().HTMLBorder(), 7);
  EXPECT_EQ(grid.Cellstyle(), csRaised);
  TColumn* name = nullptr;
  for (int i = 0; i < grid.Columns().Count(); ++i)
    if (grid.Columns().Items(i)->FieldName() == "name") name = grid.Columns().Items(i);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Title()->Caption(), "Country");
  EXPECT_EQ(name->Color(), clSilver);
  EXPECT_EQ(m_form->sg1()->Cells(1, TGridLookSettings::RowOf("HTMLBorder")), "7");
  EXPECT_EQ(m_form->sg1()->Cells(1, TGridLookSettings::RowOf("CellStyle")), "csRaised");

  const QString saved = m_folder->Path(QStringLiteral("saved.ini"));
  answer(saved, &mode);
  Action("SaveSettings1")->trigger();
  EXPECT_EQ(mode, QFileDialog::AcceptSave);
  EXPECT_EQ(m_log->Texts(), QStringList());
  QStringList read;
  for (const TSettingsFile::TEntry& e : TSettingsFile::Read(saved))
    if (e.property >= 0 || e.setting == TGridLookSettings::RowOf("HTMLBorder") ||
        e.setting == TGridLookSettings::RowOf("CellStyle"))
      read << e.where.mid(saved.size() + 2) + '=' + e.value;
  // Only the column's own values: the others follow the grid.
  EXPECT_EQ(read,
            (QStringList{"[grid] CellStyle=csRaised", "[grid] HTMLBorder=7",
                         "[column.name] Color=clSilver", "[column.name] Title.Caption=Country"}));

  // A file for another table: nothing changes, and the box names the file's section.
  const QString other =
      write("other.ini", "[grid]\nHTMLBorder=3\n[column.nosuch]\nTitle.Caption=X\n");
  answer(other, &mode);
  Action("LoadSettings1")->trigger();
  EXPECT_EQ(m_log->Texts(),
            QStringList{other + ": [column.nosuch] Title.Caption: Field 'nosuch' not found."});
  EXPECT_EQ(grid.Look().HTMLBorder(), 7);
}

TEST(ExportNoticeText, CountsTheRecords) {
  EXPECT_EQ(TExportNotice::Text(QStringLiteral("/data/a.htm"), 1),
            QStringLiteral("1 record written to /data/a.htm"));
  EXPECT_EQ(TExportNotice::Text(QStringLiteral("/data/countries.htm"), 45),
            QStringLiteral("45 records written to /data/countries.htm"));
}

}  // namespace

// Sorting, filtering and finding from the Data and Edit menus' keys: the database sorts
// and filters, the title says what passes, and Find moves to the records that hold a text.
TEST_F(Form1CommandsTest, DataCommandsSortFilterAndFindFromTheKeyboard) {
  EXPECT_FALSE(Action("SortAscending1")->isEnabled()) << "no table open";
  struct Shortcut {
    const char* action;
    const char* keys;
  };
  for (const Shortcut& s :
       {Shortcut{"SortAscending1", "F6"}, Shortcut{"SortDescending1", "Ctrl+F6"},
        Shortcut{"Unsort1", "Ctrl+F7"}, Shortcut{"Filter1", "Ctrl+Shift+L"},
        Shortcut{"RemoveFilter1", "Ctrl+Shift+R"}, Shortcut{"Find1", "Ctrl+F"},
        Shortcut{"FindNext1", "F3"}, Shortcut{"FindPrevious1", "Shift+F3"}})
    EXPECT_EQ(Action(s.action)->shortcut(), QKeySequence(QString::fromLatin1(s.keys))) << s.action;
  Open("countries");
  TTable* table = m_form->Table1();
  auto names = [table] {
    QStringList read;
    for (table->First(); !table->Eof(); table->Next())
      read << table->FieldByName(QStringLiteral("name"))->AsString();
    return read;
  };
  const int area = table->FieldByName(QStringLiteral("area"))->Index();
  FocusCell(area);
  Press(Qt::Key_F6, Qt::ControlModifier);
  EXPECT_EQ(names(), QStringList({"Chile", "Iceland", "Malta"}));
  EXPECT_TRUE(Action("Unsort1")->isEnabled());
  FocusCell(area);
  Press(Qt::Key_F6);
  EXPECT_EQ(names(), QStringList({"Malta", "Iceland", "Chile"}));
  // Shift adds the column as the next key.
  FocusCell(table->FieldByName(QStringLiteral("name"))->Index());
  Press(Qt::Key_F6, Qt::ShiftModifier);
  ASSERT_EQ(table->View().sort.size(), 2u);
  EXPECT_EQ(table->View().sort[1].field, QStringLiteral("name"));
  FocusCell(area);
  Press(Qt::Key_F7, Qt::ControlModifier);
  EXPECT_TRUE(table->View().Empty());
  EXPECT_EQ(names(), QStringList({"Iceland", "Malta", "Chile"}));

  // The filter window, on the current column's row: area greater than 1000.
  QString startedOn;  // the object name of the control the keyboard starts on
  testsupport::AnswerNextDialog<QDialog>([&](QDialog& dialog) {
    if (const QWidget* focus = dialog.focusWidget()) startedOn = focus->objectName();
    dialog.findChild<QComboBox*>(QStringLiteral("Test_area"))->setCurrentIndex(5);
    dialog.findChild<QLineEdit*>(QStringLiteral("Value_area"))->setText(QStringLiteral("1000"));
    dialog.accept();
  });
  Action("Filter1")->trigger();
  EXPECT_EQ(startedOn, QStringLiteral("Test_area"));
  EXPECT_EQ(names(), QStringList({"Iceland", "Chile"}));
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(m_form->windowTitle(),
            QStringLiteral("Tessera v1.0 Demo \u2014 Filter on: 2 records pass"));
  // Generate HTML writes the records as the grid shows them: filtered, and sorted.
  FocusCell(area);
  Press(Qt::Key_F6, Qt::ControlModifier);
  ASSERT_EQ(names(), QStringList({"Chile", "Iceland"}));
  m_form->GenerateHTML1()->trigger();
  delete Notice();
  QFile document(m_folder->TempDir() + QStringLiteral("/HTM1.htm"));
  ASSERT_TRUE(document.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(document.readAll());
  EXPECT_GE(html.indexOf(QStringLiteral("Chile")), 0);
  EXPECT_LT(html.indexOf(QStringLiteral("Chile")), html.indexOf(QStringLiteral("Iceland")));
  EXPECT_EQ(html.indexOf(QStringLiteral("Malta")), -1);
  Press(Qt::Key_F7, Qt::ControlModifier);
  Action("RemoveFilter1")->trigger();
  EXPECT_EQ(m_form->windowTitle(), QStringLiteral("Tessera v1.0 Demo"));
  EXPECT_EQ(names().size(), 3);

  // Find, then Find Next from the keyboard; a text no record holds says so.
  FocusCell(0);
  Action("Find1")->trigger();
  QDialog* find = m_form->findChild<QDialog*>(QStringLiteral("FindDialog"));
  ASSERT_NE(find, nullptr);
  find->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("L"));
  find->findChild<QPushButton*>(QStringLiteral("FindNextButton"))->click();
  EXPECT_EQ(table->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Malta"));
  find->close();
  m_form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  m_form->Tessera1()->setFocus();
  Press(Qt::Key_F3);
  EXPECT_EQ(table->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Chile"));
  QString said;
  testsupport::AnswerNextDialog<QMessageBox>([&](QMessageBox& box) {
    said = box.text();
    box.accept();
  });
  Press(Qt::Key_F3);
  EXPECT_EQ(said, QStringLiteral("No record after this one holds \u201cL\u201d"));
  EXPECT_EQ(table->FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Chile"));
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

#include "TForm1CommandsTest.moc"
