#pragma once
#include "Events.h"
#include "TMouseAdapter.h"
#include "TMouseTarget.h"

class QMouseEvent;
class QObject;
class QWidget;

// The classic control's mouse events, raised from Qt's mouse events through TMouseAdapter.
// A control holds one of these (publicly, so handlers are assigned as
// `control->OnMouseDown = ...`) and forwards its Qt mouse events to it.
//
// The platform click (OnClick) fires on a left release inside the control after a left
// press on it; the second press of a left double click raises OnDblClick and then
// OnMouseDown with ssDouble, and its release clicks nothing.
struct TMouseEvents {
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  TMouseEvents() = default;
  // The adapter points into this object.
  TMouseEvents(const TMouseEvents&) = delete;
  TMouseEvents& operator=(const TMouseEvents&) = delete;

  void MousePress(QObject* sender, const QMouseEvent& event);
  void MouseDoubleClick(QObject* sender, const QMouseEvent& event);
  void MouseMove(QObject* sender, const QMouseEvent& event);
  void MouseRelease(QWidget* sender, const QMouseEvent& event);

private:
  // Raises the events above for the adapter, with the sender of the Qt event at hand.
  class Raiser final : public TMouseTarget {
  public:
    explicit Raiser(TMouseEvents& events) : m_events(events) {}
    QObject* sender = nullptr;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Click() override;

  private:
    TMouseEvents& m_events;
  };

  Raiser m_raiser{*this};
  TMouseAdapter m_adapter{m_raiser};
};
