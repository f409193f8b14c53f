/*
 * Checks that help text fits its window and that the window fits its screen. The first test loads
 * a generated page into a real window and inspects the scroll bar and frame once it is exposed.
 * The second feeds plain rectangles to FitOuter, so its results don't depend on the screen at
 * hand.
 */
#include "THelpWindow.h"

#include "TestApplication.h"

#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// A help page with a preformatted line far wider than the window.
QString WriteWidePage(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("help.htm"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // The line runs to 272 characters: 56 up to the space after the x's, then four times 54. It can
  // break at its spaces, but the 40 x's form one unbroken word.
  file.write("<html><body><h1>Help</h1><pre>tessera-export " + QByteArray(40, 'x') + " " +
             QByteArray("--set HTMLBreak=continent --set HTMLBreakAction=baSum ").repeated(4) +
             "</pre><p>The end.</p></body></html>");
  // The local QFile closes on return, so the page is fully written before the caller uses the
  // path.
  return path;
}

TEST(THelpWindowTest, WidePreformattedTextWrapsAtTheWindowsEdge) {
  testsupport::TestApp();
  QTemporaryDir dir;
  THelpWindow window;
  window.ShowTopic(WriteWidePage(dir), QString());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QScrollBar* across = window.Browser()->horizontalScrollBar();
  EXPECT_EQ(across->maximum(), 0) << "no horizontal scrolling";
  EXPECT_FALSE(across->isVisible());
  EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
}

// The window, frame included, is shrunk to the screen's free area and moved onto it.
TEST(THelpWindowTest, TheOuterRectangleFitsTheAvailableScreen) {
  struct Case {
    const char* name;
    QRect outer;
    QRect available;
    QRect fitted;
  };
  // Size is limited first, then position: at x 700 a width of 528 would end at 1228, so the left
  // edge moves to 1024 - 528 = 496, while 500 + 228 = 728 leaves y alone.
  const Case cases[] = {
      {"fits already", QRect(10, 10, 528, 628), QRect(0, 0, 1024, 768), QRect(10, 10, 528, 628)},
      {"too tall", QRect(0, 0, 528, 628), QRect(0, 0, 800, 600), QRect(0, 0, 528, 600)},
      {"off the bottom right", QRect(700, 500, 528, 228), QRect(0, 0, 1024, 768),
       QRect(496, 500, 528, 228)},
      {"panel at the top", QRect(0, 0, 528, 628), QRect(0, 30, 1024, 570), QRect(0, 30, 528, 570)},
      {"too wide and tall", QRect(-5, -5, 528, 628), QRect(0, 0, 400, 300), QRect(0, 0, 400, 300)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(THelpWindow::FitOuter(c.outer, c.available), c.fitted) << c.name;
}

}  // namespace
