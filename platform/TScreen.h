#pragma once
#include <QCursor>

// Mouse pointers by their classic numbers.
enum TCursor : int {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crNo = -18,
  crAppStart = -19,
  crHandPoint = -21,
  crSizeAll = -22,
};

// The Qt shape that stands for a pointer (crDefault: the arrow).
QCursor ToQCursor(TCursor cursor);

// The application-wide pointer (Screen.Cursor): anything but crDefault overrides every
// window's own pointer through Qt's override cursor until crDefault is set again. Without
// a GUI application there is no pointer: setting one does nothing and crDefault is read.
class TScreen {
public:
  TScreen() = delete;
  static TCursor Cursor();
  static void SetCursor(TCursor cursor);
};

// Sets the application pointer for a scope and puts the previous one back on every path.
class TCursorGuard {
public:
  explicit TCursorGuard(TCursor cursor);
  ~TCursorGuard();
  TCursorGuard(const TCursorGuard&) = delete;
  TCursorGuard& operator=(const TCursorGuard&) = delete;

private:
  TCursor m_previous;
};
