// Painting of the grid base: the grid lines in the gaps, the cell colours, the order of
// the per-cell paint calls and the restriction to the dirty area.
#include "TCustomGrid.h"

#include "GridTestSupport.h"
#include "TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace {

using testsupport::TestApp;

struct DrawCall {
  int col;
  int row;
  TRect rect;
  TGridDrawState state;
  int penWidth;
};

class RecordingGrid : public TCustomGrid {
public:
  std::vector<DrawCall> calls;

protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
    calls.push_back({ACol, ARow, ARect, AState, Canvas().Pen().Width});
    TCustomGrid::DrawCell(ACol, ARow, ARect, AState);
  }
};

std::string Name(QRgb rgb) { return QColor(rgb).name().toStdString(); }

class GridLinesTest : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override { TestApp(); }
};

// Walks one pixel row through the body and one pixel column through the scrolling
// columns, predicting every pixel from the line width alone: cells 64 x 24, a gap of w
// after each, fixed lines black, scrolling lines silver, fixed cells FixedColor, others
// Color, and Color past the grid.
TEST_P(GridLinesTest, GapsCarryTheLinesAndCellsTheirColours) {
  const int w = GetParam();
  RecordingGrid grid;
  grid.SetColor(clWhite);
  grid.SetFixedColor(clYellow);
  grid.SetGridLineWidth(w);
  Place(grid, 400, 200);
  const QImage image = PaintedImage(grid);
  ASSERT_EQ(image.width(), 400);
  ASSERT_EQ(image.height(), 200);

  const int colStride = 64 + w;
  const int rowStride = 24 + w;
  const int y = 3 * rowStride + 10;  // inside row 3, which holds no selected cell
  for (int x = 0; x < 400; ++x) {
    const int c = x / colStride;
    const int offset = x % colStride;
    QRgb expected;
    if (c >= 5) expected = Rgb(clWhite);
    else if (offset < 64) expected = Rgb(c == 0 ? clYellow : clWhite);
    else expected = Rgb(c == 0 ? clBlack : clSilver);
    ASSERT_EQ(Name(image.pixel(x, y)), Name(expected)) << "x=" << x << " w=" << w;
  }
  const int x = 2 * colStride + 30;  // inside column 2
  for (int yy = 0; yy < 200; ++yy) {
    const int r = yy / rowStride;
    const int offset = yy % rowStride;
    QRgb expected;
    if (r >= 5) expected = Rgb(clWhite);
    else if (offset < 24) expected = Rgb(r == 0 ? clYellow : clWhite);
    else expected = Rgb(r == 0 ? clBlack : clSilver);
    ASSERT_EQ(Name(image.pixel(x, yy)), Name(expected)) << "y=" << yy << " w=" << w;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, GridLinesTest, ::testing::Values(0, 1, 3),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

TEST(TCustomGridPaintTest, LineOptionsSwitchEachKindOfLine) {
  TestApp();
  RecordingGrid grid;
  grid.SetColor(clWhite);
  grid.SetFixedColor(clYellow);
  grid.SetGridLineWidth(2);
  grid.SetOptions(goFixedVertLine | goHorzLine);
  Place(grid, 400, 200);
  const QImage image = PaintedImage(grid);
  // Column 1 ends at 66+64 = 130: its gap is 130..131.
  EXPECT_EQ(Name(image.pixel(130, 10)), Name(Rgb(clBlack))) << "fixed vertical line on";
  EXPECT_EQ(Name(image.pixel(131, 60)), Name(Rgb(clWhite))) << "scrolling vertical line off";
  EXPECT_EQ(Name(image.pixel(100, 24)), Name(Rgb(clWhite))) << "fixed horizontal line off";
  EXPECT_EQ(Name(image.pixel(10, 24)), Name(Rgb(clWhite))) << "fixed horizontal line off (corner)";
  EXPECT_EQ(Name(image.pixel(100, 77)), Name(Rgb(clSilver))) << "scrolling horizontal line on";
  EXPECT_EQ(Name(image.pixel(65, 60)), Name(Rgb(clBlack))) << "fixed column's vertical line";
}

TEST(TCustomGridPaintTest, LinesTakeGreyOnASilverGrid) {
  TestApp();
  RecordingGrid grid;
  grid.SetColor(clSilver);
  Place(grid, 400, 200);
  const QImage image = PaintedImage(grid);
  EXPECT_EQ(Name(image.pixel(129, 80)), Name(Rgb(clGray)));
}

TEST(TCustomGridPaintTest, SelectedCellIsHighlightedWhenNotFocused) {
  TestApp();
  RecordingGrid grid;
  grid.SetColor(clWhite);
  Place(grid, 400, 200);
  grid.clearFocus();
  const QImage image = PaintedImage(grid);
  const TRect r = grid.CellRect(1, 1);
  EXPECT_EQ(Name(image.pixel(r.Left + 5, r.Top + 5)), Name(Rgb(clHighlight)));
  const TRect other = grid.CellRect(2, 1);
  EXPECT_EQ(Name(image.pixel(other.Left + 5, other.Top + 5)), Name(Rgb(clWhite)));
}

TEST(TCustomGridPaintTest, FocusedCellShowsTheFocusFrameInsteadOfTheHighlight) {
  TestApp();
  RecordingGrid grid;
  grid.SetColor(clWhite);
  Place(grid, 400, 200);
  grid.activateWindow();
  grid.setFocus();
  QApplication::processEvents();
  if (!grid.hasFocus()) GTEST_SKIP() << "this platform plugin gives no keyboard focus";
  grid.calls.clear();
  const QImage image = PaintedImage(grid);
  const TRect r = grid.CellRect(1, 1);
  EXPECT_EQ(Name(image.pixel(r.Left + 5, r.Top + 5)), Name(Rgb(clWhite)));
  // The dotted frame changes every other pixel of the cell's outer ring.
  int changed = 0;
  for (int x = r.Left; x < r.Right; ++x)
    if (image.pixel(x, r.Top) != Rgb(clWhite)) ++changed;
  EXPECT_GE(changed, (r.Right - r.Left) / 2 - 1);
  EXPECT_LE(changed, (r.Right - r.Left) / 2 + 1);
  for (const DrawCall& call : grid.calls)
    EXPECT_EQ(call.state.testFlag(gdFocused), call.col == 1 && call.row == 1);

  grid.SetOptions(grid.Options() | goDrawFocusSelected);
  const QImage selected = PaintedImage(grid);
  EXPECT_EQ(Name(selected.pixel(r.Left + 5, r.Top + 5)), Name(Rgb(clHighlight)));
}

TEST(TCustomGridPaintTest, CellsArePaintedRegionByRegion) {
  TestApp();
  RecordingGrid grid;
  grid.SetColCount(6);
  grid.SetRowCount(6);
  Place(grid, 250, 100);  // room for the fixed cells and three scrolling columns, three rows
  grid.SetLeftCol(3);
  grid.SetTopRow(3);
  ASSERT_EQ(grid.LeftCol(), 3);
  ASSERT_EQ(grid.TopRow(), 3);
  grid.calls.clear();
  PaintedImage(grid);

  std::vector<std::pair<int, int>> expected = {{0, 0},                  // fixed corner
                                               {3, 0}, {4, 0}, {5, 0},  // rest of the fixed row
                                               {0, 3}, {0, 4}, {0, 5},  // rest of the fixed column
                                               {3, 3}, {4, 3}, {5, 3}, {3, 4},
                                               {4, 4}, {5, 4},  // scrolling cells, row by row
                                               {3, 5}, {4, 5}, {5, 5}};
  ASSERT_EQ(grid.calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const DrawCall& call = grid.calls[i];
    EXPECT_EQ(call.col, expected[i].first) << "call " << i;
    EXPECT_EQ(call.row, expected[i].second) << "call " << i;
    EXPECT_EQ(call.rect, grid.CellRect(call.col, call.row)) << "call " << i;
    const bool fixed = call.col == 0 || call.row == 0;
    EXPECT_EQ(call.state.testFlag(gdFixed), fixed) << "call " << i;
    EXPECT_FALSE(call.state.testFlag(gdSelected)) << "the current cell (1,1) is scrolled off";
  }
}

TEST(TCustomGridPaintTest, CurrentCellIsSelectedAndOnlyItInTheDrawState) {
  TestApp();
  RecordingGrid grid;
  Place(grid, 400, 200);
  grid.SetCol(2);
  grid.SetRow(3);
  grid.calls.clear();
  PaintedImage(grid);
  int selected = 0;
  for (const DrawCall& call : grid.calls) {
    if (call.state.testFlag(gdSelected)) {
      ++selected;
      EXPECT_EQ(call.col, 2);
      EXPECT_EQ(call.row, 3);
    }
  }
  EXPECT_EQ(selected, 1);
}

TEST(TCustomGridPaintTest, OnlyCellsInTheDirtyAreaArePainted) {
  TestApp();
  RecordingGrid grid;
  Place(grid, 400, 200);
  const TRect cell = grid.CellRect(2, 2);
  QImage image(400, 200, QImage::Format_RGB32);

  grid.calls.clear();
  grid.viewport()->render(&image, QPoint(), QRegion(cell.ToQRect()));
  ASSERT_EQ(grid.calls.size(), 1u);
  EXPECT_EQ(grid.calls[0].col, 2);
  EXPECT_EQ(grid.calls[0].row, 2);

  // A strip over the boundary between columns 2 and 3 of row 2.
  grid.calls.clear();
  grid.viewport()->render(&image, QPoint(), QRegion(QRect(cell.Right - 1, cell.Top + 2, 3, 4)));
  ASSERT_EQ(grid.calls.size(), 2u);
  EXPECT_EQ(grid.calls[0].col, 2);
  EXPECT_EQ(grid.calls[1].col, 3);
}

// Painting tile by tile, each tile a dirty area of its own, gives the same pixels as one
// paint of the whole client area: whatever the line width (overlapping cells included), a
// column hidden by giving up its gap, and scrolled rows and columns.
TEST(TCustomGridPaintTest, PaintingByDirtyTilesGivesTheWholePaintsPixels) {
  TestApp();
  for (const int lineWidth : {-1, 0, 1, 3}) {
    SCOPED_TRACE(testing::Message() << "line width " << lineWidth);
    RecordingGrid grid;
    grid.SetColCount(12);
    grid.SetRowCount(30);
    grid.SetFixedColor(clYellow);
    grid.SetGridLineWidth(lineWidth);
    grid.SetColWidths(4, lineWidth > 0 ? -lineWidth : 0);
    grid.SetRowHeights(6, 9);
    Place(grid, 400, 200);
    grid.SetLeftCol(2);
    grid.SetTopRow(3);
    grid.SetCol(5);
    grid.SetRow(7);
    const QImage whole = PaintedImage(grid);
    const size_t wholeCalls = grid.calls.size();
    QImage tiled(whole.size(), QImage::Format_RGB32);
    tiled.fill(Qt::black);
    for (int y = 0; y < tiled.height(); y += 23)
      for (int x = 0; x < tiled.width(); x += 37)
        grid.viewport()->render(&tiled, QPoint(x, y), QRegion(QRect(x, y, 37, 23)),
                                QWidget::RenderFlags());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        if (whole.pixel(x, y) != tiled.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_GT(grid.calls.size(), wholeCalls) << "cells across tile edges are painted again";
  }
}

TEST(TCustomGridPaintTest, PenWidthFollowsTheLastLinesDrawn) {
  TestApp();
  RecordingGrid grid;
  grid.SetGridLineWidth(0);
  Place(grid, 400, 200);
  grid.calls.clear();
  PaintedImage(grid);
  ASSERT_FALSE(grid.calls.empty());
  EXPECT_EQ(grid.calls.back().penWidth, 1) << "no lines drawn yet";

  grid.SetGridLineWidth(3);
  grid.calls.clear();
  PaintedImage(grid);
  EXPECT_EQ(grid.calls.back().penWidth, 3);

  grid.SetGridLineWidth(0);
  grid.calls.clear();
  PaintedImage(grid);
  EXPECT_EQ(grid.calls.back().penWidth, 3) << "keeps the width of the last lines drawn";
}

}  // namespace
