// The per-kind readers of typed settings: what each accepts, and what it reads in place
// of a text it cannot read.
#include "TSettingReaders.h"

#include <QString>
#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

// The position in the array is the ordinal: csRaised 0, csLowered 1, csNone 2. The first name
// therefore shares its ordinal with the answer for an unknown name.
constexpr std::array<const char*, 3> kStyles{"csRaised", "csLowered", "csNone"};

// The font a font text is read over: what the text leaves out is kept from it.
TFont BaseFont() {
  // No font text below spells out "Base", 9 or clGreen, so a result that shows one of them took it
  // from here.
  TFont base;
  base.SetName(QStringLiteral("Base"));
  base.SetSize(9);
  base.SetStyle(fsItalic);
  base.SetColor(clGreen);
  return base;
}

TEST(TSettingReadersTest, IntegerFollowsTheIntegerRuleWithZeroForTheRest) {
  struct Case {
    const char* text;
    int value;
  };
  // A blank is skipped in front but not behind: " 7" is 7 and "7 " is 0. Hexadecimal starts with $
  // or 0x, and "$FFFFFFFF" fills all 32 bits, which as a signed int is -1. 9999999999 is beyond an
  // int and gives 0, as does a sign before the $.
  const Case cases[] = {
      {"42", 42},        {" 7", 7},         {"7 ", 0},   {"12abc", 0}, {"", 0},
      {"-3", -3},        {"+9", 9},         {"$1F", 31}, {"$1f", 31},  {"0x10", 16},
      {"$FFFFFFFF", -1}, {"9999999999", 0}, {"-$1F", 0}, {"1.5", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TSettingReaders::Integer(QString::fromLatin1(c.text)), c.value)
        << '"' << c.text << '"';
}

TEST(TSettingReadersTest, BooleanIsYesOnlyForALeadingT) {
  struct Case {
    QString text;
    bool yes;
  };
  // The first character alone decides. "tralala" is therefore a yes, while " True" is a no because
  // its first character is a blank.
  const Case cases[] = {
      {QStringLiteral("True"), true},
      {QStringLiteral("true"), true},
      {QStringLiteral("t"), true},
      {QStringLiteral("tralala"), true},
      {QStringLiteral("TRUE"), true},
      {QStringLiteral("False"), false},
      {QStringLiteral("yes"), false},
      {QStringLiteral("1"), false},
      {QString(), false},
      {QStringLiteral(" True"), false},
      // A Unicode fold does not count: only the ASCII letter t.
      {QStringLiteral("\u0163rue"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TSettingReaders::Boolean(c.text), c.yes) << c.text.toStdString();
}

TEST(TSettingReadersTest, EnumerationMatchesWholeNamesFoldingOnlyAToZ) {
  struct Case {
    const char* scenario;
    QString text;
    int index;    // IndexOfName
    int ordinal;  // Enumeration
  };
  const Case cases[] = {
      {"exact", QStringLiteral("csLowered"), 1, 1},
      {"upper case", QStringLiteral("CSNONE"), 2, 2},
      {"lower case", QStringLiteral("csraised"), 0, 0},
      {"part of a name", QStringLiteral("lowered"), -1, 0},
      {"leading blank", QStringLiteral(" csNone"), -1, 0},
      {"trailing blank", QStringLiteral("csNone "), -1, 0},
      {"empty", QString(), -1, 0},
      {"long s", QStringLiteral("c\u017fNone"), -1, 0},
      {"dotless i", QStringLiteral("csRa\u0131sed"), -1, 0},
      {"Kelvin sign for k", QStringLiteral("csLowered\u212A"), -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TSettingReaders::IndexOfName(kStyles, c.text), c.index) << c.scenario;
    EXPECT_EQ(TSettingReaders::Enumeration(kStyles, c.text), c.ordinal) << c.scenario;
  }
}

TEST(TSettingReadersTest, ColorTakesAnIdentifierOrANumber) {
  struct Case {
    QString text;
    TColor color;
  };
  // Red is the lowest byte, so 255 is clRed. Blanks around an identifier are dropped. $80000005
  // has its top bit set and must come through bit for bit, not as an overflow. What is neither an
  // identifier nor a number gives clBlack.
  const Case cases[] = {
      {QStringLiteral("clRed"), clRed},
      {QStringLiteral("CLRED"), clRed},
      {QStringLiteral(" clNavy "), clNavy},
      {QStringLiteral("clBtnFace"), clBtnFace},
      {QStringLiteral("$00FFFF"), 0x0000FFFF},
      {QStringLiteral("255"), clRed},
      {QStringLiteral(" 255"), clRed},
      {QStringLiteral("$80000005"), 0x80000005},
      {QStringLiteral("red"), clBlack},
      {QString(), clBlack},
      // Only A to Z fold: the long s is no s.
      {QStringLiteral("cl\u017Filver"), clBlack},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TSettingReaders::Color(c.text), c.color) << c.text.toStdString();
}

TEST(TSettingReadersTest, FontTakesNameSizeStylesAndColourKeepingWhatIsLeftOut) {
  const TFont base = BaseFont();
  struct Case {
    const char* scenario;
    QString text;
    const char* name;
    int size;
    TFontStyles style;
    TColor color;
  };
  // Commas separate the parts, except inside the brackets, where they separate styles. A third
  // part without brackets is the colour, as in "Times,12,255". Leaving a part out and giving it
  // empty differ for styles: no list keeps fsItalic, "[]" clears it. A size that is there but
  // unreadable becomes 0 by the integer rule and does not fall back to the base's 9.
  const Case cases[] = {
      {"all four", QStringLiteral("Arial,10,[fsBold,fsUnderline],clRed"), "Arial", 10,
       fsBold | fsUnderline, clRed},
      {"name only", QStringLiteral("Times"), "Times", 9, fsItalic, clGreen},
      {"name and size", QStringLiteral("Times,12"), "Times", 12, fsItalic, clGreen},
      {"colour without styles", QStringLiteral("Times,12,255"), "Times", 12, fsItalic, clRed},
      {"empty style list clears", QStringLiteral("Times,12,[]"), "Times", 12, {}, clGreen},
      {"empty name kept", QStringLiteral(",14"), "Base", 14, fsItalic, clGreen},
      {"style names fold A to Z, blanks trimmed", QStringLiteral("X,8,[ FSBOLD , fsstrikeout]"),
       "X", 8, fsBold | fsStrikeOut, clGreen},
      {"unknown style ignored", QStringLiteral("X,8,[fsHeavy,fsItalic]"), "X", 8, fsItalic,
       clGreen},
      {"long s in a style", QStringLiteral("X,8,[f\u017FBold]"), "X", 8, {}, clGreen},
      {"size not a number", QStringLiteral("X,big"), "X", 0, fsItalic, clGreen},
  };
  for (const Case& c : cases) {
    // Every case is read over the same const base, so nothing from one case carries into the next.
    const TFont font = TSettingReaders::Font(c.text, base);
    EXPECT_EQ(font.Name(), QString::fromLatin1(c.name)) << c.scenario;
    EXPECT_EQ(font.Size(), c.size) << c.scenario;
    EXPECT_EQ(font.Style(), c.style) << c.scenario;
    EXPECT_EQ(font.Color(), c.color) << c.scenario;
  }
}

// The strict readers take what the lenient ones read as written and nothing that they
// would have guessed at.
TEST(TSettingReadersTest, StrictReadersRefuseWhatTheLenientOnesGuess) {
  struct IntegerCase {
    const char* text;
    std::optional<int> value;
  };
  // An empty {} stands for a refused text. The lenient reader answers 0 for "abc", which cannot be
  // told from a written zero. The leading blank of " 7" belongs to the integer rule and is still
  // taken; the trailing one of "7 " is not.
  for (const IntegerCase& c : {IntegerCase{"42", 42}, IntegerCase{" 7", 7}, IntegerCase{"$1F", 31},
                               IntegerCase{"-3", -3}, IntegerCase{"7 ", {}}, IntegerCase{"abc", {}},
                               IntegerCase{"", {}}, IntegerCase{"9999999999", {}}})
    EXPECT_EQ(TSettingReaders::StrictInteger(QString::fromLatin1(c.text)), c.value)
        << '"' << c.text << '"';

  struct BooleanCase {
    const char* text;
    std::optional<bool> value;
  };
  // The whole word must be there, in either case. "t" and "tralala", which the lenient reader
  // takes for true, are refused, and so is "yes", which it takes for false.
  for (const BooleanCase& c :
       {BooleanCase{"True", true}, BooleanCase{"false", false}, BooleanCase{"TRUE", true},
        BooleanCase{"t", {}}, BooleanCase{"tralala", {}}, BooleanCase{"yes", {}},
        BooleanCase{"1", {}}, BooleanCase{"", {}}})
    EXPECT_EQ(TSettingReaders::StrictBoolean(QString::fromLatin1(c.text)), c.value) << c.text;

  // An unknown name gives no value here, where an ordinal of 0 would pass for csRaised.
  EXPECT_EQ(TSettingReaders::StrictEnumeration(kStyles, u"CSNONE"), 2);
  EXPECT_EQ(TSettingReaders::StrictEnumeration(kStyles, u"lowered"), std::nullopt);

  struct ColorCase {
    const char* text;
    std::optional<TColor> value;
  };
  // "red" and the empty text are refused instead of becoming clBlack, so a black result means that
  // black was written.
  for (const ColorCase& c :
       {ColorCase{"clRed", clRed}, ColorCase{" clNavy ", clNavy}, ColorCase{"$00FFFF", 0x0000FFFF},
        ColorCase{"255", clRed}, ColorCase{"red", {}}, ColorCase{"", {}}, ColorCase{"$GG", {}}})
    EXPECT_EQ(TSettingReaders::StrictColor(QString::fromLatin1(c.text)), c.value) << c.text;

  const TFont base = BaseFont();
  struct FontCase {
    const char* text;
    bool read;
    const char* name;
    int size;
    TFontStyles style;
    TColor color;
  };
  // Empty parts still keep the base's values: ",,[fsBold]" gives "Base" and 9. One bad part
  // refuses the whole text, be it an unknown style, a bracket left open, letters right after the
  // bracket or a part too many. The refused rows leave their remaining members at the defaults,
  // which are not compared.
  const FontCase fonts[] = {
      {"Arial,10,[fsBold,fsUnderline],clRed", true, "Arial", 10, fsBold | fsUnderline, clRed},
      {"Times,12,255", true, "Times", 12, fsItalic, clRed},
      {",,[fsBold]", true, "Base", 9, fsBold, clGreen},
      {"Times", true, "Times", 9, fsItalic, clGreen},
      {"X,big", false},
      {"X,8,[fsHeavy]", false},
      {"X,8,[fsBold", false},
      {"X,8,[fsBold]red", false},
      {"X,8,[fsBold],red", false},
      {"X,8,clRed,extra", false},
      {"X,8,[fsBold],clRed,extra", false},
  };
  for (const FontCase& c : fonts) {
    const std::optional<TFont> font =
        TSettingReaders::StrictFont(QString::fromLatin1(c.text), base);
    // Whether a font came back has to agree first; only then does an empty result mean a refusal
    // that was expected, which the next line passes over before the font is used.
    ASSERT_EQ(font.has_value(), c.read) << c.text;
    if (!font) continue;
    EXPECT_EQ(font->Name(), QString::fromLatin1(c.name)) << c.text;
    EXPECT_EQ(font->Size(), c.size) << c.text;
    EXPECT_EQ(font->Style(), c.style) << c.text;
    EXPECT_EQ(font->Color(), c.color) << c.text;
  }
}

}  // namespace
