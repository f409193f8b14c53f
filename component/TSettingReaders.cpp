/*
 * Turns setting texts into typed values, falling back to a default instead of failing.
 * Enumeration() and the style list in Font() both look names up through IndexOfName(), and Font()
 * leaves its size and colour parts to Integer() and Color().
 */
#include "TSettingReaders.h"

#include "IntegerText.h"
#include "SameText.h"

int TSettingReaders::Integer(QStringView text) { return StrToIntDef(text, 0); }

bool TSettingReaders::Boolean(QStringView text) {
  return !text.isEmpty() && (text.front() == u't' || text.front() == u'T');
}

int TSettingReaders::IndexOfName(TNameTable names, QStringView text) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(text, QLatin1StringView(names[i]))) return static_cast<int>(i);
  return -1;
}

int TSettingReaders::Enumeration(TNameTable names, QStringView text) {
  const int index = IndexOfName(names, text);
  return index < 0 ? 0 : index;
}

TColor TSettingReaders::Color(QStringView text) {
  TColor color = clBlack;
  if (IdentToColor(text.trimmed().toString(), color)) return color;
  return static_cast<TColor>(Integer(text));
}

TFont TSettingReaders::Font(QStringView text, TFont font) {
  QStringView rest = text;
  QStringView styles;
  QStringView colour;
  const qsizetype open = rest.indexOf(u'[');
  const qsizetype close = open >= 0 ? rest.indexOf(u']', open) : -1;
  const bool styleList = open >= 0 && close > open;
  // The bracketed list is cut out before the split, as it has commas of its own:
  // "Arial,10,[fsBold,fsItalic],clRed" leaves "Arial,10" to split and "clRed" as the colour.
  if (styleList) {
    styles = rest.mid(open + 1, close - open - 1);
    colour = rest.mid(close + 1);
    if (colour.startsWith(u',')) colour = colour.mid(1);
    rest = rest.left(open);
    if (rest.endsWith(u',')) rest.chop(1);
  }
  const QList<QStringView> parts = rest.split(u',');
  if (!parts.value(0).isEmpty()) font.SetName(parts[0].toString());
  if (parts.size() > 1) font.SetSize(Integer(parts[1]));
  if (open < 0 && parts.size() > 2) colour = parts[2];
  // A bracket replaces the whole style, so "[]" clears it; an unclosed "[" clears it too and
  // leaves the colour as it was.
  if (open >= 0) {
    TFontStyles style;
    for (const QStringView name : styles.split(u',', Qt::SkipEmptyParts)) {
      const int bit = IndexOfName(kFontStyleNames, name.trimmed());
      if (bit >= 0) style |= TFontStyle(1u << bit);
    }
    font.SetStyle(style);
  }
  if (!colour.isEmpty()) font.SetColor(Color(colour));
  return font;
}
