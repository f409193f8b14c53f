// The help file that ships with the program: one topic per setting, the inspector's in
// its order and then the command line's own, each reached from the contents.
#include "ShippedResources.h"
#include "TGridLookSettings.h"

#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

using apptest::ReadResource;

TEST(ShippedHelpTest, HasATopicForEverySettingInOrder) {
  const QString html = QString::fromUtf8(ReadResource("tessera-help.html"));
  ASSERT_FALSE(html.isEmpty());
  ASSERT_EQ(TGridLookSettings::InspectorRows().size(), 20u);
  ASSERT_EQ(TGridLookSettings::All().size(), 21u);
  qsizetype previous = -1;
  for (const TGridLookSettings::TRow& setting : TGridLookSettings::All()) {
    const int i = setting.helpTopic;
    const QRegularExpression anchor(
        QStringLiteral("<h3 id=\"topic%1\">%2</h3>").arg(i).arg(QLatin1StringView(setting.name)));
    const QRegularExpressionMatch match = anchor.match(html);
    ASSERT_TRUE(match.hasMatch()) << "topic" << i << " " << setting.name;
    EXPECT_GT(match.capturedStart(), previous) << "topic" << i << " out of order";
    previous = match.capturedStart();
    EXPECT_EQ(html.count(QStringLiteral("id=\"topic%1\"").arg(i)), 1) << "topic" << i;
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"#topic%1\"").arg(i)))
        << "contents link to topic" << i;
  }
}

}  // namespace
