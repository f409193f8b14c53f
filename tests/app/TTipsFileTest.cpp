// The tips file reader: line ends, separators, the end of the file, open failures, and
// the tips file that ships with the program.
#include "EInOutError.h"
#include "ShippedResources.h"
#include "TTipsFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using apptest::ReadResource;
using apptest::SourceRoot;

// The tests feed TTipsFile exact bytes and compare the text it hands back. Write puts a case's
// bytes into a file in a temporary directory, and Read opens a new reader on that file and takes
// one tip from it. The line and failure tests use the reader directly, with failures arriving as
// exceptions from its constructor. The last test stands outside the fixture and applies the same
// reader to the tips file in the source tree.
class TipsFileTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

  // The same name serves every case, so Truncate is needed to drop a longer earlier content.
  // Without the Text flag the line ends reach the disk unchanged, and QFile closes on return, so
  // the bytes are written out before a reader opens the path.
  QString Write(const QByteArray& content) {
    const QString path = m_dir.filePath(QStringLiteral("tips.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
  }

  // A new reader for each call makes n count from the file's first line, whatever was read before.
  TTipsFile::Tip Read(const QByteArray& content, int n) {
    TTipsFile file(Write(content));
    return file.ReadTip(n);
  }

  QTemporaryDir m_dir;
};

// The expected texts are UTF-8. In body each line is preceded by CR LF, so "\r\nb1\r\nb2" is two
// lines, "\r\n\r\nb" is an empty line and then b, and "" is no body line at all.
struct TipCase {
  const char* name;
  QByteArray content;
  int n;
  const char* heading;
  const char* body;
};

TEST_F(TipsFileTest, ReadsTheChosenTip) {
  const QByteArray three = "H0\r\nb1\r\nb2\r\ntip\r\nH1\r\n\r\nb\r\nTIP\r\nH2\r\nTip\r\n";
  // CR ends a line and takes one following LF with it. In "H\r\n\nx\r\n" the second LF therefore
  // opens the next line, giving "\nx". The literal with byte 26 before "dy" is split because the
  // hex escape would otherwise take in the d.
  const TipCase cases[] = {
      {"tip 0 from the first line", three, 0, "H0", "\r\nb1\r\nb2"},
      {"empty body line kept", three, 1, "H1", "\r\n\r\nb"},
      {"heading right before a separator: empty body", three, 2, "H2", ""},
      {"blanks around the word: not a separator", "A\r\n tip\r\ntip \r\ntIp\r\nB\r\n", 0, "A",
       "\r\n tip\r\ntip "},
      {"separator in mixed case", "A\r\ntIp\r\nB\r\n", 1, "B", ""},
      {"lone line feed stays in the line", "a\nb\rbody\n\rtip\r", 0, "a\nb", "\r\nbody\n"},
      {"line feed right after CR skipped once", "H\r\n\nx\r\n", 0, "H", "\r\n\nx"},
      {"CR CR is an empty line", "H\r\rx\r", 0, "H", "\r\n\r\nx"},
      {"CR only line ends", "H\rb\rtip\rH1\r", 1, "H1", ""},
      {"last line without line end", "H\r\nlast", 0, "H", "\r\nlast"},
      {"byte 26 ends the file", QByteArray("H\r\nbody\r\n\x1Amore\r\ntip\r\nH1\r\n"), 0, "H",
       "\r\nbody"},
      {"byte 26 inside a line ends it",
       QByteArray("H\r\nbo\x1A"
                  "dy\r\n"),
       0, "H", "\r\nbo"},
      {"UTF-8 text", "Caf\xC3\xA9\r\n\xE2\x82\xAC 5\r\n", 0, "Caf\xC3\xA9", "\r\n\xE2\x82\xAC 5"},
  };
  for (const auto& c : cases) {
    const TTipsFile::Tip tip = Read(c.content, c.n);
    EXPECT_EQ(tip.heading, QString::fromUtf8(c.heading)) << c.name;
    EXPECT_EQ(tip.body, QString::fromUtf8(c.body)) << c.name;
  }
}

TEST_F(TipsFileTest, AFileThatEndsEarlyGivesWhatWasRead) {
  // A tip that isn't there gives two empty strings and no exception.
  const TipCase cases[] = {
      {"empty file", "", 0, "", ""},
      {"fewer tips than the number", "H0\r\nb\r\ntip\r\nH1\r\n", 5, "", ""},
      {"ends right after the separator", "H0\r\ntip\r\n", 1, "", ""},
      {"ends after the heading", "H0\r\ntip\r\nH1", 1, "H1", ""},
      {"body not closed", "H0\r\ntip\r\nH1\r\nb1\r\nb2", 1, "H1", "\r\nb1\r\nb2"},
      {"byte 26 before the tip", QByteArray("H0\r\n\x1Atip\r\nH1\r\n"), 1, "", ""},
  };
  for (const auto& c : cases) {
    const TTipsFile::Tip tip = Read(c.content, c.n);
    EXPECT_EQ(tip.heading, QString::fromUtf8(c.heading)) << c.name;
    EXPECT_EQ(tip.body, QString::fromUtf8(c.body)) << c.name;
  }
}

TEST_F(TipsFileTest, ReadLineReportsTheEndAndKeepsReportingIt) {
  TTipsFile file(Write("one\r\n\r\n"));
  // The preset text shows that ReadLine empties its argument at the end. An empty line also yields
  // an empty string, so only the return value tells the two apart.
  QString line = QStringLiteral("stale");
  EXPECT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, QStringLiteral("one"));
  EXPECT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, QString());
  line = QStringLiteral("stale");
  EXPECT_FALSE(file.ReadLine(line));
  EXPECT_EQ(line, QString()) << "a line read at the end is empty";
  EXPECT_FALSE(file.ReadLine(line));
}

TEST_F(TipsFileTest, LongLinesAcrossReadChunks) {
  // Lines whose CR LF straddles the reader's chunk boundary in every possible way.
  for (int length : {65533, 65534, 65535, 65536, 200000}) {
    // At 65535 the CR is at offset 65535 and the LF at 65536, on either side of 64 KiB. An LF left
    // over there would show up at the start of the body.
    const QByteArray heading(length, 'h');
    const TTipsFile::Tip tip = Read(heading + "\r\nbody\r\ntip\r\nnext\r\n", 0);
    EXPECT_EQ(tip.heading.size(), length) << length;
    EXPECT_EQ(tip.body, QStringLiteral("\r\nbody")) << length;
  }
}

TEST_F(TipsFileTest, OpenFailuresCarryTheirTexts) {
  try {
    TTipsFile file(m_dir.filePath(QStringLiteral("missing.txt")));
    ADD_FAILURE() << "no error for a missing file";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("File not found"));
  }
  try {
    TTipsFile file(m_dir.path());
    ADD_FAILURE() << "no error for a directory";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("File access denied"));
  }
}

TEST_F(TipsFileTest, UnreadableFileIsAccessDenied) {
  const QString locked = Write("H\r\n");
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
  // An account such as root can read the file despite its permissions, so the open would succeed
  // and prove nothing.
  if (QFileInfo(locked).isReadable()) {
    GTEST_SKIP() << "running with rights that read any file";
  }
  try {
    TTipsFile file(locked);
    ADD_FAILURE() << "no error for an unreadable file";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("File access denied"));
  }
}

TEST(ShippedTipsTest, HoldsTenClosedTipsWithCrLfLineEnds) {
  const QByteArray content = ReadResource("tips.txt");
  // Empty content would pass the line end checks below, as 0 equals 0.
  ASSERT_FALSE(content.isEmpty());
  EXPECT_EQ(content.count("\r"), content.count("\r\n")) << "every CR is followed by LF";
  EXPECT_EQ(content.count("\n"), content.count("\r\n")) << "no lone LF";
  EXPECT_EQ(content.indexOf('\x1A'), -1);

  const QString path = SourceRoot() + QStringLiteral("/app/resources/tips.txt");
  int separators = 0;
  {
    TTipsFile file(path);
    QString line;
    while (file.ReadLine(line)) separators += TTipsFile::IsSeparator(line) ? 1 : 0;
  }
  // Tip n is closed by separator n + 1, so tips 0 to 9 need ten.
  EXPECT_GE(separators, 10) << "each of the ten tips that can be shown is closed";

  QString all;
  for (int n = 0; n < 10; ++n) {
    TTipsFile file(path);
    const TTipsFile::Tip tip = file.ReadTip(n);
    EXPECT_FALSE(tip.heading.trimmed().isEmpty()) << "tip " << n;
    EXPECT_FALSE(TTipsFile::IsSeparator(tip.heading)) << "tip " << n;
    EXPECT_TRUE(tip.body.startsWith(QStringLiteral("\r\n"))) << "tip " << n << " has a body";
    all += tip.heading + tip.body;
  }
  for (const char* topic : {"database", "table", "inspector", "Generate HTML", "HTMLBreak", "baSum",
                            "title", "row height", "CellStyle", "tessera-export"}) {
    EXPECT_TRUE(all.contains(QLatin1StringView(topic), Qt::CaseInsensitive))
        << "no tip among the first ten mentions " << topic;
  }
}

}  // namespace
