// The tips window: which tip each showing draws, what it shows, the missing file, and
// the window as built.
#include "AppTestFixture.h"
#include "QtConversions.h"
#include "TFlatSpdBtn.h"
#include "TRandom.h"
#include "TTipsForm.h"

#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using apptest::MessageLog;

namespace {

// Twelve tips: heading "Heading k", body "Body k line 1" and "Body k line 2"; tip 3 has an
// empty line in its body, tip 5 an empty body; separators in three letter cases.
QByteArray TwelveTips() {
  QByteArray text;
  const char* separators[] = {"tip", "TIP", "Tip"};
  for (int k = 0; k < 12; ++k) {
    text += "Heading " + QByteArray::number(k) + "\r\n";
    if (k == 3) {
      text += "Body 3 line 1\r\n\r\nBody 3 line 3\r\n";
    } else if (k != 5) {
      text += "Body " + QByteArray::number(k) + " line 1\r\n";
      text += "Body " + QByteArray::number(k) + " line 2\r\n";
    }
    text += QByteArray(separators[k % 3]) + "\r\n";
  }
  return text;
}

class TipsFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    apptest::App();
    ASSERT_TRUE(m_dir.isValid());
    Restart(TRandom());
  }
  // A new window whose generator starts as `random` does.
  void Restart(TRandom random) {
    m_form = std::make_unique<TTipsForm>(m_dir.path() + QLatin1Char('/'), random);
  }
  void WriteTips(const QByteArray& content) {
    QFile file(m_dir.filePath(QStringLiteral("tips.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QString Caption() const { return m_form->windowTitle(); }
  QString Heading() const { return m_form->Label2()->text(); }
  QString Body() const { return m_form->Label1()->text(); }

  QTemporaryDir m_dir;
  std::unique_ptr<TTipsForm> m_form;
};

TEST_F(TipsFormTest, DrawsTheProgramsSequenceOfTips) {
  WriteTips(TwelveTips());
  // The generator's first draws below 10 after start-up.
  const int expected[] = {0, 0, 8, 2, 2, 6, 3, 1, 3, 4, 0, 4};
  for (int n : expected) {
    m_form->LoadTip();
    SCOPED_TRACE(n);
    EXPECT_EQ(Caption(), QStringLiteral("Tip #%1").arg(n + 1));
    EXPECT_EQ(Heading(), QStringLiteral("Heading %1").arg(n));
  }
}

TEST_F(TipsFormTest, ShowsHeadingAndBodyOfTheDrawnTip) {
  WriteTips(TwelveTips());
  struct Case {
    int seed;  // the generator's state before the draw
    int tip;
    QString body;  // as shown: the body starts with a line break
  };
  // States that draw 0, 3 and 5, read off the generator itself.
  auto seedFor = [](int wanted) {
    for (std::uint32_t seed = 0;; ++seed) {
      TRandom probe(seed);
      if (probe.Random(10) == wanted) return seed;
    }
  };
  const Case cases[] = {
      {int(seedFor(0)), 0, QStringLiteral("\nBody 0 line 1\nBody 0 line 2")},
      {int(seedFor(3)), 3, QStringLiteral("\nBody 3 line 1\n\nBody 3 line 3")},
      {int(seedFor(5)), 5, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    Restart(TRandom(std::uint32_t(c.seed)));
    m_form->LoadTip();
    EXPECT_EQ(Caption(), QStringLiteral("Tip #%1").arg(c.tip + 1));
    EXPECT_EQ(Heading(), QStringLiteral("Heading %1").arg(c.tip));
    EXPECT_EQ(Body(), c.body);
  }
}

TEST_F(TipsFormTest, TheTenthTipIsTheLastThatCanBeShown) {
  WriteTips(TwelveTips());
  for (std::uint32_t seed = 0; seed < 2000; ++seed) {
    Restart(TRandom(seed));
    m_form->LoadTip();
    ASSERT_NE(Heading(), QStringLiteral("Heading 10"));
    ASSERT_NE(Heading(), QStringLiteral("Heading 11"));
    if (Caption() == QStringLiteral("Tip #10")) {
      EXPECT_EQ(Heading(), QStringLiteral("Heading 9"));
      return;
    }
  }
  FAIL() << "no draw of 9 in 2000 states";
}

TEST_F(TipsFormTest, SeparatorsAreTheWholeLineInAnyCase) {
  // " tip" and "tip " are body lines, not separators.
  WriteTips("First\r\n tip\r\ntip \r\nTiP\r\nSecond\r\n");
  m_form->LoadTip();
  EXPECT_EQ(Heading(), QStringLiteral("First"));
  EXPECT_EQ(Body(), QStringLiteral("\n tip\ntip "));
}

TEST_F(TipsFormTest, AShortFileShowsWhatItHolds) {
  // One tip only, its body not closed by a separator. The third draw (8) asks for a tip
  // the file does not have: reading stops at the end of the file.
  WriteTips("Only heading\r\nOnly body");
  m_form->LoadTip();
  EXPECT_EQ(Caption(), QStringLiteral("Tip #1"));
  EXPECT_EQ(Heading(), QStringLiteral("Only heading"));
  EXPECT_EQ(Body(), QStringLiteral("\nOnly body"));
  m_form->LoadTip();
  m_form->LoadTip();
  EXPECT_EQ(Caption(), QStringLiteral("Tip #9"));
  EXPECT_EQ(Heading(), QString());
  EXPECT_EQ(Body(), QString());
}

TEST_F(TipsFormTest, AMissingFileReportsFileNotFoundAndDrawsNothing) {
  MessageLog log;
  m_form->show();  // showing and becoming active both load
  ASSERT_FALSE(log.Messages().empty());
  for (const TMessageBoxRequest& box : log.Messages()) {
    EXPECT_EQ(box.Kind, mbkError);
    EXPECT_EQ(box.Text, QStringLiteral("File not found."));
  }
  EXPECT_EQ(Caption(), QStringLiteral("TipsForm"));
  EXPECT_EQ(Heading(), QStringLiteral("Label2"));
  EXPECT_EQ(Body(), QString());

  // The file appears: the next showing draws the generator's first number.
  m_form->hide();
  WriteTips(TwelveTips());
  log.Clear();
  m_form->show();
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_EQ(Caption(), QStringLiteral("Tip #1"));
  EXPECT_EQ(Heading(), QStringLiteral("Heading 0"));
}

TEST_F(TipsFormTest, TheFirstShowingShowsTheFirstTip) {
  WriteTips(TwelveTips());
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  EXPECT_EQ(Caption(), QStringLiteral("Tip #1"));
  EXPECT_EQ(Heading(), QStringLiteral("Heading 0"));
}

// Draws after start-up: 0, 0, 8, 2, 2, 6. A tip is drawn when the window is shown and on each
// fresh activation: the first after a showing, or a return from another window of the
// program; not when the activation comes back from nowhere, as a window manager's start-up
// sequence (window, none, window) or a visit to another program does.
TEST_F(TipsFormTest, OnlyAReturnFromAnotherProgramWindowDrawsANewTip) {
  WriteTips(TwelveTips());
  QWidget other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  const auto activate = [](QWidget* window) {
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
  };
  m_form->show();  // draws, and so does the window system's activation of the new window
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
  activate(nullptr);
  activate(m_form.get());
  EXPECT_EQ(Caption(), QStringLiteral("Tip #1")) << "the window manager's mapping";
  activate(&other);
  activate(m_form.get());
  EXPECT_EQ(Caption(), QStringLiteral("Tip #9")) << "a return from another program window";
  activate(nullptr);
  activate(m_form.get());
  EXPECT_EQ(Caption(), QStringLiteral("Tip #9")) << "a return from another program";
  m_form->hide();
  activate(&other);
  m_form->show();
  EXPECT_EQ(Caption(), QStringLiteral("Tip #3")) << "the showing draws";
}

TEST_F(TipsFormTest, CloseOnlyHides) {
  WriteTips(TwelveTips());
  m_form->show();
  QTest::mousePress(m_form->FlatSpdBtn1(), Qt::LeftButton);
  EXPECT_FALSE(m_form->isVisible());
  const QString heading = Heading();
  m_form->show();
  EXPECT_TRUE(m_form->isVisible());
  EXPECT_FALSE(heading.isEmpty());
}

TEST_F(TipsFormTest, IsTheStoredWindow) {
  EXPECT_EQ(m_form->size(), QSize(337, 188));
  EXPECT_TRUE(m_form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(Caption(), QStringLiteral("TipsForm"));
  EXPECT_EQ(m_form->Label2()->geometry(), QRect(0, 0, 337, 55));
  EXPECT_EQ(m_form->Label1()->geometry(), QRect(0, 55, 337, 103));
  EXPECT_TRUE(m_form->Label2()->wordWrap());
  EXPECT_TRUE(m_form->Label1()->wordWrap());
  EXPECT_TRUE(m_form->Label2()->font().bold());
  EXPECT_EQ(m_form->Label2()->font().pixelSize(), 11);
  EXPECT_EQ(m_form->Label2()->palette().color(QPalette::Window), ToQColor(clAqua));
  EXPECT_EQ(m_form->Label2()->palette().color(QPalette::WindowText), ToQColor(clBlue));
  EXPECT_EQ(m_form->Label1()->palette().color(QPalette::Window), ToQColor(clInfoBk));
  EXPECT_EQ(m_form->FlatSpdBtn1()->geometry(), QRect(289, 166, 41, 20));
  EXPECT_EQ(m_form->FlatSpdBtn1()->Caption(), QStringLiteral("Close"));
  EXPECT_FALSE(m_form->FlatSpdBtn1()->HoverUnderline());
}

TEST_F(TipsFormTest, IsCentredOnTheScreenTheFirstTimeOnly) {
  WriteTips(TwelveTips());
  m_form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
  const QPoint screenCentre = m_form->screen()->geometry().center();
  EXPECT_LE((m_form->frameGeometry().center() - screenCentre).manhattanLength(), 1);
  m_form->hide();
  m_form->move(10, 10);
  m_form->show();
  EXPECT_EQ(m_form->pos(), QPoint(10, 10));
}

TEST(TipsFormDirectoryOf, IsTheProgramsDirectoryWithOneSeparator) {
  EXPECT_EQ(TTipsForm::DirectoryOf(QStringLiteral("/usr/bin/tessera")),
            QStringLiteral("/usr/bin/"));
  EXPECT_EQ(TTipsForm::DirectoryOf(QStringLiteral("/tessera")), QStringLiteral("/"));
}

}  // namespace
