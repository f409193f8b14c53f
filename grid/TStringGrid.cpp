/*
 * Stores one text per cell, column by column, and paints it over the base grid's drawing.
 * SizeChanged, ColumnMoved and RowMoved keep the store in step with the grid, so that a text stays
 * with its column and row. The editor reads through Cells and writes through SetCells, which also
 * repaints.
 */
#include "TStringGrid.h"

#include <stdexcept>

TStringGrid::TStringGrid(QWidget* parent) : TCustomGrid(parent) {
  // Virtual calls made by the base constructor cannot reach this class's SizeChanged, so the store
  // gets its first shape here.
  m_cells.assign(ColCount(), std::vector<QString>(RowCount()));
}

QString TStringGrid::Cells(int col, int row) const {
  // Tested against the store's own sizes, so a read stays in bounds even while they differ from
  // the grid's counts.
  if (col < 0 || row < 0 || col >= static_cast<int>(m_cells.size()) ||
      row >= static_cast<int>(m_cells[col].size()))
    return QString();
  return m_cells[col][row];
}

void TStringGrid::SetCells(int col, int row, const QString& text) {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
    throw std::out_of_range("Grid index out of range");
  m_cells[col][row] = text;
  InvalidateCell(col, row);
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCustomGrid::DrawCell(ACol, ARow, ARect, AState);
  TCanvas& canvas = Canvas();
  // The base has filled the cell (and may have drawn the focus frame): draw the text
  // alone over it.
  const TBrushStyle savedStyle = canvas.Brush().Style;
  canvas.Brush().Style = bsClear;
  canvas.TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
  canvas.Brush().Style = savedStyle;
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

QString TStringGrid::GetEditText(int ACol, int ARow) { return Cells(ACol, ARow); }

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value) {
  SetCells(ACol, ARow, Value);
}

void TStringGrid::SizeChanged(int oldColCount, int oldRowCount) {
  TCustomGrid::SizeChanged(oldColCount, oldRowCount);
  // Texts inside the new size are kept, those cut off are lost, and new cells start empty.
  m_cells.resize(ColCount());
  for (auto& column : m_cells) column.resize(RowCount());
}

void TStringGrid::ColumnMoved(int from, int to) {
  TCustomGrid::ColumnMoved(from, to);
  auto column = std::move(m_cells[from]);
  m_cells.erase(m_cells.begin() + from);
  // `to` is the final index, after the removal: moving 1 to 3 turns A B C D E into A C D B E.
  m_cells.insert(m_cells.begin() + to, std::move(column));
}

void TStringGrid::RowMoved(int from, int to) {
  TCustomGrid::RowMoved(from, to);
  for (auto& column : m_cells) {
    QString text = std::move(column[from]);
    column.erase(column.begin() + from);
    column.insert(column.begin() + to, std::move(text));
  }
}
