// File, Open Query: a query run from its window into the main window's grid, its
// parameters, its errors and their place in the text, a writing statement refused, the
// grid read-only on a query while the export and the column dialog work, and the recent
// queries kept across starts.
#include "AppTestFixture.h"
#include "QStringPrinting.h"
#include "TField.h"
#include "TForm1.h"
#include "TQueryWindow.h"
#include "TRecentList.h"
#include "TTable.h"
#include "Tcolprops.h"
#include "tessera.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using apptest::AnswerNextDialog;
using apptest::Choose;
using apptest::DemoFolder;
using apptest::MessageLog;

namespace {

class QueryWindowTest : public apptest::ProgramTest {
protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  }

  QString Demo() const { return m_folder->Path(QStringLiteral("demo.db")); }
  QString QueriesFile() const {
    return m_folder->ConfigHome() + QStringLiteral("/tessera/queries.ini");
  }

  // File, Open Query; `use` acts in the window as the user would, which must be left
  // closed or be closed by it. Returns whether the window ended accepted (a query ran).
  bool InTheWindow(const std::function<void(TQueryWindow&)>& use) {
    bool shown = false;
    bool accepted = false;
    AnswerNextDialog<TQueryWindow>([&](TQueryWindow& window) {
      shown = true;
      EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
      use(window);
      accepted = window.result() == QDialog::Accepted;
      if (window.isVisible()) window.reject();
    });
    m_form->OpenQuery1()->trigger();
    EXPECT_TRUE(shown) << "no query window";
    return accepted && shown;
  }
  // Puts `sql` into the emptied editor, as a paste would (the test's key clicks type
  // ASCII only).
  static void Write(TQueryWindow& window, const QString& sql) {
    window.Editor()->clear();
    window.Editor()->insertPlainText(sql);
  }
  static void RunByKeys(TQueryWindow& window) {
    QTest::keyClick(window.Editor(), Qt::Key_Return, Qt::ControlModifier);
  }

  // The grid's records, one line each: the fields' texts joined by "|".
  QStringList Rows() const {
    TTable* table = m_form->Table1();
    QStringList rows;
    for (table->First(); !table->Eof(); table->Next()) {
      QStringList values;
      for (const auto& field : table->Fields()) values << field->AsString();
      rows << values.join(QLatin1Char('|'));
    }
    table->First();
    return rows;
  }
};

// The whole way: a parameter the text names but no row gives is reported and gets its
// row; with its value the query runs into the grid, the Table box shows its first line,
// the text joins the recent queries, and a table chosen afterwards puts the grid back.
TEST_F(QueryWindowTest, RunsAQueryWithAParameterIntoTheGrid) {
  const QString sql = QStringLiteral(
      "\n  SELECT name, area\nFROM countries\n"
      "WHERE area > :least ORDER BY area DESC");
  const bool ran = InTheWindow([&](TQueryWindow& window) {
    EXPECT_TRUE(QFontInfo(window.Editor()->font()).fixedPitch());
    Write(window, sql);
    RunByKeys(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.ErrorLabel()->text(), QStringLiteral("Query parameter ':least' has no value"));
    ASSERT_EQ(window.ParamTable()->rowCount(), 1);
    EXPECT_EQ(window.ParamTable()->item(0, 0)->text(), QStringLiteral("least"));
    window.ParamTable()->item(0, 1)->setText(QStringLiteral("1000"));
    QTest::mouseClick(window.RunButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  TTable* table = m_form->Table1();
  ASSERT_TRUE(table->Active());
  EXPECT_EQ(table->SQL(), sql);  // the value went beside the text, not into it
  EXPECT_EQ(table->Params(), (TQueryParams{{"least", "1000"}}));
  EXPECT_EQ(m_form->Tessera1()->Columns().Count(), 2);
  EXPECT_EQ(Rows(), (QStringList{"Chile|756102", "Iceland|103000"}));
  EXPECT_EQ(m_form->Tablecombo()->currentText(), QStringLiteral("SELECT name, area"));
  EXPECT_EQ(m_form->Tablecombo()->findText(QStringLiteral("SELECT name, area")), -1);
  EXPECT_EQ(TRecentList::Queries(QueriesFile()).Items(), QStringList{sql.trimmed()});

  Choose(m_form->Tablecombo(), QStringLiteral("countries"));
  EXPECT_TRUE(table->Active());
  EXPECT_EQ(table->SQL(), QString());
  EXPECT_EQ(table->TableName(), QStringLiteral("countries"));
  EXPECT_EQ(Rows(), (QStringList{"1|Iceland|103000", "2|Malta|316", "3|Chile|756102"}));
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// A refused text keeps the window open with the database's message; the cursor goes to
// the place the message names (and stays where it was when it names none), and the grid
// keeps the table it showed.
TEST_F(QueryWindowTest, AnErrorKeepsTheWindowAndPutsTheCursorAtItsPlace) {
  Choose(m_form->Tablecombo(), QStringLiteral("alpha"));
  const struct {
    const char* sql;
    const char* message;
    int cursor;  // where the cursor goes from the start of the text
  } cases[] = {
      {"SELECT name\nFROM countries base WHERE name = 'x' base",
       "Query: near \"base\": syntax error (at character 50)", 49},
      {"SELECT näme, area\n  FROM countries\n WHERE area > 5 ORDER BY näme",
       "Query: no such column: näme (at character 8)", 7},
      {"SELECT name\nFROM countries WHERE", "Query: incomplete input", 0},
  };
  const bool ran = InTheWindow([&](TQueryWindow& window) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.sql);
      Write(window, QString::fromUtf8(c.sql));
      window.Editor()->moveCursor(QTextCursor::Start);
      RunByKeys(window);
      EXPECT_TRUE(window.isVisible());
      EXPECT_EQ(window.ErrorLabel()->text(), QString::fromUtf8(c.message));
      EXPECT_EQ(window.Editor()->textCursor().position(), c.cursor);
    }
    // Escape closes it, running nothing.
    QTest::keyClick(window.Editor(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  EXPECT_TRUE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->TableName(), QStringLiteral("alpha"));
  EXPECT_EQ(m_form->Table1()->SQL(), QString());
  EXPECT_EQ(m_form->Tablecombo()->currentText(), QStringLiteral("alpha"));
  EXPECT_FALSE(QFile::exists(QueriesFile()));  // only a query that ran is remembered
}

// What would write is refused before it runs: the database is as it was.
TEST_F(QueryWindowTest, AWritingStatementIsRefusedAndChangesNothing) {
  const QString refused = QStringLiteral(
      "Query: only a statement that reads can be run, and this one would change the database "
      "or returns no rows; nothing was changed");
  const struct {
    const char* sql;
    QString message;
  } cases[] = {
      {"DELETE FROM countries", refused},
      {"UPDATE countries SET area = 0 RETURNING id", refused},
      {"DROP TABLE countries", refused},
      {"SELECT 1; DELETE FROM countries",
       QStringLiteral("Query: only one statement can be run, and the text holds more")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    InTheWindow([&](TQueryWindow& window) {
      Write(window, QString::fromUtf8(c.sql));
      QTest::mouseClick(window.RunButton(), Qt::LeftButton);
      EXPECT_TRUE(window.isVisible());
      EXPECT_EQ(window.ErrorLabel()->text(), c.message);
    });
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2(QFile::encodeName(Demo()).constData(), &db, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), sum(area) FROM countries", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 3);
  EXPECT_EQ(sqlite3_column_int(st, 1), 103000 + 316 + 756102);
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_FALSE(m_form->Table1()->Active());
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// The names at hand: a table's columns are listed under it, and a double-click puts a
// name into the text at the cursor, quoted where it must be.
TEST_F(QueryWindowTest, NamesGoIntoTheTextAtTheCursor) {
  InTheWindow([&](TQueryWindow& window) {
    QTreeWidget* names = window.Names();
    QStringList tables;
    for (int i = 0; i < names->topLevelItemCount(); ++i) tables << names->topLevelItem(i)->text(0);
    EXPECT_EQ(tables,
              (QStringList{"alpha", "Beta", "countries", "sqlite_schema", "sqlite_sequence"}));
    QTreeWidgetItem* countries = names->topLevelItem(2);
    names->setCurrentItem(countries);
    QStringList columns;
    for (int i = 0; i < countries->childCount(); ++i) columns << countries->child(i)->text(0);
    EXPECT_EQ(columns, (QStringList{"id", "name", "area"}));

    Write(window, QStringLiteral("SELECT  FROM "));
    window.Editor()->moveCursor(QTextCursor::End);
    names->setCurrentItem(names->topLevelItem(1));
    QTest::mouseClick(window.InsertButton(), Qt::LeftButton);
    QTextCursor cursor = window.Editor()->textCursor();
    cursor.setPosition(7);
    window.Editor()->setTextCursor(cursor);
    QTreeWidgetItem* area = countries->child(2);
    names->setCurrentItem(area);
    const QRect place = names->visualItemRect(area);
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(names->viewport(), Qt::LeftButton, {}, place.center());
    EXPECT_EQ(window.Text(), QStringLiteral("SELECT area FROM \"Beta\""));
    EXPECT_EQ(window.Editor()->textCursor().position(), 11);
  });

  const struct {
    const char* name;
    const char* inserted;
  } cases[] = {{"orders", "orders"},
               {"_t2", "_t2"},
               {"Orders", "\"Orders\""},
               {"2nd", "\"2nd\""},
               {"my table", "\"my table\""},
               {"say \"hi\"", "\"say \"\"hi\"\"\""},
               {"sales.Orders", "sales.\"Orders\""}};
  for (const auto& c : cases)
    EXPECT_EQ(TQueryWindow::QuotedName(QString::fromUtf8(c.name)), QString::fromUtf8(c.inserted))
        << c.name;
}

// A query's grid is read-only, and says so in the error box when typed into; the export
// and the column dialog work on it as on a table's.
TEST_F(QueryWindowTest, AQuerysGridIsReadOnlyAndExportsAndOpensItsColumnDialog) {
  ASSERT_TRUE(InTheWindow([&](TQueryWindow& window) {
    Write(window, QStringLiteral("SELECT name, area * 2 AS twice FROM countries ORDER BY name"));
    RunByKeys(window);
  }));
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  TTessera* grid = m_form->Tessera1();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_X);
  ASSERT_EQ(m_log->Messages().size(), 1u) << m_log->Texts().join(" | ").toStdString();
  EXPECT_EQ(m_log->Messages().front().Kind, mbkError);
  EXPECT_EQ(m_log->Messages().front().Text,
            QStringLiteral("Query is read-only: a query's records are not written back."));
  EXPECT_EQ(m_form->Table1()->State(), dsBrowse);
  m_log->Clear();

  m_form->GenerateHTML1()->trigger();
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  QFile html(m_folder->TempDir() + QStringLiteral("/HTM1.htm"));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QByteArray document = html.readAll();
  for (const char* value : {"Chile", "1512204", "Iceland", "206000", "Malta", "632", "twice"})
    EXPECT_TRUE(document.contains(value)) << value;

  const TRect title = grid->CellRect(1 + grid->IndicatorOffset(), 0);
  const QPoint at((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2);
  QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
  QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
  const std::vector<QWidget*> dialogs = grid->ColumnDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  auto* dialog = qobject_cast<Tcolprops*>(dialogs.front());
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->Field(), nullptr);
  EXPECT_EQ(dialog->Field()->FieldName(), QStringLiteral("twice"));
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
}

// The queries run are kept across starts, newest first and each once, and one picked
// from the window's list comes back into the editor whole.
TEST_F(QueryWindowTest, RecentQueriesAreKeptAndPickedBack) {
  const QString first = QStringLiteral("SELECT name\nFROM countries -- all; \"x\" = 'y'");
  const QString second = QStringLiteral("SELECT y FROM alpha");
  for (const QString& sql : {first, second, first}) {
    ASSERT_TRUE(InTheWindow([&](TQueryWindow& window) {
      Write(window, sql);
      RunByKeys(window);
    }));
  }
  Start();
  EXPECT_EQ(TRecentList::Queries(QueriesFile()).Items(), (QStringList{first, second}));
  InTheWindow([&](TQueryWindow& window) {
    EXPECT_EQ(window.Text(), QString());  // a new start shows no query in the grid
    QComboBox* recent = window.RecentQueries();
    ASSERT_EQ(recent->count(), 2);
    EXPECT_EQ(recent->itemText(0),
              QStringLiteral("SELECT name FROM countries -- all; \"x\" = 'y'"));
    recent->setCurrentIndex(1);
    emit recent->activated(1);
    EXPECT_EQ(window.Text(), second);
    recent->setCurrentIndex(0);
    emit recent->activated(0);
    EXPECT_EQ(window.Text(), first);
  });

  // At most twenty, the oldest dropped.
  TRecentList list = TRecentList::Queries(QueriesFile());
  for (int i = 1; i <= 25; ++i) list.Add(QStringLiteral("SELECT %1").arg(i));
  const QStringList kept = TRecentList::Queries(QueriesFile()).Items();
  ASSERT_EQ(kept.size(), TRecentList::kQueryCapacity);
  EXPECT_EQ(kept.front(), QStringLiteral("SELECT 25"));
  EXPECT_EQ(kept.back(), QStringLiteral("SELECT 6"));
}

}  // namespace
