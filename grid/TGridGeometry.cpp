#include "TGridGeometry.h"

TGridGeometry::TGridGeometry()
    : m_cols(kDefaultColCount, 1, kDefaultColWidth, 1),
      m_rows(kDefaultRowCount, 1, kDefaultRowHeight, 1) {}

void TGridGeometry::SetLineWidth(int width) {
  m_cols.SetLineWidth(width);
  m_rows.SetLineWidth(width);
}

void TGridGeometry::SetClientSize(int width, int height) {
  m_cols.SetClientExtent(width);
  m_rows.SetClientExtent(height);
}

TRect TGridGeometry::CellRect(int col, int row) const {
  if (!m_cols.IsVisible(col) || !m_rows.IsVisible(row)) return TRect();
  const int left = m_cols.Position(col);
  const int top = m_rows.Position(row);
  return TRect(left, top, left + m_cols.Extent(col), top + m_rows.Extent(row));
}

TGridCoord TGridGeometry::MouseCoord(int x, int y) const {
  // A point on a column but below the rows (or the reverse) is on no cell at all.
  const TGridCoord coord{m_cols.At(x), m_rows.At(y)};
  if (coord.X < 0 || coord.Y < 0) return TGridCoord{};
  return coord;
}
