/*
 * Turns each Qt mouse event into calls on the target, in the event's own coordinates rounded to
 * whole pixels. Press, DoubleClick and Release share m_clickArmed, which decides whether a left
 * release also counts as a click.
 */
#include "TMouseAdapter.h"

#include "TMouseTarget.h"

#include <QMouseEvent>
#include <QRect>

// On false, button is left unset, so callers must return before reading it.
bool TMouseAdapter::ButtonOf(Qt::MouseButton qtButton, TMouseButton& button) {
  switch (qtButton) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
  }
}

void TMouseAdapter::Press(const QMouseEvent& event) {
  TMouseButton button;
  if (!ButtonOf(event.button(), button)) return;
  if (button == mbLeft) m_clickArmed = true;
  const QPoint at = event.position().toPoint();
  m_target.MouseDown(button, ShiftStateFromQt(event.modifiers(), event.buttons()), at.x(), at.y());
}

void TMouseAdapter::DoubleClick(const QMouseEvent& event) {
  TMouseButton button;
  if (!ButtonOf(event.button(), button)) return;
  // The release that follows the second press is no click of its own.
  if (button == mbLeft) m_clickArmed = false;
  const QPoint at = event.position().toPoint();
  m_target.MouseDown(button, ShiftStateFromQt(event.modifiers(), event.buttons()) | ssDouble,
                     at.x(), at.y());
}

void TMouseAdapter::Move(const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  m_target.MouseMove(ShiftStateFromQt(event.modifiers(), event.buttons()), at.x(), at.y());
}

void TMouseAdapter::Release(const QMouseEvent& event, const QRect& client) {
  TMouseButton button;
  if (!ButtonOf(event.button(), button)) return;
  const QPoint at = event.position().toPoint();
  // Settled before MouseUp runs, and a release outside disarms too. With a client of 105 x 105 at
  // the origin, x = 104 can click but x = 105 gives MouseUp alone.
  const bool click = button == mbLeft && m_clickArmed && client.contains(at);
  if (button == mbLeft) m_clickArmed = false;
  // Qt's buttons() no longer includes the button just released.
  m_target.MouseUp(button, ShiftStateFromQt(event.modifiers(), event.buttons()), at.x(), at.y());
  if (click) m_target.Click();
}
