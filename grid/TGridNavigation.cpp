/*
 * Turns a virtual-key code and a snapshot of the grid's state into the cell and scroll position to
 * go to. KeyTarget steps local copies without checking bounds, then clamps column and row once at
 * the end, while the scroll position goes out as computed. The snapshot is never changed, so one
 * object can answer several keys.
 */
#include "TGridNavigation.h"

#include <algorithm>

std::optional<TGridNavigation::Target> TGridNavigation::KeyTarget(int key,
                                                                  TShiftState shift) const {
  const State& s = m_state;
  const bool ctrl = shift & ssCtrl;
  const bool rowSelect = s.Options & goRowSelect;
  int col = s.Col;
  int row = s.Row;
  int top = s.TopRow;
  int left = s.LeftCol;
  // At least one row, so that paging still moves when no whole row is shown.
  const int page = std::max(1, s.VisibleRowCount);
  switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_LEFT:
      if (rowSelect) --left;
      else --col;
      break;
    case VK_RIGHT:
      if (rowSelect) ++left;
      else ++col;
      break;
    case VK_PRIOR:
      if (ctrl) row = top;
      else {
        row -= page;
        top -= page;
      }
      break;
    case VK_NEXT:
      if (ctrl) row = top + std::max(0, s.VisibleRowCount - 1);
      else {
        row += page;
        top += page;
      }
      break;
    case VK_HOME:
      if (ctrl) row = s.FixedRows;
      col = s.FixedCols;
      break;
    case VK_END:
      if (ctrl) row = s.RowCount - 1;
      col = s.ColCount - 1;
      break;
    case VK_TAB:
      if (!(s.Options & goTabs) || (shift & ssAlt)) return std::nullopt;
      if (shift & ssShift) {
        // With 5 columns, 1 fixed, Shift+Tab from column 1 of row 3 gives column 4 of row 2.
        if (--col < s.FixedCols) {
          if (row > s.FixedRows) {
            col = s.ColCount - 1;
            --row;
          } else {
            col = s.FixedCols;
          }
        }
      } else if (++col >= s.ColCount) {
        if (row < s.RowCount - 1) {
          col = s.FixedCols;
          ++row;
        } else {
          col = s.ColCount - 1;
        }
      }
      break;
    default: return std::nullopt;
  }
  Target target;
  // std::clamp needs low <= high: at least one column and one row must not be fixed.
  target.Col = std::clamp(col, s.FixedCols, s.ColCount - 1);
  target.Row = std::clamp(row, s.FixedRows, s.RowCount - 1);
  target.TopRow = top;
  target.LeftCol = left;
  target.Extend = (shift & ssShift) && (s.Options & goRangeSelect) && key != VK_TAB;
  return target;
}
