#pragma once
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

// Tells a window's own activations from its return from a modal box it lost the
// activation to: both program windows reload their contents when activated, and
// doing so on the way back from a message box or a chooser would bring the box back
// forever (a missing tips file) or throw away what was just chosen (a font).
class TActivationWatch {
public:
  // Whether `event` activates `window` afresh.
  bool IsFreshActivation(const QWidget& window, const QEvent* event) {
    if (event->type() != QEvent::ActivationChange) return false;
    if (!window.isActiveWindow()) {
      m_leftForModalBox = QApplication::activeModalWidget() != nullptr;
      return false;
    }
    return !std::exchange(m_leftForModalBox, false);
  }

private:
  bool m_leftForModalBox = false;
};
