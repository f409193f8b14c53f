#pragma once
#include "TColor.h"
#include "TFont.h"

#include <QStringView>
#include <array>
#include <optional>
#include <span>

// The names of an enumeration's values; a name's position is the ordinal it names.
using TNameTable = std::span<const char* const>;

// What a setting holds, and so how its text is read and shown.
enum class TSettingKind { Integer, Boolean, Enumeration, Color, Font, Text };

// The readers of typed settings, one per kind, in two modes. The lenient readers (the
// inspector's) never reject a text: what cannot be read takes the kind's default, and the
// setter then applies its own limits. The strict ones (tessera-export's) give nothing for
// a text that is not a value of the kind, so the caller can say what it did not
// understand. Names are compared by SameText: only "A" to "Z" fold, nothing is trimmed.
class TSettingReaders {
public:
  static constexpr std::array<const char*, 2> kBooleanNames{"False", "True"};
  // By bit: fsBold is bit 0, fsItalic bit 1, fsUnderline bit 2, fsStrikeOut bit 3.
  static constexpr std::array<const char*, 4> kFontStyleNames{"fsBold", "fsItalic", "fsUnderline",
                                                              "fsStrikeOut"};

  // The integer rule (TryStrToInt); any other text, the empty one included, is 0.
  static int Integer(QStringView text);
  // Yes when the text begins with "t" or "T" ("True", "tralala"); else no ("yes", "1").
  static bool Boolean(QStringView text);
  // The ordinal of the name equal to the text; 0, the first value, when none is.
  static int Enumeration(TNameTable names, QStringView text);
  // The position of the name equal to the text; -1 when none is (for callers that turn
  // an unknown name away instead of reading it leniently).
  static int IndexOfName(TNameTable names, QStringView text);
  // A colour identifier ("clRed"; blanks around it ignored), else a number by the
  // integer rule taken as a 32-bit colour value ("$0000FF", "255"); anything else is 0,
  // clBlack.
  static TColor Color(QStringView text);
  // "Name,Size,[fsBold,fsItalic,...],Color": the size by the integer rule, the styles
  // by name (unknown ones ignored), the colour by the colour reader. Parts left out
  // keep what `font` had: an empty name, no size, no style list, no colour.
  static TFont Font(QStringView text, TFont font);

  // Strict: an integer by the integer rule.
  static std::optional<int> StrictInteger(QStringView text);
  // "False" or "True", "no" or "yes", "off" or "on", "0" or "1", "f" or "t".
  static std::optional<bool> StrictBoolean(QStringView text);
  // A name of the table.
  static std::optional<int> StrictEnumeration(TNameTable names, QStringView text);
  // A colour identifier or a number by the integer rule, as Color reads them, or
  // "#RRGGBB" (six hexadecimal digits: red, green, blue).
  static std::optional<TColor> StrictColor(QStringView text);
  // The font syntax above, with every part that is there readable: a size by the integer
  // rule, known style names in a closed list, a colour by StrictColor, nothing more.
  // Parts left out (or empty) keep what `font` had.
  static std::optional<TFont> StrictFont(QStringView text, TFont font);

private:
  static std::optional<TFont> ReadFont(QStringView text, TFont font, bool strict);
};
