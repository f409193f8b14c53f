// The help file that ships with the program, as the build writes it beside the programs:
// one topic per setting, the inspector's in its order and then the command line's own,
// each reached from the contents and opening with the setting's description from the
// settings table; the column properties listed with theirs.
#include "AppTestFixture.h"
#include "TColumnSettings.h"
#include "TGridLookSettings.h"
#include "TSettingText.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

namespace {

QString BuiltHelp() {
  apptest::App();  // the application knows where the test program lies
  QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/tessera-help.html"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

TEST(ShippedHelpTest, HasATopicForEverySettingInOrderWithItsDescription) {
  const QString html = BuiltHelp();
  ASSERT_FALSE(html.isEmpty());
  EXPECT_FALSE(html.contains(QStringLiteral("%%"))) << "a marker was left in the help file";
  ASSERT_EQ(TGridLookSettings::InspectorRows().size(), 20u);
  ASSERT_EQ(TGridLookSettings::All().size(), 21u);
  qsizetype previous = -1;
  for (const TGridLookSettings::TRow& setting : TGridLookSettings::All()) {
    const int i = setting.helpTopic;
    const QString topic = QStringLiteral("<h3 id=\"topic%1\">%2</h3>\n<p class=\"summary\">%3</p>")
                              .arg(i)
                              .arg(QLatin1StringView(setting.name))
                              .arg(QString::fromUtf8(setting.description).toHtmlEscaped());
    const qsizetype at = html.indexOf(topic);
    ASSERT_GE(at, 0) << "topic" << i << " " << setting.name;
    EXPECT_GT(at, previous) << "topic" << i << " out of order";
    previous = at;
    EXPECT_EQ(html.count(QStringLiteral("id=\"topic%1\"").arg(i)), 1) << "topic" << i;
    EXPECT_TRUE(html.contains(QStringLiteral("<li><a href=\"#topic%1\">%2</a></li>")
                                  .arg(i)
                                  .arg(QLatin1StringView(setting.name))))
        << "contents link to topic" << i;
  }
}

TEST(ShippedHelpTest, ListsEveryColumnPropertyWithItsKindAndDescription) {
  const QString html = BuiltHelp();
  for (const TColumnSettings::TRow& row : TColumnSettings::All())
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr><td><code>%1</code></td><td>%2</td><td>%3</td></tr>")
            .arg(QLatin1StringView(row.name), settingtext::KindOf(row.kind, row.names),
                 QString::fromUtf8(row.description).toHtmlEscaped())))
        << row.name;
}

}  // namespace
