/*
 * Checks how the date and time formats of a Qt locale are rewritten into pattern notation, and how
 * the resulting settings follow the locale. The first test drives the translation alone from a
 * table, then reads the finished formats from settings built for a named locale. The others check
 * that the current settings change with Qt's default locale while a held one stays as it was, and
 * that the names are indexed from January and Monday.
 */
#include "FormatSettings.h"

#include "LocaleGuard.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct TranslateCase {
  const char* name;
  const char* qtFormat;
  // The separator as the Qt format writes it. It comes out as the neutral / of the notation, so
  // dd.MM.yy with "." gives dd/mm/yyyy.
  const char* dateSeparator;
  // With true a two-digit year becomes four digits, M/d/yy giving m/d/yyyy; with false yy stays.
  bool widenYear;
  const char* expected;
};

// Months take the letter m in the notation, so minutes must become n: HH:mm:ss turns into
// hh:nn:ss, and only MMMM into mmmm.
TEST(FormatSettingsTest, LocaleFormatsAreTranslatedToPatternNotation) {
  const TranslateCase cases[] = {
      {"en_US short date widened", "M/d/yy", "/", true, "m/d/yyyy"},
      {"two-digit year kept when not widened", "M/d/yy", "/", false, "m/d/yy"},
      {"dot separator", "dd.MM.yy", ".", true, "dd/mm/yyyy"},
      {"time zone dropped, AP mapped", "h:mm:ss AP t", "/", false, "h:nn:ss ampm"},
      {"24-hour", "HH:mm:ss t", "/", false, "hh:nn:ss"},
      {"quoted words", "d 'de' MMMM 'de' yyyy", "/", false, "d \"de\" mmmm \"de\" yyyy"},
      {"doubled quote", "h''mm", "/", false, "h\"'\"nn"},
      {"letters outside the notation are quoted", "H\u6642mm\u5206", "/", false,
       "h\"\u6642\"nn\"\u5206\""},
      {"milliseconds", "HH:mm:ss.zzz", "/", false, "hh:nn:ss.zzz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatSettings::TranslateQtFormat(QString::fromUtf8(c.qtFormat), c.dateSeparator, ":",
                                                c.widenYear)
                  .toStdString(),
              c.expected)
        << c.name;
  }
  const FormatSettings us = FormatSettings::FromLocale(QLocale("en_US"));
  EXPECT_EQ(us.shortDateFormat.toStdString(), "m/d/yyyy");
  EXPECT_EQ(us.longTimeFormat.toStdString(), "h:nn:ss ampm");
  const FormatSettings de = FormatSettings::FromLocale(QLocale("de_DE"));
  EXPECT_EQ(de.dateSeparator.toStdString(), ".");
  EXPECT_EQ(de.timeSeparator.toStdString(), ":");
}

TEST(FormatSettingsTest, CurrentFollowsTheDefaultLocale) {
  testsupport::LocaleGuard locale("en_US");
  const auto us = FormatSettings::Current();
  EXPECT_EQ(FormatSettings::Current(), us) << "unchanged locale, same settings";
  EXPECT_EQ(us->decimalSeparator.toStdString(), ".");
  QLocale::setDefault(QLocale("de_DE"));
  // us is still held here, so the two results can be compared, and the last check reads the old
  // one after the switch.
  const auto de = FormatSettings::Current();
  EXPECT_NE(de, us);
  EXPECT_EQ(de->decimalSeparator.toStdString(), ",");
  EXPECT_EQ(de->thousandSeparator.toStdString(), ".");
  EXPECT_EQ(us->decimalSeparator.toStdString(), ".") << "a held snapshot does not change";
}

// Index 2 is March and 11 December, while day 0 is Monday and 6 Sunday, also for en_US, whose
// weeks begin on Sunday.
TEST(FormatSettingsTest, NamesComeFromTheLocale) {
  const FormatSettings de = FormatSettings::FromLocale(QLocale("de_DE"));
  EXPECT_EQ(de.longMonthNames[2].toStdString(), "M\u00e4rz");
  EXPECT_EQ(de.longDayNames[0].toStdString(), "Montag");
  EXPECT_EQ(de.currencySymbol.toStdString(), "\u20ac");
  const FormatSettings us = FormatSettings::FromLocale(QLocale("en_US"));
  EXPECT_EQ(us.shortMonthNames[11].toStdString(), "Dec");
  EXPECT_EQ(us.shortDayNames[6].toStdString(), "Sun");
  EXPECT_EQ(us.amText.toStdString(), "AM");
}

}  // namespace
