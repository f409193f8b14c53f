#include "TPictureCellLayout.h"

namespace {

int FloorHalf(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

}  // namespace

TRect TPictureCellLayout::Target(const TRect& cell, int width, int height) {
  const int cw = cell.Right - cell.Left;
  const int ch = cell.Bottom - cell.Top;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The products are formed in double from the single-precision ratio: a float
  // product would round 3 * (10/3f) back up to exactly 10.
  int w = static_cast<int>(static_cast<double>(ch) * static_cast<double>(aspect));
  int h = ch;
  if (w > cw) {
    w = cw;
    h = static_cast<int>(static_cast<double>(cw) / static_cast<double>(aspect));
  }
  const int left = FloorHalf(cell.Right + cell.Left - w);
  const int top = FloorHalf(cell.Bottom + cell.Top - h);
  return TRect(left + 1, top + 1, left + w - 1, top + h - 1);
}
