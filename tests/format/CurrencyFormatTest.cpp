#include "CurrencyFormat.h"

#include "FormatSettings.h"
#include "NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string_view>

namespace {

// The learnt currency text must be FormatCurrency's text, value for value.
TEST(CurrencyFormatTest, MatchesFormatCurrency) {
  for (const char* name : {"en_US", "de_DE", "fr_FR", "ja_JP"}) {
    const auto settings = std::make_shared<const FormatSettings>(
        FormatSettings::FromLocale(QLocale(QString::fromLatin1(name))));
    const CurrencyFormat currency(settings);
    // Not learning is allowed (the slow path stays exact), but the two locales we rely
    // on must learn.
    if (std::string_view(name) == "en_US" || std::string_view(name) == "de_DE")
      EXPECT_TRUE(currency.Learnt()) << name;
    std::vector<double> values = {0, 0.5, 1.995, -1.995, 0.045, 10.005, 1234.5, -1234.5, 1e15,
                                  123456789.125, -0.0049, 0.0051, 5e-7, 42,
                                  // Amounts whose double has more than 15 digits of its own.
                                  1e16, 12345678901234567.0, -98765432109876543.0,
                                  9007199254740993.0, 1.5e17, -1e20, 1e300,
                                  // Ties and carries on the decimal digits, the most
                                  // decimals a short decimal has, and one past them.
                                  9.995, -9.995, 0.005, -0.005, 999999.995, 99999999999.995,
                                  0.00000001, 0.000000005, 0.123456789, 999.999, -0.0,
                                  // Group boundaries.
                                  999, 1000, 999999.99, 1000000, 100000000000000.0};
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> wide(-1e9, 1e9);
    for (int i = 0; i < 2000; ++i) {
      double v = wide(random);
      if (i % 3 == 0) v = std::round(v) / 1000.0;  // many exact thousandths: ties
      values.push_back(v);
    }
    for (double v : values) {
      std::string mine;
      currency.AppendUtf8(mine, v);
      const QString expected = FormatCurrency(v, *settings);
      ASSERT_EQ(QString::fromStdString(mine), expected) << name << " " << v;
      ASSERT_EQ(currency.Format(v), expected) << name << " " << v;
    }
  }
}

TEST(CurrencyFormatTest, UnitedStatesExamples) {
  const auto settings = std::make_shared<const FormatSettings>(
      FormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates)));
  const CurrencyFormat currency(settings);
  ASSERT_TRUE(currency.Learnt());
  const std::pair<double, const char*> cases[] = {{1234.5, "$1,234.50"},
                                                  {-5, "($5.00)"},
                                                  {0, "$0.00"},
                                                  {2.675, "$2.68"},
                                                  {999.995, "$1,000.00"}};
  for (const auto& [value, text] : cases) {
    std::string out;
    currency.AppendUtf8(out, value);
    EXPECT_EQ(out, text) << value;
  }
}

}  // namespace
