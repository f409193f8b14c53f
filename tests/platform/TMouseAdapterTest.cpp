// The one translation of Qt's mouse events into the classic control's calls: which
// buttons exist, the double-click mark, and when a release clicks.
#include "TMouseAdapter.h"

#include "TMouseTarget.h"

#include <QMouseEvent>
#include <QRect>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each call into a short string and keeps them in order, so one vector comparison checks
// which calls came, how many, in what sequence and with what arguments.
class Recorder final : public TMouseTarget {
public:
  std::vector<std::string> calls;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    // The button is written as its enum number, so a marked left press at 7,8 reads "down 0 double
    // 7,8".
    calls.push_back("down " + std::to_string(Button) + (Shift.testFlag(ssDouble) ? " double" : "") +
                    " " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseMove(TShiftState Shift, int X, int Y) override {
    calls.push_back("move" + std::string(Shift.testFlag(ssLeft) ? " left" : "") + " " +
                    std::to_string(X) + "," + std::to_string(Y));
  }
  // Shift state and position are left out of the record, so the expectations say nothing about
  // them for a release.
  void MouseUp(TMouseButton Button, TShiftState, int, int) override {
    calls.push_back("up " + std::to_string(Button));
  }
  void Click() override { calls.push_back("click"); }
};

// As in Qt, held is the state after the event: a press includes its own button, a release no
// longer does. Local and global positions are the same here.
QMouseEvent Event(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  return QMouseEvent(type, QPointF(at), QPointF(at), button, held, Qt::NoModifier);
}

// Contains x from 0 to 99 and y from 0 to 49, so a release at 120,20 falls outside.
const QRect kClient(0, 0, 100, 50);

TEST(TMouseAdapterTest, OnlyLeftRightAndMiddleReachTheControl) {
  for (const Qt::MouseButton button : {Qt::BackButton, Qt::ForwardButton, Qt::ExtraButton4}) {
    Recorder target;
    TMouseAdapter adapter(target);
    adapter.Press(Event(QEvent::MouseButtonPress, {5, 6}, button, button));
    // Double-clicks arrive by their own entry point, so the button filter has to hold there as
    // well.
    adapter.DoubleClick(Event(QEvent::MouseButtonDblClick, {5, 6}, button, button));
    adapter.Release(Event(QEvent::MouseButtonRelease, {5, 6}, button, Qt::NoButton), kClient);
    EXPECT_TRUE(target.calls.empty()) << "button " << button;
  }
  Recorder target;
  TMouseAdapter adapter(target);
  adapter.Press(Event(QEvent::MouseButtonPress, {1, 2}, Qt::RightButton, Qt::RightButton));
  adapter.Press(Event(QEvent::MouseButtonPress, {3, 4}, Qt::MiddleButton, Qt::MiddleButton));
  // Right is 1 and middle is 2 in the control's numbering, unlike Qt's flag values of 2 and 4.
  EXPECT_EQ(target.calls, (std::vector<std::string>{"down 1 1,2", "down 2 3,4"}));
}

TEST(TMouseAdapterTest, ALeftReleaseInsideAfterALeftPressClicksAfterMouseUp) {
  struct Case {
    const char* name;
    QPoint release;
    Qt::MouseButton button;
    // The click must follow "up", and the right button gets none even when released inside.
    std::vector<std::string> expected;
  } cases[] = {
      {"Inside", {20, 20}, Qt::LeftButton, {"down 0 10,10", "up 0", "click"}},
      {"Outside", {120, 20}, Qt::LeftButton, {"down 0 10,10", "up 0"}},
      {"Right", {20, 20}, Qt::RightButton, {"down 1 10,10", "up 1"}},
  };
  for (const Case& c : cases) {
    Recorder target;
    TMouseAdapter adapter(target);
    adapter.Press(Event(QEvent::MouseButtonPress, {10, 10}, c.button, c.button));
    adapter.Release(Event(QEvent::MouseButtonRelease, c.release, c.button, Qt::NoButton), kClient);
    EXPECT_EQ(target.calls, c.expected) << c.name;
  }
}

TEST(TMouseAdapterTest, TheSecondPressOfADoubleClickIsMarkedAndItsReleaseClicksNothing) {
  Recorder target;
  TMouseAdapter adapter(target);
  const QPoint at(7, 8);
  adapter.Press(Event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton));
  adapter.Release(Event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton), kClient);
  // Qt sends this event in place of a second press, so the adapter has to produce the "down" call
  // from it.
  adapter.DoubleClick(Event(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton));
  // A move has no button that caused it; "left" in the record comes from the held buttons.
  adapter.Move(Event(QEvent::MouseMove, {9, 9}, Qt::NoButton, Qt::LeftButton));
  // Same place and button as the first release, but no click: the outcome depends on the kind of
  // press that came before.
  adapter.Release(Event(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton), kClient);
  EXPECT_EQ(target.calls, (std::vector<std::string>{"down 0 7,8", "up 0", "click",
                                                    "down 0 double 7,8", "move left 9,9", "up 0"}));
}

}  // namespace
