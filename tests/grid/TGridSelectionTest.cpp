// The current cell and the range selection, without a widget.
#include "TGridSelection.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const TGridOptions kRange(goRangeSelect);
const TGridOptions kPlain;

TEST(TGridSelectionTest, StartsOnTheFirstScrollingCell) {
  const TGridSelection s;
  EXPECT_EQ(s.Range(kRange, 1, 5), (TGridRect{1, 1, 1, 1}));
  EXPECT_TRUE(s.IsCurrent(1, 1));
}

struct MoveCase {
  const char* name;
  TGridOptions options;
  bool moveAnchor;
  TGridRect expected;  // after moving from (2, 3) to (4, 6)
};

class SelectionMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SelectionMoveTest, TheAnchorStaysOnlyForAnExtendingMoveUnderRangeSelect) {
  const MoveCase& c = GetParam();
  TGridSelection s;
  s.Reset(2, 3);
  s.MoveTo(4, 6, c.moveAnchor, c.options);
  EXPECT_EQ(s.Col(), 4);
  EXPECT_EQ(s.Row(), 6);
  EXPECT_EQ(s.Range(c.options, 1, 8), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SelectionMoveTest,
    ::testing::Values(MoveCase{"ExtendUnderRangeSelect", kRange, false, {2, 3, 4, 6}},
                      MoveCase{"PlainMoveUnderRangeSelect", kRange, true, {4, 6, 4, 6}},
                      MoveCase{"ExtendWithoutRangeSelect", kPlain, false, {4, 6, 4, 6}},
                      MoveCase{"RowSelectSpansTheScrollingColumns",
                               TGridOptions(goRangeSelect) | goRowSelect,
                               false,
                               {1, 3, 7, 6}},
                      MoveCase{"RowSelectAlone", TGridOptions(goRowSelect), true, {1, 6, 7, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TGridSelectionTest, BlockIsOrderedWhicheverWayItWasDragged) {
  TGridSelection s;
  s.Reset(5, 7);
  s.MoveTo(2, 3, false, kRange);
  EXPECT_EQ(s.Range(kRange, 1, 8), (TGridRect{2, 3, 5, 7}));
  s.Collapse();
  EXPECT_EQ(s.Range(kRange, 1, 8), (TGridRect{2, 3, 2, 3}));
}

TEST(TGridSelectionTest, ClampingBringsBothCellsInside) {
  TGridSelection s;
  s.Reset(6, 9);
  s.MoveTo(7, 2, false, kRange);
  s.ClampCols(1, 4);
  s.ClampRows(3, 8);
  EXPECT_EQ(s.Col(), 4);
  EXPECT_EQ(s.Row(), 3);
  EXPECT_EQ(s.AnchorCol(), 4);
  EXPECT_EQ(s.AnchorRow(), 8);
}

// Current cell and anchor in columns 2 and 5, as the grid's columns move.
TEST(TGridSelectionTest, BothCellsFollowAColumnMove) {
  struct Case {
    int from;
    int to;
    int col;     // the current cell's column afterwards (it was 2)
    int anchor;  // the anchor's (it was 5)
  } cases[] = {
      {2, 4, 4, 5},  // the current column itself moves right
      {5, 1, 3, 1},  // the anchor's column moves left, past the current one
      {3, 5, 2, 4},  // a column between moves onto the anchor's place
      {6, 7, 2, 5},  // a move beyond both changes nothing
      {1, 6, 1, 4},  // a column before both moves past them
  };
  for (const Case& c : cases) {
    TGridSelection s;
    s.Reset(5, 1);
    s.MoveTo(2, 1, false, kRange);
    s.FollowColumnMove(c.from, c.to);
    EXPECT_EQ(s.Col(), c.col) << c.from << " -> " << c.to;
    EXPECT_EQ(s.AnchorCol(), c.anchor) << c.from << " -> " << c.to;
    EXPECT_EQ(s.Row(), 1);
  }
}

TEST(TGridSelectionTest, BothCellsFollowARowMove) {
  TGridSelection s;
  s.Reset(1, 3);
  s.MoveTo(1, 6, false, kRange);
  s.FollowRowMove(6, 2);
  EXPECT_EQ(s.Row(), 2);
  EXPECT_EQ(s.AnchorRow(), 4);
  EXPECT_EQ(s.Col(), 1);
}

}  // namespace
