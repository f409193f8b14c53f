#pragma once
// What the window tests share: one GUI application for the test program, a demo
// database and an alias file of their own in a temporary folder, and the message boxes
// the program raised, captured through the application's message hook.
#include "AnswerNextDialog.h"
#include "EnvGuard.h"
#include "TApplication.h"
#include "TForm1.h"

#include "MessageLog.h"
#include "SqliteScript.h"
#include "TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <vector>

namespace apptest {

inline QApplication& App() { return testsupport::TestApp(); }

inline void Exec(const QString& path, const char* sql) { testsupport::RunSqlite(path, sql); }

// The user picks an entry with the arrow keys, as from the drop-down list. Every step is
// a choice; one that the program refuses (the box goes back) ends the walk as a failure.
inline void Choose(QComboBox* combo, const QString& text) {
  const int target = combo->findText(text, Qt::MatchExactly);
  ASSERT_GE(target, 0) << text.toStdString() << " is not listed";
  while (combo->currentIndex() != target) {
    const int step = combo->currentIndex() < target ? 1 : -1;
    const int expected = combo->currentIndex() + step;
    QTest::keyClick(combo, step > 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), expected)
        << "the box did not keep " << combo->itemText(expected).toStdString();
  }
}

// The texts of a box's list, in its order.
inline QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

using testsupport::MessageLog;

using testsupport::AnswerNextDialog;

// A folder holding demo.db and a file that is not a database, with an alias file that
// names them DEMO and WRECKED, the temporary folder the initial HTML file name points
// into, and an empty configuration folder of the user's ($XDG_CONFIG_HOME) where the
// program keeps what it remembers between runs.
class DemoFolder {
public:
  DemoFolder() {
    App();
    EXPECT_TRUE(m_dir.isValid());
    const QString db = Path(QStringLiteral("demo.db"));
    Exec(db,
         "CREATE TABLE countries (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(20), "
         "area INTEGER);"
         "INSERT INTO countries (name, area) VALUES ('Iceland', 103000), ('Malta', 316), "
         "('Chile', 756102);"
         "CREATE TABLE Beta (x INTEGER);"
         "CREATE TABLE alpha (y VARCHAR(10));");
    QFile broken(Path(QStringLiteral("wrecked.db")));
    EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is not a database file, whatever its name says\n");
    broken.close();
    QFile aliases(Path(QStringLiteral("aliases.ini")));
    EXPECT_TRUE(aliases.open(QIODevice::WriteOnly));
    aliases.write(
        "[DEMO]\ndriver=sqlite\npath=demo.db\n"
        "[WRECKED]\ndriver=sqlite\npath=wrecked.db\n");
    aliases.close();
    QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
    QDir(m_dir.path()).mkdir(QStringLiteral("config"));
  }
  DemoFolder(const DemoFolder&) = delete;
  DemoFolder& operator=(const DemoFolder&) = delete;

  QString Path(const QString& name) const { return m_dir.filePath(name); }
  QString TempDir() const { return m_dir.filePath(QStringLiteral("tmp")); }
  QString ConfigHome() const { return m_dir.filePath(QStringLiteral("config")); }

private:
  QTemporaryDir m_dir;
  testsupport::EnvGuard m_aliases{"TESSERA_ALIASES",
                                  QFile::encodeName(Path(QStringLiteral("aliases.ini")))};
  testsupport::EnvGuard m_tmp{"TMPDIR", QFile::encodeName(TempDir())};
  testsupport::EnvGuard m_configHome{"XDG_CONFIG_HOME", QFile::encodeName(ConfigHome())};
};

// The program on a demo folder, its messages logged: what most of its tests start from.
class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    MakeFolder();
    StartLogged();
  }
  void TearDown() override {
    m_form.reset();
    m_log.reset();
    m_folder.reset();
  }
  // The two halves of SetUp, for a test that adds to the folder before the start.
  void MakeFolder() { m_folder = std::make_unique<DemoFolder>(); }
  void StartLogged() {
    m_log = std::make_unique<MessageLog>();
    Start();
  }
  // A start of the program: a new main window, as main() makes it.
  void Start() {
    m_form.reset();
    m_form = std::make_unique<TForm1>();
  }
  std::unique_ptr<DemoFolder> m_folder;
  std::unique_ptr<MessageLog> m_log;
  std::unique_ptr<TForm1> m_form;
};

}  // namespace apptest
