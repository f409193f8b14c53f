/*
 * Tracks one mouse drag that sizes or moves a column or row. PressAt picks the kind of drag and
 * records its start, MoveTo follows the pointer, and Release ends the drag and returns what should
 * change. The geometry is only read here; applying the result is left to the caller.
 */
#include "TGridDrag.h"

#include "TGridGeometry.h"

#include <algorithm>

namespace {

// The column boundary (or row boundary) under a press that sizes, -1 when there is none.
int ColBoundary(const TGridGeometry& g, TGridOptions options, int x, int y) {
  // Only the band of fixed rows can start column sizing, so without fixed rows its extent is 0 and
  // no press qualifies.
  if (!(options & goColSizing) || y < 0 || y >= g.Rows().FixedExtent()) return -1;
  return g.Cols().BoundaryAt(x, TGridDrag::kSizingMargin);
}

int RowBoundary(const TGridGeometry& g, TGridOptions options, int x, int y) {
  if (!(options & goRowSizing) || x < 0 || x >= g.Cols().FixedExtent()) return -1;
  return g.Rows().BoundaryAt(y, TGridDrag::kSizingMargin);
}

}  // namespace

// Uses the same tests in the same order as PressAt, so the answer matches the sizing a press there
// would start.
TGridState TGridDrag::SizingAt(const TGridGeometry& geometry, TGridOptions options, int x, int y) {
  if (ColBoundary(geometry, options, x, y) >= 0) return gsColSizing;
  if (RowBoundary(geometry, options, x, y) >= 0) return gsRowSizing;
  return gsNormal;
}

bool TGridDrag::PressAt(const TGridGeometry& geometry, TGridOptions options, int x, int y) {
  // Sizing is tested before moving, so a press near a boundary sizes even when moving is enabled
  // as well.
  if (const int col = ColBoundary(geometry, options, x, y); col >= 0) {
    m_state = gsColSizing;
    m_index = col;
    m_startPos = m_pos = x;
    m_startExtent = geometry.Cols().Extent(col);
    return true;
  }
  if (const int row = RowBoundary(geometry, options, x, y); row >= 0) {
    m_state = gsRowSizing;
    m_index = row;
    m_startPos = m_pos = y;
    m_startExtent = geometry.Rows().Extent(row);
    return true;
  }
  const TGridCoord cell = geometry.MouseCoord(x, y);
  if (cell.X < 0) return false;
  const bool fixedRow = cell.Y < geometry.Rows().FixedCount();
  const bool fixedCol = cell.X < geometry.Cols().FixedCount();
  // A cell in the fixed corner is in both a fixed row and a fixed column, so it starts neither
  // move.
  if (fixedRow && !fixedCol && (options & goColMoving)) {
    m_state = gsColMoving;
    m_index = cell.X;
    m_pos = x;
    return true;
  }
  if (fixedCol && !fixedRow && (options & goRowMoving)) {
    m_state = gsRowMoving;
    m_index = cell.Y;
    m_pos = y;
    return true;
  }
  return false;
}

bool TGridDrag::MoveTo(int x, int y) {
  switch (m_state) {
    case gsColSizing:
    case gsRowSizing: {
      const int pos = m_state == gsColSizing ? x : y;
      const int zero = m_startPos - m_startExtent;  // where the extent would be 0
      // Keeps the extent at 1 or more: pressed at 129 on a cell of 64, zero is 65 and the position
      // stops at 66.
      m_pos = std::max(pos, zero + 1);
      return true;
    }
    case gsColMoving: m_pos = x; return false;
    case gsRowMoving: m_pos = y; return false;
    default: return false;
  }
}

TGridDrag::Result TGridDrag::Release(const TGridGeometry& geometry, int x, int y) {
  const TGridState state = m_state;
  // The drag is over whatever the result, so the state is reset before any return.
  m_state = gsNormal;
  switch (state) {
    case gsColSizing:
    case gsRowSizing: {
      const bool col = state == gsColSizing;
      const int pos = col ? x : y;
      // The extent comes from the release point, not from the last MoveTo: 64 pressed at 129 and
      // released at 149 gives 84.
      return {col ? Result::SizeCol : Result::SizeRow, m_index,
              std::max(1, m_startExtent + pos - m_startPos)};
    }
    case gsColMoving:
    case gsRowMoving: {
      const bool col = state == gsColMoving;
      const TGridAxis& axis = col ? geometry.Cols() : geometry.Rows();
      const int pos = col ? x : y;
      // Dropped before the grid: the first scrolling place; past it: the last.
      int target = axis.At(pos);
      if (target < 0) target = pos < 0 ? axis.FixedCount() : axis.Count() - 1;
      // A drop on a fixed cell goes to the first scrolling index, so a move cannot change which
      // cells are fixed.
      target = std::max(target, axis.FixedCount());
      if (target == m_index) return {};
      return {col ? Result::MoveCol : Result::MoveRow, m_index, target};
    }
    default: return {};
  }
}
