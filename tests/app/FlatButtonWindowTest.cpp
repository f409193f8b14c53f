// Flat buttons on shown windows, driven through the window system as the pointer drives
// them: entries and exits come from the toolkit, including its silence while the mouse
// is grabbed and when a window hides under the pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include "AppTestFixture.h"
#include "TFlatSpdBtn.h"
#include "TTipsForm.h"

#include <QTest>

namespace {

struct Look {
  TBevelCut bevel;
  TColor color;
  TColor saved;
  bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Look& look) {
  return out << "bevel " << look.bevel << " colour " << std::hex << look.color << " saved "
             << look.saved << std::dec;
}
Look LookOf(const TFlatSpdBtn* b) {
  return {b->BevelOuter(), b->Font().Color(), b->SavedFontColor()};
}

// A window with a button at (10, 10), 41 x 20, whose click may hide it.
struct ButtonWindow {
  QApplication& app = apptest::App();  // before any widget
  QWidget window;
  TFlatSpdBtn* button = new TFlatSpdBtn(&window);
  explicit ButtonWindow(TColor own) {
    window.resize(120, 60);
    button->setGeometry(10, 10, 41, 20);
    button->SetCaption(QStringLiteral("Close"));
    button->Font().SetColor(own);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void Over() { QTest::mouseMove(&window, QPoint(20, 20)); }
  void Away() { QTest::mouseMove(&window, QPoint(100, 50)); }
};

TEST(FlatButtonWindow, AQuickClickThatHidesTheWindowLeavesTheButtonAtRest) {
  ButtonWindow w(clRed);
  w.button->OnClick = [&w](QObject*) { w.window.hide(); };
  w.Away();
  w.Over();
  ASSERT_EQ(LookOf(w.button), (Look{bvRaised, clBlue, clRed}));
  QTest::mousePress(&w.window, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseRelease(&w.window, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(w.window.isVisible());
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  EXPECT_EQ(LookOf(w.button), (Look{bvNone, clRed, clRed})) << "shown again";
  // One more visit keeps the button's own colour.
  w.Away();
  w.Over();
  w.Away();
  EXPECT_EQ(LookOf(w.button), (Look{bvNone, clRed, clRed})) << "after another visit";
}

TEST(FlatButtonWindow, AHoveredButtonThatIsHiddenComesBackAtRest) {
  ButtonWindow w(clGreen);
  w.Away();
  w.Over();
  ASSERT_EQ(LookOf(w.button), (Look{bvRaised, clBlue, clGreen}));
  w.button->hide();
  w.button->show();
  EXPECT_EQ(LookOf(w.button), (Look{bvNone, clGreen, clGreen}));
}

TEST(FlatButtonWindow, DraggingOffWhileHeldEndsTheHoverLook) {
  ButtonWindow w(clRed);
  w.Away();
  w.Over();
  QTest::mousePress(&w.window, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(LookOf(w.button), (Look{bvLowered, clBlue, clRed}));
  QTest::mouseMove(&w.window, QPoint(100, 50));
  EXPECT_EQ(LookOf(w.button), (Look{bvNone, clRed, clRed})) << "dragged off, still held";
  QTest::mouseMove(&w.window, QPoint(25, 20));
  EXPECT_EQ(LookOf(w.button), (Look{bvRaised, clBlue, clRed})) << "dragged back, still held";
  QTest::mouseMove(&w.window, QPoint(100, 50));
  QTest::mouseRelease(&w.window, Qt::LeftButton, {}, QPoint(100, 50));
  EXPECT_EQ(LookOf(w.button), (Look{bvNone, clRed, clRed})) << "released off the button";
  w.Over();
  w.Away();
  EXPECT_EQ(LookOf(w.button), (Look{bvNone, clRed, clRed})) << "its own colour kept";
}

TEST(FlatButtonWindow, TheTipsWindowsCloseShowsAtRestAfterAQuickClick) {
  apptest::App();
  QTemporaryDir dir;
  TTipsForm tips(dir.path() + QLatin1Char('/'));
  apptest::MessageLog log;  // no tips file: the load errors are not the point here
  tips.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tips));
  TFlatSpdBtn* close = tips.FlatSpdBtn1();
  const TColor own = close->Font().Color();
  const QPoint over = close->geometry().center();
  QTest::mouseMove(&tips, QPoint(5, 5));
  QTest::mouseMove(&tips, over);
  ASSERT_EQ(close->Font().Color(), clBlue);
  QTest::mousePress(&tips, Qt::LeftButton, {}, over);
  QTest::mouseRelease(&tips, Qt::LeftButton, {}, over);
  ASSERT_FALSE(tips.isVisible());
  tips.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tips));
  EXPECT_EQ(LookOf(close), (Look{bvNone, own, own}));
}

}  // namespace
