#pragma once
#include "Events.h"

class QMouseEvent;
class QObject;
class QWidget;

// The classic control's mouse events, raised from Qt's mouse events. A control holds
// one of these (publicly, so handlers are assigned as `control->OnMouseDown = ...`) and
// forwards its Qt mouse events to it. Qt's implicit grab between press and release
// stands in for mouse capture.
//
// The platform click (OnClick) fires on a left release inside the control after a left
// press on it; the second press of a double click raises OnMouseDown with ssDouble and
// OnDblClick, and its release clicks nothing.
struct TMouseEvents {
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  void MousePress(QObject* sender, const QMouseEvent& event);
  void MouseDoubleClick(QObject* sender, const QMouseEvent& event);
  void MouseMove(QObject* sender, const QMouseEvent& event);
  void MouseRelease(QWidget* sender, const QMouseEvent& event);

  static bool ButtonOf(const QMouseEvent& event, TMouseButton& button);  // false: other buttons

private:
  bool m_clickArmed = false;
};
