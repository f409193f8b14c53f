/*
 * Drives TFlatSpdBtn, a flat button that can work in groups, with hand-made Qt events and checks
 * its bevel, font, handlers and pixels. The helpers send each event straight to a widget with
 * sendEvent, so its effect can be checked as soon as they return. Watch records the handler calls
 * in a log, which lets a test compare their order as well as their number. Down, the pointer and
 * the enabled state all act on the same bevel and font colour, so many tests are about which of
 * them wins and what is left after the pointer has gone.
 */
#include "TButtonPressedEvent.h"
#include "TDialogKeys.h"
#include "TFlatSpdBtn.h"
#include "TImage.h"

#include "TestApplication.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

QApplication& App() { return testsupport::TestApp(); }

void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at = {5, 5}) {
  // Qt's list of held buttons describes the state after the event, so a released button is no
  // longer in it.
  Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &event);
}
void Press(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint at = {5, 5}) {
  Mouse(w, QEvent::MouseButtonPress, b, at);
}
void Release(QWidget* w, Qt::MouseButton b = Qt::LeftButton, QPoint at = {5, 5}) {
  Mouse(w, QEvent::MouseButtonRelease, b, at);
}
// Qt sends a double click in place of the second press. The whole gesture is therefore Press,
// Release, DoubleClick, Release.
void DoubleClick(QWidget* w) { Mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton); }
void Enter(QWidget* w) {
  QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))));
  QCoreApplication::sendEvent(w, &event);
}
void Leave(QWidget* w) {
  QEvent event(QEvent::Leave);
  QCoreApplication::sendEvent(w, &event);
}

class FlatButton : public ::testing::Test {
protected:
  // Widgets cannot be constructed before the application object exists.
  void SetUp() override { App(); }
  std::vector<std::string> log;
  // Logs "downL" or "downR", with a "2" added for a double click, then "up" and "click". "click?"
  // means that the sender was not the button itself.
  void Watch(TFlatSpdBtn& b) {
    b.OnMouseDown = [this](QObject*, TMouseButton button, TShiftState shift, int, int) {
      log.push_back(std::string("down") + (button == mbLeft ? "L" : "R") +
                    (shift & ssDouble ? "2" : ""));
    };
    b.OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    b.OnClick = [this, &b](QObject* sender) { log.push_back(sender == &b ? "click" : "click?"); };
  }
};

TEST_F(FlatButton, StartsFlatWithItsInitialValues) {
  TCustomPanel parent;
  // Set before the button exists, so the button's "Arial" further down can only come from its
  // parent.
  parent.Font().SetName("Arial");
  TFlatSpdBtn b(&parent);
  EXPECT_FALSE(b.Down());
  EXPECT_TRUE(b.Enabled());
  EXPECT_EQ(b.GroupIndex(), 0);
  EXPECT_FALSE(b.HoverUnderline());
  EXPECT_FALSE(static_cast<bool>(b.OnClick));
  // This starting value comes back later: a button left without having saved a colour takes
  // clBtnText.
  EXPECT_EQ(b.SavedFontColor(), clBtnText);
  EXPECT_EQ(b.BevelOuter(), bvNone);
  EXPECT_EQ(b.BevelInner(), bvNone);
  EXPECT_EQ(b.BevelWidth(), 1);
  EXPECT_EQ(b.BorderWidth(), 1);
  EXPECT_EQ(b.BorderStyle(), bsNone);
  EXPECT_EQ(b.Alignment(), taCenter);
  EXPECT_EQ(b.Color(), clBtnFace);
  EXPECT_EQ(b.Caption(), "");
  EXPECT_EQ(b.size(), QSize(25, 25));
  EXPECT_TRUE(b.ParentFont());
  EXPECT_EQ(b.Font().Name(), "Arial");
  EXPECT_EQ(b.focusPolicy(), Qt::NoFocus) << "never a tab stop";
  EXPECT_EQ(b.Cursor(), crDefault);
  EXPECT_FALSE(b.isHidden());
  // Naming a button whose caption is still empty sets the caption too.
  b.SetName("FlatSpdBtn1");
  EXPECT_EQ(b.Caption(), "FlatSpdBtn1");
}

TEST_F(FlatButton, ClicksOnThePressAfterOnMouseDownAndNotOnTheRelease) {
  TFlatSpdBtn b;
  Watch(b);
  Press(&b);
  EXPECT_EQ(log, (std::vector<std::string>{"downL", "click"}));
  EXPECT_EQ(b.BevelOuter(), bvLowered);
  // The point lies outside the 25 by 25 button. The click has already come with the press, so
  // where the button is released changes nothing: only "up" follows, and the bevel rises.
  Release(&b, Qt::LeftButton, QPoint(-20, 40));  // moved off before releasing
  EXPECT_EQ(log, (std::vector<std::string>{"downL", "click", "up"}));
  EXPECT_EQ(b.BevelOuter(), bvRaised);
  EXPECT_FALSE(b.Down()) << "pressing never changes Down";
}

TEST_F(FlatButton, ADoubleClickClicksOnceAndItsSecondPressDoesNotSink) {
  TFlatSpdBtn b;
  Watch(b);
  Press(&b);
  Release(&b);
  // The second press reaches OnMouseDown with the double flag, but it neither clicks nor lowers
  // the bevel, which stays raised from the release before.
  DoubleClick(&b);
  EXPECT_EQ(b.BevelOuter(), bvRaised);
  Release(&b);
  EXPECT_EQ(log, (std::vector<std::string>{"downL", "click", "up", "downL2", "up"}));
}

TEST_F(FlatButton, OtherButtonsOnlyRaiseTheMouseEvents) {
  TFlatSpdBtn b;
  Watch(b);
  Press(&b, Qt::RightButton);
  // A right press and release reach the handlers but leave the bevel as it was.
  EXPECT_EQ(b.BevelOuter(), bvNone);
  Release(&b, Qt::RightButton);
  EXPECT_EQ(b.BevelOuter(), bvNone);
  EXPECT_EQ(log, (std::vector<std::string>{"downR", "up"}));
}

TEST_F(FlatButton, ADisabledButtonSinksAndRisesButNeverClicksNorHovers) {
  TFlatSpdBtn b;
  Watch(b);
  b.Font().SetColor(clRed);  // as a window's set-up would set it
  // Only the button's own flag changes. A widget disabled in Qt would get no mouse input, and the
  // sinking, rising and mouse handlers checked below depend on that input.
  b.SetEnabled(false);
  EXPECT_EQ(b.Font().Color(), clBtnShadow);
  EXPECT_TRUE(b.isEnabled()) << "the window itself stays enabled";
  Enter(&b);
  EXPECT_EQ(b.BevelOuter(), bvNone);
  EXPECT_EQ(b.Font().Color(), clBtnShadow);
  Press(&b);
  EXPECT_EQ(b.BevelOuter(), bvLowered);
  Release(&b);
  EXPECT_EQ(b.BevelOuter(), bvRaised);
  Leave(&b);
  EXPECT_EQ(b.Font().Color(), clBtnShadow) << "leaving keeps the disabled colour";
  EXPECT_EQ(log, (std::vector<std::string>{"downL", "up"}));
  // Enabling does not bring back the colour from before: the red was never saved, because the
  // pointer did not enter while the button was enabled.
  b.SetEnabled(true);
  EXPECT_EQ(b.Font().Color(), clBtnText) << "not the red it was given";
}

TEST_F(FlatButton, HoverRaisesInBlueAndLeavingPutsTheLookBack) {
  TFlatSpdBtn b;
  b.SetHoverUnderline(true);
  b.Font().SetColor(clRed);
  // Entering saves the current colour, red, in SavedFontColor and then turns the font blue;
  // leaving writes the saved colour back.
  Enter(&b);
  EXPECT_EQ(b.BevelOuter(), bvRaised);
  EXPECT_EQ(b.Font().Color(), clBlue);
  EXPECT_TRUE(b.Font().Style() & fsUnderline);
  EXPECT_EQ(b.SavedFontColor(), clRed);
  Leave(&b);
  EXPECT_EQ(b.BevelOuter(), bvNone);
  EXPECT_EQ(b.Font().Color(), clRed);
  EXPECT_FALSE(b.Font().Style() & fsUnderline);

  TFlatSpdBtn plain;
  Enter(&plain);
  EXPECT_FALSE(plain.Font().Style() & fsUnderline) << "no underline without HoverUnderline";
}

TEST_F(FlatButton, AStoredUnderlineIsLostForGoodOnTheFirstLeave) {
  TFlatSpdBtn b;
  b.SetHoverUnderline(true);
  // Leaving removes the underline without regard to whether entering had added it, so one set
  // beforehand goes too. Bold is not touched, and a second round changes nothing more.
  b.Font().SetStyle(fsBold | fsUnderline);
  Enter(&b);
  Leave(&b);
  EXPECT_EQ(b.Font().Style(), TFontStyles(fsBold));
  Enter(&b);
  Leave(&b);
  EXPECT_EQ(b.Font().Style(), TFontStyles(fsBold));
}

TEST_F(FlatButton, HoveringADownButtonOutsideAGroupRaisesItAndLeavingSinksIt) {
  TFlatSpdBtn b;
  b.SetDown(true);
  EXPECT_EQ(b.BevelOuter(), bvLowered);
  // Outside a group, hovering takes precedence over Down for as long as the pointer stays; leaving
  // shows the Down state again.
  Enter(&b);
  EXPECT_EQ(b.BevelOuter(), bvRaised);
  Leave(&b);
  EXPECT_EQ(b.BevelOuter(), bvLowered);
  Enter(&b);
  // Releasing Down clears the bevel altogether, even though the pointer is still inside and had
  // raised it.
  b.SetDown(false);
  EXPECT_EQ(b.BevelOuter(), bvNone) << "flat at once, pointer or not";
}

TEST_F(FlatButton, ADownGroupMemberShowsNoHoverAndTakesTheSavedColourOnLeaving) {
  TCustomPanel parent;
  TFlatSpdBtn b(&parent);
  b.SetGroupIndex(1);
  b.Font().SetColor(clRed);
  b.SetDown(true);
  // A group member that is down ignores the entry, so its red is not saved. Leaving still writes
  // the saved colour, which is why the font ends as clBtnText and not red.
  Enter(&b);
  EXPECT_EQ(b.BevelOuter(), bvLowered);
  EXPECT_EQ(b.Font().Color(), clRed);
  Leave(&b);
  EXPECT_EQ(b.Font().Color(), clBtnText) << "never entered while up: the initial saved colour";
  EXPECT_EQ(b.BevelOuter(), bvLowered);
}

TEST_F(FlatButton, GroupsActUnderOneParentOnly) {
  TCustomPanel panelA, panelB;
  TFlatSpdBtn* a[3];
  for (auto& button : a) {
    // The panels own the buttons created with new and delete them at the end of the test.
    button = new TFlatSpdBtn(&panelA);
    button->SetGroupIndex(1);
  }
  auto* ungrouped = new TFlatSpdBtn(&panelA);
  ungrouped->SetDown(true);
  auto* otherGroup = new TFlatSpdBtn(&panelA);
  otherGroup->SetGroupIndex(2);
  otherGroup->SetDown(true);
  auto* elsewhere = new TFlatSpdBtn(&panelB);
  elsewhere->SetGroupIndex(1);
  elsewhere->SetDown(true);

  a[1]->SetDown(true);
  // Putting one member down lets the others in its group up: a[2] releases a[1], and then a[0]
  // releases a[2].
  a[2]->SetDown(true);
  EXPECT_FALSE(a[1]->Down());
  EXPECT_EQ(a[1]->BevelOuter(), bvNone);
  a[0]->SetDown(true);
  EXPECT_TRUE(a[0]->Down());
  EXPECT_EQ(a[0]->BevelOuter(), bvLowered);
  for (int i : {1, 2}) {
    EXPECT_FALSE(a[i]->Down()) << i;
    EXPECT_EQ(a[i]->BevelOuter(), bvNone) << i;
  }
  EXPECT_TRUE(ungrouped->Down());
  EXPECT_TRUE(otherGroup->Down());
  EXPECT_TRUE(elsewhere->Down()) << "same group number under another parent";

  // Nothing keeps one member down.
  a[0]->SetDown(false);
  // Releasing the last member that was down is allowed, so a group may have none down.
  for (auto* button : a) EXPECT_FALSE(button->Down());

  // A lone button in group 0 sinks only itself.
  TFlatSpdBtn solo(&panelA);
  // Group 0 means no group: "ungrouped" has the same parent and the same index, yet it stays down.
  solo.SetDown(true);
  EXPECT_TRUE(ungrouped->Down());
}

// A sibling that marks the group notice as handled, which ends its delivery to the children after
// it. Other events go on to QWidget.
class Stopper : public QWidget {
public:
  using QWidget::QWidget;
  bool event(QEvent* e) override {
    if (e->type() == TButtonPressedEvent::EventType()) {
      // The cast relies on the type check above it.
      static_cast<TButtonPressedEvent*>(e)->SetHandled();
      return true;
    }
    return QWidget::event(e);
  }
};

TEST_F(FlatButton, TheGroupNoticeGoesInChildOrderAndStopsWhenHandled) {
  TCustomPanel parent;
  auto* first = new TFlatSpdBtn(&parent);
  auto* before = new TFlatSpdBtn(&parent);
  // Children are visited in the order they were created, so the stopper's place between "before"
  // and "after" decides who is reached.
  new Stopper(&parent);
  auto* after = new TFlatSpdBtn(&parent);
  for (auto* b : {first, before, after}) b->SetGroupIndex(3);
  before->SetDown(true);
  after->SetDown(true);  // delivered to first and before, then the stopper ends it
  EXPECT_FALSE(before->Down());
  EXPECT_TRUE(after->Down());
  // The notice lets "before" know and ends at the stopper. Two members of group 3 are then down at
  // once.
  first->SetDown(true);
  EXPECT_TRUE(first->Down());
  EXPECT_TRUE(after->Down()) << "behind the stopper: never reached";
}

// Sends a key press only, without a release. Key and text are separate because a press may carry
// no text.
bool Type(QWidget* target, Qt::Key key, const QString& text,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent event(QEvent::KeyPress, key, mods, text);
  QCoreApplication::sendEvent(target, &event);
  return event.isAccepted();
}

TEST_F(FlatButton, TheAcceleratorClicksWhenEnabledAndIsConsumedEitherWay) {
  QWidget window;
  auto* panel = new TCustomPanel(&window);
  // The button sits inside the panel, and the panel comes before "later" in the window. The search
  // therefore goes down into a child before moving to the next one.
  auto* font = new TFlatSpdBtn(panel);
  font->SetCaption("&Font");
  auto* later = new TFlatSpdBtn(&window);  // same accelerator, later in child order
  later->SetCaption("&File");
  int fontClicks = 0, laterClicks = 0;
  // Adds one only when the sender is the button itself, so a click with a wrong sender would show
  // up as a missing count.
  font->OnClick = [&](QObject* sender) { fontClicks += sender == font; };
  later->OnClick = [&](QObject*) { ++laterClicks; };
  TDialogKeys::Install(&window);

  Type(panel, Qt::Key_F, "f");
  Type(&window, Qt::Key_F, "F");
  // Alt+F comes without text here, so the key alone has to match.
  Type(&window, Qt::Key_F, QString(), Qt::AltModifier);
  Type(&window, Qt::Key_O, "o");
  // "f", "F" and Alt+F make three clicks; "o" matches neither caption.
  EXPECT_EQ(fontClicks, 3);
  EXPECT_EQ(laterClicks, 0);

  // The search ends at the first button with a matching accelerator, whether or not that button
  // can act on it. Otherwise F would reach "&File" as soon as "&Font" was disabled.
  font->SetEnabled(false);
  Type(&window, Qt::Key_F, "f");
  EXPECT_EQ(fontClicks, 3) << "a disabled button does not click";
  EXPECT_EQ(laterClicks, 0) << "but it consumes its accelerator";
  font->SetEnabled(true);
  font->OnClick = nullptr;
  Type(&window, Qt::Key_F, "f");
  EXPECT_EQ(laterClicks, 0) << "a button without OnClick consumes it too";
}

// A tab stop takes the focus by Tab and clicks on Space, Enter and Return; other keys and
// a button that is no tab stop do nothing.
TEST_F(FlatButton, ATabStopTakesTheFocusAndClicksOnSpaceOrEnter) {
  // One row for each combination. The keypad's Enter counts although it carries a modifier, while
  // Ctrl+Space does not.
  struct Case {
    bool tabStop;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  } const cases[] = {
      {true, Qt::Key_Space, Qt::NoModifier, 1},      {true, Qt::Key_Return, Qt::NoModifier, 1},
      {true, Qt::Key_Enter, Qt::KeypadModifier, 1},  {true, Qt::Key_A, Qt::NoModifier, 0},
      {true, Qt::Key_Space, Qt::ControlModifier, 0}, {false, Qt::Key_Space, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tabStop) + " " + std::to_string(c.key));
    TFlatSpdBtn b;
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);
    b.SetTabStop(c.tabStop);
    EXPECT_EQ(b.TabStop(), c.tabStop);
    // Qt::TabFocus lets the button be reached by Tab but not take the focus on a mouse click.
    EXPECT_EQ(b.focusPolicy(), c.tabStop ? Qt::TabFocus : Qt::NoFocus);
    int clicks = 0;
    b.OnClick = [&](QObject* sender) { clicks += sender == &b; };
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.key == Qt::Key_A ? "a" : " ");
    // The event goes directly to the button, focused or not, so the last row shows that the button
    // itself ignores Space when it is no tab stop.
    QCoreApplication::sendEvent(&b, &press);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(FlatButton, AcceleratorIsTheCharacterAfterTheFirstAmpersand) {
  struct Case {
    const char* caption;
    QChar accelerator;
  };
  // A doubled ampersand is not treated as an escape: "A&&B" gives '&'. Nothing follows the one in
  // "Go&", so the result is a null QChar, as for a caption without one. In "&a&b" only the first
  // counts, and the letter keeps its case.
  const Case cases[] = {
      {"&Font", 'F'},   {"e&Xit", 'X'},     {"A&&B", '&'},
      {"Go&", QChar()}, {"Apply", QChar()}, {"&a&b", 'a'},
  };
  for (const Case& c : cases) {
    TFlatSpdBtn b;
    b.SetCaption(c.caption);
    EXPECT_EQ(b.Accelerator(), c.accelerator) << c.caption;
  }
}

TEST_F(FlatButton, PicturesTakeTheHandlersOnceAndClickOnReleaseAsTheirOwnSender) {
  TFlatSpdBtn b;
  b.resize(60, 30);
  auto* picture = new TImage(&b);
  picture->setGeometry(2, 2, 20, 20);
  std::vector<std::string> seen;
  b.OnMouseDown = [&](QObject* s, TMouseButton, TShiftState, int, int) {
    seen.push_back(s == picture ? "down:picture" : "down:other");
  };
  b.OnMouseUp = [&](QObject* s, TMouseButton, TShiftState, int, int) {
    seen.push_back(s == picture ? "up:picture" : "up:other");
  };
  b.OnClick = [&](QObject* s) { seen.push_back(s == picture ? "click:picture" : "click:other"); };
  // Hands the three handlers, as they are now, to the pictures already on the button. The picture
  // added next and the handler changed after it come too late, and the second call does not make
  // up for them.
  b.Loaded();
  auto* lateComer = new TImage(&b);
  b.OnClick = [&](QObject*) { seen.push_back("changed handler"); };
  b.Loaded();  // only once

  Press(picture);
  EXPECT_EQ(seen, (std::vector<std::string>{"down:picture"}));
  EXPECT_EQ(b.BevelOuter(), bvNone) << "a press on the picture leaves the button's bevel";
  // Unlike the button, a picture clicks on the release, and names itself as the sender.
  Release(picture);
  EXPECT_EQ(seen, (std::vector<std::string>{"down:picture", "up:picture", "click:picture"}));
  Press(picture);
  // The point is outside the 20 by 20 picture, so "up" is reported but no click follows.
  Release(picture, Qt::LeftButton, QPoint(50, 50));  // released outside the picture
  EXPECT_EQ(seen.back(), "up:picture");
  EXPECT_FALSE(static_cast<bool>(lateComer->OnClick));
}

TEST_F(FlatButton, RaisedAndLoweredBevelPixelsAndAlignedPicturesShiftByOne) {
  const QPalette saved = QGuiApplication::palette();
  QPalette p = saved;
  // Three colours that are easy to tell apart, so each pixel shows which part of the bevel it
  // belongs to.
  const QColor light(250, 250, 250), dark(90, 90, 90), face(190, 180, 170);
  p.setColor(QPalette::Active, QPalette::Light, light);
  p.setColor(QPalette::Active, QPalette::Dark, dark);
  p.setColor(QPalette::Active, QPalette::Button, face);
  QApplication::setPalette(p);

  TFlatSpdBtn b;
  // No caption, so no text is drawn over the pixels that are read.
  b.SetCaption(QString());
  auto* picture = new TImage(&b);
  TAlignLayout::SetAlign(picture, alClient);
  b.show();
  // Paints the button into an image of its own size, which makes the pixels readable without a
  // screen.
  auto render = [&] {
    QImage image(b.size(), QImage::Format_RGB32);
    b.render(&image);
    return image;
  };
  QImage flat = render();
  for (QPoint at : {QPoint(0, 0), QPoint(24, 24), QPoint(24, 0), QPoint(0, 24), QPoint(1, 1)})
    EXPECT_EQ(QColor(flat.pixel(at)), face) << at.x() << "," << at.y();
  // Without a bevel only the border width of 1 is taken from each side: 25 - 2 = 23, starting at
  // (1, 1).
  EXPECT_EQ(picture->geometry(), QRect(1, 1, 23, 23));

  Enter(&b);
  QImage raised = render();
  EXPECT_EQ(QColor(raised.pixel(0, 0)), light);
  EXPECT_EQ(QColor(raised.pixel(12, 0)), light);
  EXPECT_EQ(QColor(raised.pixel(0, 12)), light);
  EXPECT_EQ(QColor(raised.pixel(24, 12)), dark);
  EXPECT_EQ(QColor(raised.pixel(12, 24)), dark);
  // The top right corner belongs to the dark edge, not to the light one.
  EXPECT_EQ(QColor(raised.pixel(24, 0)), dark);
  EXPECT_EQ(QColor(raised.pixel(1, 1)), face) << "the border-width ring";
  // Bevel and border now take 1 + 1 from each side: 25 - 4 = 21, starting at (2, 2). This is how
  // the picture shifts by one.
  EXPECT_EQ(picture->geometry(), QRect(2, 2, 21, 21));

  // Lowering swaps the two edge colours: dark at the top and left, light at the right and bottom.
  Press(&b);
  QImage lowered = render();
  EXPECT_EQ(QColor(lowered.pixel(0, 0)), dark);
  EXPECT_EQ(QColor(lowered.pixel(12, 0)), dark);
  EXPECT_EQ(QColor(lowered.pixel(24, 12)), light);
  EXPECT_EQ(QColor(lowered.pixel(12, 24)), light);
  // The palette applies to the whole application and has to be put back for later tests. The
  // checks above are EXPECTs, which carry on after a failure, so this line is still reached.
  QApplication::setPalette(saved);
}

}  // namespace
