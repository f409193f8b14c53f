#pragma once
#include "Events.h"
#include "TGridOptions.h"

#include <optional>

// Where a navigation key takes the grid, worked out without a widget from the key and the
// grid's state: arrows, Page Up / Page Down (a page is the whole rows shown; the top row
// goes along), Ctrl+Page Up / Ctrl+Page Down (top / bottom of the page), Home / End (first
// / last column, Ctrl also the first / last row), and Tab / Shift+Tab under goTabs (on
// along the row, wrapping to the next / previous row and stopping at the grid's ends).
// Under goRowSelect Left and Right scroll the columns instead of moving the current cell.
class TGridNavigation {
public:
  struct State {
    int Col = 1;
    int Row = 1;
    int TopRow = 1;
    int LeftCol = 1;
    int FixedCols = 1;
    int FixedRows = 1;
    int ColCount = 5;
    int RowCount = 5;
    int VisibleRowCount = 0;  // whole scrolling rows shown from TopRow
    TGridOptions Options;
  };
  struct Target {
    int Col = 0;  // kept inside the scrolling cells
    int Row = 0;
    int TopRow = 0;  // not clamped: the grid clamps it as it scrolls
    int LeftCol = 0;
    // The move extends the range selection (Shift under goRangeSelect, except for Tab).
    bool Extend = false;
    constexpr bool operator==(const Target&) const = default;
  };

  explicit TGridNavigation(const State& state) : m_state(state) {}

  // The target of `key` (a virtual-key code), or nothing when the key is no navigation
  // key here (Tab without goTabs or with Alt included): the grid then leaves it alone.
  std::optional<Target> KeyTarget(int key, TShiftState shift) const;

private:
  State m_state;
};
