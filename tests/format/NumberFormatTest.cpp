/*
 * Covers the text of floating-point values in the general format, in patterns and as currency.
 * Most tests are tables run under a guarded locale, because the free functions take their
 * separators from the regional settings in force at the call. A NumberFormat object instead keeps
 * the settings it was made with, which is checked by switching the default locale under it. The
 * general format is also compared between its UTF-8 and QString outputs, which must hold the same
 * text.
 */
#include "NumberFormat.h"

#include "LocaleGuard.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace {

using testsupport::LocaleGuard;

struct GeneralCase {
  const char* name;
  double value;
  const char* expected;
};

// The value is first rounded to 15 significant digits, and its decimal exponent then selects the
// form: -5 to 14 is plain, anything outside is scientific. So 1e14 is written with all its zeros
// but 1e15 as 1E15, and 0.00001 stays plain while 0.000001 becomes 1E-6. A negative zero loses its
// sign.
TEST(NumberFormatTest, GeneralFormatEnUs) {
  LocaleGuard locale("en_US");
  const double inf = std::numeric_limits<double>::infinity();
  const GeneralCase cases[] = {
      {"zero", 0.0, "0"},
      {"negative zero", -0.0, "0"},
      {"integer", 42.0, "42"},
      {"fraction", 1234.5, "1234.5"},
      {"negative fraction", -1.5, "-1.5"},
      {"binary noise hidden", 0.1 + 0.2, "0.3"},
      {"one third rounds at 15 digits", 1.0 / 3.0, "0.333333333333333"},
      {"two thirds rounds up", 2.0 / 3.0, "0.666666666666667"},
      {"15 integer digits stay plain", 123456789012345.0, "123456789012345"},
      {"exponent 15 is scientific", 1e15, "1E15"},
      {"16 digits rounded to 15", 1234567890123456.0, "1.23456789012346E15"},
      {"exponent -5 stays plain", 0.00001, "0.00001"},
      {"exponent -6 is scientific", 0.000001, "1E-6"},
      {"small with fraction", 1.5e-7, "1.5E-7"},
      {"large negative", -2.25e20, "-2.25E20"},
      {"not a number", std::nan(""), "NAN"},
      {"infinity", inf, "INF"},
      {"negative infinity", -inf, "-INF"},
      {"short decimal with a zero after the point", 1.05, "1.05"},
      {"eight decimals", 0.12345678, "0.12345678"},
      {"more than eight decimals", 0.123456789, "0.123456789"},
      {"decimals past 15 digits round", 12345678.12345678, "12345678.1234568"},
      {"tie kept as written", 9.995, "9.995"},
      {"negative exponent -5", -0.00001, "-0.00001"},
      {"zeros before the point", 1e14, "100000000000000"},
      {"fraction below one", 0.5, "0.5"},
  };
  // The export's UTF-8 text of the general format is the same text.
  const NumberFormat general("");
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStr(c.value).toStdString(), c.expected) << c.name;
    // The text starts non-empty so that a call that replaced the string instead of appending to it
    // would lose the "<".
    std::string utf8 = "<";
    general.AppendUtf8(utf8, c.value);
    EXPECT_EQ(utf8, std::string("<") + c.expected) << c.name << " UTF-8";
  }
}

// A separator beyond ASCII goes between the digits as its UTF-8 bytes.
TEST(NumberFormatTest, GeneralFormatWithASeparatorBeyondAscii) {
  // The settings are a private copy handed to the format directly, so the separator can be one
  // that no locale has to supply, and the default locale plays no part.
  auto settings = std::make_shared<FormatSettings>(FormatSettings::FromLocale(QLocale("en_US")));
  settings->decimalSeparator = QString::fromUtf8("\u00b7");
  const NumberFormat general("", settings);
  // The rows put the separator before a zero, leave it out for a whole number and place it in the
  // mantissa of the scientific form.
  const std::pair<double, const char*> cases[] = {
      {1234.5, "1234\u00b75"}, {-0.05, "-0\u00b705"}, {7, "7"}, {1.5e-7, "1\u00b75E-7"}};
  for (const auto& [value, expected] : cases) {
    std::string utf8;
    general.AppendUtf8(utf8, value);
    EXPECT_EQ(utf8, expected) << value;
    EXPECT_EQ(general.Format(value).toStdString(), expected) << value;
  }
}

// Only the decimal separator is the region's here. The general format never groups, so 1234567
// stays without the dots that a de_DE pattern with a comma would insert.
TEST(NumberFormatTest, GeneralFormatUsesLocaleDecimalSeparator) {
  LocaleGuard locale("de_DE");
  EXPECT_EQ(FloatToStr(1234.5).toStdString(), "1234,5");
  EXPECT_EQ(FloatToStr(1.5e-7).toStdString(), "1,5E-7");
  EXPECT_EQ(FloatToStr(1234567.0).toStdString(), "1234567") << "no grouping";
}

struct PatternCase {
  const char* name;
  const char* pattern;
  double value;
  const char* expected;
};

// A pattern has up to three sections parted by semicolons: positive, negative and zero. The
// section follows the rounded value, so -0.001 in 0.00;(0.00);'zero' rounds to zero and gives
// "zero", not "(0.00)". A negative section supplies its own marks in place of the minus; when it
// is empty, the positive one is used with a minus, -5 giving "-5.00".
TEST(NumberFormatTest, PatternsEnUs) {
  LocaleGuard locale("en_US");
  // Digits are dealt to the placeholders from the decimal point outwards, so 00-00 turns 1234 into
  // 12-34 and 5 into 00-05, and the first placeholder takes whatever is left over. In scientific
  // patterns the integer placeholders set the exponent: 00.0E+0 shows 1234.5 as 12.3E+2. Rounding
  // may raise it, as 9.999 in 0.00E+00 becomes 10.00 and is written 1.00E+01.
  const PatternCase cases[] = {
      {"empty pattern is general", "", 1234.5, "1234.5"},
      {"fixed decimals", "0.00", 1234.5, "1234.50"},
      {"thousands", "#,##0.00", 1234567.891, "1,234,567.89"},
      {"thousands below 1000", "#,##0.00", 0.5, "0.50"},
      {"thousands negative", "#,##0", -1234.0, "-1,234"},
      {"comma anywhere before the point", ",0", 1234.0, "1,234"},
      {"comma after the point ignored", "0.0,0", 1.25, "1.25"},
      {"zero padded integer", "000", 7.0, "007"},
      {"zero padded with thousands", "0,000", 12.0, "0,012"},
      {"first placeholder takes extra digits", "#", 1234.0, "1234"},
      {"optional decimals dropped", "0.##", 5.0, "5"},
      {"optional decimals kept", "0.##", 5.1, "5.1"},
      {"zeros up to the last 0", "0.0#", 5.0, "5.0"},
      {"hash before point suppresses zero", "#.##", 0.5, ".5"},
      {"no integer placeholder", ".00", 12.5, "12.50"},
      {"hash only with zero writes nothing", "#.##", 0.0, ""},
      {"hash and zero with zero", "#,##0", 0.0, "0"},
      {"exponent without zeros has one digit", "0E+", 5.0, "5E+0"},
      {"half away from zero", "0", 2.5, "3"},
      {"half away from zero negative", "0", -2.5, "-3"},
      {"decimal value rounded, not binary", "0.00", 2.675, "2.68"},
      {"decimal value rounded 1.005", "0.00", 1.005, "1.01"},
      {"carry into new digit", "0.0", 9.96, "10.0"},
      {"rounded to zero has no minus", "0.0", -0.01, "0.0"},
      {"negative section has no minus", "0.00;(0.00)", -5.0, "(5.00)"},
      {"positive section with negative present", "0.00;(0.00)", 5.0, "5.00"},
      {"zero section", "0.00;(0.00);'zero'", 0.0, "zero"},
      {"zero section after rounding", "0.00;(0.00);'zero'", 0.001, "zero"},
      {"negative rounding to zero uses zero section", "0.00;(0.00);'zero'", -0.001, "zero"},
      {"empty negative section uses positive with minus", "0.00;;'zero'", -5.0, "-5.00"},
      {"empty zero section ignored", "0.00;-0.00;", 0.0, "0.00"},
      {"scientific", "0.00E+00", 1234.5, "1.23E+03"},
      {"scientific minus only when negative", "0.00E-00", 1234.5, "1.23E03"},
      {"scientific small", "0.00e-0", 0.00012, "1.20e-4"},
      {"scientific two integer digits", "00.0E+0", 1234.5, "12.3E+2"},
      {"scientific rounding carries", "0.00E+00", 9.999, "1.00E+01"},
      {"scientific zero", "0.00E+00", 0.0, "0.00E+00"},
      {"scientific negative value", "0.00E+00", -1234.5, "-1.23E+03"},
      {"scientific exponent digits", "0E+000", 5.0, "5E+000"},
      {"single-quoted literal", "'$'#,##0.00", 1234.5, "$1,234.50"},
      {"double-quoted literal", "\"Total: \"0", 7.0, "Total: 7"},
      {"quoted placeholder chars are literal", "0 '0.#'", 3.0, "3 0.#"},
      {"literal between digits", "00-00", 1234.0, "12-34"},
      {"literal between digits padded", "00-00", 5.0, "00-05"},
      {"trailing literal", "0 kg", 12.0, "12 kg"},
      {"percent sign is literal", "0.0 %", 12.34, "12.3 %"},
      {"empty positive section is general", ";0", 2.5, "2.5"},
      {"huge value fixed", "0", 1e20, "100000000000000000000"},
      {"not a number", "0.00", std::nan(""), "NAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value).toStdString(), c.expected)
        << c.name << " [" << c.pattern << "]";
  }
}

TEST(NumberFormatTest, PatternsUseLocaleSeparators) {
  LocaleGuard locale("de_DE");
  EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891).toStdString(), "1.234.567,89");
  EXPECT_EQ(FormatFloat("0.00E+00", 1234.5).toStdString(), "1,23E+03");
}

TEST(NumberFormatTest, CompiledPatternKeepsItsSettingsAndMatchesFreeFunction) {
  LocaleGuard locale("en_US");
  const NumberFormat format("#,##0.00;(#,##0.00);'nil'");
  // The values reach all three sections, and 0.004 and -0.004 get to 'nil' only by rounding to
  // zero at two decimals.
  const double values[] = {0.0, 1.0, -1234.567, 98765.4321, 0.004, -0.004};
  for (double v : values) {
    // FormatFloat uses the locale in force now, so this comparison has to come before the switch
    // to de_DE; after it the two would differ in their separators.
    EXPECT_EQ(format.Format(v), FormatFloat(format.Pattern(), v)) << v;
  }
  QLocale::setDefault(QLocale("de_DE"));
  EXPECT_EQ(format.Format(1234.5).toStdString(), "1,234.50") << "made under en_US";
  QString out = QStringLiteral("x=");
  // AppendTo must leave the "x=" already there, and -2 takes the parentheses of the second section
  // without a minus.
  format.AppendTo(out, -2.0);
  EXPECT_EQ(out.toStdString(), "x=(2.00)");
}

struct CurrencyCase {
  const char* locale;
  double value;
  const char* expected;
};

// The sign's form belongs to the region: en_US puts a negative amount in parentheses, de_DE writes
// a minus and sets the euro sign after a no-break space. Rounding to cents comes before the sign
// is chosen, so -0.001 is $0.00 and not ($0.00), and 2.675 goes up to $2.68.
TEST(NumberFormatTest, Currency) {
  const CurrencyCase cases[] = {
      {"en_US", 1234.5, "$1,234.50"},
      {"en_US", -5.0, "($5.00)"},
      {"en_US", 0.0, "$0.00"},
      {"en_US", 2.675, "$2.68"},
      {"en_US", -0.001, "$0.00"},
      {"en_US", 1234567.891, "$1,234,567.89"},
      {"de_DE", 1234.5, "1.234,50\u00a0€"},
      {"de_DE", -5.0, "-5,00\u00a0€"},
  };
  for (const auto& c : cases) {
    // Set anew for each row, since FormatCurrency takes no settings and consecutive rows may name
    // different regions.
    LocaleGuard locale(c.locale);
    EXPECT_EQ(FormatCurrency(c.value).toStdString(), c.expected) << c.locale << " " << c.value;
  }
}

}  // namespace
