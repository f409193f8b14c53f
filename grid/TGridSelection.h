#pragma once
#include "TGridOptions.h"

// A block of cells, inclusive on all sides (Left..Right, Top..Bottom).
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr bool Contains(int col, int row) const {
    return col >= Left && col <= Right && row >= Top && row <= Bottom;
  }
  constexpr bool operator==(const TGridRect&) const = default;
};

// The grid's current cell and the anchor of its range selection, without a widget. The
// selected block runs from the anchor to the current cell under goRangeSelect; without it
// the anchor always stands on the current cell. Under goRowSelect the block spans the
// scrolling columns of its rows.
//
// It checks no bounds of its own: the grid keeps both cells inside its scrolling cells
// (ClampCols / ClampRows when the counts change).
class TGridSelection {
public:
  int Col() const { return m_col; }
  int Row() const { return m_row; }
  int AnchorCol() const { return m_anchorCol; }
  int AnchorRow() const { return m_anchorRow; }
  bool IsCurrent(int col, int row) const { return col == m_col && row == m_row; }

  // Puts the current cell and the anchor on (col, row).
  void Reset(int col, int row);
  // Moves the current cell; the anchor stays only when `moveAnchor` is false under
  // goRangeSelect.
  void MoveTo(int col, int row, bool moveAnchor, TGridOptions options);
  // The anchor comes to the current cell (goRangeSelect was switched off).
  void Collapse();
  // Brings the current cell and the anchor inside [first, last].
  void ClampCols(int first, int last);
  void ClampRows(int first, int last);
  // The column / row at `from` moved to `to`: both cells follow their column / row, and
  // those shifted by the move shift with them.
  void FollowColumnMove(int from, int to);
  void FollowRowMove(int from, int to);

  // The selected block; fixedCols and colCount give the span of goRowSelect.
  TGridRect Range(TGridOptions options, int fixedCols, int colCount) const;

private:
  int m_col = 1;
  int m_row = 1;
  int m_anchorCol = 1;
  int m_anchorRow = 1;
};
