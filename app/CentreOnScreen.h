#pragma once
#include <QRect>
#include <QScreen>
#include <QWidget>

// Places a window's outer frame in the middle of its screen; both of the program's
// windows do this the first time they are shown.
inline void CentreOnScreen(QWidget& window) {
  if (QScreen* screen = window.screen()) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
  }
}
