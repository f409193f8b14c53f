#pragma once
#include "TCustomGrid.h"

#include <QString>
#include <vector>

// A grid of texts: Cells(col, row) for every cell, fixed ones included, drawn in the
// grid's Font 2 pixels in from the cell's top-left corner and clipped to the cell. The
// in-place editor edits the current cell's text; the text follows every keystroke.
class TStringGrid : public TCustomGrid {
  Q_OBJECT

public:
  explicit TStringGrid(QWidget* parent = nullptr);

  // An empty text outside the grid.
  QString Cells(int col, int row) const;
  // Stores the text and repaints the cell. Throws std::out_of_range outside the grid.
  void SetCells(int col, int row, const QString& text);

  // Raised after the default drawing of each cell (the canvas as DrawCell left it).
  TDrawCellEvent OnDrawCell;

protected:
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  QString GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const QString& Value) override;
  void SizeChanged(int oldColCount, int oldRowCount) override;
  void ColumnMoved(int from, int to) override;
  void RowMoved(int from, int to) override;

private:
  // m_cells[col][row]
  std::vector<std::vector<QString>> m_cells;
};
