#include "TPictureCellLayout.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct LayoutCase {
  const char* scenario;
  TRect cell;
  int width, height;
  TRect target;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.scenario; }

void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

class PictureCellLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureCellLayoutTest, Target) {
  const LayoutCase& c = GetParam();
  const TRect target = TPictureCellLayout::Target(c.cell, c.width, c.height);
  EXPECT_EQ(target, c.target);
}

// The cell 12,19,76,36 is 64 wide and 17 high.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureCellLayoutTest,
    ::testing::Values(
        // A = 2: w 34, h 17, left (88 - 34) / 2 = 27; drawn 32 x 15 one pixel in.
        LayoutCase{"Wide100x50", {12, 19, 76, 36}, 100, 50, {28, 20, 60, 35}},
        // A = 0.5: w 8; left 40; drawn 6 x 15.
        LayoutCase{"Tall50x100", {12, 19, 76, 36}, 50, 100, {41, 20, 47, 35}},
        // w 510 > 64: w 64, h 2, top (55 - 2) / 2 = 26 rounded down; nothing left inside.
        LayoutCase{"Flat300x10", {12, 19, 76, 36}, 300, 10, {13, 27, 75, 27}},
        // 10/3 in single precision is just below 10/3: 3 * A truncates to 9, not 10.
        LayoutCase{"SinglePrecision10x3", {0, 0, 20, 3}, 10, 3, {6, 1, 13, 2}},
        // Small pictures are scaled up: 4 x 4 fills the height.
        LayoutCase{"ScaledUp4x4", {0, 0, 40, 20}, 4, 4, {11, 1, 29, 19}},
        // The centring rounds down for odd sums at negative coordinates too.
        LayoutCase{"NegativeOrigin", {-9, -5, 10, 5}, 1, 1, {-4, -4, 4, 4}}),
    [](const auto& info) { return std::string(info.param.scenario); });

}  // namespace
