#include "TMemoCell.h"

#include "TApplication.h"
#include "TCanvas.h"
#include "TField.h"
#include "THTMLCellWriter.h"

TRect TMemoCell::TextArea(const TRect& cell, int scrollBarWidth) {
  TRect area = cell.Inflated(-1, -1);
  area.Right -= scrollBarWidth;
  return area;
}

void TMemoCell::PaintText(TCanvas& canvas, const TRect& cell, const QString& text) {
  canvas.FillRect(cell);
  if (text.isEmpty()) return;
  TRect area = TextArea(cell, TApplication::VerticalScrollBarWidth());
  if (area.IsEmpty()) return;
  canvas.TextRect(area, text, TTextFormats(tfWordBreak) | tfNoPrefix);
}

void TMemoCell::Paint(TCanvas& canvas, const TRect& cell, const TField& field,
                      TCellShow show) const {
  if (show.memoText) PaintText(canvas, cell, field.AsString());
}

std::unique_ptr<THTMLCellWriter> TMemoCell::Writer(const TField& field,
                                                   THTMLCellContext& context) const {
  if (!context.showMemoText) return nullptr;
  return TTextCell::Writer(field, context);
}
