/*
 * Pins down which texts count as an integer and what a rejected text yields. One table runs
 * through StrToIntDef with a recognisable default, covering blanks, signs, hexadecimal forms and
 * the limits of a 32-bit int. A second test compares it with TryStrToInt, whose empty result keeps
 * a failure apart from a number equal to the default.
 */
#include <gtest/gtest.h>

#include "IntegerText.h"

namespace {

struct Case {
  const char* name;
  const char* text;
  int expected;  // with -999 as the default
};

// No accepted row of the table has this value, so a result of -999 there can only mean that the
// text was rejected.
constexpr int kDefault = -999;

TEST(IntegerTextTest, StrToIntDefTable) {
  // Decimal text beyond the int range is rejected, whereas hexadecimal text may fill all 32 bits
  // and wraps, $FFFFFFFF giving -1. The smallest int is written as -2147483647 - 1 because
  // 2147483648 itself does not fit an int.
  const Case cases[] = {
      {"plain", "42", 42},
      {"leading blanks", "   7", 7},
      {"trailing blank rejected", "7 ", kDefault},
      {"trailing letters rejected", "12abc", kDefault},
      {"empty", "", kDefault},
      {"blanks only", "   ", kDefault},
      {"plus sign", "+15", 15},
      {"minus sign", "-15", -15},
      {"minus zero", "-0", 0},
      {"sign alone", "-", kDefault},
      {"blank between sign and digits", "- 5", kDefault},
      {"leading zeros", "007", 7},
      {"largest", "2147483647", 2147483647},
      {"smallest", "-2147483648", -2147483647 - 1},
      {"overflow", "2147483648", kDefault},
      {"negative overflow", "-2147483649", kDefault},
      {"far overflow", "99999999999999999999", kDefault},
      {"hex dollar", "$1F", 31},
      {"hex lower case", "$1f", 31},
      {"hex after blanks", "  $ff", 255},
      {"hex 0x", "0x1F", 31},
      {"hex 0X", "0X1f", 31},
      {"hex full 32 bits wraps", "$FFFFFFFF", -1},
      {"hex top bit", "$80000000", -2147483647 - 1},
      {"hex leading zeros", "$000000001F", 31},
      {"hex too wide", "$100000000", kDefault},
      {"hex without digits", "$", kDefault},
      {"0x without digits", "0x", kDefault},
      {"sign before dollar", "-$1F", kDefault},
      {"hex bad digit", "$1G", kDefault},
      {"hex trailing blank", "$1F ", kDefault},
      {"decimal point", "1.5", kDefault},
      {"tab is not a blank", "\t7", kDefault},
      {"full-width digit", "\xef\xbc\x97", kDefault},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToIntDef(QString::fromUtf8(c.text), kDefault), c.expected)
        << c.name << " [" << c.text << "]";
  }
}

TEST(IntegerTextTest, TryStrToIntTellsFailureFromTheDefaultValue) {
  // StrToIntDef with kDefault would give -999 for both of these texts; the optional holds a value
  // only for the first.
  EXPECT_EQ(TryStrToInt(u"-999"), std::optional<int>(-999));
  EXPECT_EQ(TryStrToInt(u"x"), std::nullopt);
  EXPECT_EQ(StrToIntDef(u"500", 0), 500);
  EXPECT_EQ(StrToIntDef(u"abc", 0), 0);
}

}  // namespace
