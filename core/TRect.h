#pragma once
#include <QRect>

// A rectangle as the painting code reasons about it: Right and Bottom lie just outside
// (the rectangle covers Left..Right-1 and Top..Bottom-1). QRect's right() and bottom()
// are inclusive, so conversions go through ToQRect/FromQRect only.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr TRect() = default;
  constexpr TRect(int left, int top, int right, int bottom)
      : Left(left), Top(top), Right(right), Bottom(bottom) {}

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // Grows (positive) or shrinks (negative) every side.
  constexpr TRect Inflated(int dx, int dy) const {
    return TRect(Left - dx, Top - dy, Right + dx, Bottom + dy);
  }
  constexpr bool operator==(const TRect&) const = default;

  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  static TRect FromQRect(const QRect& r) {
    return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
  }
};
