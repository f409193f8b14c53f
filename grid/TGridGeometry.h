#pragma once
#include "TGridAxis.h"
#include "TRect.h"

// A cell address: X is the column, Y the row; -1 for "no cell".
struct TGridCoord {
  int X = -1;
  int Y = -1;
  constexpr bool operator==(const TGridCoord&) const = default;
};

// The grid's geometry in client coordinates, without painting: its column axis and row
// axis (see TGridAxis for the layout and hit-test rules) and the cell rectangles they
// give. Tests use it directly; TCustomGrid keeps one and paints from it.
class TGridGeometry {
public:
  static constexpr int kDefaultColCount = 5;
  static constexpr int kDefaultRowCount = 5;
  static constexpr int kDefaultColWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  TGridGeometry();

  TGridAxis& Cols() { return m_cols; }
  TGridAxis& Rows() { return m_rows; }
  const TGridAxis& Cols() const { return m_cols; }
  const TGridAxis& Rows() const { return m_rows; }

  // The gap after every cell, on both axes.
  int LineWidth() const { return m_cols.LineWidth(); }
  void SetLineWidth(int width);

  void SetClientSize(int width, int height);

  // The cell's rectangle, Right and Bottom just outside the cell (the gap not included),
  // not clipped to the client area; an empty rectangle (all zero) when the cell has no
  // pixel inside the client area or lies outside the grid.
  TRect CellRect(int col, int row) const;
  // The cell under a client point (see TGridAxis::At); (-1, -1) when the point lies on
  // no cell, also when it lies on a column but past the rows or the reverse.
  TGridCoord MouseCoord(int x, int y) const;

private:
  TGridAxis m_cols;
  TGridAxis m_rows;
};
