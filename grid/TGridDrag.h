#pragma once
#include "Events.h"
#include "TGridOptions.h"

class TGridGeometry;

// What the grid is doing with the mouse.
enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

// The mouse drags of a grid, without a widget: sizing a column (a press within
// kSizingMargin of a column boundary inside the fixed rows, under goColSizing) or a row
// (of a row boundary inside the fixed columns, under goRowSizing), moving a column (a
// press on a fixed-row cell of a scrolling column, under goColMoving) or a row (likewise
// under goRowMoving), and selecting (a press on a scrolling cell). Nothing changes while
// dragging; the release says what to apply and the grid applies it.
class TGridDrag {
public:
  // Pixels on each side of a boundary in which a press starts sizing.
  static constexpr int kSizingMargin = 3;

  // What the release of a drag asks the grid to do.
  struct Result {
    enum Kind { None, SizeCol, SizeRow, MoveCol, MoveRow };
    Kind What = None;
    int Index = -1;  // the column / row sized or moved
    int Value = 0;   // its new extent (at least 1), or the position it moves to
    constexpr bool operator==(const Result&) const = default;
  };

  TGridState State() const { return m_state; }
  // The pointer's position along the dragged axis (the sizing line is drawn there).
  int Position() const { return m_pos; }

  // A left press at (x, y): starts sizing or moving when the press is for that (see the
  // class comment) and returns true; otherwise changes nothing and returns false.
  bool PressAt(const TGridGeometry& geometry, TGridOptions options, int x, int y);
  // A left press that moved the current cell: the drag now extends the selection.
  void StartSelecting() { m_state = gsSelecting; }
  // The pointer moved while dragging: a sizing line goes no further left / up than one
  // pixel past the cell's start. Returns whether the sizing line moved (a repaint).
  bool MoveTo(int x, int y);
  // The left button came up at (x, y): the drag ends and says what it changes.
  Result Release(const TGridGeometry& geometry, int x, int y);

  // What a press at (x, y) would start, for the pointer's shape over a boundary:
  // gsColSizing, gsRowSizing or gsNormal.
  static TGridState SizingAt(const TGridGeometry& geometry, TGridOptions options, int x, int y);

private:
  TGridState m_state = gsNormal;
  int m_index = -1;       // the column / row being sized or moved
  int m_startPos = 0;     // the pointer's position at the press
  int m_startExtent = 0;  // the sized cell's extent at the press
  int m_pos = 0;          // the pointer's current position along the axis
};
