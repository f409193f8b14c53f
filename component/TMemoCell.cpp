#include "TMemoCell.h"

#include "TApplication.h"
#include "TCanvas.h"

TRect TMemoCell::TextArea(const TRect& cell, int scrollBarWidth) {
  TRect area = cell.Inflated(-1, -1);
  area.Right -= scrollBarWidth;
  return area;
}

void TMemoCell::Paint(TCanvas& canvas, const TRect& cell, const QString& text) {
  canvas.FillRect(cell);
  if (text.isEmpty()) return;
  TRect area = TextArea(cell, TApplication::VerticalScrollBarWidth());
  if (area.IsEmpty()) return;
  canvas.TextRect(area, text, TTextFormats(tfWordBreak) | tfNoPrefix);
}
