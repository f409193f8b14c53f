// The export's watcher: told where the document goes and of every row, able to stop the
// run, which then ends through the clean-up as on an error; and the document written to
// a descriptor that is already open.
#include "EExportStopped.h"
#include "ExportFixture.h"
#include "TExportProgress.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace {

using exportfixture::ExportTest;

// Records what it is told, and where the table it watches stood then, and stops the run
// at one row when asked to.
class TRecordingProgress : public TExportProgress {
public:
  explicit TRecordingProgress(const TDataSet& watched,
                              std::optional<long long> stopAt = std::nullopt)
      : m_watched(watched), m_stopAt(stopAt) {}
  void Started(const QString& path, const TRowSource& rows) override {
    paths << path;
    startedOnRecord = m_watched.RecNo();
    total = rows.RecordCount();
  }
  void Advanced(long long written) override {
    rows.push_back(written);
    if (m_stopAt && written == *m_stopAt) throw EExportStopped::Cancelled(paths.value(0));
  }
  void Warned(const QString& warning) override {
    // Told after the start, before the first row.
    EXPECT_EQ(paths.size(), 1);
    EXPECT_TRUE(rows.empty());
    warnings << warning;
  }
  QStringList paths;
  QStringList warnings;
  int startedOnRecord = -1;
  std::optional<qint64> total;
  std::vector<long long> rows;

private:
  const TDataSet& m_watched;
  std::optional<long long> m_stopAt;
};

class ExportProgressTest : public ExportTest {
protected:
  void SetUp() override {
    ExportTest::SetUp();
    Sql("CREATE TABLE t (n INTEGER, s VARCHAR(10));"
        "INSERT INTO t VALUES (1,'a'),(2,'b'),(3,'c'),(4,'d'),(5,'e')");
    Open("t");
  }
};

TEST_F(ExportProgressTest, ToldOfTheDocumentAndOfEveryRow) {
  m_table->MoveBy(1);
  TRecordingProgress progress(*m_table);
  const TGridLook look;
  TDataSetRows rows(*m_table);
  THTMLExport run(rows, look, Columns(), OutPath());
  run.Progress = &progress;
  run.Run();
  EXPECT_EQ(progress.paths, QStringList{OutPath()});
  EXPECT_EQ(progress.startedOnRecord, 2) << "told before the reading starts";
  EXPECT_EQ(progress.total, 5);
  EXPECT_EQ(progress.rows, (std::vector<long long>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Lines().last(), QStringLiteral("</HTML>"));
}

// A column the width rule leaves out is named, with its width and the limit.
TEST_F(ExportProgressTest, EachColumnLeftOutIsToldWithItsWidthAndTheLimit) {
  struct Case {
    int n, s;  // the columns' widths
    bool relative;
    int tableWidth;
    QStringList warnings;
  };
  const Case cases[] = {
      {2,
       98,
       false,
       100,
       {"Column \"n\" is left out of the document: its width (2) is not more than 2% of "
        "HTMLTableWidth (100)"}},
      {64,
       3136,
       true,
       100,
       {"Column \"n\" is left out of the document: its width (2%) is not more than 2% of "
        "HTMLTableWidth (100)"}},
      {1, 1, false, 100, {}},
  };
  for (const Case& c : cases) {
    auto columns = Columns();
    columns[0].width = c.n;
    columns[1].width = c.s;
    TGridLook look;
    look.SetHTMLRelativeWidth(c.relative);
    look.SetHTMLTableWidth(c.tableWidth);
    TRecordingProgress progress(*m_table);
    TDataSetRows rows(*m_table);
    THTMLExport run(rows, look, columns, OutPath());
    run.Progress = &progress;
    run.Run();
    EXPECT_EQ(progress.warnings, c.warnings);
    EXPECT_EQ(progress.rows.size(), 5u);
  }
}

// Stopped at the third row: the document at the path stays as it was (none, or the
// earlier one), and the clean-up has run: the pointer back.
TEST_F(ExportProgressTest, StoppingEndsThroughTheCleanUpAndKeepsWhatWasThere) {
  struct Case {
    const char* earlier;  // null: no document before the run
    QString message;
  };
  const Case cases[] = {
      {nullptr, QStringLiteral("Export cancelled, no document written (%1)").arg(OutPath())},
      {"earlier", QStringLiteral("Export cancelled, previous document kept (%1)").arg(OutPath())},
  };
  for (const Case& c : cases) {
    QFile::remove(OutPath());
    if (c.earlier) {
      QFile file(OutPath());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(c.earlier), qint64(std::strlen(c.earlier)));
    }
    m_table->First();
    m_table->MoveBy(3);
    TRecordingProgress progress(*m_table, 3);
    std::vector<bool> pointer;
    const TGridLook look;
    TDataSetRows rows(*m_table);
    THTMLExport run(rows, look, Columns(), OutPath());
    run.SetBusyPointer = [&](bool busy) { pointer.push_back(busy); };
    run.Progress = &progress;
    try {
      run.Run();
      FAIL() << "the run was not stopped";
    } catch (const EExportStopped& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(progress.rows, (std::vector<long long>{1, 2, 3}));
    EXPECT_EQ(pointer, (std::vector<bool>{true, false}));
    QFile file(OutPath());
    if (c.earlier) {
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), QByteArray(c.earlier));
    } else {
      EXPECT_FALSE(file.exists());
    }
  }
}

// A descriptor opened for appending keeps what it held, takes the whole document after
// it and stays open; no file is made at the output path.
TEST_F(ExportProgressTest, DocumentToAnOpenDescriptor) {
  const QString target = m_dir.filePath(QStringLiteral("stream.txt"));
  const int fd = ::open(QFile::encodeName(target).constData(),
                        O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "before\n", 7), 7);
  TRecordingProgress progress(*m_table);
  {
    const TGridLook look;
    TDataSetRows rows(*m_table);
    THTMLExport run(rows, look, Columns(), OutPath());
    run.Progress = &progress;
    run.DocumentDescriptor = fd;
    run.Run();
  }
  EXPECT_EQ(::write(fd, "after\n", 6), 6) << "the descriptor was closed";
  ::close(fd);
  EXPECT_FALSE(QFile::exists(OutPath()));
  EXPECT_EQ(progress.paths, QStringList{QStringLiteral("standard output")});
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray all = file.readAll();
  EXPECT_TRUE(all.startsWith("before\n<HTML>\r\n")) << all.left(30).toStdString();
  EXPECT_TRUE(all.endsWith("</BODY>\r\n</HTML>\r\nafter\n")) << all.right(30).toStdString();
}

}  // namespace
