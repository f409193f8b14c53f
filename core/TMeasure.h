#pragma once
#include "TColor.h"
#include "TFont.h"

#include <QString>

// What only the platform that draws can answer: text measured in a font and system
// colours resolved through its palette. The program hands in its Qt Gui one
// (TQtMeasure); tessera-export loads one only when a setting needs it, so that an export
// of stored widths reads no font. The grid's rules over these answers (a column's
// default width, the rows' heights) are TGridMetrics'.
class TMeasure {
public:
  virtual ~TMeasure() = default;
  // The advance of `text` drawn in `font`, in pixels.
  virtual int TextWidth(const TFont& font, const QString& text) const = 0;
  // The height of a line of text in `font`, in pixels (what the grid measures on "Wg").
  virtual int TextHeight(const TFont& font) const = 0;
  // Resolves a colour to 0x00BBGGRR, system colours as the palette has them.
  virtual TColorToRGB Palette() const = 0;
};
