#pragma once
#include "Events.h"

class QMouseEvent;
class QRect;
class TMouseTarget;

// The one translation of Qt's mouse events into the classic control's mouse calls, shared
// by every control that takes the mouse. Only the left, right and middle buttons exist for
// a classic control: a press, double click or release of any other button (back, forward,
// the extra buttons) reaches the target not at all. Qt's implicit grab between press and
// release stands in for mouse capture.
//
// Click: a left press arms it, the second press of a double click disarms it, and a left
// release raises it after MouseUp when it was armed and the release lies inside `client`.
class TMouseAdapter {
public:
  explicit TMouseAdapter(TMouseTarget& target) : m_target(target) {}

  void Press(const QMouseEvent& event);
  void DoubleClick(const QMouseEvent& event);
  void Move(const QMouseEvent& event);
  // `client`: the control's client area, in the event's coordinates.
  void Release(const QMouseEvent& event, const QRect& client);

  // The classic button of a Qt button; false for the buttons a classic control lacks.
  static bool ButtonOf(Qt::MouseButton qtButton, TMouseButton& button);

private:
  TMouseTarget& m_target;
  bool m_clickArmed = false;
};
