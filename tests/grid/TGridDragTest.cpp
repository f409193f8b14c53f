// Sizing and moving columns and rows by dragging, without a widget: what a press starts,
// where the sizing line follows the pointer and what the release asks the grid to apply.
#include "TGridDrag.h"

#include "TGridGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 5 x 5 cells 64 x 24 with gaps of 1, one fixed column and row, client 400 x 300: column 1
// spans x 65..128 with its gap at 129, row 2 spans y 50..73 with its gap at 74.
TGridGeometry Geometry() {
  TGridGeometry g;
  g.SetClientSize(400, 300);
  return g;
}

const TGridOptions kAll = TGridOptions(goColSizing) | goRowSizing | goColMoving | goRowMoving;

struct PressCase {
  const char* name;
  TGridOptions options;
  int x;
  int y;
  TGridState started;  // gsNormal: the press starts no drag
};

class DragPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(DragPressTest, APressStartsTheDragItIsFor) {
  const PressCase& c = GetParam();
  TGridDrag drag;
  EXPECT_EQ(drag.PressAt(Geometry(), c.options, c.x, c.y), c.started != gsNormal);
  EXPECT_EQ(drag.State(), c.started);
  EXPECT_EQ(TGridDrag::SizingAt(Geometry(), c.options, c.x, c.y),
            c.started == gsColSizing || c.started == gsRowSizing ? c.started : gsNormal);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DragPressTest,
    ::testing::Values(PressCase{"ColumnBoundaryInTheTitles", kAll, 127, 10, gsColSizing},
                      PressCase{"MarginRightOfTheGap", kAll, 132, 10, gsColSizing},
                      PressCase{"PastTheMargin", kAll, 133, 10, gsColMoving},
                      PressCase{"ColumnBoundaryInTheBody", kAll, 127, 60, gsNormal},
                      PressCase{"ColumnBoundaryWithoutColSizing", TGridOptions(goColMoving), 127,
                                10, gsColMoving},
                      PressCase{"RowBoundaryInTheFixedColumn", kAll, 10, 74, gsRowSizing},
                      PressCase{"RowBoundaryInTheBody", kAll, 100, 74, gsNormal},
                      PressCase{"FixedColumnCell", kAll, 10, 60, gsRowMoving},
                      PressCase{"CornerCellMovesNothing", kAll, 10, 10, gsNormal},
                      PressCase{"TitleWithoutColMoving", TGridOptions(goColSizing), 90, 10,
                                gsNormal},
                      PressCase{"PastTheGrid", kAll, 399, 299, gsNormal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TGridDragTest, SizingFollowsThePointerAndKeepsAPixel) {
  const TGridGeometry g = Geometry();
  TGridDrag drag;
  ASSERT_TRUE(drag.PressAt(g, kAll, 127, 10));  // column 1, 64 wide
  EXPECT_EQ(drag.Position(), 127);
  EXPECT_TRUE(drag.MoveTo(150, 12)) << "the sizing line moved";
  EXPECT_EQ(drag.Position(), 150);
  EXPECT_TRUE(drag.MoveTo(0, 12));
  EXPECT_EQ(drag.Position(), 127 - 64 + 1) << "no further than one pixel past the start";
  EXPECT_EQ(drag.Release(g, 147, 12), (TGridDrag::Result{TGridDrag::Result::SizeCol, 1, 84}));
  EXPECT_EQ(drag.State(), gsNormal);

  ASSERT_TRUE(drag.PressAt(g, kAll, 127, 10));
  EXPECT_EQ(drag.Release(g, 0, 10), (TGridDrag::Result{TGridDrag::Result::SizeCol, 1, 1}));

  ASSERT_TRUE(drag.PressAt(g, kAll, 10, 74));  // row 2, 24 high
  drag.MoveTo(10, 82);
  EXPECT_EQ(drag.Release(g, 10, 80), (TGridDrag::Result{TGridDrag::Result::SizeRow, 2, 30}));
}

TEST(TGridDragTest, MovingDropsOnTheCellUnderTheRelease) {
  const TGridGeometry g = Geometry();
  struct Case {
    int releaseX;
    TGridDrag::Result expected;
  } cases[] = {
      {200, {TGridDrag::Result::MoveCol, 2, 3}},  // on column 3
      {10, {TGridDrag::Result::MoveCol, 2, 1}},   // on the fixed column: the first place
      {-5, {TGridDrag::Result::MoveCol, 2, 1}},   // before the grid
      {360, {TGridDrag::Result::MoveCol, 2, 4}},  // past the last column
      {170, {}},                                  // back on itself: nothing
  };
  for (const Case& c : cases) {
    TGridDrag drag;
    ASSERT_TRUE(drag.PressAt(g, kAll, 150, 10));  // the title of column 2
    EXPECT_FALSE(drag.MoveTo(c.releaseX, 10)) << "moving draws no line";
    EXPECT_EQ(drag.Release(g, c.releaseX, 10), c.expected) << "release at " << c.releaseX;
  }
}

TEST(TGridDragTest, SelectingEndsWithNothingToApply) {
  TGridDrag drag;
  drag.StartSelecting();
  EXPECT_EQ(drag.State(), gsSelecting);
  EXPECT_FALSE(drag.MoveTo(200, 200));
  EXPECT_EQ(drag.Release(Geometry(), 200, 200), TGridDrag::Result{});
  EXPECT_EQ(drag.State(), gsNormal);
}

}  // namespace
