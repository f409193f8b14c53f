/*
 * Converts typed text to setting values in two modes. The lenient readers always return something,
 * falling back to a default, while the strict ones return nothing for text they cannot read. Both
 * modes share the name lookup, and fonts go through a single parser with a flag, so a change there
 * affects both.
 */
#include "TSettingReaders.h"

#include "IntegerText.h"
#include "SameText.h"

#include <QList>

int TSettingReaders::Integer(QStringView text) { return StrToIntDef(text, 0); }

bool TSettingReaders::Boolean(QStringView text) {
  // Only the first letter counts, so "yes" and "1" are false here, though the strict reader takes
  // them as true.
  return !text.isEmpty() && (text.front() == u't' || text.front() == u'T');
}

int TSettingReaders::IndexOfName(TNameTable names, QStringView text) {
  // The first match wins, and its position is the ordinal, so the order of a name table carries
  // meaning.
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
  // The cast keeps the bit pattern, so a negative number can name a system colour: -2147483643
  // becomes 0x80000005, clWindow.
  return static_cast<TColor>(Integer(text));
}

TFont TSettingReaders::Font(QStringView text, TFont font) {
  // The dereference relies on ReadFont returning an empty result only in strict mode; a new
  // failure path there must keep to that.
  return *ReadFont(text, std::move(font), false);
}

std::optional<bool> TSettingReaders::StrictBoolean(QStringView text) {
  // The words people type for yes and no, each pair in the same place.
  static constexpr std::array<const char*, 10> kWords{"False", "True", "no", "yes", "off",
                                                      "on",    "0",    "1",  "f",   "t"};
  const int index = IndexOfName(kWords, text);
  if (index < 0) return std::nullopt;
  // Words for true stand at odd positions: "on" is at 5. New words must be added in pairs, false
  // first.
  return index % 2 == 1;
}

std::optional<int> TSettingReaders::StrictInteger(QStringView text) { return TryStrToInt(text); }

std::optional<int> TSettingReaders::StrictEnumeration(TNameTable names, QStringView text) {
  const int index = IndexOfName(names, text);
  if (index < 0) return std::nullopt;
  return index;
}

std::optional<TColor> TSettingReaders::StrictColor(QStringView text) {
  TColor color = clBlack;
  if (IdentToColor(text.trimmed().toString(), color)) return color;
  // "#RRGGBB" as the web writes colours; a colour value holds them the other way round.
  if (text.size() == 7 && text.front() == u'#') {
    bool read = false;
    const uint rgb = text.mid(1).toUInt(&read, 16);
    // toUInt accepts a leading sign, which would let "#+12345" pass as six digits.
    if (!read || text.mid(1).contains(u'+') || text.mid(1).contains(u'-')) return std::nullopt;
    // "#FF8000" is read as 0xFF8000 and becomes 0x0080FF, with red in the low byte.
    return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
  }
  const std::optional<int> number = TryStrToInt(text);
  if (!number) return std::nullopt;
  return static_cast<TColor>(*number);
}

std::optional<TFont> TSettingReaders::StrictFont(QStringView text, TFont font) {
  return ReadFont(text, std::move(font), true);
}

// One reading of the font syntax for both modes: the lenient one reads what it can and
// ignores the rest, the strict one gives nothing at the first part it cannot read.
std::optional<TFont> TSettingReaders::ReadFont(QStringView text, TFont font, bool strict) {
  // The font is a copy without a change handler, so these setters notify nobody and a failure
  // halfway leaves the caller's font as it was.
  QStringView rest = text;
  QStringView styles;
  QStringView colour;
  // The bracketed styles contain commas themselves, so they are cut out before the split.
  // "Arial,10,[...],clRed" leaves "Arial,10" in rest and "clRed" in colour.
  const qsizetype open = rest.indexOf(u'[');
  const qsizetype close = open >= 0 ? rest.indexOf(u']', open) : -1;
  const bool styleList = open >= 0 && close > open;
  if (strict && open >= 0 && !styleList) return std::nullopt;
  if (styleList) {
    styles = rest.mid(open + 1, close - open - 1);
    colour = rest.mid(close + 1);
    if (colour.startsWith(u',')) colour = colour.mid(1);
    else if (strict && !colour.isEmpty()) return std::nullopt;
    rest = rest.left(open);
    if (rest.endsWith(u',')) rest.chop(1);
    else if (strict && !rest.isEmpty()) return std::nullopt;
  }
  const QList<QStringView> parts = rest.split(u',');
  // With brackets only name and size may remain here; without them the colour may be a third part.
  if (strict && parts.size() > (open >= 0 ? 2 : 3)) return std::nullopt;
  if (!parts.value(0).isEmpty()) font.SetName(parts[0].toString());
  if (parts.size() > 1) {
    if (!strict) {
      font.SetSize(Integer(parts[1]));
    } else if (!parts[1].isEmpty()) {
      const std::optional<int> size = TryStrToInt(parts[1]);
      if (!size) return std::nullopt;
      font.SetSize(*size);
    }
  }
  if (open < 0 && parts.size() > 2) colour = parts[2];
  // Empty brackets clear the styles, while text without brackets keeps those passed in.
  if (open >= 0) {
    TFontStyles style;
    for (const QStringView name : styles.split(u',', Qt::SkipEmptyParts)) {
      const int bit = IndexOfName(kFontStyleNames, name.trimmed());
      // A name's position is its bit number: position 2 gives 0x4, fsUnderline. The name table
      // must therefore follow the order of the enum's bits.
      if (bit >= 0) style |= TFontStyle(1u << bit);
      else if (strict) return std::nullopt;
    }
    font.SetStyle(style);
  }
  if (!colour.isEmpty()) {
    if (!strict) {
      font.SetColor(Color(colour));
    } else {
      const std::optional<TColor> color = StrictColor(colour);
      if (!color) return std::nullopt;
      font.SetColor(*color);
    }
  }
  return font;
}
