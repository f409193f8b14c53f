#include "TCellFrame.h"
#include "TCanvas.h"
#include "TesseraDisplayFixture.h"

#include <QImage>

using namespace display;

#include <ostream>

namespace {

constexpr QRgb kPaper = qRgb(1, 2, 3);

struct FrameCase {
  const char* scenario;
  Tcellstyle style;
  int bottomEdge;  // the row of the second colour's horizontal edge
  QRgb first;      // left and top edges
  QRgb second;     // bottom and right edges
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.scenario; }

class CellFrameTest : public ::testing::TestWithParam<FrameCase> {
protected:
  QApplication& app = App();
  PinnedPalette palette;
};

// The cell Left 12, Top 19, Right 76, Bottom 36 with a one-pixel pen: every pixel of a
// 100 x 50 image is compared with the expected frame.
TEST_P(CellFrameTest, PaintsExactlyTheFramePixels) {
  const FrameCase& c = GetParam();
  const TRect cell(12, 19, 76, 36);
  QImage image(100, 50, QImage::Format_RGB32);
  image.fill(kPaper);
  {
    TCanvas canvas(&image);
    canvas.Pen().Width = 7;  // whatever the canvas had must not leak into the frame
    const auto frame = TCellFrame::For(c.style, cell);
    ASSERT_TRUE(frame.has_value());
    frame->Draw(canvas, 1);
    EXPECT_EQ(canvas.Pen().Width, 7) << "the pen is restored";
  }
  QImage expected(100, 50, QImage::Format_RGB32);
  expected.fill(kPaper);
  for (int y = 19; y < c.bottomEdge; ++y) expected.setPixel(12, y, c.first);    // left edge
  for (int x = 12; x <= 75; ++x) expected.setPixel(x, 19, c.first);             // top edge
  for (int x = 12; x <= 75; ++x) expected.setPixel(x, c.bottomEdge, c.second);  // bottom
  for (int y = 20; y <= c.bottomEdge; ++y) expected.setPixel(76, y, c.second);  // right
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x)
      ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF)
          << "pixel (" << x << ", " << y << ")";
  EXPECT_EQ(image.pixel(76, 19) & 0xFFFFFF, kPaper & 0xFFFFFF) << "the corner nobody paints";
}

INSTANTIATE_TEST_SUITE_P(Styles, CellFrameTest,
                         ::testing::Values(FrameCase{"Raised", csRaised, 35, kWindow, kBtnShadow},
                                           FrameCase{"Lowered", csLowered, 36, kBtnShadow,
                                                     kWindow}),
                         [](const auto& info) { return std::string(info.param.scenario); });

TEST(CellFrame, NoneHasNoFrame) {
  EXPECT_FALSE(TCellFrame::For(csNone, TRect(12, 19, 76, 36)).has_value());
}

// A wider pen is centred on the edges: a 3-pixel left edge covers x - 1 .. x + 1.
TEST(CellFrame, WidePenIsCentredOnTheEdges) {
  App();
  PinnedPalette palette;
  QImage image(100, 50, QImage::Format_RGB32);
  image.fill(kPaper);
  {
    TCanvas canvas(&image);
    TCellFrame::For(csRaised, TRect(12, 19, 76, 36))->Draw(canvas, 3);
  }
  EXPECT_EQ(image.pixel(11, 27) & 0xFFFFFF, kWindow & 0xFFFFFF);
  EXPECT_EQ(image.pixel(13, 27) & 0xFFFFFF, kWindow & 0xFFFFFF);
  EXPECT_EQ(image.pixel(14, 27) & 0xFFFFFF, kPaper & 0xFFFFFF);
  EXPECT_EQ(image.pixel(40, 36) & 0xFFFFFF, kBtnShadow & 0xFFFFFF);
  EXPECT_EQ(image.pixel(40, 37) & 0xFFFFFF, kPaper & 0xFFFFFF);
}

}  // namespace
