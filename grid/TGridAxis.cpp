/*
 * Lays out one axis of cells and answers scrolling, hit-testing and paint-range questions from a
 * table of cumulative strides. EnsurePrefix builds the table on first need, and it is reused until
 * a setter or a move drops it. A setter that changes strides must drop the table before clamping
 * the first scrolling cell, because the clamp reads the table through MaxFirst and FirstShowing.
 * Position and At both combine the table with that first cell, so they describe the same scrolled
 * layout.
 */
#include "TGridAxis.h"

#include <algorithm>
#include <stdexcept>

TGridAxis::TGridAxis(int count, int fixedCount, int defaultExtent, int lineWidth)
    : m_count(std::max(0, count)), m_fixedCount(std::clamp(fixedCount, 0, std::max(0, count))),
      m_defaultExtent(ClampExtent(defaultExtent)), m_lineWidth(ClampExtent(lineWidth)),
      m_first(m_fixedCount) {}

void TGridAxis::SetCount(int count) {
  count = std::max(0, count);
  if (count == m_count) return;
  m_count = count;
  // An empty list stays empty, since Extent already answers with the default for new cells.
  if (!m_extents.empty()) m_extents.resize(count, m_defaultExtent);
  m_fixedCount = std::min(m_fixedCount, m_count);
  Invalidate();
  ClampFirst();
}

void TGridAxis::SetFixedCount(int fixedCount) {
  m_fixedCount = std::clamp(fixedCount, 0, m_count);
  Invalidate();
  ClampFirst();
}

void TGridAxis::SetDefaultExtent(int extent) {
  m_defaultExtent = ClampExtent(extent);
  m_extents.clear();
  Invalidate();
  ClampFirst();
}

int TGridAxis::Extent(int index) const {
  if (index < 0 || index >= m_count || m_extents.empty()) return m_defaultExtent;
  return m_extents[index];
}

bool TGridAxis::SetExtent(int index, int extent) {
  if (index < 0 || index >= m_count) throw std::out_of_range("Grid index out of range");
  extent = ClampExtent(extent);
  if (Extent(index) == extent) return false;
  // The first individual extent fills the list for all cells, because Extent indexes a non-empty
  // list directly by cell.
  if (m_extents.empty()) m_extents.assign(m_count, m_defaultExtent);
  m_extents[index] = extent;
  Invalidate();
  ClampFirst();
  return true;
}

void TGridAxis::SetLineWidth(int width) {
  m_lineWidth = ClampExtent(width);
  Invalidate();
  ClampFirst();
}

bool TGridAxis::SetFirst(int first) {
  const int clamped = std::clamp(first, m_fixedCount, std::max(m_fixedCount, MaxFirst()));
  if (clamped == m_first) return false;
  m_first = clamped;
  return true;
}

void TGridAxis::ClampFirst() {
  m_first = std::clamp(m_first, m_fixedCount, std::max(m_fixedCount, MaxFirst()));
}

void TGridAxis::SetClientExtent(int extent) {
  m_clientExtent = std::max(0, extent);
  // The strides do not depend on the client, so the table stays valid, but a larger client can
  // lower MaxFirst and pull First() back.
  ClampFirst();
}

// A negative stride would make the table decrease somewhere, and the binary searches need it
// sorted.
int TGridAxis::Stride(int index) const { return std::max(0, Extent(index) + m_lineWidth); }

void TGridAxis::EnsurePrefix() const {
  if (m_prefixValid) return;
  m_prefix.resize(static_cast<size_t>(m_count) + 1);
  m_prefix[0] = 0;
  for (int i = 0; i < m_count; ++i) m_prefix[i + 1] = m_prefix[i] + Stride(i);
  m_prefixValid = true;
}

long long TGridAxis::Offset(int index) const {
  EnsurePrefix();
  return m_prefix[std::clamp(index, 0, m_count)];
}

int TGridAxis::FixedExtent() const { return ClampPosition(Offset(m_fixedCount)); }

int TGridAxis::MaxFirst() const {
  if (m_count <= m_fixedCount) return m_fixedCount;
  return FirstShowing(m_count - 1);
}

int TGridAxis::FirstShowing(int index) const {
  if (m_count <= m_fixedCount) return m_fixedCount;
  index = std::clamp(index, m_fixedCount, m_count - 1);
  if (m_clientExtent <= 0) return index;
  EnsurePrefix();
  // The cell is whole when the strides from First() up to it, plus its own extent, fit
  // after the fixed cells. The strides shrink as First() grows, so the smallest such
  // First() is found by binary search.
  const long long available = m_clientExtent - FixedExtent();
  // The cell's own gap is left out, so it may be cut off. With 5 cells of 64, 1 fixed, line width
  // 1 and a client of 200, cell 4 ends at 324 and 135 pixels are available; the first offset of at
  // least 189 is 195, so First() becomes 3.
  const long long cellEnd = m_prefix[index] + std::max(0, Extent(index));
  auto begin = m_prefix.begin() + m_fixedCount;
  auto end = m_prefix.begin() + index;  // candidates f < index; index itself is the fallback
  auto it = std::lower_bound(begin, end, cellEnd - available);
  return static_cast<int>(it - m_prefix.begin());
}

int TGridAxis::Position(int index) const {
  if (index < 0 || index >= m_count) return -1;
  if (index < m_fixedCount) return ClampPosition(Offset(index));
  if (index < m_first) return -1;
  return ClampPosition(Offset(m_fixedCount) + Offset(index) - Offset(m_first));
}

bool TGridAxis::IsVisible(int index) const {
  const int pos = Position(index);
  return pos >= 0 && pos < m_clientExtent && Extent(index) > 0;
}

int TGridAxis::LastVisible() const {
  if (m_clientExtent <= 0 || m_count == 0) return -1;
  const int last = At(m_clientExtent - 1);
  if (last >= 0) return last;
  // The client extends past the last cell's gap: every cell from First() on is shown.
  return m_first < m_count ? m_count - 1 : m_fixedCount - 1;
}

int TGridAxis::FullyVisibleCount() const {
  int n = 0;
  for (int i = m_first; i < m_count; ++i) {
    if (Position(i) + Extent(i) > m_clientExtent) break;
    ++n;
  }
  return n;
}

TGridAxis::TSpan TGridAxis::CellsIn(int from, int to) const {
  from = std::max(from, 0);
  // At() also answers -1 past the client, which the code below would take for a point past the
  // last cell.
  to = std::min(to, m_clientExtent);
  const int lastVisible = LastVisible();
  if (from >= to || lastVisible < 0) return {};
  // At() gives the last cell starting at or before a point, so no cell after `last`
  // starts inside the range.
  int last = At(to - 1);
  if (last < 0) last = lastVisible;  // past the last cell's gap
  int first = At(from);
  if (first < 0) first = lastVisible;
  if (first > last) return {};
  return {first, last};
}

int TGridAxis::At(int p) const {
  if (p < 0 || p >= m_clientExtent || m_count == 0) return -1;
  EnsurePrefix();
  const long long fixedExtent = m_prefix[m_fixedCount];
  if (p < fixedExtent) {
    // Among the fixed cells: the last one starting at or before p.
    auto it = std::upper_bound(m_prefix.begin(), m_prefix.begin() + m_fixedCount + 1,
                               static_cast<long long>(p));
    return static_cast<int>(it - m_prefix.begin()) - 1;
  }
  if (m_first >= m_count) return -1;
  // Turns the client point into an unscrolled offset. With strides of 65, 1 fixed cell and First()
  // 3, p = 140 gives 140 - 65 + 195 = 270, which lies in cell 4 (260 to 324).
  const long long virt = p - fixedExtent + m_prefix[m_first];
  if (virt >= m_prefix[m_count]) return -1;
  // Searching for the first offset above the point skips cells of stride 0, which share their
  // start with the next cell.
  auto it = std::upper_bound(m_prefix.begin() + m_first, m_prefix.begin() + m_count + 1, virt);
  return static_cast<int>(it - m_prefix.begin()) - 1;
}

int TGridAxis::VisualPrevious(int index) const {
  if (index <= 0 || index >= m_count) return -1;
  if (index < m_fixedCount) return index - 1;
  // The cells between the fixed ones and First() are scrolled off, so the neighbour is the last
  // fixed cell, or -1 when none is fixed.
  if (index == m_first) return m_fixedCount - 1;
  if (index > m_first) return index - 1;
  return -1;
}

int TGridAxis::BoundaryAt(int p, int margin) const {
  if (p < 0 || p >= m_clientExtent) return -1;
  const int gap = std::max(0, m_lineWidth);
  auto near = [&](int i) {
    if (i < 0) return false;
    const int pos = Position(i);
    if (pos < 0 || pos >= m_clientExtent) return false;
    const int end = pos + Extent(i);
    // A cell at 65 of extent 64, with a gap of 1 and a margin of 3, ends at 129 and takes p from
    // 126 to 132.
    return p >= end - margin && p < end + gap + margin;
  };
  int cell = At(p);
  if (cell < 0) {
    // Past the grid: only the last visible cell's boundary can be near.
    const int last = LastVisible();
    return near(last) ? last : -1;
  }
  // The margin reaches into the next cell, so the previous boundary is tried too; the cell's own
  // boundary wins when both are near.
  if (near(cell)) return cell;
  const int prev = VisualPrevious(cell);
  return near(prev) ? prev : -1;
}

void TGridAxis::Move(int from, int to) {
  if (from < 0 || from >= m_count || to < 0 || to >= m_count)
    throw std::out_of_range("Grid index out of range");
  if (from == to || m_extents.empty()) return;
  const int extent = m_extents[from];
  m_extents.erase(m_extents.begin() + from);
  // The index `to` is the final place, counted after the removal: moving 0 to 2 turns 10, 20, 30,
  // 40 into 20, 30, 10, 40.
  m_extents.insert(m_extents.begin() + to, extent);
  Invalidate();
}
