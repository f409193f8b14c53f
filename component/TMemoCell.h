#pragma once
#include "TRect.h"

#include <QString>

class TCanvas;

// Paints a memo's whole text wrapped inside its cell, over the cell filled with the
// canvas's current brush, in the canvas's current font and colour.
//
// The text area is the cell less one pixel on every side and less a strip at the right
// as wide as the system's vertical scroll bar, so that text never runs under where a
// memo editor's scroll bar would sit. Lines break at blanks and at the text's own line
// breaks; "&" is an ordinary character; tabs are not expanded; a word wider than the
// area is clipped, not split; lines below the cell are clipped.
class TMemoCell {
 public:
  static void Paint(TCanvas& canvas, const TRect& cell, const QString& text);
  // The rectangle the text is drawn and clipped in.
  static TRect TextArea(const TRect& cell, int scrollBarWidth);
};
