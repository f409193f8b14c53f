#include "TMouseEvents.h"

#include <QMouseEvent>
#include <QWidget>

bool TMouseEvents::ButtonOf(const QMouseEvent& event, TMouseButton& button) {
  switch (event.button()) {
    case Qt::LeftButton: button = mbLeft; return true;
    case Qt::RightButton: button = mbRight; return true;
    case Qt::MiddleButton: button = mbMiddle; return true;
    default: return false;
  }
}

void TMouseEvents::MousePress(QObject* sender, const QMouseEvent& event) {
  TMouseButton button;
  if (!ButtonOf(event, button)) return;
  if (button == mbLeft) m_clickArmed = true;
  const QPoint at = event.position().toPoint();
  if (OnMouseDown)
    OnMouseDown(sender, button, ShiftStateFromQt(event.modifiers(), event.buttons()), at.x(), at.y());
}

void TMouseEvents::MouseDoubleClick(QObject* sender, const QMouseEvent& event) {
  TMouseButton button;
  if (!ButtonOf(event, button)) return;
  if (button == mbLeft) {
    m_clickArmed = false;
    if (OnDblClick) OnDblClick(sender);
  }
  const QPoint at = event.position().toPoint();
  if (OnMouseDown)
    OnMouseDown(sender, button, ShiftStateFromQt(event.modifiers(), event.buttons()) | ssDouble,
                at.x(), at.y());
}

void TMouseEvents::MouseMove(QObject* sender, const QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  if (OnMouseMove) OnMouseMove(sender, ShiftStateFromQt(event.modifiers(), event.buttons()), at.x(), at.y());
}

void TMouseEvents::MouseRelease(QWidget* sender, const QMouseEvent& event) {
  TMouseButton button;
  if (!ButtonOf(event, button)) return;
  const QPoint at = event.position().toPoint();
  const bool click = button == mbLeft && m_clickArmed;
  if (button == mbLeft) m_clickArmed = false;
  if (OnMouseUp)
    OnMouseUp(sender, button, ShiftStateFromQt(event.modifiers(), event.buttons()), at.x(), at.y());
  if (click && sender->rect().contains(at) && OnClick) OnClick(sender);
}
