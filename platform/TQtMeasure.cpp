/*
 * Builds a fresh QFont for each measurement; the width is the text's advance, not its inked
 * bounds.
 */
#include "TQtMeasure.h"

#include "QtConversions.h"

#include <QFontMetrics>

int TQtMeasure::TextWidth(const TFont& font, const QString& text) const {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(text);
}

int TQtMeasure::TextHeight(const TFont& font) const { return QFontMetrics(ToQFont(font)).height(); }

TColorToRGB TQtMeasure::Palette() const { return ColorToRGB; }
