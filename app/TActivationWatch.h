#pragma once
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

// Tells a window's fresh activations apart: the first after the window is shown, and each
// return of the user from another window of the program. Both program windows reload their
// contents when activated afresh. Not fresh:
// - the return from a modal box the window lost the activation to: reloading would bring the
//   box back for ever (a missing tips file) or throw away what was just chosen (a font);
// - the return from nowhere in the program (another program, or a window manager taking
//   the focus away for a moment while it maps or stacks windows).
class TActivationWatch {
public:
  // Whether `event` activates `window` afresh.
  bool IsFreshActivation(const QWidget& window, const QEvent* event) {
    if (event->type() != QEvent::ActivationChange) return false;
    if (!window.isActiveWindow()) {
      const QWidget* taker = QApplication::activeWindow();
      m_armed = !window.isVisible() ||
                (taker && taker != &window && QApplication::activeModalWidget() == nullptr);
      return false;
    }
    return std::exchange(m_armed, false);
  }
  // The window was shown (not restored by the window system): its next activation is fresh.
  void Shown() { m_armed = true; }

private:
  bool m_armed = true;
};
