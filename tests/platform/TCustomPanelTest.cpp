/*
 * Renders panels into images and compares them pixel by pixel, then checks child layout, inherited
 * font and colour, and the caption that follows the name. From the outside in, a bevelled panel is
 * painted as outer bevel, border width, inner bevel and face, and the space left for children
 * shrinks by the same widths. The pixel tests share a fixture that swaps the application palette
 * for known colours and restores it after each test.
 */
#include "TCustomPanel.h"
#include "QtConversions.h"
#include "TestApplication.h"

#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>
#include <string>

namespace {

// Distinct system colours so every pixel tells which rule painted it.
const QColor kHighlight(250, 250, 250), kShadow(100, 100, 100), kDkShadow(10, 10, 10),
    kLight(200, 200, 200), kFrame(1, 2, 3), kFace(180, 170, 160);

// Starts from the saved palette and overrides just the roles the frame and face use. TearDown also
// runs after a fatal assertion in the test body, so the changed palette doesn't reach later tests.
class PanelPixels : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::TestApp();
    m_saved = QGuiApplication::palette();
    QPalette p = m_saved;
    p.setColor(QPalette::Active, QPalette::Light, kHighlight);
    p.setColor(QPalette::Active, QPalette::Dark, kShadow);
    p.setColor(QPalette::Active, QPalette::Shadow, kDkShadow);
    p.setColor(QPalette::Active, QPalette::Midlight, kLight);
    p.setColor(QPalette::Active, QPalette::Button, kFace);
    QApplication::setPalette(p);
  }
  void TearDown() override { QApplication::setPalette(m_saved); }

  static QImage Render(TCustomPanel& panel) {
    QImage image(panel.size(), QImage::Format_RGB32);
    // Magenta is none of the colours set up above, so a pixel the panel leaves unpainted fails the
    // checks.
    image.fill(Qt::magenta);
    panel.render(&image);
    return image;
  }

  // One ring of a 3-D frame: top and left in `tl`, bottom and right (and the top-right
  // and bottom-left corners) in `br`.
  static void ExpectRing(const QImage& image, int inset, QColor tl, QColor br, const char* what) {
    // All four bounds are inclusive: on a 24 by 14 image, inset 1 gives columns 1 to 22 and rows 1
    // to 12.
    const int l = inset, t = inset, r = image.width() - 1 - inset, b = image.height() - 1 - inset;
    for (int x = l; x <= r; ++x) {
      EXPECT_EQ(QColor(image.pixel(x, t)), x == r ? br : tl) << what << " top x=" << x;
      EXPECT_EQ(QColor(image.pixel(x, b)), br) << what << " bottom x=" << x;
    }
    for (int y = t; y <= b; ++y) {
      EXPECT_EQ(QColor(image.pixel(l, y)), y == b ? br : tl) << what << " left y=" << y;
      EXPECT_EQ(QColor(image.pixel(r, y)), br) << what << " right y=" << y;
    }
  }

  // The fatal check leaves this helper at the first wrong pixel, so a bad fill reports one failure
  // instead of hundreds, and the calling test goes on.
  static void ExpectFill(const QImage& image, int inset, QColor color) {
    for (int y = inset; y < image.height() - inset; ++y)
      for (int x = inset; x < image.width() - inset; ++x)
        ASSERT_EQ(QColor(image.pixel(x, y)), color) << x << "," << y;
  }

  QPalette m_saved;
};

TEST_F(PanelPixels, BevelsBorderWidthAndFaceInOrder) {
  struct Case {
    const char* scenario;
    TBevelCut outer, inner;
    int bevelWidth, borderWidth;
  };
  const Case cases[] = {
      {"raised outer", bvRaised, bvNone, 1, 1},
      {"lowered outer", bvLowered, bvNone, 1, 1},
      {"wide raised outer, no border", bvRaised, bvNone, 2, 0},
      {"raised outer, border, lowered inner", bvRaised, bvLowered, 1, 2},
      {"flat", bvNone, bvNone, 1, 1},
  };
  for (const Case& c : cases) {
    TCustomPanel panel;
    panel.resize(24, 14);
    // Without a caption there is no text to disturb the check of the plain face.
    panel.SetCaption(QString());
    panel.SetBevelOuter(c.outer);
    panel.SetBevelInner(c.inner);
    panel.SetBevelWidth(c.bevelWidth);
    panel.SetBorderWidth(c.borderWidth);
    const QImage image = Render(panel);
    // Counts the rings already checked, moving inwards. With a raised outer bevel, border 2 and a
    // lowered inner bevel, ring 0 is the outer bevel, rings 1 and 2 the border, ring 3 the inner
    // bevel, and the face starts at 4.
    int inset = 0;
    // A raised bevel is light at the top left and dark at the bottom right; a lowered one swaps
    // the two. An absent bevel takes no rings, whatever the bevel width.
    auto bevel = [&](TBevelCut cut, const char* what) {
      if (cut == bvNone) return;
      for (int i = 0; i < c.bevelWidth; ++i, ++inset)
        ExpectRing(image, inset, cut == bvRaised ? kHighlight : kShadow,
                   cut == bvRaised ? kShadow : kHighlight,
                   (std::string(c.scenario) + ": " + what).c_str());
    };
    bevel(c.outer, "outer");
    for (int i = 0; i < c.borderWidth; ++i, ++inset)
      ExpectRing(image, inset, kFace, kFace, c.scenario);
    bevel(c.inner, "inner");
    ExpectFill(image, inset, kFace);
  }
}

TEST_F(PanelPixels, WindowBorderIsASunkenEdgeOrAPlainLine) {
  TCustomPanel panel;
  panel.resize(20, 12);
  panel.SetCaption(QString());
  panel.SetBevelOuter(bvNone);
  panel.SetBorderStyle(bsSingle);
  QImage image = Render(panel);
  ExpectRing(image, 0, kShadow, kHighlight, "sunken outer");
  ExpectRing(image, 1, kDkShadow, kLight, "sunken inner");
  ExpectFill(image, 2, kFace);
  // Right and bottom are exclusive: the two-pixel edge on a 20 by 12 panel leaves columns 2 to 17
  // and rows 2 to 9.
  EXPECT_EQ(panel.ClientRect(), TRect(2, 2, 18, 10));

  panel.SetCtl3D(false);
  // Giving the Shadow role a new colour after the first rendering shows that the line takes its
  // colour from the palette in force when it is painted.
  QPalette p = QGuiApplication::palette();
  p.setColor(QPalette::Active, QPalette::Shadow, kFrame);  // clWindowFrame's role
  QApplication::setPalette(p);
  image = Render(panel);
  ExpectRing(image, 0, kFrame, kFrame, "plain line");
  ExpectFill(image, 1, kFace);
  EXPECT_EQ(panel.ClientRect(), TRect(1, 1, 19, 11));
}

TEST_F(PanelPixels, CaptionSitsInACentredStripAndIsClippedToIt) {
  TCustomPanel panel;
  panel.resize(80, 30);
  panel.SetBevelOuter(bvNone);
  // Black on white lets the scan below count every pixel that isn't pure white as ink, including
  // blended glyph edges.
  panel.SetColor(clWhite);
  panel.Font().SetColor(clBlack);
  panel.SetCaption(QStringLiteral("Wg"));
  const QImage image = Render(panel);
  const int h = QFontMetrics(ToQFont(panel.Font())).height();
  // The strip is one line of text high: with a font height of 14 it would start at row 8, and ink
  // could reach rows 8 to 21.
  const int top = (30 - h) / 2;
  // The bounds start inside out, so a picture without ink leaves inkBottom at -1 and fails the
  // assertion before the positions are compared.
  int inkTop = 30, inkBottom = -1, inkLeft = 80, inkRight = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
      }
  ASSERT_GE(inkBottom, 0) << "the caption shows";
  EXPECT_GE(inkTop, top);
  EXPECT_LT(inkBottom, top + h);
  // Centred: the margins left and right of the ink differ by at most the glyphs' bearings.
  EXPECT_LE(std::abs(inkLeft - (79 - inkRight)), 3);

  panel.SetAlignment(taLeftJustify);
  const QImage left = Render(panel);
  EXPECT_NE(left, image);
}

TEST(TCustomPanel, ChildrenAreAlignedInsideTheFrameAndMoveWhenItChanges) {
  testsupport::TestApp();
  TCustomPanel panel;
  panel.resize(100, 50);
  panel.SetBorderWidth(1);  // raised outer bevel of width 1 by default
  auto* child = new QWidget(&panel);
  TAlignLayout::SetAlign(child, alClient);
  panel.show();
  // Bevel 1 plus border 1 takes 2 pixels from each side: 100 - 4 = 96 and 50 - 4 = 46.
  EXPECT_EQ(child->geometry(), QRect(2, 2, 96, 46));
  panel.SetBevelOuter(bvNone);
  EXPECT_EQ(child->geometry(), QRect(1, 1, 98, 48));
  panel.SetBevelInner(bvLowered);
  panel.SetBevelWidth(3);
  // The missing outer bevel adds nothing even at width 3, so the frame is border 1 plus inner
  // bevel 3, which makes 4 a side.
  EXPECT_EQ(child->geometry(), QRect(4, 4, 92, 42));
  panel.SetBorderStyle(bsSingle);
  // The window border's two-pixel edge comes on top of the 4, giving 6 a side.
  EXPECT_EQ(child->geometry(), QRect(6, 6, 88, 38));
  EXPECT_EQ(panel.FrameWidth(), 6);
}

TEST(TCustomPanel, FontFollowsTheParentPanelUntilSetItself) {
  testsupport::TestApp();
  TCustomPanel parent;
  parent.Font().SetName("Arial");
  // Changing the font through Font() is enough to end the following; no separate call is needed.
  EXPECT_FALSE(parent.ParentFont());
  auto* child = new TCustomPanel(&parent);
  EXPECT_TRUE(child->ParentFont());
  EXPECT_EQ(child->Font().Name(), "Arial");
  parent.Font().SetHeight(-20);
  EXPECT_EQ(child->Font().Height(), -20);

  // Setting the colour alone detaches the whole font, so the parent's later height change doesn't
  // arrive either.
  child->Font().SetColor(clRed);
  EXPECT_FALSE(child->ParentFont());
  parent.Font().SetHeight(-9);
  EXPECT_EQ(child->Font().Height(), -20) << "no longer follows";
  // Following again takes over the parent's present font at once, and the child's own red is lost.
  child->SetParentFont(true);
  EXPECT_EQ(child->Font().Height(), -9);
  EXPECT_EQ(child->Font().Color(), parent.Font().Color());

  auto* colourChild = new TCustomPanel(&parent);
  parent.SetColor(clYellow);
  // Unlike the font, the colour isn't inherited from the start: the child keeps its default until
  // told to follow.
  EXPECT_EQ(colourChild->Color(), clBtnFace);
  colourChild->SetParentColor(true);
  EXPECT_EQ(colourChild->Color(), clYellow);
}

// A rename carries the caption along only if the caption still equals the old name. "Panel1"
// becomes "Panel2" that way, while "Own" differs from "Panel2" and stays.
TEST(TCustomPanel, CaptionFollowsTheNameWhileTheyAreEqual) {
  testsupport::TestApp();
  TCustomPanel panel;
  EXPECT_EQ(panel.Caption(), "");
  panel.SetName("Panel1");
  EXPECT_EQ(panel.Caption(), "Panel1");
  panel.SetName("Panel2");
  EXPECT_EQ(panel.Caption(), "Panel2");
  panel.SetCaption("Own");
  panel.SetName("Panel3");
  EXPECT_EQ(panel.Caption(), "Own");
}

}  // namespace
