// Database files in the main window: File, Open Database File (its file dialog answered
// as a user would), a file dropped on the window, the command line's database and table,
// and File, Recent across starts, kept in the user's XDG configuration folder.
#include "AppTestFixture.h"
#include "TForm1.h"
#include "TRecentList.h"
#include "TTable.h"
#include "tessera.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <memory>

using apptest::AnswerNextDialog;
using apptest::Choose;
using apptest::DemoFolder;
using apptest::Items;
using apptest::MessageLog;

namespace {

class Form1FilesTest : public apptest::ProgramTest {
protected:
  void SetUp() override {
    MakeFolder();
    ASSERT_TRUE(QDir(m_folder->Path(QString())).mkpath(QStringLiteral("other")));
    apptest::Exec(Sales(),
                  "CREATE TABLE orders (id INTEGER, amount INTEGER);"
                  "INSERT INTO orders VALUES (1, 250), (2, 75);");
    apptest::Exec(OtherSales(), "CREATE TABLE invoices (id INTEGER);");
    StartLogged();
  }

  QString Sales() const { return m_folder->Path(QStringLiteral("sales.db")); }
  QString OtherSales() const { return m_folder->Path(QStringLiteral("other/sales.db")); }
  QString Wrecked() const { return m_folder->Path(QStringLiteral("wrecked.db")); }
  QString RecentFile() const {
    return m_folder->ConfigHome() + QStringLiteral("/tessera/recent.ini");
  }

  // The paths File, Recent lists, in its order, and the captions they are shown with.
  QStringList RecentPaths() const {
    QStringList paths;
    for (QAction* item : m_form->Recent1()->actions())
      if (item->isVisible()) paths << item->data().toString();
    return paths;
  }
  QStringList RecentCaptions() const {
    QStringList captions;
    for (QAction* item : m_form->Recent1()->actions())
      if (item->isVisible()) captions << item->text();
    return captions;
  }
  QAction* RecentItem(const QString& path) const {
    for (QAction* item : m_form->Recent1()->actions())
      if (item->isVisible() && item->data().toString() == path) return item;
    return nullptr;
  }

  // File, Open Database File, answered with `path` (empty: cancelled).
  void OpenThroughTheDialog(const QString& path) {
    bool asked = false;
    AnswerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
      asked = true;
      if (path.isEmpty()) {
        dialog.reject();
        return;
      }
      dialog.selectFile(path);
      // QFileDialog's own accept, which checks the file as the dialog's Open button does
      // (public on QDialog only).
      static_cast<QDialog&>(dialog).accept();
    });
    m_form->OpenDatabaseFile1()->trigger();
    EXPECT_TRUE(asked) << "no file dialog";
  }

  // What the Database box, the Table box and the table show.
  void ExpectChosen(const QString& boxText, const QString& database, const QStringList& tables) {
    EXPECT_EQ(m_form->dbcombo()->currentText(), boxText);
    EXPECT_EQ(Items(m_form->Tablecombo()), tables);
    EXPECT_EQ(m_form->Tablecombo()->currentText(), QString());
    EXPECT_FALSE(m_form->Table1()->Active());
    EXPECT_EQ(m_form->Table1()->DatabaseName(), database);
  }
};

TEST_F(Form1FilesTest, TheFileDialogOffersSqliteFilesAndAllFiles) {
  QStringList filters;
  QFileDialog::FileMode mode = QFileDialog::Directory;
  QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptSave;
  AnswerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
    filters = dialog.nameFilters();
    mode = dialog.fileMode();
    acceptMode = dialog.acceptMode();
    dialog.reject();
  });
  m_form->OpenDatabaseFile1()->trigger();
  EXPECT_EQ(filters,
            (QStringList{"SQLite databases (*.db *.sqlite *.sqlite3 *.db3)", "All files (*)"}));
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  EXPECT_EQ(acceptMode, QFileDialog::AcceptOpen);
  // Cancelled: nothing changed, nothing remembered.
  EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "WRECKED"}));
  EXPECT_TRUE(m_log->Texts().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(RecentFile()));
}

TEST_F(Form1FilesTest, ControlOOnTheWindowOpensTheFileDialog) {
  m_form->show();
  m_form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  bool asked = false;
  AnswerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
    asked = true;
    dialog.reject();
  });
  QTest::keyClick(m_form.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(asked);
}

// The chosen file becomes an entry named after the file, with its path as the tool tip;
// it is chosen and its tables listed as for an alias, and the table opens from it.
TEST_F(Form1FilesTest, AChosenFileBecomesAnEntryAndListsItsTables) {
  OpenThroughTheDialog(Sales());
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  QComboBox* box = m_form->dbcombo();
  EXPECT_EQ(Items(box), (QStringList{"DEMO", "sales.db", "WRECKED"}));
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_EQ(box->itemData(1, Qt::ToolTipRole).toString(), Sales());
  EXPECT_EQ(box->toolTip(), Sales());
  ExpectChosen(QStringLiteral("sales.db"), Sales(), {"orders"});

  Choose(m_form->Tablecombo(), QStringLiteral("orders"));
  EXPECT_TRUE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->DatabaseName(), Sales());
  EXPECT_EQ(m_form->Tessera1()->Columns().Count(), 2);

  // Back to an alias by the arrow keys, and to the file again: its entry is a choice like
  // any other. An alias has no tool tip.
  Choose(box, QStringLiteral("DEMO"));
  EXPECT_EQ(box->toolTip(), QString());
  ExpectChosen(QStringLiteral("DEMO"), QStringLiteral("DEMO"), {"alpha", "Beta", "countries"});
  Choose(box, QStringLiteral("sales.db"));
  ExpectChosen(QStringLiteral("sales.db"), Sales(), {"orders"});
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// One entry per file, however it is reached; two files of one name are two entries, told
// apart by their tool tips.
TEST_F(Form1FilesTest, TheSameFileIsOneEntry) {
  ASSERT_TRUE(QFile::link(Sales(), m_folder->Path(QStringLiteral("link.db"))));
  const QString ways[] = {Sales(), m_folder->Path(QStringLiteral("other/../sales.db")),
                          m_folder->Path(QStringLiteral("link.db"))};
  for (const QString& way : ways) {
    SCOPED_TRACE(way.toStdString());
    OpenThroughTheDialog(way);
    EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "sales.db", "WRECKED"}));
    ExpectChosen(QStringLiteral("sales.db"), Sales(), {"orders"});
  }
  OpenThroughTheDialog(OtherSales());
  QComboBox* box = m_form->dbcombo();
  EXPECT_EQ(Items(box), (QStringList{"DEMO", "sales.db", "sales.db", "WRECKED"}));
  EXPECT_EQ(box->toolTip(), OtherSales());
  ExpectChosen(QStringLiteral("sales.db"), OtherSales(), {"invoices"});
  // The other entry of the same name, one up in the list.
  QTest::keyClick(box, box->itemData(1).toString() == Sales() ? Qt::Key_Up : Qt::Key_Down);
  EXPECT_EQ(box->toolTip(), Sales());
  ExpectChosen(QStringLiteral("sales.db"), Sales(), {"orders"});
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

TEST_F(Form1FilesTest, AFileThatIsNoDatabaseGivesTheDataLayersError) {
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  Choose(m_form->Tablecombo(), QStringLiteral("countries"));
  ASSERT_TRUE(m_form->Table1()->Active());
  m_log->Clear();
  OpenThroughTheDialog(Wrecked());
  ASSERT_EQ(m_log->Messages().size(), 1u) << m_log->Texts().join(" | ").toStdString();
  EXPECT_EQ(m_log->Messages().front().Kind, mbkError);
  EXPECT_EQ(m_log->Messages().front().Text,
            QStringLiteral("File '%1' is not a SQLite database.").arg(Wrecked()));
  // As for an alias that cannot be listed, the boxes and the table stay as they were; the
  // file's entry does not stay in the list.
  EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "WRECKED"}));
  EXPECT_EQ(m_form->dbcombo()->currentText(), QStringLiteral("DEMO"));
  EXPECT_EQ(m_form->Tablecombo()->count(), 3);
  EXPECT_EQ(m_form->Tablecombo()->currentText(), QStringLiteral("countries"));
  EXPECT_TRUE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->DatabaseName(), QStringLiteral("DEMO"));
  // Never remembered.
  EXPECT_FALSE(QFileInfo::exists(RecentFile()));
  EXPECT_TRUE(RecentPaths().isEmpty());
}

// A drag of one database file is taken as a copy, and the file is opened once the drop is
// over (from the event loop); what is not one local file is refused.
TEST_F(Form1FilesTest, ADroppedFileOpensAsIfChosen) {
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  const QPoint where(300, 200);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Sales())});
  QDragEnterEvent enter(where, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QCoreApplication::sendEvent(m_form.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(where, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(m_form.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(m_form->dbcombo()->count(), 2) << "opened inside the drop";
  QCoreApplication::processEvents();
  EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "sales.db", "WRECKED"}));
  ExpectChosen(QStringLiteral("sales.db"), Sales(), {"orders"});
  EXPECT_EQ(RecentPaths(), QStringList{Sales()});
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

TEST_F(Form1FilesTest, ADropOfAnythingButOneFileIsRefused) {
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  struct Case {
    const char* scenario;
    QList<QUrl> urls;
    Qt::DropActions actions;
  } const cases[] = {
      {"two files",
       {QUrl::fromLocalFile(Sales()), QUrl::fromLocalFile(OtherSales())},
       Qt::CopyAction},
      {"a folder", {QUrl::fromLocalFile(m_folder->Path(QStringLiteral("other")))}, Qt::CopyAction},
      {"a file that is not there",
       {QUrl::fromLocalFile(m_folder->Path("gone.db"))},
       Qt::CopyAction},
      {"a web address", {QUrl(QStringLiteral("https://example.org/sales.db"))}, Qt::CopyAction},
      {"no copy allowed", {QUrl::fromLocalFile(Sales())}, Qt::MoveAction},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    QMimeData data;
    data.setUrls(c.urls);
    QDragEnterEvent enter(QPoint(300, 200), c.actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPoint(300, 200), c.actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form.get(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "WRECKED"}));
  }
  // Plain text is no file either.
  QMimeData text;
  text.setText(Sales());
  QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(m_form.get(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// What the command line names, opened as main() opens it once the window has started.
TEST_F(Form1FilesTest, TheCommandLinesDatabaseAndTableOpenAsIfChosen) {
  struct Case {
    const char* scenario;
    QString database;
    QString table;
    QString boxText;
    QString databaseName;  // the table's, afterwards
    QString tableName;
    bool active;
    QStringList errors;
  } const cases[] = {
      {"an alias", "DEMO", "", "DEMO", "DEMO", "", false, {}},
      {"an alias and a table in another case",
       "demo",
       "COUNTRIES",
       "DEMO",
       "DEMO",
       "countries",
       true,
       {}},
      {"a file and its table", Sales(), "orders", "sales.db", Sales(), "orders", true, {}},
      // A database that cannot be listed does not stay in the box.
      {"a bad database: no table asked for",
       "NOWHERE",
       "countries",
       "",
       "",
       "",
       false,
       {"Database 'NOWHERE' is not an alias and not a database file."}},
      {"a file that is not there",
       m_folder->Path("gone.db"),
       "",
       "",
       "",
       "",
       false,
       {QStringLiteral("Database '%1' is not an alias and not a database file.")
            .arg(m_folder->Path("gone.db"))}},
      {"a bad table",
       "DEMO",
       "nosuch",
       "DEMO",
       "DEMO",
       "nosuch",
       false,
       {"Table 'nosuch' does not exist in database 'DEMO'."}},
      {"a file that is no database",
       Wrecked(),
       "",
       "",
       "",
       "",
       false,
       {QStringLiteral("File '%1' is not a SQLite database.").arg(Wrecked())}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    Start();
    m_log->Clear();
    m_form->OpenGiven(c.database, c.table);
    EXPECT_EQ(m_log->Texts(), c.errors);
    for (const TMessageBoxRequest& box : m_log->Messages()) EXPECT_EQ(box.Kind, mbkError);
    EXPECT_EQ(m_form->dbcombo()->currentText(), c.boxText);
    if (!c.errors.isEmpty() && c.tableName.isEmpty())
      EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "WRECKED"}));
    EXPECT_EQ(m_form->Table1()->DatabaseName(), c.databaseName);
    EXPECT_EQ(m_form->Table1()->TableName(), c.tableName);
    EXPECT_EQ(m_form->Table1()->Active(), c.active);
    // The program carries on: the user's choices work as ever. (The arrow keys may pass
    // WRECKED on the way to DEMO, which says so; only the table's choice is checked.)
    Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
    m_log->Clear();
    Choose(m_form->Tablecombo(), QStringLiteral("alpha"));
    EXPECT_TRUE(m_form->Table1()->Active());
    EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  }
}

// A relative path counts from the working folder; the entry and the list keep it whole.
TEST_F(Form1FilesTest, ARelativePathOnTheCommandLineIsTheWorkingFoldersFile) {
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(m_folder->Path(QStringLiteral("other"))));
  m_form->OpenGiven(QStringLiteral("../sales.db"), QStringLiteral("orders"));
  QDir::setCurrent(before);
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  EXPECT_EQ(m_form->dbcombo()->toolTip(), Sales());
  EXPECT_EQ(m_form->Table1()->DatabaseName(), Sales());
  EXPECT_TRUE(m_form->Table1()->Active());
  EXPECT_EQ(RecentPaths(), QStringList{Sales()});
}

// With no arguments and nothing saved the program starts as it always has, and choosing
// aliases writes nothing.
TEST_F(Form1FilesTest, NothingIsSavedUntilAFileIsOpened) {
  EXPECT_FALSE(m_form->Recent1()->isEnabled());
  EXPECT_TRUE(RecentPaths().isEmpty());
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  Choose(m_form->Tablecombo(), QStringLiteral("countries"));
  m_form->OpenGiven(QStringLiteral("DEMO"), QStringLiteral("alpha"));
  Start();
  EXPECT_TRUE(QDir(m_folder->ConfigHome()).isEmpty());
  EXPECT_FALSE(m_form->Recent1()->isEnabled());
}

// The files opened are listed newest first in File, Recent, and again at the next start;
// the Database box itself starts as ever, with the aliases alone.
TEST_F(Form1FilesTest, RecentFilesAreListedAcrossStarts) {
  OpenThroughTheDialog(Sales());
  m_form->OpenGiven(OtherSales(), QString());
  EXPECT_EQ(RecentPaths(), (QStringList{OtherSales(), Sales()}));
  EXPECT_TRUE(QFileInfo(RecentFile()).isFile());

  Start();
  EXPECT_TRUE(m_form->Recent1()->isEnabled());
  EXPECT_EQ(RecentPaths(), (QStringList{OtherSales(), Sales()}));
  EXPECT_EQ(RecentCaptions(), (QStringList{"&1 " + OtherSales(), "&2 " + Sales()}));
  EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "WRECKED"}));
  EXPECT_EQ(m_form->dbcombo()->currentIndex(), -1);

  // Chosen from the list: opened as from the dialog, and first in the list again.
  QAction* sales = RecentItem(Sales());
  ASSERT_NE(sales, nullptr);
  sales->trigger();
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  ExpectChosen(QStringLiteral("sales.db"), Sales(), {"orders"});
  EXPECT_EQ(RecentPaths(), (QStringList{Sales(), OtherSales()}));
  Start();
  EXPECT_EQ(RecentPaths(), (QStringList{Sales(), OtherSales()}));
}

TEST_F(Form1FilesTest, TheRecentListKeepsTheLastEight) {
  QStringList opened;
  for (int i = 1; i <= 9; ++i) {
    const QString path = m_folder->Path(QStringLiteral("db%1.sqlite").arg(i));
    apptest::Exec(path, "CREATE TABLE t (x INTEGER);");
    m_form->OpenDatabaseFile(path);
    opened.prepend(path);
  }
  // Opening one again moves it up instead of listing it twice.
  m_form->OpenDatabaseFile(opened[3]);
  opened.move(3, 0);
  opened.removeLast();
  ASSERT_EQ(opened.size(), TRecentList::kDatabaseCapacity);
  EXPECT_EQ(RecentPaths(), opened);
  Start();
  EXPECT_EQ(RecentPaths(), opened);
  EXPECT_EQ(RecentCaptions().front(), "&1 " + opened.front());
  EXPECT_EQ(RecentCaptions().back(), "&8 " + opened.back());
}

TEST_F(Form1FilesTest, AMissingRecentFileIsTakenOffTheListWithAMessage) {
  m_form->OpenDatabaseFile(Sales());
  m_form->OpenDatabaseFile(OtherSales());
  Start();
  ASSERT_TRUE(QFile::remove(Sales()));
  QAction* gone = RecentItem(Sales());
  ASSERT_NE(gone, nullptr);
  gone->trigger();
  ASSERT_EQ(m_log->Messages().size(), 1u);
  EXPECT_EQ(m_log->Messages().front().Kind, mbkError);
  EXPECT_EQ(m_log->Messages().front().Text,
            QStringLiteral("Database file '%1' no longer exists; it was taken off the recent "
                           "list.")
                .arg(Sales()));
  EXPECT_EQ(RecentPaths(), QStringList{OtherSales()});
  EXPECT_EQ(Items(m_form->dbcombo()), (QStringList{"DEMO", "WRECKED"}));
  Start();
  EXPECT_EQ(RecentPaths(), QStringList{OtherSales()});
}

// The list file is an INI file a person may edit: repeats and a ninth entry are dropped.
TEST(RecentDatabases, ReadsAHandEditedFileByItsRules) {
  QTemporaryDir dir;
  const QString fileName = dir.filePath(QStringLiteral("tessera/recent.ini"));
  {
    QDir().mkpath(dir.filePath(QStringLiteral("tessera")));
    QSettings settings(fileName, QSettings::IniFormat);
    const QStringList written{"/a.db", "/b.db", "/a.db", "/c, d.db", "/e.db",
                              "/f.db", "/g.db", "/h.db", "/i.db",    "/j.db"};
    settings.beginWriteArray(QStringLiteral("recent"));
    for (int i = 0; i < written.size(); ++i) {
      settings.setArrayIndex(i);
      settings.setValue(QStringLiteral("file"), written[i]);
    }
    settings.endArray();
  }
  TRecentList recent = TRecentList::Databases(fileName);
  EXPECT_EQ(recent.Items(), (QStringList{"/a.db", "/b.db", "/c, d.db", "/e.db", "/f.db", "/g.db",
                                         "/h.db", "/i.db"}));
  recent.Remove(QStringLiteral("/b.db"));
  recent.Add(QStringLiteral("/z.db"));
  EXPECT_EQ(
      TRecentList::Databases(fileName).Items(),
      (QStringList{"/z.db", "/a.db", "/c, d.db", "/e.db", "/f.db", "/g.db", "/h.db", "/i.db"}));
}

}  // namespace
