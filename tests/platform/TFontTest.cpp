/*
 * Checks how a font keeps its size, reports its changes and crosses to and from QFont. Size and
 * height are two views of one measure, so the tests set one and read the other. Changes are
 * counted through OnChange, and the QFont tests check which attributes cross and which stay with
 * the font.
 */
#include "TFont.h"
#include "QtConversions.h"
#include "TestApplication.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

TEST(TFont, StartsAsTheFormsDefaultFont) {
  const TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Style(), TFontStyles());
}

TEST(TFont, SizeAndHeightConvertAtNinetySixDpi) {
  struct Case {
    int size;
    int height;
  };
  // Height is the negated size times 96/72, rounded: 8pt gives 10.67, so -11, and 10pt gives
  // 13.33, so -13. Back again, 11 * 72 / 96 is 8.25, so 8.
  const Case cases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {6, -8}, {24, -32}};
  for (const Case& c : cases) {
    TFont font;
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << c.size << "pt";
    font.SetHeight(c.height);
    EXPECT_EQ(font.Size(), c.size) << c.height << "px";
  }
  TFont cell;
  cell.SetHeight(11);  // a positive height is a cell height: a negative size
  EXPECT_EQ(cell.Size(), -8);
}

TEST(TFont, NotifiesEachRealChangeAndAssignOnce) {
  TFont font;
  int changes = 0;
  font.OnChange = [&] { ++changes; };
  font.SetColor(clRed);
  font.SetColor(clRed);  // unchanged: no notice
  font.SetStyle(fsBold | fsUnderline);
  font.SetHeight(-11);  // unchanged
  font.SetName("Arial");
  // Colour, style and name count once each; the repeated red and the height already at its default
  // of -11 add nothing.
  EXPECT_EQ(changes, 3);

  TFont other;
  other.SetSize(12);
  other.SetStyle(fsItalic);
  font.Assign(other);
  // Name, height, style and colour are all replaced here, yet the handler hears of it once.
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(font == other);
  EXPECT_EQ(font.Name(), "MS Sans Serif");

  // A copy is free-standing: it does not carry the handler.
  TFont copy(font);
  copy.SetColor(clBlue);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(font.Color(), clWindowText);
}

TEST(TFont, DrawsTheStoredNameWithASystemFaceAtThePixelHeight) {
  testsupport::TestApp();
  TFont font;
  font.SetStyle(fsBold | fsItalic | fsStrikeOut);
  const QFont q = ToQFont(font);
  EXPECT_EQ(q.pixelSize(), 11);
  EXPECT_TRUE(q.bold());
  EXPECT_TRUE(q.italic());
  EXPECT_TRUE(q.strikeOut());
  EXPECT_FALSE(q.underline());
  EXPECT_EQ(q.styleHint(), QFont::SansSerif);
  // Whatever face the system substitutes, the stored name stays.
  EXPECT_FALSE(QFontInfo(q).family().isEmpty());
  EXPECT_EQ(font.Name(), "MS Sans Serif");
}

TEST(TFont, TakesBackAChosenQFont) {
  testsupport::TestApp();
  TFont font;
  font.SetColor(clRed);
  QFont chosen(QStringLiteral("DejaVu Serif"));
  chosen.setPointSize(12);
  chosen.setUnderline(true);
  AssignQFont(font, chosen);
  EXPECT_EQ(font.Name(), "DejaVu Serif");
  EXPECT_EQ(font.Height(), -16);
  EXPECT_EQ(font.Style(), TFontStyles(fsUnderline));
  // A QFont carries no colour, so the red set beforehand has to survive the assignment.
  EXPECT_EQ(font.Color(), clRed);
}

}  // namespace
