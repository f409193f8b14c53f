#include "TCellFrame.h"

#include "TCanvas.h"

std::optional<TCellFrame> TCellFrame::For(Tcellstyle style, const TRect& cell) {
  int bottom = 0;
  TColor first = clWindow;
  TColor second = clBtnShadow;
  switch (style) {
    case csRaised: bottom = cell.Bottom - 1; break;
    case csLowered:
      // The lowered look puts its light edge one row lower, on the gap, so that the
      // cell appears sunk below the grid line.
      bottom = cell.Bottom;
      first = clBtnShadow;
      second = clWindow;
      break;
    default: return std::nullopt;
  }
  const int x1 = cell.Left, y1 = cell.Top, x2 = cell.Right, y2 = bottom;
  TCellFrame frame;
  frame.FirstLine = {QPoint(x1, y2), QPoint(x1, y1), QPoint(x2, y1)};
  frame.First = first;
  frame.SecondLine = {QPoint(x1, y2), QPoint(x2, y2), QPoint(x2, y1)};
  frame.Second = second;
  return frame;
}

void TCellFrame::Draw(TCanvas& canvas, int penWidth) const {
  const TPen saved = canvas.Pen();
  canvas.Pen().Style = psSolid;
  canvas.Pen().Width = penWidth;
  canvas.Pen().Color = First;
  canvas.Polyline(FirstLine);
  canvas.Pen().Color = Second;
  canvas.Polyline(SecondLine);
  canvas.Pen() = saved;
}
