#pragma once
#include "TColor.h"
#include "TRect.h"
#include "Tcellstyle.h"

#include <QPoint>
#include <array>
#include <optional>

class TCanvas;

// The one-line 3-D frame drawn over a painted cell, as two three-point polylines: the
// first (left edge upwards, then top edge rightwards) in First, the second (bottom edge
// rightwards, then right edge upwards) in Second. A polyline leaves out its last point,
// so the top-right corner is painted by neither and the bottom-left corner ends in
// Second.
//
// Corners: the right edge sits on the cell's Right, one pixel into the gap beside it.
// A raised frame's bottom edge is the cell's last pixel row (Bottom - 1); a lowered
// frame's is the first row of the gap below (Bottom).
class TCellFrame {
public:
  std::array<QPoint, 3> FirstLine;
  TColor First = clWindow;
  std::array<QPoint, 3> SecondLine;
  TColor Second = clBtnShadow;

  // The frame of `style` around `cell`; nothing for csNone.
  static std::optional<TCellFrame> For(Tcellstyle style, const TRect& cell);

  // Draws both polylines with a solid pen `penWidth` pixels wide (the canvas centres
  // wider pens on the coordinates). The canvas's pen is left as it was.
  void Draw(TCanvas& canvas, int penWidth) const;
};
