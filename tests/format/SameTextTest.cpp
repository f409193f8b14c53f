/*
 * Checks a comparison of texts that ignores case for the letters A to Z and nothing else. Each row
 * is compared in both orders and then again with its second text as Latin-1, so the overloads must
 * agree.
 */
#include <gtest/gtest.h>

#include "SameText.h"

#include <QByteArray>
#include <QString>

namespace {

TEST(SameTextTest, FoldsOnlyTheAsciiLetters) {
  struct Case {
    const char* scenario;
    QString a;
    QString b;
    bool same;
  };
  // The pairs @ and `, [ and { differ by 0x20 just as upper and lower case letters do, so folding
  // without a range check would equate them. Long s, dotless i and the Kelvin sign map to ASCII
  // letters under Unicode case rules and must still differ.
  const Case cases[] = {
      {"equal", QStringLiteral("baSum"), QStringLiteral("baSum"), true},
      {"upper case", QStringLiteral("BASUM"), QStringLiteral("baSum"), true},
      {"lower case", QStringLiteral("basum"), QStringLiteral("baSum"), true},
      {"both empty", QString(), QString(), true},
      {"one empty", QString(), QStringLiteral("a"), false},
      {"prefix", QStringLiteral("baSu"), QStringLiteral("baSum"), false},
      {"leading blank", QStringLiteral(" baSum"), QStringLiteral("baSum"), false},
      {"trailing blank", QStringLiteral("baSum "), QStringLiteral("baSum"), false},
      {"letters next to the alphabet", QStringLiteral("@["), QStringLiteral("`{"), false},
      {"long s", QStringLiteral("ba\u017fum"), QStringLiteral("baSum"), false},
      {"dotless i", QStringLiteral("fsItal\u0131c"), QStringLiteral("fsItalic"), false},
      {"Kelvin sign", QStringLiteral("cl\u212Aack"), QStringLiteral("clkack"), false},
      {"accented Latin-1", QStringLiteral("\u00C9"), QStringLiteral("\u00E9"), false},
      {"non-ASCII equal", QStringLiteral("\u00E9t\u00E9"), QStringLiteral("\u00E9T\u00E9"), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameText(c.a, c.b), c.same) << c.scenario;
    EXPECT_EQ(SameText(c.b, c.a), c.same) << c.scenario << " (swapped)";
    const QByteArray latin1 = c.b.toLatin1();
    // Latin-1 cannot hold characters above U+00FF, so a row must keep those in its first text;
    // otherwise the check below would compare a damaged copy.
    ASSERT_EQ(QString::fromLatin1(latin1), c.b) << c.scenario;
    EXPECT_EQ(SameText(c.a, QLatin1StringView(latin1)), c.same) << c.scenario << " (Latin-1)";
  }
}

}  // namespace
