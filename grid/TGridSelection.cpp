/*
 * Keeps a current cell and an anchor cell and works out the selected block from the two on demand.
 * Clamping and following a moved column or row treat both cells alike; MoveTo can leave the anchor
 * behind, which is what makes a block grow. Range stores nothing, so it follows the options passed
 * at each call.
 */
#include "TGridSelection.h"

#include <algorithm>

namespace {

// Where index `i` lands when the entry at `from` moves to `to`.
int Follow(int i, int from, int to) {
  if (i == from) return to;
  // Moving 1 to 3 turns 2 into 1 and 3 into 2; 0 and 4 stay.
  if (from < to && i > from && i <= to) return i - 1;
  if (from > to && i >= to && i < from) return i + 1;
  return i;
}

}  // namespace

void TGridSelection::Reset(int col, int row) {
  m_col = m_anchorCol = col;
  m_row = m_anchorRow = row;
}

void TGridSelection::MoveTo(int col, int row, bool moveAnchor, TGridOptions options) {
  m_col = col;
  m_row = row;
  if (moveAnchor || !(options & goRangeSelect)) {
    m_anchorCol = col;
    m_anchorRow = row;
  }
}

void TGridSelection::Collapse() {
  m_anchorCol = m_col;
  m_anchorRow = m_row;
}

void TGridSelection::ClampCols(int first, int last) {
  // Requires first <= last, as std::clamp does.
  m_col = std::clamp(m_col, first, last);
  m_anchorCol = std::clamp(m_anchorCol, first, last);
}

void TGridSelection::ClampRows(int first, int last) {
  m_row = std::clamp(m_row, first, last);
  m_anchorRow = std::clamp(m_anchorRow, first, last);
}

void TGridSelection::FollowColumnMove(int from, int to) {
  m_col = Follow(m_col, from, to);
  m_anchorCol = Follow(m_anchorCol, from, to);
}

void TGridSelection::FollowRowMove(int from, int to) {
  m_row = Follow(m_row, from, to);
  m_anchorRow = Follow(m_anchorRow, from, to);
}

TGridRect TGridSelection::Range(TGridOptions options, int fixedCols, int colCount) const {
  TGridRect r{m_col, m_row, m_col, m_row};
  if (options & goRangeSelect) {
    // The anchor may lie on any side: current (2, 5) with anchor (4, 3) gives columns 2..4, rows
    // 3..5.
    r = TGridRect{std::min(m_col, m_anchorCol), std::min(m_row, m_anchorRow),
                  std::max(m_col, m_anchorCol), std::max(m_row, m_anchorRow)};
  }
  if (options & goRowSelect) {
    r.Left = fixedCols;
    r.Right = colCount - 1;
  }
  return r;
}
