/*
 * Pins the colour table and the conversions around it: names to values and back, colours to RGB,
 * and system colours resolved through the Qt application palette. The table tests walk
 * ColorIdents() and check both lookups against it. The palette test replaces the palette of the
 * whole application, so it saves the current one first and puts it back as its last step.
 */
#include "TColor.h"
#include "QtConversions.h"
#include "TestApplication.h"

#include <QPalette>
#include <gtest/gtest.h>

namespace {

TEST(TColorTable, HoldsTheFortyTwoIdentifiersInPlatformOrder) {
  const auto idents = ColorIdents();
  // Fatal on purpose: the fixed indices below run up to 41 and would read past the end of a
  // shorter table.
  ASSERT_EQ(idents.size(), 42u);
  EXPECT_STREQ(idents[0].Name, "clBlack");
  EXPECT_STREQ(idents[15].Name, "clWhite");
  EXPECT_EQ(idents[15].Value, 0x00FFFFFFu);
  EXPECT_STREQ(idents[16].Name, "clScrollBar");
  EXPECT_EQ(idents[16].Value, 0x80000000u);
  // Every system colour sits at its index: the table's order is the index order.
  for (int i = 16; i < 41; ++i)
    EXPECT_EQ(idents[i].Value, 0x80000000u + (i - 16)) << idents[i].Name;
  // Ties names to the index rule above: 29 - 16 = 13, so clHighlight is 0x8000000D, and the last
  // system entry, 40, is 0x80000018.
  EXPECT_STREQ(idents[29].Name, "clHighlight");
  EXPECT_STREQ(idents[40].Name, "clInfoBk");
  EXPECT_STREQ(idents[41].Name, "clNone");
  EXPECT_EQ(idents[41].Value, 0x1FFFFFFFu);
}

TEST(TColorTable, EveryIdentifierRoundTrips) {
  for (const TColorIdent& entry : ColorIdents()) {
    QString name;
    ASSERT_TRUE(ColorToIdent(entry.Value, name)) << entry.Name;
    EXPECT_EQ(name, QLatin1String(entry.Name));
    // The start value makes a lookup that returns true without writing the colour fail the
    // comparison below.
    TColor color = 0x12345678;
    ASSERT_TRUE(IdentToColor(QString::fromLatin1(entry.Name), color));
    EXPECT_EQ(color, entry.Value);
  }
}

TEST(TColorTable, ConversionsCoverTheEdges) {
  struct Case {
    const char* scenario;
    TColor color;
    const char* name;  // nullptr: no name
  };
  // The last system index is 24 (0x80000018), so 0x80000019 is the first one without a name.
  // 0x01000000 has black's three low bytes, which shows that the whole value is compared, not just
  // its RGB part.
  const Case cases[] = {
      {"rgb without a name", 0x00123456, nullptr},
      {"first system colour", 0x80000000, "clScrollBar"},
      {"system index past the table", 0x80000019, nullptr},
      {"named rgb", 0x00C0C0C0, "clSilver"},
      {"clNone", 0x1FFFFFFF, "clNone"},
      {"high byte set on an rgb value", 0x01000000, nullptr},
  };
  for (const Case& c : cases) {
    // A failed lookup must leave the caller's string as it was.
    QString name = "untouched";
    EXPECT_EQ(ColorToIdent(c.color, name), c.name != nullptr) << c.scenario;
    EXPECT_EQ(name, c.name ? QString::fromLatin1(c.name) : QStringLiteral("untouched"))
        << c.scenario;
  }

  // The name lookup ignores case but wants the whole name: a trailing space, an empty string and a
  // missing prefix all fail, and the 7 stays in place.
  TColor color = 7;
  EXPECT_TRUE(IdentToColor("CLBTNFACE", color));
  EXPECT_EQ(color, clBtnFace);
  EXPECT_TRUE(IdentToColor("clinfobk", color));
  EXPECT_EQ(color, clInfoBk);
  color = 7;
  EXPECT_FALSE(IdentToColor("clBtnFace ", color));
  EXPECT_FALSE(IdentToColor("", color));
  EXPECT_FALSE(IdentToColor("Red", color));
  EXPECT_EQ(color, 7u);
}

TEST(TColorRgb, FixedColoursKeepTheirLowBytes) {
  EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456u);
  EXPECT_EQ(ColorToRGB(0x1FFFFFFF), 0x00FFFFFFu);
  const QColor q = ToQColor(clMaroon);
  EXPECT_EQ(q, QColor(0x80, 0, 0));
  // Red sits in the lowest byte of a TColor, so 0x12, 0x34, 0x56 comes out as 0x00563412.
  EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
}

TEST(TColorRgb, SystemColoursFollowTheApplicationPaletteAtTheTimeOfUse) {
  testsupport::TestApp();
  const QPalette saved = QGuiApplication::palette();
  QPalette pinned;
  struct Case {
    TColor color;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    QColor value;
  };
  // Each row has an RGB value of its own, so reading the wrong role or group gives a wrong number.
  // The grey text is the one row taken from the Disabled group.
  const Case cases[] = {
      {clBtnFace, QPalette::Active, QPalette::Button, QColor(1, 2, 3)},
      {clWindow, QPalette::Active, QPalette::Base, QColor(4, 5, 6)},
      {clWindowText, QPalette::Active, QPalette::Text, QColor(7, 8, 9)},
      {clBtnShadow, QPalette::Active, QPalette::Dark, QColor(10, 11, 12)},
      {clBtnHighlight, QPalette::Active, QPalette::Light, QColor(13, 14, 15)},
      {clHighlight, QPalette::Active, QPalette::Highlight, QColor(16, 17, 18)},
      {clHighlightText, QPalette::Active, QPalette::HighlightedText, QColor(19, 20, 21)},
      {clBtnText, QPalette::Active, QPalette::ButtonText, QColor(22, 23, 24)},
      {clInfoBk, QPalette::Active, QPalette::ToolTipBase, QColor(25, 26, 27)},
      {clInfoText, QPalette::Active, QPalette::ToolTipText, QColor(28, 29, 30)},
      {cl3DDkShadow, QPalette::Active, QPalette::Shadow, QColor(31, 32, 33)},
      {cl3DLight, QPalette::Active, QPalette::Midlight, QColor(34, 35, 36)},
      {clGrayText, QPalette::Disabled, QPalette::Text, QColor(37, 38, 39)},
  };
  for (const Case& c : cases) pinned.setColor(c.group, c.role, c.value);
  QApplication::setPalette(pinned);
  for (const Case& c : cases) {
    QString name;
    ColorToIdent(c.color, name);
    EXPECT_EQ(ToQColor(c.color), c.value) << name.toStdString();
    EXPECT_EQ(ColorToRGB(c.color), FromQColor(c.value)) << name.toStdString();
  }
  // A later palette change shows at once: nothing is cached.
  QPalette changed = pinned;
  changed.setColor(QPalette::Active, QPalette::Button, QColor(200, 100, 50));
  QApplication::setPalette(changed);
  // 200, 100, 50 is C8, 64, 32 in hex, with blue highest.
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x003264C8u);
  QApplication::setPalette(saved);
}

}  // namespace
