/*
 * Connects Qt's events to the assigned handlers. Each forwarder stores the sender in m_raiser,
 * then calls the adapter, which calls back into the raiser before returning; the sender must
 * therefore be set first. Events without a handler are dropped.
 */
#include "TMouseEvents.h"

#include <QMouseEvent>
#include <QWidget>

void TMouseEvents::MousePress(QObject* sender, const QMouseEvent& event) {
  m_raiser.sender = sender;
  m_adapter.Press(event);
}

void TMouseEvents::MouseDoubleClick(QObject* sender, const QMouseEvent& event) {
  m_raiser.sender = sender;
  m_adapter.DoubleClick(event);
}

void TMouseEvents::MouseMove(QObject* sender, const QMouseEvent& event) {
  m_raiser.sender = sender;
  m_adapter.Move(event);
}

void TMouseEvents::MouseRelease(QWidget* sender, const QMouseEvent& event) {
  m_raiser.sender = sender;
  // rect() starts at 0,0 in the widget's own coordinates, matching the event position the adapter
  // tests against it.
  m_adapter.Release(event, sender->rect());
}

void TMouseEvents::Raiser::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Only the left button raises OnDblClick; a right or middle double click reaches OnMouseDown
  // alone, with ssDouble.
  if (Button == mbLeft && Shift.testFlag(ssDouble) && m_events.OnDblClick)
    m_events.OnDblClick(sender);
  if (m_events.OnMouseDown) m_events.OnMouseDown(sender, Button, Shift, X, Y);
}

void TMouseEvents::Raiser::MouseMove(TShiftState Shift, int X, int Y) {
  if (m_events.OnMouseMove) m_events.OnMouseMove(sender, Shift, X, Y);
}

void TMouseEvents::Raiser::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (m_events.OnMouseUp) m_events.OnMouseUp(sender, Button, Shift, X, Y);
}

void TMouseEvents::Raiser::Click() {
  if (m_events.OnClick) m_events.OnClick(sender);
}
