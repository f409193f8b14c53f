/*
 * Paints memo text wrapped inside its cell and tells whether a text fits there. Paint() reads just
 * enough of the field and hands it to PaintText(), which shares TextArea() and kFormat with
 * Fits(), so measuring and drawing agree.
 */
#include "TMemoCell.h"

#include "TApplication.h"
#include "TCanvas.h"
#include "TField.h"

#include <algorithm>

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
  canvas.TextRect(area, text, kFormat);
}

bool TMemoCell::Fits(const TCanvas& canvas, const TRect& cell, const QString& text) {
  return canvas.TextFits(TextArea(cell, TApplication::VerticalScrollBarWidth()), text, kFormat);
}

void TMemoCell::Paint(TCanvas& canvas, const TRect& cell, const TField& field,
                      TCellShow show) const {
  if (!show.memoText) return;
  // Only the lines that can fit are read and laid out, whatever the memo holds.
  const TRect area = TextArea(cell, TApplication::VerticalScrollBarWidth());
  const int lineHeight = std::max(1, canvas.TextHeight(QStringLiteral("Wg")));
  // The extra line covers a partly visible one and lets the drawing see that more text follows:
  // height 50 with 16-pixel lines asks for 4 lines.
  const qsizetype lines = std::max(0, area.Height()) / lineHeight + 1;
  PaintText(canvas, cell,
            field.AsStringPart(TTextPart::Head, lines * TCanvas::MaxCharsShown(area.Width())));
}
