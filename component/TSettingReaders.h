#pragma once
#include "TColor.h"
#include "TFont.h"

#include <QStringView>
#include <array>
#include <span>

// The names of an enumeration's values; a name's position is the ordinal it names.
using TNameTable = std::span<const char* const>;

// What a setting holds, and so how its text is read and shown.
enum class TSettingKind { Integer, Boolean, Enumeration, Color, Font, Text };

// The lenient readers of typed settings, one per kind. A text is never rejected: what
// cannot be read takes the kind's default, and the setter then applies its own limits.
// Names are compared by SameText: only "A" to "Z" fold, nothing is trimmed.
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
};
