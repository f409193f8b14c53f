#pragma once
#include "TCanvas.h"
#include "TTextCell.h"

#include <QString>

// Memo fields: text the grid wraps. While ShowMemoText is on, the grid paints the
// memo's whole text wrapped inside its cell, over the cell filled with the canvas's
// current brush, in the canvas's current font and colour, and the export writes the
// whole text (line breaks as they are); while it is off the grid keeps the platform's
// painting and the export cell is empty.
//
// The text area is the cell less one pixel on every side and less a strip at the right
// as wide as the system's vertical scroll bar, so that text never runs under where a
// memo editor's scroll bar would sit. Lines break at blanks and at the text's own line
// breaks; "&" is an ordinary character; tabs are not expanded; a word wider than the
// area ends in "…", and so does the last line that fits whole when more follow (lines
// below it are not drawn); a text that fits is drawn in full. Only the memo's start
// is read: as many characters as the lines that fit can show (TCanvas::MaxCharsShown
// per line), so a memo of any size paints as fast as a short one. The one cost: a word
// longer than all of that is cut, and the words after it, which would wrap onto the
// next line, are not shown.
class TMemoCell : public TTextCell {
public:
  TCellKind Kind() const override { return ckMemo; }
  void Paint(TCanvas& canvas, const TRect& cell, const TField& field,
             TCellShow show) const override;

  // A memo's text as the grid draws it: wrapped, and ending in "…" where the cell cuts it
  // (see TTextFormatFlag).
  static constexpr TTextFormats kFormat = TTextFormats(tfWordBreak) | tfNoPrefix | tfEndEllipsis;

  static void PaintText(TCanvas& canvas, const TRect& cell, const QString& text);
  // Whether PaintText shows all of `text` in `cell`, in the canvas's font.
  static bool Fits(const TCanvas& canvas, const TRect& cell, const QString& text);
  // The rectangle the text is drawn and clipped in.
  static TRect TextArea(const TRect& cell, int scrollBarWidth);
};
