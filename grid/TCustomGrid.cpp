#include "TCustomGrid.h"

#include "TInplaceEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>

namespace {

TMouseButton ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
  }
}

// Makes `canvas` the one the grid paints on until the returned guard goes, on every
// path out of a paint.
[[nodiscard]] auto PaintingOn(TCanvas*& slot, TCanvas& canvas, bool& inPaint) {
  slot = &canvas;
  inPaint = true;
  return qScopeGuard([&slot, &inPaint] {
    slot = nullptr;
    inPaint = false;
  });
}

}  // namespace

TCustomGrid::TCustomGrid(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_options(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect),
      m_measureImage(1, 1, QImage::Format_RGB32) {
  m_measureCanvas = std::make_unique<TCanvas>(&m_measureImage);
  m_measureCanvas->Font() = m_font;
  m_font.OnChange = [this] { FontChanged(); };

  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // The grid paints every pixel itself; Qt need not clear the viewport first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Whole rows and columns: a scroll bar position is a row / column index. Without
  // goThumbTracking the grid scrolls when the thumb is released.
  verticalScrollBar()->setTracking(false);
  horizontalScrollBar()->setTracking(false);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { SetTopRow(FixedRows() + value); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { SetLeftCol(FixedCols() + value); });
  UpdateFrame();
  SyncClientSize();
  UpdateScrollBars();
}

TCustomGrid::~TCustomGrid() {
  // The editor's signals call back into the grid; cut them before the grid goes.
  if (m_editor) m_editor->disconnect(this);
}

// --- geometry -----------------------------------------------------------------------

void TCustomGrid::SetColCount(int count) {
  count = std::max(count, 1);
  const int oldCols = ColCount();
  if (count == oldCols) return;
  const int oldRows = RowCount();
  // At least one scrolling column stays: fewer columns take fixed ones away.
  if (count <= FixedCols()) m_geom.Cols().SetFixedCount(count - 1);
  m_geom.Cols().SetCount(count);
  m_col = std::clamp(m_col, FixedCols(), count - 1);
  m_anchorCol = std::clamp(m_anchorCol, FixedCols(), count - 1);
  SizeChanged(oldCols, oldRows);
  UpdateScrollBars();
  UpdateEditor();
  InvalidateGrid();
}

void TCustomGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  const int oldRows = RowCount();
  if (count == oldRows) return;
  const int oldCols = ColCount();
  if (count <= FixedRows()) m_geom.Rows().SetFixedCount(count - 1);
  m_geom.Rows().SetCount(count);
  m_row = std::clamp(m_row, FixedRows(), count - 1);
  m_anchorRow = std::clamp(m_anchorRow, FixedRows(), count - 1);
  SizeChanged(oldCols, oldRows);
  UpdateScrollBars();
  UpdateEditor();
  InvalidateGrid();
}

void TCustomGrid::SetFixedCols(int count) {
  if (count < 0 || count >= ColCount())
    throw std::out_of_range("Fixed column count must be less than column count");
  m_geom.Cols().SetFixedCount(count);
  ResetTopLeft();
}

void TCustomGrid::SetFixedRows(int count) {
  if (count < 0 || count >= RowCount())
    throw std::out_of_range("Fixed row count must be less than row count");
  m_geom.Rows().SetFixedCount(count);
  ResetTopLeft();
}

void TCustomGrid::ResetTopLeft() {
  // A new fixed area starts the grid over: first scrolling cell shown and current, with
  // no select-cell question (nothing was selected by the user).
  HideEditor();
  m_geom.Cols().SetFirst(FixedCols());
  m_geom.Rows().SetFirst(FixedRows());
  m_col = m_anchorCol = FixedCols();
  m_row = m_anchorRow = FixedRows();
  UpdateScrollBars();
  InvalidateGrid();
}

void TCustomGrid::SetDefaultColWidth(int width) {
  m_geom.Cols().SetDefaultExtent(width);
  ColWidthsChanged();
  InvalidateGrid();
}

void TCustomGrid::SetColWidths(int index, int width) {
  if (m_geom.Cols().SetExtent(index, width)) {
    ColWidthsChanged();
    InvalidateGrid();
  }
}

void TCustomGrid::SetDefaultRowHeight(int height) {
  m_geom.Rows().SetDefaultExtent(height);
  RowHeightsChanged();
  InvalidateGrid();
}

void TCustomGrid::SetRowHeights(int index, int height) {
  if (m_geom.Rows().SetExtent(index, height)) {
    RowHeightsChanged();
    InvalidateGrid();
  }
}

void TCustomGrid::SetGridLineWidth(int width) {
  if (width == GridLineWidth()) return;
  m_geom.SetLineWidth(width);
  UpdateScrollBars();
  UpdateEditor();
  InvalidateGrid();
}

void TCustomGrid::SetTopRow(int row) {
  const int oldTop = TopRow();
  const int oldLeft = LeftCol();
  if (m_geom.Rows().SetFirst(row)) AfterScroll(oldTop, oldLeft);
}

void TCustomGrid::SetLeftCol(int col) {
  const int oldTop = TopRow();
  const int oldLeft = LeftCol();
  if (m_geom.Cols().SetFirst(col)) AfterScroll(oldTop, oldLeft);
}

void TCustomGrid::AfterScroll(int oldTop, int oldLeft) {
  if (oldTop == TopRow() && oldLeft == LeftCol()) return;
  UpdateScrollBars();
  UpdateEditor();
  InvalidateGrid();
  TopLeftChanged();
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord coord = MouseCoord(x, y);
  col = coord.X;
  row = coord.Y;
}

int TCustomGrid::ClientWidth() const {
  FlushPendingResize();
  return viewport()->width();
}

int TCustomGrid::ClientHeight() const {
  FlushPendingResize();
  return viewport()->height();
}

int TCustomGrid::VisibleRowCount() const {
  FlushPendingResize();
  return m_geom.Rows().FullyVisibleCount();
}

int TCustomGrid::VisibleColCount() const {
  FlushPendingResize();
  return m_geom.Cols().FullyVisibleCount();
}

void TCustomGrid::FlushPendingResize() const {
  // Qt keeps back the resize event of a hidden widget until it is shown, so until then
  // the viewport keeps its old size and the geometry its old client extents. Deliver the
  // held-back events now, as show() would: the grid's places the viewport and scroll
  // bars, the viewport's reaches resizeEvent() through the scroll area, and Resize()
  // brings the geometry to the new size. A scroll bar shown or hidden by the new ranges
  // resizes the viewport again, hence the passes. Each flag goes before its event, so a
  // size read during the handling does not deliver it twice.
  if (isVisible()) return;
  auto* self = const_cast<TCustomGrid*>(this);
  QWidget* const widgets[] = {self, viewport()};
  for (int pass = 0; pass < 3; ++pass) {
    bool delivered = false;
    for (QWidget* widget : widgets) {
      if (!widget->testAttribute(Qt::WA_PendingResizeEvent)) continue;
      widget->setAttribute(Qt::WA_PendingResizeEvent, false);
      QResizeEvent resize(widget->size(), QSize(-1, -1));
      QCoreApplication::sendEvent(widget, &resize);
      delivered = true;
    }
    if (!delivered) return;
  }
}

void TCustomGrid::SyncClientSize() {
  const int oldTop = TopRow();
  const int oldLeft = LeftCol();
  m_geom.SetClientSize(viewport()->width(), viewport()->height());
  // A larger window may pull TopRow / LeftCol back (the last row needs no more room).
  if (oldTop != TopRow() || oldLeft != LeftCol()) {
    UpdateEditor();
    TopLeftChanged();
  }
}

// --- current cell -------------------------------------------------------------------

void TCustomGrid::SetCol(int col) {
  if (col < FixedCols() || col >= ColCount()) throw std::out_of_range("Grid index out of range");
  if (col != m_col) FocusCell(col, m_row, true);
}

void TCustomGrid::SetRow(int row) {
  if (row < FixedRows() || row >= RowCount()) throw std::out_of_range("Grid index out of range");
  if (row != m_row) FocusCell(m_col, row, true);
}

void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
  MoveCurrent(col, row, moveAnchor, true);
  Click();
}

bool TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  if (col < FixedCols() || col >= ColCount() || row < FixedRows() || row >= RowCount())
    throw std::out_of_range("Grid index out of range");
  if (!SelectCell(col, row)) return false;
  const TGridRect oldSelection = Selection();
  const bool cellChanged = col != m_col || row != m_row;
  if (cellChanged && m_editorMode && !(m_options & goAlwaysShowEditor)) HideEditor();
  m_col = col;
  m_row = row;
  if (moveAnchor || !(m_options & goRangeSelect)) {
    m_anchorCol = col;
    m_anchorRow = row;
  }
  InvalidateSelection(oldSelection);
  InvalidateSelection(Selection());
  if (show) ClampInView();
  if (cellChanged && m_editorMode) {
    // goAlwaysShowEditor: the editor follows the current cell with that cell's text.
    ShowEditor();
  }
  return true;
}

void TCustomGrid::ClampInView() {
  TGridAxis& rows = m_geom.Rows();
  TGridAxis& cols = m_geom.Cols();
  int top = TopRow();
  if (m_row < top) top = m_row;
  else if (rows.ClientExtent() > 0 && rows.Position(m_row) + rows.Extent(m_row) > rows.ClientExtent())
    top = std::max(top, rows.FirstShowing(m_row));
  else if (rows.Position(m_row) < 0)
    top = m_row;
  int left = LeftCol();
  if (!(m_options & goRowSelect)) {
    if (m_col < left) left = m_col;
    else if (cols.ClientExtent() > 0 && cols.Position(m_col) + cols.Extent(m_col) > cols.ClientExtent())
      left = std::max(left, cols.FirstShowing(m_col));
  }
  const int oldTop = TopRow();
  const int oldLeft = LeftCol();
  rows.SetFirst(top);
  cols.SetFirst(left);
  AfterScroll(oldTop, oldLeft);
}

TGridRect TCustomGrid::Selection() const {
  TGridRect r;
  if (m_options & goRangeSelect) {
    r = TGridRect{std::min(m_col, m_anchorCol), std::min(m_row, m_anchorRow),
                  std::max(m_col, m_anchorCol), std::max(m_row, m_anchorRow)};
  } else {
    r = TGridRect{m_col, m_row, m_col, m_row};
  }
  if (m_options & goRowSelect) {
    r.Left = FixedCols();
    r.Right = ColCount() - 1;
  }
  return r;
}

// --- options, colours, border ---------------------------------------------------------

void TCustomGrid::SetOptions(TGridOptions options) {
  if (options == m_options) return;
  m_options = options;
  if (!(m_options & goEditing) || (m_options & goRowSelect)) {
    if (m_editorMode) HideEditor();
  } else if ((m_options & goAlwaysShowEditor) && !m_editorMode && HasFocusWithin()) {
    ShowEditor();
  }
  if (!(m_options & goRangeSelect)) {
    m_anchorCol = m_col;
    m_anchorRow = m_row;
  }
  UpdateScrollBars();  // goThumbTracking
  InvalidateGrid();
}

void TCustomGrid::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor color) {
  if (color == m_fixedColor) return;
  m_fixedColor = color;
  InvalidateGrid();
}

void TCustomGrid::SetBorderStyle(TBorderStyle style) {
  if (style == m_borderStyle) return;
  m_borderStyle = style;
  UpdateFrame();
}

void TCustomGrid::SetCtl3D(bool on) {
  if (on == m_ctl3D) return;
  m_ctl3D = on;
  UpdateFrame();
}

void TCustomGrid::UpdateFrame() {
  if (m_borderStyle == bsNone) {
    setFrameStyle(QFrame::NoFrame);
  } else if (m_ctl3D) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  } else {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  }
  // The frame takes from or gives back client space; the geometry follows it.
  SyncClientSize();
  UpdateScrollBars();
  InvalidateGrid();
}

TCanvas& TCustomGrid::Canvas() { return m_paintCanvas ? *m_paintCanvas : *m_measureCanvas; }

int TCustomGrid::TextWidth(const QString& text) {
  TCanvas& canvas = Canvas();
  const TFont saved = canvas.Font();
  canvas.Font() = m_font;
  const int width = canvas.TextWidth(text);
  canvas.Font() = saved;
  return width;
}

// --- editor -------------------------------------------------------------------------

void TCustomGrid::SetEditorMode(bool on) {
  if (on) ShowEditor();
  else HideEditor();
}

void TCustomGrid::ShowEditor() {
  if (!(m_options & goEditing) || !CanEditShow()) return;
  const TRect rect = CellRect(m_col, m_row);
  if (rect.IsEmpty()) return;
  if (!m_editor) {
    m_editor = new TInplaceEdit(this);
    connect(m_editor, &QLineEdit::textEdited, this,
            [this](const QString& text) { EditorTextEdited(text); });
  }
  const bool hadFocus = HasFocusWithin();
  m_editOriginal = GetEditText(m_col, m_row);
  m_editor->setFont(m_font.ToQFont());
  // The editor wears the cell's colours, so opening it does not flash a white box.
  QPalette palette = m_editor->palette();
  palette.setColor(QPalette::Base, ToQColor(m_color));
  palette.setColor(QPalette::Text, ToQColor(m_font.Color()));
  m_editor->setPalette(palette);
  m_editor->setReadOnly(!CanEditModify());
  m_editor->setText(m_editOriginal);
  m_editor->selectAll();
  m_editor->setGeometry(rect.ToQRect());
  m_editorMode = true;
  m_editor->show();
  if (hadFocus || isVisible()) m_editor->setFocus();
  InvalidateCell(m_col, m_row);
}

void TCustomGrid::HideEditor() {
  if (!m_editorMode) return;
  m_editorMode = false;
  if (m_editor) {
    const bool editorHadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (editorHadFocus) setFocus();
  }
  InvalidateCell(m_col, m_row);
}

void TCustomGrid::CancelEdit() {
  if (!m_editorMode || !m_editor) return;
  if (m_editor->text() != m_editOriginal) {
    m_editor->setText(m_editOriginal);
    SetEditText(m_col, m_row, m_editOriginal);
  }
  if (m_options & goAlwaysShowEditor) m_editor->selectAll();
  else HideEditor();
  InvalidateCell(m_col, m_row);
}

void TCustomGrid::EditorTextEdited(const QString& text) {
  ++m_editSerial;
  if (!m_editorMode || !CanEditModify()) return;
  SetEditText(m_col, m_row, text);
  InvalidateCell(m_col, m_row);
}

void TCustomGrid::UpdateEditor() {
  if (!m_editorMode || !m_editor) return;
  const TRect rect = CellRect(m_col, m_row);
  if (rect.IsEmpty()) {
    // Scrolled out of sight: the edit ends, its text is already in the cell.
    HideEditor();
    return;
  }
  m_editor->setGeometry(rect.ToQRect());
}

bool TCustomGrid::HandleTypedText(const QString& text) {
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  if (!(m_options & goEditing) || !CanEditShow() || !CanEditModify()) return false;
  if (!m_editorMode) ShowEditor();
  if (!m_editorMode || !m_editor) return false;
  // The typed text replaces the selection (the whole text when the editor just opened),
  // exactly as if it had been typed into the editor.
  const unsigned before = m_editSerial;
  m_editor->insert(text);
  // QLineEdit reports insert() as an edit of its own; should it not, pass it on here.
  if (m_editSerial == before) EditorTextEdited(m_editor->text());
  return true;
}

bool TCustomGrid::EditorKeyDown(int key, TShiftState shift) {
  KeyDown(key, shift);
  return key == 0;
}

bool TCustomGrid::HasFocusWithin() const {
  return hasFocus() || viewport()->hasFocus() || (m_editor && m_editor->hasFocus());
}

// --- repainting ---------------------------------------------------------------------

void TCustomGrid::InvalidateCell(int col, int row) {
  const TRect rect = CellRect(col, row);
  if (!rect.IsEmpty()) viewport()->update(rect.ToQRect());
}

void TCustomGrid::InvalidateRow(int row) {
  const TGridAxis& rows = m_geom.Rows();
  if (!rows.IsVisible(row)) return;
  viewport()->update(QRect(0, rows.Position(row), viewport()->width(), rows.Extent(row)));
}

void TCustomGrid::InvalidateCol(int col) {
  const TGridAxis& cols = m_geom.Cols();
  if (!cols.IsVisible(col)) return;
  viewport()->update(QRect(cols.Position(col), 0, cols.Extent(col), viewport()->height()));
}

void TCustomGrid::InvalidateGrid() { viewport()->update(); }

void TCustomGrid::InvalidateSelection(const TGridRect& r) {
  if (r.Left == r.Right && r.Top == r.Bottom) {
    InvalidateCell(r.Left, r.Top);
    return;
  }
  for (int row = r.Top; row <= r.Bottom; ++row)
    if (m_geom.Rows().IsVisible(row)) InvalidateRow(row);
}

void TCustomGrid::UpdateScrollBars() {
  const TGridAxis& rows = m_geom.Rows();
  const TGridAxis& cols = m_geom.Cols();
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, std::max(0, rows.MaxFirst() - rows.FixedCount()));
  v->setPageStep(std::max(1, rows.FullyVisibleCount()));
  v->setSingleStep(1);
  v->setValue(rows.First() - rows.FixedCount());
  v->setTracking(m_options.testFlag(goThumbTracking));
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, cols.MaxFirst() - cols.FixedCount()));
  h->setPageStep(std::max(1, cols.FullyVisibleCount()));
  h->setSingleStep(1);
  h->setValue(cols.First() - cols.FixedCount());
  h->setTracking(m_options.testFlag(goThumbTracking));
}

void TCustomGrid::RecreateWnd() {
  const bool hadFocus = HasFocusWithin();
  const bool editing = m_editorMode;
  HideEditor();
  SyncClientSize();
  UpdateScrollBars();
  if (editing) ShowEditor();
  viewport()->update();
  if (hadFocus && !(m_editorMode && m_editor)) setFocus();
}

void TCustomGrid::MoveColumn(int from, int to) {
  if (from == to) return;
  m_geom.Cols().Move(from, to);
  auto follow = [&](int& c) {
    if (c == from) c = to;
    else if (from < to && c > from && c <= to) --c;
    else if (from > to && c >= to && c < from) ++c;
  };
  follow(m_col);
  follow(m_anchorCol);
  ColumnMoved(from, to);
  UpdateEditor();
  InvalidateGrid();
}

void TCustomGrid::MoveRow(int from, int to) {
  if (from == to) return;
  m_geom.Rows().Move(from, to);
  auto follow = [&](int& r) {
    if (r == from) r = to;
    else if (from < to && r > from && r <= to) --r;
    else if (from > to && r >= to && r < from) ++r;
  };
  follow(m_row);
  follow(m_anchorRow);
  RowMoved(from, to);
  UpdateEditor();
  InvalidateGrid();
}

QImage TCustomGrid::PaintToImage() {
  QImage image(viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    TCanvas canvas(painter);
    const auto painting = PaintingOn(m_paintCanvas, canvas, m_inPaint);
    Paint(TRect(0, 0, image.width(), image.height()));
  }
  return image;
}

// --- painting -----------------------------------------------------------------------

void TCustomGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  TCanvas canvas(painter);
  const auto painting = PaintingOn(m_paintCanvas, canvas, m_inPaint);
  Paint(TRect::FromQRect(event->rect()));
}

void TCustomGrid::Paint(const TRect& dirty) {
  TCanvas& canvas = *m_paintCanvas;
  canvas.Font() = m_font;
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = m_color;
  canvas.FillRect(dirty);
  DrawLines();
  canvas.Pen().Width = m_lastLineWidth;
  DrawCells(dirty);
  if (m_state == gsColSizing || m_state == gsRowSizing) {
    // The boundary being dragged, where it will land on release.
    canvas.Brush().Color = clWindowText;
    if (m_state == gsColSizing)
      canvas.FillRect(TRect(m_dragPos, 0, m_dragPos + 1, ClientHeight()));
    else
      canvas.FillRect(TRect(0, m_dragPos, ClientWidth(), m_dragPos + 1));
  }
}

void TCustomGrid::DrawLines() {
  const int lw = GridLineWidth();
  if (lw <= 0) return;
  TCanvas& canvas = *m_paintCanvas;
  const TGridAxis& cols = m_geom.Cols();
  const TGridAxis& rows = m_geom.Rows();

  // The light grey of the scrolling lines would vanish on a light grey grid.
  const TColor lineColor = ColorToRGB(m_color) == clSilver ? clGray : clSilver;
  const TColor fixedLineColor = clBlack;

  struct Range {
    int first;
    int last;  // inclusive; empty when last < first
  };
  const int lastCol = cols.LastVisible();
  const int lastRow = rows.LastVisible();
  const Range fixedCols{0, std::min(cols.FixedCount(), lastCol + 1) - 1};
  const Range scrollCols{cols.First(), lastCol};
  const Range fixedRows{0, std::min(rows.FixedCount(), lastRow + 1) - 1};
  const Range scrollRows{rows.First(), lastRow};

  auto span = [](const TGridAxis& axis, Range r, int& from, int& to) {
    from = axis.Position(r.first);
    to = axis.Position(r.last) + std::max(0, axis.Extent(r.last) + axis.LineWidth());
  };
  bool drew = false;
  auto region = [&](Range cr, Range rr, bool vert, bool horz, TColor color) {
    if (cr.last < cr.first || rr.last < rr.first || (!vert && !horz)) return;
    int x0, x1, y0, y1;
    span(cols, cr, x0, x1);
    span(rows, rr, y0, y1);
    canvas.Brush().Color = color;
    if (vert) {
      for (int c = cr.first; c <= cr.last; ++c) {
        const int x = cols.Position(c) + cols.Extent(c);
        canvas.FillRect(TRect(x, y0, x + lw, y1));
      }
    }
    if (horz) {
      for (int r = rr.first; r <= rr.last; ++r) {
        const int y = rows.Position(r) + rows.Extent(r);
        canvas.FillRect(TRect(x0, y, x1, y + lw));
      }
    }
    drew = true;
  };
  const bool fv = m_options & goFixedVertLine;
  const bool fh = m_options & goFixedHorzLine;
  region(fixedCols, fixedRows, fv, fh, fixedLineColor);
  region(scrollCols, fixedRows, fv, fh, fixedLineColor);
  region(fixedCols, scrollRows, fv, fh, fixedLineColor);
  region(scrollCols, scrollRows, m_options & goVertLine, m_options & goHorzLine, lineColor);
  if (drew) m_lastLineWidth = lw;
}

TGridDrawState TCustomGrid::CellState(int col, int row) const {
  TGridDrawState state;
  if (col < FixedCols() || row < FixedRows()) return gdFixed;
  if (Selection().Contains(col, row)) state |= gdSelected;
  if (col == m_col && row == m_row && HasFocusWithin()) state |= gdFocused;
  return state;
}

bool TCustomGrid::IsHighlighted(TGridDrawState state) const {
  if (!(state & gdSelected)) return false;
  if (!(state & gdFocused)) return true;
  return (m_options & goDrawFocusSelected) || (m_options & goRowSelect);
}

void TCustomGrid::DrawCells(const TRect& dirty) {
  TCanvas& canvas = *m_paintCanvas;
  const TGridAxis& cols = m_geom.Cols();
  const TGridAxis& rows = m_geom.Rows();
  const int lastCol = cols.LastVisible();
  const int lastRow = rows.LastVisible();
  const int fixedColEnd = std::min(cols.FixedCount(), lastCol + 1);
  const int fixedRowEnd = std::min(rows.FixedCount(), lastRow + 1);

  auto paintRegion = [&](int c0, int c1, int r0, int r1) {  // half-open ranges
    for (int r = r0; r < r1; ++r) {
      if (!rows.IsVisible(r)) continue;
      for (int c = c0; c < c1; ++c) {
        const TRect rect = m_geom.CellRect(c, r);
        if (rect.IsEmpty()) continue;
        if (rect.Right <= dirty.Left || rect.Left >= dirty.Right || rect.Bottom <= dirty.Top ||
            rect.Top >= dirty.Bottom)
          continue;
        const TGridDrawState state = CellState(c, r);
        canvas.Brush().Style = bsSolid;
        canvas.Font() = m_font;
        if (state & gdFixed) {
          canvas.Brush().Color = m_fixedColor;
        } else if (IsHighlighted(state)) {
          canvas.Brush().Color = clHighlight;
          canvas.Font().SetColor(clHighlightText);
        } else {
          canvas.Brush().Color = m_color;
        }
        DrawCell(c, r, rect, state);
      }
    }
  };
  paintRegion(0, fixedColEnd, 0, fixedRowEnd);
  paintRegion(cols.First(), lastCol + 1, 0, fixedRowEnd);
  paintRegion(0, fixedColEnd, rows.First(), lastRow + 1);
  paintRegion(cols.First(), lastCol + 1, rows.First(), lastRow + 1);
}

void TCustomGrid::DrawCell(int, int, const TRect& ARect, TGridDrawState AState) {
  TCanvas& canvas = Canvas();
  canvas.FillRect(ARect);
  if ((AState & gdFocused) && !(m_options & goRowSelect) && !m_editorMode)
    canvas.DrawFocusRect(ARect);
}

// --- hooks --------------------------------------------------------------------------

bool TCustomGrid::SelectCell(int ACol, int ARow) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
  return canSelect;
}

void TCustomGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomGrid::RowHeightsChanged() {
  UpdateScrollBars();
  UpdateEditor();
}

void TCustomGrid::ColWidthsChanged() {
  UpdateScrollBars();
  UpdateEditor();
}

void TCustomGrid::ColumnMoved(int, int) {}
void TCustomGrid::RowMoved(int, int) {}
void TCustomGrid::SizeChanged(int, int) {}

void TCustomGrid::Click() {
  if (OnClick) OnClick(this);
}

void TCustomGrid::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TCustomGrid::Resize() {
  SyncClientSize();
  UpdateScrollBars();
  UpdateEditor();
}

void TCustomGrid::FontChanged() {
  if (m_editor) m_editor->setFont(m_font.ToQFont());
  if (!m_inPaint) m_measureCanvas->Font() = m_font;
  InvalidateGrid();
}

void TCustomGrid::Loaded() {}

QString TCustomGrid::GetEditText(int, int) { return QString(); }
void TCustomGrid::SetEditText(int, int, const QString&) {}

bool TCustomGrid::CanEditShow() {
  return (m_options & goEditing) && !(m_options & goRowSelect) && m_col >= FixedCols() &&
         m_row >= FixedRows();
}

bool TCustomGrid::CanEditModify() { return true; }

// --- mouse --------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Shift & ssDouble) {
    DblClick();
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    return;
  }
  if (!HasFocusWithin()) setFocus();
  if (Button == mbLeft) {
    const TGridAxis& cols = m_geom.Cols();
    const TGridAxis& rows = m_geom.Rows();
    int boundary = -1;
    if ((m_options & goColSizing) && Y >= 0 && Y < rows.FixedExtent() &&
        (boundary = cols.BoundaryAt(X, kSizingMargin)) >= 0) {
      m_state = gsColSizing;
      m_dragIndex = boundary;
      m_dragStartPos = X;
      m_dragPos = X;
      m_dragStartExtent = cols.Extent(boundary);
    } else if ((m_options & goRowSizing) && X >= 0 && X < cols.FixedExtent() &&
               (boundary = rows.BoundaryAt(Y, kSizingMargin)) >= 0) {
      m_state = gsRowSizing;
      m_dragIndex = boundary;
      m_dragStartPos = Y;
      m_dragPos = Y;
      m_dragStartExtent = rows.Extent(boundary);
    } else {
      const TGridCoord cell = MouseCoord(X, Y);
      if (cell.X >= 0) {
        const bool fixedRow = cell.Y < FixedRows();
        const bool fixedCol = cell.X < FixedCols();
        if (fixedRow && !fixedCol && (m_options & goColMoving)) {
          m_state = gsColMoving;
          m_dragIndex = cell.X;
          m_dragPos = X;
        } else if (fixedCol && !fixedRow && (m_options & goRowMoving)) {
          m_state = gsRowMoving;
          m_dragIndex = cell.Y;
          m_dragPos = Y;
        } else if (!fixedRow && !fixedCol) {
          const bool extend = (Shift & ssShift) && (m_options & goRangeSelect);
          MoveCurrent(cell.X, cell.Y, !extend, true);
          m_state = gsSelecting;
        }
      }
    }
    if (m_state != gsNormal) viewport()->update();
  } else if (Button == mbRight) {
    // A context press acts on the cell under it (a handler's popup works on that cell)
    // but starts no drag: the grid stays gsNormal, so the release applies nothing.
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X >= FixedCols() && cell.Y >= FixedRows()) MoveCurrent(cell.X, cell.Y, true, true);
  }
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  switch (m_state) {
    case gsColSizing:
    case gsRowSizing: {
      const int pos = m_state == gsColSizing ? X : Y;
      const int start = m_dragStartPos - m_dragStartExtent;  // where the size would be 0
      m_dragPos = std::max(pos, start + 1);
      viewport()->update();
      break;
    }
    case gsColMoving: m_dragPos = X; break;
    case gsRowMoving: m_dragPos = Y; break;
    case gsSelecting:
      if ((m_options & goRangeSelect) && (Shift & ssLeft)) {
        const TGridCoord cell = MouseCoord(X, Y);
        if (cell.X >= FixedCols() && cell.Y >= FixedRows() && (cell.X != m_col || cell.Y != m_row))
          MoveCurrent(cell.X, cell.Y, false, true);
      }
      break;
    case gsNormal: {
      const TGridAxis& cols = m_geom.Cols();
      const TGridAxis& rows = m_geom.Rows();
      if ((m_options & goColSizing) && Y >= 0 && Y < rows.FixedExtent() &&
          cols.BoundaryAt(X, kSizingMargin) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
      else if ((m_options & goRowSizing) && X >= 0 && X < cols.FixedExtent() &&
               rows.BoundaryAt(Y, kSizingMargin) >= 0)
        viewport()->setCursor(Qt::SplitVCursor);
      else
        viewport()->unsetCursor();
      break;
    }
  }
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TGridState state = m_state;
  if (Button == mbLeft) m_state = gsNormal;
  if (Button == mbLeft) {
    switch (state) {
      case gsColSizing:
      case gsRowSizing: {
        const int pos = state == gsColSizing ? X : Y;
        const int extent = std::max(1, m_dragStartExtent + pos - m_dragStartPos);
        if (state == gsColSizing) SetColWidths(m_dragIndex, extent);
        else SetRowHeights(m_dragIndex, extent);
        viewport()->update();
        break;
      }
      case gsColMoving:
      case gsRowMoving: {
        const bool colMove = state == gsColMoving;
        const TGridAxis& axis = colMove ? m_geom.Cols() : m_geom.Rows();
        const int pos = colMove ? X : Y;
        int target = axis.At(pos);
        if (target < 0) target = pos < 0 ? axis.FixedCount() : axis.Count() - 1;
        target = std::max(target, axis.FixedCount());
        if (target != m_dragIndex) {
          if (colMove) MoveColumn(m_dragIndex, target);
          else MoveRow(m_dragIndex, target);
        }
        break;
      }
      default: break;
    }
  }
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TCustomGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) m_clickPending = true;
  MouseDown(ToMouseButton(event->button()),
            ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // The release that follows the second press is no click of its own.
  m_clickPending = false;
  MouseDown(ToMouseButton(event->button()),
            ShiftStateFromQt(event->modifiers(), event->buttons()) | ssDouble, p.x(), p.y());
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool click = event->button() == Qt::LeftButton && m_clickPending &&
                     viewport()->rect().contains(p);
  if (event->button() == Qt::LeftButton) m_clickPending = false;
  MouseUp(ToMouseButton(event->button()),
          ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
  if (click) Click();
}

void TCustomGrid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseMove(ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

// --- keyboard -----------------------------------------------------------------------

void TCustomGrid::KeyDown(int& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (Key == 0) return;

  if (m_editorMode) {
    if (Key == VK_ESCAPE) {
      CancelEdit();
      Key = 0;
      return;
    }
    if (Key == VK_RETURN) {
      // The text is already in the cell; accepting only closes the editor.
      if (m_options & goAlwaysShowEditor) m_editor->selectAll();
      else HideEditor();
      Key = 0;
      return;
    }
  }
  if (Key == VK_F2) {
    if ((m_options & goEditing) && CanEditShow()) {
      if (!m_editorMode) ShowEditor();
      if (m_editorMode && m_editor) {
        m_editor->deselect();
        m_editor->end(false);
      }
      Key = 0;
    }
    return;
  }

  const bool ctrl = Shift & ssCtrl;
  const bool rowSelect = m_options & goRowSelect;
  int col = m_col;
  int row = m_row;
  int top = TopRow();
  int left = LeftCol();
  const int page = std::max(1, VisibleRowCount());
  const int navKey = Key;
  switch (Key) {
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
      if (ctrl) row = top + std::max(0, VisibleRowCount() - 1);
      else {
        row += page;
        top += page;
      }
      break;
    case VK_HOME:
      if (ctrl) row = FixedRows();
      col = FixedCols();
      break;
    case VK_END:
      if (ctrl) row = RowCount() - 1;
      col = ColCount() - 1;
      break;
    case VK_TAB:
      if (!(m_options & goTabs) || (Shift & ssAlt)) return;
      if (Shift & ssShift) {
        if (--col < FixedCols()) {
          if (row > FixedRows()) {
            col = ColCount() - 1;
            --row;
          } else {
            col = FixedCols();
          }
        }
      } else if (++col >= ColCount()) {
        if (row < RowCount() - 1) {
          col = FixedCols();
          ++row;
        } else {
          col = ColCount() - 1;
        }
      }
      break;
    default: return;
  }
  Key = 0;
  col = std::clamp(col, FixedCols(), ColCount() - 1);
  row = std::clamp(row, FixedRows(), RowCount() - 1);
  if (top != TopRow()) SetTopRow(top);
  if (left != LeftCol()) SetLeftCol(left);
  if (col != m_col || row != m_row) {
    const bool extend = (Shift & ssShift) && (m_options & goRangeSelect) && navKey != VK_TAB;
    FocusCell(col, row, !extend);
  }
}

void TCustomGrid::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKeyFromQtKey(event->key());
  const TShiftState shift = ShiftStateFromQt(event->modifiers());
  if (key != 0) {
    KeyDown(key, shift);
    if (key == 0) {
      event->accept();
      return;
    }
  }
  if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      HandleTypedText(event->text())) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

bool TCustomGrid::event(QEvent* event) {
  // Tab and Shift+Tab move between cells under goTabs instead of leaving the grid.
  if (event->type() == QEvent::KeyPress && (m_options & goTabs)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TCustomGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  if ((m_options & goAlwaysShowEditor) && !m_editorMode) ShowEditor();
  InvalidateSelection(Selection());
}

void TCustomGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  InvalidateSelection(Selection());
}

void TCustomGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Resize();
}

void TCustomGrid::scrollContentsBy(int, int) {
  // Scrolling is by whole rows and columns through the scroll bars' valueChanged; there
  // are no pixel contents to shift.
}
