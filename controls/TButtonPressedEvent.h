#pragma once
#include <QEvent>

class TFlatSpdBtn;

// The notice a flat button sends to its parent's child controls when it is set down in
// a group: every other member of the group goes up. Delivered in child order; a receiver
// that marks it handled ends the delivery (the flat button never does).
class TButtonPressedEvent : public QEvent {
public:
  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  TButtonPressedEvent(int groupIndex, TFlatSpdBtn* sender)
      : QEvent(EventType()), m_groupIndex(groupIndex), m_sender(sender) {}

  int GroupIndex() const { return m_groupIndex; }
  TFlatSpdBtn* Sender() const { return m_sender; }
  bool Handled() const { return m_handled; }
  void SetHandled() { m_handled = true; }

private:
  int m_groupIndex;
  TFlatSpdBtn* m_sender;
  bool m_handled = false;
};
