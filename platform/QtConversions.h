#pragma once
#include "TBitmapReader.h"
#include "TColor.h"
#include "TFont.h"

#include <QColor>
#include <QFont>
#include <QImage>

// Colours, fonts and bitmaps as Qt draws them. The values themselves (TColor, TFont,
// TBitmapReader) need no Qt Gui; what resolves, decodes or draws them does, and lives here.

// The colour as 0x00BBGGRR: system colours resolve through the application palette now
// (see QtConversions.cpp for the index-to-role mapping), or by the classic scheme
// (ClassicColorToRGB) while no GUI application exists; others keep their low 24 bits.
TColor ColorToRGB(TColor color);
// The same as a QColor for drawing (opaque).
QColor ToQColor(TColor color);
// An RGB TColor (0x00BBGGRR) from a QColor; alpha is dropped.
TColor FromQColor(const QColor& color);

// The font to draw with: family (substituted as TFont describes), pixel size, weight,
// italic, underline and strike-out. The colour is not part of a QFont.
QFont ToQFont(const TFont& font);
// Takes family, size (pixels, or points converted at 96 dpi) and styles from a QFont into
// `font`, as a font chooser hands them back; the colour stays. `font` is notified once,
// and only when something changed.
void AssignQFont(TFont& font, const QFont& from);

// The bitmap's pixels decoded by Qt's BMP reader, for painting. A null image when there
// is no picture or Qt cannot decode it (a valid header over pixel data Qt rejects).
QImage ToQImage(const TBitmapReader& bitmap);
