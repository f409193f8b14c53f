#pragma once
#include "TMeasure.h"

// Measuring as Qt draws: text in a font through QFontMetrics of the font the canvas draws
// with (ToQFont), system colours through the application's palette (ColorToRGB). Needs a
// GUI application.
class TQtMeasure : public TMeasure {
public:
  int TextWidth(const TFont& font, const QString& text) const override;
  int TextHeight(const TFont& font) const override;
  TColorToRGB Palette() const override;
};
