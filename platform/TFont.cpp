/*
 * Holds a font's name, height, colour and style, and calls OnChange after a change. The
 * single-value setters ignore a value already held, whereas Assign notifies even if the other font
 * is equal. ToQFont and AssignQFont convert to and from Qt's font, which has no colour.
 */
#include "TFont.h"

#include <cmath>

// OnChange is left out, so a copy does not report to the original's listener. Assignment likewise
// keeps the target's own.
TFont::TFont(const TFont& other)
    : m_name(other.m_name), m_height(other.m_height), m_color(other.m_color),
      m_style(other.m_style) {}

TFont& TFont::operator=(const TFont& other) {
  Assign(other);
  return *this;
}

bool TFont::operator==(const TFont& other) const {
  return m_name == other.m_name && m_height == other.m_height && m_color == other.m_color &&
         m_style == other.m_style;
}

void TFont::Assign(const TFont& other) {
  if (this == &other) return;
  m_name = other.m_name;
  m_height = other.m_height;
  m_color = other.m_color;
  m_style = other.m_style;
  Changed();
}

void TFont::SetName(const QString& name) {
  if (name == m_name) return;
  m_name = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == m_height) return;
  m_height = height;
  Changed();
}

// At 96 pixels per inch a height of -11 is 8.25 points and reads as 8, and SetSize(8) gives 10.67,
// stored as -11. Rounding loses detail: -10 also reads as 8.
int TFont::Size() const { return -static_cast<int>(std::lround(m_height * 72.0 / kPixelsPerInch)); }

void TFont::SetSize(int points) {
  SetHeight(-static_cast<int>(std::lround(points * static_cast<double>(kPixelsPerInch) / 72.0)));
}

void TFont::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == m_style) return;
  m_style = style;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange();
}

QFont TFont::ToQFont() const {
  QFont font;
  // The classic bitmap faces do not exist here; their generic family keeps the look
  // (and fontconfig resolves "Sans Serif"/"Serif" to whatever the system has).
  if (m_name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
    font.setFamilies({QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
  } else if (m_name.compare(QLatin1String("MS Serif"), Qt::CaseInsensitive) == 0) {
    font.setFamilies({QStringLiteral("Serif")});
    font.setStyleHint(QFont::Serif);
  } else if (!m_name.isEmpty()) {
    font.setFamilies({m_name});
  }
  const int pixels = m_height < 0 ? -m_height : m_height;
  // The sign is dropped above, and QFont needs a pixel size over zero, so a height of 0 falls back
  // to 11.
  font.setPixelSize(pixels > 0 ? pixels : 11);
  font.setBold(m_style.testFlag(fsBold));
  font.setItalic(m_style.testFlag(fsItalic));
  font.setUnderline(m_style.testFlag(fsUnderline));
  font.setStrikeOut(m_style.testFlag(fsStrikeOut));
  return font;
}

void TFont::AssignQFont(const QFont& font) {
  // The copy has no listener and carries over the colour, so its fields change silently and Assign
  // reports once, at the end.
  TFont result(*this);
  result.m_name = font.family();
  // pixelSize() is -1 for a font sized in points, which is then converted: 10 points at 96 pixels
  // per inch are 13.33, stored as -13.
  if (font.pixelSize() > 0) result.m_height = -font.pixelSize();
  else result.m_height = -static_cast<int>(std::lround(font.pointSizeF() * kPixelsPerInch / 72.0));
  TFontStyles style;
  if (font.bold()) style |= fsBold;
  if (font.italic()) style |= fsItalic;
  if (font.underline()) style |= fsUnderline;
  if (font.strikeOut()) style |= fsStrikeOut;
  result.m_style = style;
  if (!(result == *this)) Assign(result);
}
