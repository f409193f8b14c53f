/*
 * Stores a font's attributes and reports changes through one optional handler. Each setter returns
 * early when the value is already held, so writing the same value back from a handler does not
 * notify again.
 */
#include "TFont.h"

#include <cmath>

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
  // Assigning a font to itself stays silent; assigning a different object notifies even when the
  // attributes are equal.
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

int TFont::Size() const { return -static_cast<int>(std::lround(m_height * 72.0 / kPixelsPerInch)); }

void TFont::SetSize(int points) {
  // 8 points are 10.67 pixels, stored as -11; Size() turns that into 8.25 and rounds back to 8.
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
