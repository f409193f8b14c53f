/*
 * Tests TTessera, a grid that shows a table and writes its records as an HTML table, against
 * SQLite tables made with SQL. A typical test creates a table with Sql, opens it with Open, links
 * it to a grid through Attach, sets a file name and calls GenerateHTML. It then compares the lines
 * of the file, the logged messages, or the state left in the table and the application. The
 * palette, the pointer and the working directory belong to the whole process, so the order in
 * which a test sets, exports, restores and checks them matters. LockedAfterWalkTable adds a second
 * database connection, which makes the step after the last record fail or wait.
 */
#include "ExportFixture.h"

#include "EReturnToRecordError.h"
#include "Exception.h"
#include "ExportDocument.h"
#include "MessageLog.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TScreen.h"
#include "TestApplication.h"
#include "tessera.h"

#include <QApplication>
#include <QPalette>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

// Exposes the loader's "loading finished" step.
class TLoadableTessera : public TTessera {
public:
  using TTessera::Loaded;
};

class TesseraTest : public exportfixture::ExportTest {
protected:
  void SetUp() override {
    // The application object has to exist before a widget is constructed, so it is made before the
    // base set-up runs.
    testsupport::TestApp();
    ExportTest::SetUp();
  }
  // A grid showing the table through a data source.
  void Attach(TTessera& grid, TTable& table) {
    // The fixture owns the data source and the grid only gets a raw pointer. A grid local to a
    // test is destroyed before the fixture's members, so the source outlives it.
    m_source = std::make_unique<TDataSource>(&table);
    grid.SetDataSource(m_source.get());
  }
  std::unique_ptr<TDataSource> m_source;
};

TEST_F(TesseraTest, ConstructionDefaults) {
  TTessera grid;
  EXPECT_EQ(grid.HTMLFileName(), "tessera.htm");
  EXPECT_EQ(grid.HTMLTitle(), "");
  EXPECT_EQ(grid.HTMLTableWidth(), 100);
  EXPECT_TRUE(grid.HTMLRelativeWidth());
  EXPECT_EQ(grid.HTMLBorder(), 1);
  EXPECT_EQ(grid.HTMLCellSpacing(), 0);
  EXPECT_EQ(grid.HTMLCellPadding(), 0);
  EXPECT_EQ(grid.HTMLBreak(), "");
  EXPECT_EQ(grid.HTMLBreakAction(), baNone);
  EXPECT_TRUE(grid.ShowImages());
  EXPECT_TRUE(grid.ShowMemoText());
  EXPECT_EQ(grid.Color(), clBtnFace);
  EXPECT_FALSE(grid.DataLinkActive());
  EXPECT_EQ(grid.RequestedRowHeight(), 17);
  // The requested height of 17 waits until a layout pass. DataLinkActivityAndRowHeight sees it
  // arrive once a table is attached.
  EXPECT_EQ(grid.DefaultRowHeight(), 24) << "applied only at the first layout pass";
  EXPECT_TRUE(grid.GridOptions().testFlag(goRowSizing));
}

TEST_F(TesseraTest, FileNameRuleUsesTheComponentName) {
  TTessera grid;
  grid.setObjectName("Tessera1");
  // An empty name falls back to the object name plus ".htm", and to "tessera.htm" when the object
  // has no name either. A name given without an extension gets ".htm".
  grid.SetHTMLFileName("");
  EXPECT_EQ(grid.HTMLFileName(), "Tessera1.htm");
  grid.SetHTMLFileName("report");
  EXPECT_EQ(grid.HTMLFileName(), "report.htm");
  grid.setObjectName("");
  grid.SetHTMLFileName("");
  EXPECT_EQ(grid.HTMLFileName(), "tessera.htm");
}

TEST_F(TesseraTest, SettersClamp) {
  TTessera grid;
  struct Case {
    bool relative;
    int value;
    int stored;
  };
  // The limits depend on the mode: 40 to 200 when relative, 100 to 2000 when absolute. The same 5
  // is therefore stored as 40 in one mode and as 100 in the other.
  const Case widths[] = {{true, 5, 40}, {true, 500, 200}, {false, 5, 100}, {false, 5000, 2000}};
  for (const auto& c : widths) {
    // The mode goes first because the width is clamped against the mode in force when it is set.
    grid.SetHTMLRelativeWidth(c.relative);
    grid.SetHTMLTableWidth(c.value);
    EXPECT_EQ(grid.HTMLTableWidth(), c.stored) << c.value;
  }
  grid.SetHTMLRelativeWidth(true);
  // 40 is the lowest relative width but lies under the absolute minimum of 100, so it shows
  // whether a mode change touches the stored width.
  grid.SetHTMLTableWidth(40);
  grid.SetHTMLRelativeWidth(false);
  EXPECT_EQ(grid.HTMLTableWidth(), 40) << "changing the mode does not clamp again";
  // The three settings share the range 0 to 64. The values sit on and just past the limits: -5
  // becomes 0, 64 stays, 65 becomes 64.
  for (int value : {-5, 0, 64, 65, 1000}) {
    grid.SetHTMLBorder(value);
    grid.SetHTMLCellSpacing(value);
    grid.SetHTMLCellPadding(value);
    const int expected = value < 0 ? 0 : (value > 64 ? 64 : value);
    EXPECT_EQ(grid.HTMLBorder(), expected);
    EXPECT_EQ(grid.HTMLCellSpacing(), expected);
    EXPECT_EQ(grid.HTMLCellPadding(), expected);
  }
}

TEST_F(TesseraTest, StoredPairLoadsBackUnchanged) {
  struct Case {
    int width;
    bool relative;
  };
  const Case cases[] = {{1500, false}, {100, false}, {40, true}, {200, true}};
  for (const auto& c : cases) {
    TLoadableTessera grid;
    // Between BeginLoading and Loaded the width is taken as it comes. It arrives before its mode,
    // so 1500 would otherwise be cut to 200 by the relative limits a new grid starts with.
    grid.BeginLoading();
    // Stored order: the width first, then the mode.
    grid.SetHTMLTableWidth(c.width);
    grid.SetHTMLRelativeWidth(c.relative);
    grid.Loaded();
    EXPECT_EQ(grid.HTMLTableWidth(), c.width);
    EXPECT_FALSE(grid.Loading());
    // The sum is above both upper limits: 1500 + 5000 ends as 2000 in absolute mode, 40 + 5000 as
    // 200 in relative mode.
    grid.SetHTMLTableWidth(c.width + 5000);  // the ordinary clamp is back
    EXPECT_EQ(grid.HTMLTableWidth(), c.relative ? 200 : 2000);
  }
}

TEST_F(TesseraTest, DataLinkActivityAndRowHeight) {
  Sql("CREATE TABLE t (a INTEGER)");
  TTable& table = Open("t");
  TTessera grid;
  Attach(grid, table);
  EXPECT_TRUE(grid.DataLinkActive());
  EXPECT_EQ(grid.DefaultRowHeight(), 17);
  // The link follows the table itself: closing and reopening changes its activity without
  // attaching again.
  table.Close();
  EXPECT_FALSE(grid.DataLinkActive());
  table.Open();
  EXPECT_TRUE(grid.DataLinkActive());
}

TEST_F(TesseraTest, ColumnKindFollowsTheFieldType) {
  // Columns are matched to the expected kinds by position. BYTES, VARBYTES and the unknown type
  // WHATEVER are shown as text, like VARCHAR.
  Sql("CREATE TABLE t (g GRAPHIC, b BLOB, o OLE, tb TYPEDBINARY, f FLOAT, c MONEY, n NUMERIC,"
      " s SMALLINT, i INTEGER, w WORD, d DATE, tm TIME, dt DATETIME, m MEMO, fm FMTMEMO,"
      " bo BOOLEAN, st VARCHAR(5), by BYTES(2), vb VARBYTES(2), u WHATEVER)");
  TTable& table = Open("t");
  TTessera grid;
  Attach(grid, table);
  const TCellKind expected[] = {ckPicture,  ckPicture,  ckPicture,  ckPicture, ckDecimal,
                                ckDecimal,  ckDecimal,  ckInteger,  ckInteger, ckInteger,
                                ckDateTime, ckDateTime, ckDateTime, ckMemo,    ckMemo,
                                ckBoolean,  ckText,     ckText,     ckText,    ckText};
  // Stops the test on a wrong count, since the loop below would otherwise ask for columns that are
  // not there.
  ASSERT_EQ(grid.Columns().Count(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(grid.ColumnKind(i), expected[i]) << "column " << i;
  // The nearest indexes outside 0 to 19. Both must raise the error; without the ADD_FAILURE a call
  // that returned normally would pass unnoticed.
  for (int bad : {-1, 20}) {
    try {
      grid.ColumnKind(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds");
    }
  }
}

TEST_F(TesseraTest, NothingWrittenWithoutAnOpenDataset) {
  Sql("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1)");
  TTable& table = Open("t");
  // The grid keeps its default file name here, so a file written by mistake would land in this
  // directory, where the check for tessera.htm looks.
  QDir::setCurrent(m_dir.path());
  testsupport::MessageLog messages;
  {
    TTessera grid;
    EXPECT_FALSE(grid.GenerateHTML()) << "no data source";
    TDataSource empty;
    grid.SetDataSource(&empty);
    EXPECT_FALSE(grid.GenerateHTML()) << "no dataset";
    // The source was declared after the grid and is destroyed before it, so the grid lets go of it
    // first.
    grid.SetDataSource(nullptr);
  }
  TTessera grid;
  Attach(grid, table);
  table.Close();
  EXPECT_FALSE(grid.GenerateHTML()) << "closed dataset, inactive link";
  EXPECT_FALSE(QFile::exists(m_dir.filePath("tessera.htm")));
  // Having no open dataset is a quiet false. A bad file name, by contrast, also logs a message, as
  // the next test shows.
  EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(TesseraTest, FileNameChecksAndTheWorkingDirectory) {
  Sql("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1)");
  TTable& table = Open("t");
  TTessera grid;
  Attach(grid, table);
  // Creates "sub" and, inside it, a directory that is itself called "d.htm".
  ASSERT_TRUE(QDir(m_dir.path()).mkpath("sub/d.htm"));
  // QDir::currentPath may return a path with symbolic links resolved, so the root is put in
  // canonical form before the two are compared.
  const QString root = QDir(m_dir.path()).canonicalPath();
  QDir::setCurrent(root);
  testsupport::MessageLog messages;

  grid.SetHTMLFileName("bare");
  EXPECT_TRUE(grid.GenerateHTML());
  EXPECT_TRUE(QFile::exists(root + "/bare.htm"));
  EXPECT_EQ(QDir::currentPath(), root) << "a bare name leaves the working directory";

  // A missing directory is reported and not created.
  grid.SetHTMLFileName("nodir/x.htm");
  EXPECT_FALSE(grid.GenerateHTML());
  EXPECT_EQ(messages.Texts(), QStringList{"Invalid FileName/Directory"});
  EXPECT_EQ(QDir::currentPath(), root);
  EXPECT_FALSE(QFile::exists(root + "/nodir"));

  // The trailing slash makes this name a directory, even though its last part looks like a file
  // name. The message count rises to 2.
  grid.SetHTMLFileName("sub/d.htm/");
  EXPECT_FALSE(grid.GenerateHTML());
  EXPECT_EQ(messages.Texts().size(), 2);
  EXPECT_EQ(QDir::currentPath(), root);

  // A name ending in a slash gets no ".htm" added and is refused on export, so no file called just
  // ".htm" appears in "sub".
  grid.SetHTMLFileName("sub/");
  EXPECT_EQ(grid.HTMLFileName(), "sub/");
  EXPECT_FALSE(grid.GenerateHTML());
  EXPECT_EQ(messages.Texts().size(), 3);
  EXPECT_FALSE(QFile::exists(root + "/sub/.htm"));

  // A relative name lands in the same place however often it is written.
  grid.SetHTMLFileName("sub/report.htm");
  for (int run = 0; run < 2; ++run) {
    // The file is removed before the second run, so finding it afterwards proves that this run
    // wrote it. On the first run there is nothing to remove, which the second half of the
    // condition allows.
    ASSERT_TRUE(QFile::remove(root + "/sub/report.htm") || run == 0);
    EXPECT_TRUE(grid.GenerateHTML()) << "run " << run;
    EXPECT_TRUE(QFile::exists(root + "/sub/report.htm")) << "run " << run;
    EXPECT_EQ(QDir::currentPath(), root) << "the working directory is never changed";
  }
  EXPECT_EQ(messages.Texts().size(), 3);
}

TEST_F(TesseraTest, ExportWritesOnlyTheColumnsOwnValues) {
  Sql("CREATE TABLE t (name VARCHAR(10), n INTEGER); INSERT INTO t VALUES ('x', 5)");
  TTable& table = Open("t");
  TTessera grid;
  Attach(grid, table);
  TFont font;
  font.SetName("Arial");
  font.SetSize(14);
  font.SetColor(clRed);
  grid.SetFont(font);  // followed by the columns, not their own: not written
  grid.SetTitleFont(font);
  grid.SetFixedColor(clRed);
  grid.SetColor(clWhite);
  ASSERT_EQ(grid.Columns().Count(), 2);
  // The heading widths are shares of the total: 100 of 400 gives 25% and 300 of 400 gives 75%.
  grid.Columns().Items(0)->SetWidth(100);
  grid.Columns().Items(1)->SetWidth(300);
  // A title colour reaches only the TH cell, while the column colour set below reaches only the TD
  // cells, the sum row included.
  grid.Columns().Items(1)->Title()->SetColor(clNavy);
  grid.Columns().Items(1)->Title()->SetCaption("Number");
  grid.Columns().Items(0)->SetColor(clYellow);
  grid.SetHTMLFileName(m_dir.filePath("g.htm"));
  // With no break field set, the sum appears once, after the last record: an empty cell under the
  // text column and 5 under the number column.
  grid.SetHTMLBreakAction(baSum);
  ASSERT_TRUE(grid.GenerateHTML());
  const QStringList lines = Lines(m_dir.filePath("g.htm"));
  // The comparison starts at the TABLE tag and runs to the end of the file. Of the grid's own
  // settings only the colour shows up, as BGCOLOR #FFFFFF; the red of the fonts and the fixed
  // cells must be absent.
  EXPECT_EQ(lines.mid(testsupport::TableLine()),
            QStringList({"<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" "
                         "CELLPADDING=\"0\" COLS=\"2\" BGCOLOR=\"#FFFFFF\">",
                         "<TR>",
                         "<TH WIDTH=\"25%\">",
                         "name",
                         "</TH>",
                         "<TH WIDTH=\"75%\" BGCOLOR=\"#000080\" ALIGN=\"RIGHT\">",
                         "Number",
                         "</TH>",
                         "</TR>",
                         "<TR>",
                         "<TD BGCOLOR=\"#FFFF00\">",
                         "x",
                         "</TD>",
                         "<TD ALIGN=\"RIGHT\">",
                         "5",
                         "</TD>",
                         "</TR>",
                         "<TR>",
                         "<TD BGCOLOR=\"#FFFF00\">",
                         "",
                         "</TD>",
                         "<TD ALIGN=\"RIGHT\">",
                         "5",
                         "</TD>",
                         "</TR>",
                         "</TABLE><P>",
                         "</BODY>",
                         "</HTML>"}));
}

// The grid's system colours are those of the palette it is shown with, in the document too.
TEST_F(TesseraTest, ExportResolvesSystemColoursThroughThePalette) {
  Sql("CREATE TABLE t (name VARCHAR(10)); INSERT INTO t VALUES ('x')");
  TTable& table = Open("t");
  TTessera grid;
  Attach(grid, table);
  grid.Columns().Items(0)->SetColor(clBtnFace);
  grid.Columns().Items(0)->Title()->SetColor(clInfoBk);
  grid.SetHTMLFileName(m_dir.filePath("p.htm"));
  const QPalette saved = QGuiApplication::palette();
  QPalette palette = saved;
  // Colours unlikely to be in a real palette, so a match can only come from this one. clBtnFace is
  // read from Button and gives #123456; clInfoBk is read from ToolTipBase and gives #ABCDEF.
  palette.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
  palette.setColor(QPalette::ToolTipBase, QColor(0xAB, 0xCD, 0xEF));
  QGuiApplication::setPalette(palette);
  // The result is kept and asserted only after the palette is back, because a failing ASSERT
  // leaves the test at once and later tests would run with these colours.
  const bool written = grid.GenerateHTML();
  QGuiApplication::setPalette(saved);
  ASSERT_TRUE(written);
  const QStringList lines = Lines(m_dir.filePath("p.htm"));
  EXPECT_TRUE(lines.contains("<TH WIDTH=\"100%\" BGCOLOR=\"#ABCDEF\">"))
      << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains("<TD BGCOLOR=\"#123456\">")) << lines.join('\n').toStdString();
}

// The grid hands HTMLRawValues to its export: off, values are escaped; on, as stored.
TEST_F(TesseraTest, RawValuesReachTheExport) {
  Sql("CREATE TABLE t (name VARCHAR(20)); INSERT INTO t VALUES ('<b>x</b> & y')");
  TTable& table = Open("t");
  TTessera grid;
  Attach(grid, table);
  grid.SetHTMLFileName(m_dir.filePath("raw.htm"));
  EXPECT_FALSE(grid.HTMLRawValues()) << "a new grid escapes";
  ASSERT_TRUE(grid.GenerateHTML());
  EXPECT_TRUE(Lines(m_dir.filePath("raw.htm")).contains("&lt;b&gt;x&lt;/b&gt; &amp; y"));
  // The second export goes to the same name, so the check after it reads the rewritten file.
  grid.SetHTMLRawValues(true);
  ASSERT_TRUE(grid.GenerateHTML());
  EXPECT_TRUE(Lines(m_dir.filePath("raw.htm")).contains("<b>x</b> & y"));
}

// Another program locks the database right after the walk has read the last record: the
// return to the remembered record has to wait for it.
class LockedAfterWalkTable : public TTable {
public:
  ~LockedAfterWalkTable() override {
    if (m_other) {
      // If the releaser has already rolled back, this finds no transaction and its error is
      // ignored.
      sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(m_other);
    }
  }
  // Releases the lock this long after it was taken; never when negative.
  int releaseAfterMs = -1;
  // Must be joined before the table is destroyed: destroying a joinable std::thread terminates the
  // program, and the thread still uses the connection that the destructor closes.
  std::thread releaser;

protected:
  bool DoStep(TRecord& record) override {
    if (TTable::DoStep(record)) return true;
    // The lock is taken at the first step that finds no further record. Once the connection
    // exists, later failing steps leave it alone.
    if (!m_other) {
      EXPECT_EQ(sqlite3_open(DatabaseName().toUtf8().constData(), &m_other), SQLITE_OK);
      // EXCLUSIVE takes the lock at once, where a plain BEGIN would put it off until a statement
      // needs it.
      EXPECT_EQ(sqlite3_exec(m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      if (releaseAfterMs >= 0)
        releaser = std::thread([this] {
          std::this_thread::sleep_for(std::chrono::milliseconds(releaseAfterMs));
          sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr);
        });
    }
    return false;
  }

private:
  sqlite3* m_other = nullptr;
};

// The grid goes back to its record after the export, as its own step: when only that
// fails, the document is reported complete, and the controls and the pointer are back.
TEST_F(TesseraTest, ACompleteDocumentIsReportedAsOneWhenOnlyTheReturnFails) {
  // More records than the grid's window, so that the export's reading reaches the
  // forward cursor.
  Sql("CREATE TABLE t (a INTEGER)");
  for (int i = 1; i <= 60; ++i) Sql("INSERT INTO t VALUES (" + std::to_string(i) + ")");
  for (const bool released : {true, false}) {
    SCOPED_TRACE(released ? "lock released while the return waits" : "lock held");
    LockedAfterWalkTable table;
    // After 300 ms the waiting return can go on and succeeds; with -1 the lock stays until the
    // table is destroyed, and the return gives up.
    table.releaseAfterMs = released ? 300 : -1;
    table.SetDatabaseName(m_db->Path());
    table.SetTableName(QStringLiteral("t"));
    table.Open();
    TTessera grid;
    Attach(grid, table);
    table.Next();  // on the second record
    grid.SetHTMLFileName(OutPath());
    // A pointer other than the default, so that crDefault afterwards shows the export has set it.
    TScreen::SetCursor(crCross);
    QString message;
    try {
      EXPECT_TRUE(grid.GenerateHTML());
    } catch (const EReturnToRecordError& e) {
      message = e.Message();
    }
    // No thread is started when the lock is held, hence the test for joinable.
    if (table.releaser.joinable()) table.releaser.join();
    EXPECT_EQ(message, released ? QString()
                                : QStringLiteral("The document %1 was written completely; only "
                                                 "the return to the record failed: Database "
                                                 "'%2' is locked by another program")
                                      .arg(OutPath(), m_db->Path()));
    const QStringList lines = Lines();
    // Checked in both cases: the closing tags and one row for each of the 60 records show that the
    // failed return cost the document nothing.
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({"</TABLE><P>", "</BODY>", "</HTML>"}));
    EXPECT_EQ(Body(lines).count("<TR>"), 60);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_EQ(TScreen::Cursor(), crDefault);
    // One Next from the first record leads to the value 2. With the lock held the return did not
    // happen, so the record is not checked.
    if (released) EXPECT_EQ(table.FindField("a")->AsString(), "2") << "back on its record";
    grid.SetDataSource(nullptr);
  }
}

TEST_F(TesseraTest, FailedExportRestoresRecordControlsAndPointer) {
  Sql("CREATE TABLE t (a INTEGER, pic GRAPHIC)");
  for (int i = 1; i <= 7; ++i) Sql("INSERT INTO t VALUES (" + std::to_string(i) + ", NULL)");
  // The export has to get past record 5, where the table stands, and then fail on record 6, so the
  // position really has moved when the error occurs.
  SetBlob("t", "pic", 6, QByteArray("this is not a bitmap at all"));
  TTable& table = Open("t");
  TTessera grid;
  Attach(grid, table);
  table.First();
  // Four steps on from record 1 give record 5.
  table.MoveBy(4);
  ASSERT_EQ(table.RecNo(), 5);
  // The window row the record stands on: the grid shows the same rows afterwards.
  const int shownAt = table.CurrentIndex();
  TScreen::SetCursor(crCross);
  grid.SetHTMLFileName(m_dir.filePath("fail.htm"));
  try {
    grid.GenerateHTML();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    // The error names the field and the record being written, not the record the user was on.
    EXPECT_EQ(e.Where(), "In field \"pic\" of record 6");
  }
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_EQ(table.CurrentIndex(), shownAt);
  EXPECT_FALSE(table.ControlsDisabled());
  EXPECT_EQ(TScreen::Cursor(), crDefault) << "the default pointer, not the one before";

  // The same state after a run that completes.
  SetBlob("t", "pic", 6, QByteArray());
  TScreen::SetCursor(crCross);
  // The table is reopened after the picture was replaced and moved to record 5 again. Its window
  // row is taken anew, as it need not be the one from before.
  table.Close();
  table.Open();
  table.First();
  table.MoveBy(4);
  const int shownBefore = table.CurrentIndex();
  EXPECT_TRUE(grid.GenerateHTML());
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_EQ(table.CurrentIndex(), shownBefore);
  EXPECT_FALSE(table.ControlsDisabled());
  EXPECT_EQ(TScreen::Cursor(), crDefault);
}

}  // namespace
