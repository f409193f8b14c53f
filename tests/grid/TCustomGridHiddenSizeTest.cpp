// A grid resized before it was ever shown: its client area and visible range follow the
// new size at once, not only after the first show.
#include "TStringGrid.h"

#include "TestApplication.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

struct Expected {
  int clientWidth;
  int clientHeight;
  int visibleCols;
  int visibleRows;
};

// What the same grid reports once shown at that size: the reference the hidden grid
// must already match.
Expected Shown(TStringGrid& grid) {
  grid.show();
  return {grid.ClientWidth(), grid.ClientHeight(), grid.VisibleColCount(),
          grid.VisibleRowCount()};
}

void Configure(TStringGrid& grid) {
  grid.SetColCount(8);
  grid.SetRowCount(20);
  grid.SetDefaultColWidth(40);
  grid.SetDefaultRowHeight(20);
}

TEST(CustomGridHiddenSizeTest, NeverShownGridFollowsItsNewSize) {
  testsupport::TestApp();
  struct Case {
    Qt::ScrollBarPolicy bars;
  };
  for (const Case c : {Case{Qt::ScrollBarAlwaysOff}, Case{Qt::ScrollBarAsNeeded},
                       Case{Qt::ScrollBarAlwaysOn}}) {
    SCOPED_TRACE(testing::Message() << "scroll bar policy " << c.bars);
    TStringGrid hidden;
    Configure(hidden);
    hidden.setHorizontalScrollBarPolicy(c.bars);
    hidden.setVerticalScrollBarPolicy(c.bars);
    // Read once at the old size, so any cached size would be a stale one.
    hidden.ClientWidth();
    hidden.resize(200, 100);
    ASSERT_FALSE(hidden.isVisible());
    const int frame = hidden.frameWidth();
    const int vbar = c.bars == Qt::ScrollBarAlwaysOff ? 0 : hidden.verticalScrollBar()->sizeHint().width();
    const int hbar = c.bars == Qt::ScrollBarAlwaysOff ? 0 : hidden.horizontalScrollBar()->sizeHint().height();
    const Expected got{hidden.ClientWidth(), hidden.ClientHeight(), hidden.VisibleColCount(),
                       hidden.VisibleRowCount()};
    if (c.bars != Qt::ScrollBarAsNeeded) {
      EXPECT_EQ(got.clientWidth, 200 - 2 * frame - vbar);
      EXPECT_EQ(got.clientHeight, 100 - 2 * frame - hbar);
    }
    EXPECT_EQ(hidden.Geometry().Cols().ClientExtent(), got.clientWidth);
    EXPECT_EQ(hidden.Geometry().Rows().ClientExtent(), got.clientHeight);

    TStringGrid reference;
    Configure(reference);
    reference.setHorizontalScrollBarPolicy(c.bars);
    reference.setVerticalScrollBarPolicy(c.bars);
    reference.resize(200, 100);
    const Expected want = Shown(reference);
    EXPECT_EQ(got.clientWidth, want.clientWidth);
    EXPECT_EQ(got.clientHeight, want.clientHeight);
    EXPECT_EQ(got.visibleCols, want.visibleCols);
    EXPECT_EQ(got.visibleRows, want.visibleRows);
  }
}

TEST(CustomGridHiddenSizeTest, SecondResizeWhileHiddenIsFollowedToo) {
  testsupport::TestApp();
  TStringGrid grid;
  Configure(grid);
  grid.SetBorderStyle(bsNone);
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.resize(200, 100);
  EXPECT_EQ(grid.ClientWidth(), 200);
  EXPECT_EQ(grid.VisibleRowCount(), 3);  // (100 - 21) / 21: rows of 20 plus a line of 1
  grid.resize(300, 170);
  EXPECT_EQ(grid.ClientWidth(), 300);
  EXPECT_EQ(grid.ClientHeight(), 170);
  EXPECT_EQ(grid.VisibleColCount(), 6);  // (300 - 41) / 41
  EXPECT_EQ(grid.VisibleRowCount(), 7);  // (170 - 21) / 21
}

}  // namespace
