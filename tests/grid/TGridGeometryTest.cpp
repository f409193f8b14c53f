/*
 * Checks the arithmetic that places grid cells on pixels, without a widget. A TGridAxis handles
 * one direction: it adds up strides (extent plus gap) for positions and turns pixels back into
 * cells, seams and spans; a TGridGeometry pairs two axes to give whole coordinates and rectangles.
 * Fixed cells stay at the start and scrolling cells follow from First, so results depend on
 * counts, extents, gap, client extent and First together, and a later change of client extent can
 * move First. Expected values are worked out by hand, except in two tests that compare with a
 * plain walk over the cells.
 */
#include "TGridAxis.h"
#include "TGridGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Columns 64 wide (the first one fixed), client 300 x 200; rows 24 high.
TGridGeometry MakeGeometry(int lineWidth, int colCount = 5) {
  TGridGeometry g;
  g.Cols().SetCount(colCount);
  // The gap applies to columns and rows alike: with 3, columns step by 67 and rows by 27.
  g.SetLineWidth(lineWidth);
  g.SetClientSize(300, 200);
  return g;
}

struct AxisHit {
  const char* name;
  int lineWidth;
  int first;  // LeftCol
  int x;
  // -1 stands for no column, as for a point before pixel 0 or at the client's edge.
  int expected;
};

class ColumnHitTest : public ::testing::TestWithParam<AxisHit> {};

TEST_P(ColumnHitTest, FindsTheColumnUnderThePoint) {
  const AxisHit& c = GetParam();
  // Eight columns leave room to scroll to 3: beside the fixed column three whole ones fit (65 +
  // 194 = 259 of 300), so First may reach 5. With five columns the limit would be 2 and the
  // scrolled cases would test another position.
  TGridGeometry g = MakeGeometry(c.lineWidth, 8);
  // SetFirst returns whether First changed, so it would be false for 1, where First already is.
  ASSERT_TRUE(c.first == 1 || g.Cols().SetFirst(c.first));
  EXPECT_EQ(g.Cols().At(c.x), c.expected);
}

// Widths 64 and gap w: column i (unscrolled) starts at i * (64 + w).
INSTANTIATE_TEST_SUITE_P(
    EdgesAndGaps, ColumnHitTest,
    ::testing::Values(
        AxisHit{"FirstPixel", 1, 1, 0, 0}, AxisHit{"LastPixelOfFixed", 1, 1, 63, 0},
        AxisHit{"GapAfterFixedBelongsToIt", 1, 1, 64, 0}, AxisHit{"FirstPixelOfCol1", 1, 1, 65, 1},
        AxisHit{"LastPixelOfCol1", 1, 1, 128, 1}, AxisHit{"GapAfterCol1", 1, 1, 129, 1},
        AxisHit{"FirstPixelOfCol2", 1, 1, 130, 2}, AxisHit{"LastClientPixel", 1, 1, 299, 4},
        AxisHit{"PastClient", 1, 1, 300, -1}, AxisHit{"Negative", 1, 1, -1, -1},
        AxisHit{"WideGapFirstPixel", 3, 1, 64, 0}, AxisHit{"WideGapLastPixel", 3, 1, 66, 0},
        AxisHit{"AfterWideGap", 3, 1, 67, 1}, AxisHit{"NoGapLastPixel", 0, 1, 63, 0},
        AxisHit{"NoGapNextCell", 0, 1, 64, 1}, AxisHit{"NoGapCol4", 0, 1, 256, 4},
        AxisHit{"ScrolledFirstScrolling", 1, 3, 65, 3}, AxisHit{"ScrolledFixedGap", 1, 3, 64, 0},
        AxisHit{"ScrolledGapOfCol4", 1, 3, 194, 4}, AxisHit{"ScrolledCol6", 1, 3, 299, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TGridGeometryTest, PointOnAColumnButBelowTheRowsHitsNoCell) {
  TGridGeometry g = MakeGeometry(1);
  g.SetClientSize(400, 400);  // 5 rows of stride 25 end at 125
  EXPECT_EQ(g.MouseCoord(70, 124), (TGridCoord{1, 4}));
  // Both axes have to hit: 70 lies on column 1, but one miss turns the whole coordinate into -1,
  // not just its row. The client is larger than the grid here, so it is the last cell's gap, at
  // 124 and 324, that ends the hits.
  EXPECT_EQ(g.MouseCoord(70, 125), (TGridCoord{-1, -1}));
  EXPECT_EQ(g.MouseCoord(325, 30), (TGridCoord{-1, -1}));
  EXPECT_EQ(g.MouseCoord(324, 30), (TGridCoord{4, 1}));
}

TEST(TGridGeometryTest, CellRectExcludesTheGapAndIsEmptyWhenNotShown) {
  TGridGeometry g = MakeGeometry(1);
  EXPECT_EQ(g.CellRect(0, 0), TRect(0, 0, 64, 24));
  EXPECT_EQ(g.CellRect(1, 1), TRect(65, 25, 129, 49));
  // Partly visible at the right edge: whole, not clipped.
  EXPECT_EQ(g.CellRect(4, 1), TRect(260, 25, 324, 49));
  // Column 2 now takes the place right after the fixed column, at 65, where column 1 was.
  g.Cols().SetFirst(2);
  EXPECT_TRUE(g.CellRect(1, 1).IsEmpty()) << "scrolled off";
  EXPECT_EQ(g.CellRect(2, 1), TRect(65, 25, 129, 49));
  EXPECT_TRUE(g.CellRect(5, 1).IsEmpty()) << "outside the grid";
  g.SetLineWidth(3);
  EXPECT_EQ(g.CellRect(2, 2), TRect(67, 54, 131, 78));
}

TEST(TGridGeometryTest, IndividualExtentsShiftLaterCellsAndDefaultDropsThem) {
  TGridAxis rows(6, 1, 24, 1);
  rows.SetClientExtent(1000);
  // Row 2 starts at 50, so its 40 pixels and the gap put row 3 at 91 instead of 75.
  EXPECT_TRUE(rows.SetExtent(2, 40));
  EXPECT_FALSE(rows.SetExtent(2, 40)) << "same value is no change";
  EXPECT_EQ(rows.Position(3), 25 + 25 + 41);
  EXPECT_EQ(rows.At(25 + 25 + 40), 2) << "gap after the tall row";
  EXPECT_EQ(rows.At(25 + 25 + 41), 3);
  EXPECT_EQ(rows.Extent(6), 24) << "past the count reads the default";
  EXPECT_EQ(rows.Extent(100), 24);
  rows.SetDefaultExtent(30);
  EXPECT_EQ(rows.Extent(2), 30);
  EXPECT_EQ(rows.Position(3), 3 * 31);
  // Reading past the count falls back to the default, but writing there throws; 6 is the first
  // index outside.
  EXPECT_THROW(rows.SetExtent(6, 10), std::out_of_range);
  EXPECT_THROW(rows.SetExtent(-1, 10), std::out_of_range);
}

TEST(TGridGeometryTest, FirstIsClampedSoTheLastCellStaysWhole) {
  TGridAxis rows(10, 1, 24, 1);
  rows.SetClientExtent(100);  // fixed 25, then room for three rows of 24 (+ gaps)
  EXPECT_EQ(rows.MaxFirst(), 7);
  EXPECT_EQ(rows.FullyVisibleCount(), 3);
  EXPECT_TRUE(rows.SetFirst(100));
  EXPECT_EQ(rows.First(), 7);
  // Rows 7, 8 and 9 follow the fixed row at 25, 50 and 75, so the last one ends at 75 + 24 = 99,
  // inside the 100 pixels.
  EXPECT_EQ(rows.Position(9) + rows.Extent(9), 99);
  EXPECT_FALSE(rows.SetFirst(7));
  rows.SetFirst(0);
  EXPECT_EQ(rows.First(), 1) << "never before the fixed rows";
  // Growing the client pulls First back.
  rows.SetFirst(7);
  // Ten rows need only 249 pixels, so nothing is left to scroll: the limit falls to 1 and First
  // drops from 7 without another SetFirst.
  rows.SetClientExtent(1000);
  EXPECT_EQ(rows.First(), 1);
  EXPECT_EQ(rows.MaxFirst(), 1);
}

TEST(TGridGeometryTest, FirstShowingBringsACellToTheBottom) {
  TGridAxis rows(20, 1, 24, 1);
  rows.SetClientExtent(100);
  EXPECT_EQ(rows.FirstShowing(5), 3);  // rows 3, 4, 5 end at 99
  EXPECT_EQ(rows.FirstShowing(1), 1);
  // Only 75 pixels remain below the fixed row, so row 8 can never be whole; the answer is the row
  // itself, not one after it.
  rows.SetExtent(8, 500);
  EXPECT_EQ(rows.FirstShowing(8), 8) << "a row taller than the room comes first";
}

TEST(TGridGeometryTest, BoundaryZoneCoversTheGapAndMarginsEitherSide) {
  TGridAxis cols(5, 1, 64, 1);
  cols.SetClientExtent(300);
  struct Case {
    int x;
    int expected;
  } cases[] = {{125, -1}, {126, 1}, {128, 1}, {129, 1}, {132, 1}, {133, -1},
               {60, -1},  {61, 0},  {67, 0},  {68, -1}, {259, 3}};
  // A seam belongs to the cell before its gap. Column 1 has its gap at 129, so a margin of 3 gives
  // 126..132, and 125 and 133 miss.
  for (const Case& c : cases) EXPECT_EQ(cols.BoundaryAt(c.x, 3), c.expected) << "x=" << c.x;

  TGridAxis scrolled(8, 1, 64, 1);
  scrolled.SetClientExtent(400);
  ASSERT_TRUE(scrolled.SetFirst(3));  // fixed column 0, then columns 3..7 from 65 to 389
  EXPECT_EQ(scrolled.BoundaryAt(63, 3), 0) << "seam between fixed and scrolling columns";
  EXPECT_EQ(scrolled.BoundaryAt(130, 3), 3);
  // Column 7 has its gap at 389, so its zone reaches 392 although no cell lies there.
  EXPECT_EQ(scrolled.BoundaryAt(391, 3), 7) << "past the grid, near the last column";
  EXPECT_EQ(scrolled.BoundaryAt(393, 3), -1);
}

TEST(TGridGeometryTest, NegativeLineWidthOverlapsNeighbours) {
  TGridAxis cols(4, 0, 10, -1);
  cols.SetClientExtent(100);
  EXPECT_EQ(cols.Position(1), 9);
  // The stride is 10 - 1 = 9, so pixel 9 is shared by cells 0 and 1 and goes to the later one.
  // Hits end after four strides, at 36.
  EXPECT_EQ(cols.At(8), 0);
  EXPECT_EQ(cols.At(9), 1);
  EXPECT_EQ(cols.At(36), -1);
}

TEST(TGridGeometryTest, MoveCarriesTheExtentAlong) {
  TGridAxis cols(5, 1, 64, 1);
  cols.SetExtent(1, 10);
  cols.Move(1, 3);
  EXPECT_EQ(cols.Extent(1), 64);
  EXPECT_EQ(cols.Extent(3), 10);
  // Columns 2 and 3 each step back one place to fill the hole, leaving three strides of 65 and the
  // moved one of 11 before column 4.
  EXPECT_EQ(cols.Position(4), 65 * 3 + 11);
}

TEST(TGridGeometryTest, HitTestStaysCorrectForManyCells) {
  // The search is over cumulative offsets; a long axis with varied heights checks it
  // against a straightforward walk.
  TGridAxis rows(5000, 2, 17, 1);
  for (int i = 0; i < 5000; i += 7) rows.SetExtent(i, 5 + i % 23);
  rows.SetClientExtent(20000);
  ASSERT_TRUE(rows.SetFirst(1234));
  int pos = 0;
  std::vector<std::pair<int, int>> spans;  // [start, start+stride) per visible cell
  for (int i = 0; i < 2; ++i) {
    spans.push_back({pos, i});
    pos += rows.Extent(i) + 1;
  }
  // Rows 2 to 1233 are scrolled off, so row 1234 starts directly after the two fixed rows.
  for (int i = 1234; i < 5000 && pos < 20000; ++i) {
    spans.push_back({pos, i});
    pos += rows.Extent(i) + 1;
  }
  const int end = pos;
  for (int p = 0; p < std::min(end, 20000); p += 3) {
    // The huge second value sorts after every span starting at p, so the span before the found one
    // holds p. Row 0 is 5 high and row 1 starts at 6: p = 6 skips {6, 1} and steps back to it,
    // while p = 5 gives row 0.
    auto it = std::upper_bound(spans.begin(), spans.end(), std::make_pair(p, 1 << 30));
    ASSERT_EQ(rows.At(p), std::prev(it)->second) << "p=" << p;
  }
}

}  // namespace

// The span a paint walks: checked against every cell's stride, for gaps of 0, 1 and 3,
// scrolled and not, and ranges that start or end in gaps, past the grid or outside it.
TEST(TGridGeometryTest, CellsInCoversEveryCellWhoseStrideMeetsTheRange) {
  // Half open: the pixel at `to` is no longer part of the range.
  struct Range {
    int from;
    int to;
  };
  const Range ranges[] = {{0, 300},   {0, 1},     {64, 65}, {63, 130},  {129, 131}, {130, 131},
                          {200, 290}, {280, 300}, {-20, 5}, {295, 400}, {10, 10},   {50, 40}};
  for (const int lineWidth : {0, 1, 3}) {
    for (const int first : {1, 4}) {
      TGridAxis cols(8, 1, 64, lineWidth);
      cols.SetClientExtent(300);
      cols.SetFirst(first);
      for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << "gap " << lineWidth << ", first " << first << ", ["
                                        << r.from << ", " << r.to << ")");
        const TGridAxis::TSpan span = cols.CellsIn(r.from, r.to);
        int expectedFirst = -1;
        int expectedLast = -1;
        // The range is cut to the client first, so {-20, 5} counts as 0..5, while {10, 10} and the
        // reversed {50, 40} hold nothing.
        const bool emptyRange = std::max(r.from, 0) >= std::min(r.to, 300);
        for (int i = 0; i < cols.Count() && !emptyRange; ++i) {
          const int pos = cols.Position(i);
          if (pos < 0 || pos >= 300) continue;
          // The gap counts as part of its cell: with a gap of 1, {64, 65} touches only the gap
          // after column 0 and still yields column 0.
          const int end = std::min(300, pos + cols.Extent(i) + lineWidth);
          if (end <= std::max(r.from, 0) || pos >= std::min(r.to, 300)) continue;
          if (expectedFirst < 0) expectedFirst = i;
          expectedLast = i;
        }
        if (expectedFirst < 0) {
          EXPECT_LT(span.Last - span.First, 1) << "at most one cell to look at";
        } else {
          // Only the two ends are given. With First at 4, {0, 300} yields {0, 7}, and the hidden
          // columns 1 to 3 lie between them.
          EXPECT_EQ(span, (TGridAxis::TSpan{expectedFirst, expectedLast}));
        }
      }
    }
  }
}

TEST(TGridGeometryTest, CellsInIsEmptyWithoutClientSpace) {
  TGridAxis rows(10, 1, 24, 1);
  EXPECT_EQ(rows.CellsIn(0, 100), TGridAxis::TSpan{});
  rows.SetClientExtent(100);
  // Row 3 starts at 75 and its gap ends the client at 99; row 4 would start at 100, outside.
  EXPECT_EQ(rows.CellsIn(0, 100), (TGridAxis::TSpan{0, 3}));
  EXPECT_EQ(rows.CellsIn(100, 200), TGridAxis::TSpan{}) << "below the client area";
}

namespace {

// Extreme default extents (a default row height of +-2^31-1, typed into a setting) are
// clamped to what a window can show, and every position stays a sane int.
TEST(TGridGeometryTest, ExtremeExtentsAreClampedAndPositionsStayInRange) {
  struct Case {
    const char* scenario;
    int extent;
    int lineWidth;
    int stored;      // DefaultExtent() afterwards
    int secondCell;  // Position(2): fixed cell 0, then cell 1 from First() on
    int atZero;      // the cell at pixel 0 (none when every cell has no stride)
  };
  // INT_MIN has no positive counterpart in an int, so a clamp that negated it would overflow. The
  // ordinary row shows the unclamped sum: 2 * (17 + 1) = 36.
  const Case cases[] = {
      {"largest int", INT_MAX, 1, TGridAxis::kMaxExtent, 2 * (TGridAxis::kMaxExtent + 1), 0},
      {"smallest int", -INT_MAX, 1, -TGridAxis::kMaxExtent, 0, -1},
      {"int minimum with the overlapping line", INT_MIN, -1, -TGridAxis::kMaxExtent, 0, -1},
      {"ordinary", 17, 1, 17, 36, 0},
  };
  for (const Case& c : cases) {
    TGridAxis rows(100000, 1, 17, c.lineWidth);
    rows.SetClientExtent(300);
    rows.SetDefaultExtent(c.extent);
    EXPECT_EQ(rows.DefaultExtent(), c.stored) << c.scenario;
    EXPECT_EQ(rows.Position(2), c.secondCell) << c.scenario;
    // The last of many huge cells lies far away, never wrapped into the client area.
    const int last = rows.Position(rows.Count() - 1);
    EXPECT_TRUE(last >= 0 && last <= TGridAxis::kMaxPosition) << c.scenario << ": " << last;
    // Even when no scrolling row fits whole, the limit must not fall below the one fixed row.
    EXPECT_GE(rows.MaxFirst(), 1) << c.scenario;
    EXPECT_EQ(rows.At(0), c.atZero) << c.scenario;
    // An individual extent is clamped the same way.
    rows.SetExtent(3, c.extent);
    EXPECT_EQ(rows.Extent(3), c.stored) << c.scenario;
  }
}

}  // namespace
