#pragma once
#include <algorithm>
#include <vector>

// One axis of a grid (its columns or its rows), without any painting: how many cells,
// how many of them are fixed, each cell's extent, the line gap after each cell, which
// scrolling cell comes first and how much client space there is.
//
// Layout along the axis: the fixed cells first, from client position 0; then the
// scrolling cells from First() on. Every cell is followed by a gap of LineWidth()
// pixels (the grid lines are drawn in it); a cell's stride is extent + line width,
// never negative (a line width of -1 makes neighbouring cells overlap by a pixel).
// Cells scrolled off (fixed count <= index < First) have no client position.
//
// Hit-testing is a binary search over cumulative strides. A point in the gap after a
// cell belongs to that cell (the classic grid's rule: a press on a grid line hits the
// cell to its left or above); a point past the last cell's gap, past the client extent
// or before 0 hits no cell (-1).
//
// Extents and the line width are clamped to +-kMaxExtent as they are set (a default
// row height of 2^31-1 reads back as kMaxExtent), and positions are computed in 64
// bits and given back clamped to kMaxPosition, so no setting reaches an overflow.
class TGridAxis {
public:
  // The largest cell the platform can show: an X11 window, and so the grid, is at most
  // 32767 pixels in either direction.
  static constexpr int kMaxExtent = 32767;
  // Positions beyond this lie far outside any client area; the margin keeps a position
  // plus an extent and a line inside int.
  static constexpr int kMaxPosition = 1 << 30;

  TGridAxis(int count, int fixedCount, int defaultExtent, int lineWidth);

  int Count() const { return m_count; }
  // Changes the number of cells; new cells take the default extent. The fixed count
  // shrinks with it if needed; First() is clamped again.
  void SetCount(int count);

  int FixedCount() const { return m_fixedCount; }
  // Clamped to [0, Count()]; First() is at least the new fixed count.
  void SetFixedCount(int fixedCount);

  int DefaultExtent() const { return m_defaultExtent; }
  // Drops every individual extent.
  void SetDefaultExtent(int extent);

  // The cell's extent; indices outside [0, Count()) read the default extent.
  int Extent(int index) const;
  // Returns whether the extent changed. Throws std::out_of_range outside [0, Count()).
  bool SetExtent(int index, int extent);

  int LineWidth() const { return m_lineWidth; }
  void SetLineWidth(int width);

  // The first scrolling cell shown after the fixed ones (the grid's TopRow / LeftCol).
  int First() const { return m_first; }
  // Clamps to [FixedCount(), MaxFirst()]; returns whether First() changed.
  bool SetFirst(int first);
  // The largest First() that still shows the last cell whole (FixedCount() when there
  // is nothing to scroll). With no client extent known yet every cell may come first.
  int MaxFirst() const;
  // The smallest First() with which the scrolling cell `index` lies wholly inside the
  // client extent (index itself when it cannot, being larger than the space).
  int FirstShowing(int index) const;

  // The client extent (viewport width or height); First() is clamped again.
  int ClientExtent() const { return m_clientExtent; }
  void SetClientExtent(int extent);

  // Total of the fixed cells' strides: where the scrolling cells begin.
  int FixedExtent() const;
  // Client position of the cell's first pixel, or -1 when it has none (scrolled off or
  // out of range). The position may lie at or past the client extent.
  int Position(int index) const;
  // Whether any pixel of the cell lies inside the client extent.
  bool IsVisible(int index) const;
  // The last cell, fixed or scrolling, that has a pixel inside the client extent, -1
  // when none has.
  int LastVisible() const;
  // Number of scrolling cells from First() that lie wholly inside the client extent.
  int FullyVisibleCount() const;
  // The cells that may have a pixel in client positions [from, to), in index order:
  // every cell whose stride (its extent and the gap after it) meets that range lies
  // between First and Last, fixed and scrolling cells alike (the scrolling ones from
  // First() on; cells scrolled off have no pixels). Last < First when none does. A paint
  // walks only these instead of every visible cell; a caller whose cells reach outside
  // their strides (overlapping neighbours) widens the range by that much.
  struct TSpan {
    int First = 0;
    int Last = -1;
    constexpr bool operator==(const TSpan&) const = default;
  };
  TSpan CellsIn(int from, int to) const;

  // The cell under client position p, or -1 (see the class comment).
  int At(int p) const;
  // The visible cell whose trailing boundary (end of the cell through the end of its
  // gap, widened by `margin` pixels on both sides) contains p, or -1.
  int BoundaryAt(int p, int margin) const;
  // The visible cell shown just before `index` (the last fixed cell before First()),
  // or -1.
  int VisualPrevious(int index) const;

  // Moves the cell at `from` to `to`, shifting the cells between (their extents go
  // with them). Throws std::out_of_range for indices outside [0, Count()).
  void Move(int from, int to);

  // The start of cell `index` in the unscrolled layout: the sum of the strides before
  // it (index may be Count()).
  long long Offset(int index) const;

private:
  int Stride(int index) const;
  void Invalidate() { m_prefixValid = false; }
  void EnsurePrefix() const;
  void ClampFirst();
  static int ClampExtent(int extent) { return std::clamp(extent, -kMaxExtent, kMaxExtent); }
  static int ClampPosition(long long position) {
    return static_cast<int>(position > kMaxPosition ? kMaxPosition : position);
  }

  int m_count;
  int m_fixedCount;
  int m_defaultExtent;
  int m_lineWidth;
  int m_first;
  int m_clientExtent = 0;
  std::vector<int> m_extents;               // empty while every cell has the default extent
  mutable std::vector<long long> m_prefix;  // m_prefix[i] = sum of strides of cells < i
  mutable bool m_prefixValid = false;
};
