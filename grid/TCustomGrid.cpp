/*
 * Runs a scrollable grid of cells on a Qt scroll area: geometry, selection and mouse drags live in
 * member objects, and the code here ties them to the scroll bars, the in-place editor and
 * painting. A change of counts, cell sizes or scroll position is followed by refreshed scroll
 * bars, a moved or closed editor and a repaint. Key and mouse moves of the current cell meet in
 * MoveCurrent, which first asks SelectCell. The editor writes each change straight into the cell,
 * so closing it loses nothing and cancelling has to write the old text back. A paint draws
 * background, lines and cells in that order.
 */
#include "TCustomGrid.h"
#include "QtConversions.h"

#include "PendingResize.h"
#include "TGridNavigation.h"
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

// Makes `canvas` the one the grid paints on until the returned guard goes, on every
// path out of a paint.
[[nodiscard]] auto PaintingOn(TCanvas*& slot, TCanvas& canvas, bool& inPaint) {
  slot = &canvas;
  inPaint = true;
  // The guard holds references, so the slot and the flag must outlive it; paintEvent passes
  // members of the grid.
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
  // A one-pixel image carries a canvas for measuring text outside a paint; Canvas() hands it out
  // whenever no paint is running.
  m_measureCanvas = std::make_unique<TCanvas>(&m_measureImage);
  m_measureCanvas->Font() = m_font;
  // Connected after the measuring canvas exists, because FontChanged writes the font into that
  // canvas.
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
  // The bar counts from 0 at the first scrolling row: with 2 fixed rows, a value of 5 puts row 7
  // on top. The flag keeps the values written by UpdateScrollBars from coming back as scrolling.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!m_settingScrollBars) SetTopRow(FixedRows() + value);
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!m_settingScrollBars) SetLeftCol(FixedCols() + value);
  });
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
  // SizeChanged is given both old counts, so they are read before the geometry changes.
  const int oldRows = RowCount();
  // At least one scrolling column stays: fewer columns take fixed ones away.
  if (count <= FixedCols()) m_geom.Cols().SetFixedCount(count - 1);
  // The fixed count is already below the new count: cutting 5 columns with 3 fixed down to 2
  // leaves 1 fixed and 1 scrolling column.
  m_geom.Cols().SetCount(count);
  // FixedCols() is read again here, after it may have been lowered, so the selection is clamped to
  // the columns that scroll now.
  m_selection.ClampCols(FixedCols(), count - 1);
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
  m_selection.ClampRows(FixedRows(), count - 1);
  // The hook runs once geometry and selection agree on the new count, so a derived class can use
  // both.
  SizeChanged(oldCols, oldRows);
  UpdateScrollBars();
  UpdateEditor();
  InvalidateGrid();
}

void TCustomGrid::SetFixedCols(int count) {
  // Zero is allowed, but not the full column count: the current cell needs at least one scrolling
  // column to stand in.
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
  // The axes are set directly instead of through SetLeftCol and SetTopRow, so this reset does not
  // pass through AfterScroll and its TopLeftChanged call.
  m_geom.Cols().SetFirst(FixedCols());
  m_geom.Rows().SetFirst(FixedRows());
  m_selection.Reset(FixedCols(), FixedRows());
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
  // Both positions are noted before the move, because AfterScroll compares them with the new ones
  // to see whether anything scrolled.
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
  // The hook comes last, when scroll bars and editor already match the new position.
  TopLeftChanged();
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  const TGridCoord coord = MouseCoord(x, y);
  col = coord.X;
  row = coord.Y;
}

// Before the grid is first shown a resize may still be waiting; it is delivered first, so the
// answer fits the size already set.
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
  // Until the grid is first shown the viewport keeps its old size and the geometry its old
  // client extents. The grid's own resize places the viewport and scroll bars, the
  // viewport's reaches resizeEvent() through the scroll area, and Resize() brings the
  // geometry to the new size. A scroll bar shown or hidden by the new ranges resizes the
  // viewport again, hence the passes.
  if (isVisible()) return;
  // The callers are const queries, yet delivering a resize changes the geometry and can even raise
  // TopLeftChanged, hence the cast.
  auto* self = const_cast<TCustomGrid*>(this);
  // Ends as soon as neither call reports a resize; the limit keeps a scroll bar that would go on
  // appearing and vanishing from looping without end.
  for (int pass = 0; pass < 3; ++pass) {
    const bool grid = DeliverPendingResize(*self);
    const bool client = DeliverPendingResize(*viewport());
    if (!grid && !client) return;
  }
}

// Takes the viewport's size into the geometry. The callers refresh the scroll bars afterwards,
// since range and page depend on the new size.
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
  // Fixed columns are refused with an exception, as is any index past the end. A refusal by
  // SelectCell is quiet: Col() simply keeps its value.
  if (col < FixedCols() || col >= ColCount()) throw std::out_of_range("Grid index out of range");
  if (col != Col()) FocusCell(col, Row(), true);
}

void TCustomGrid::SetRow(int row) {
  if (row < FixedRows() || row >= RowCount()) throw std::out_of_range("Grid index out of range");
  if (row != Row()) FocusCell(Col(), row, true);
}

void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
  // The result is not looked at: Click follows whether or not SelectCell allowed the move.
  MoveCurrent(col, row, moveAnchor, true);
  Click();
}

// Moves the current cell and returns false, with nothing changed, when SelectCell refuses.
// Shift+click and dragging pass moveAnchor as false to stretch the range from its anchor; a plain
// move passes true. An index outside the scrolling cells throws before SelectCell is asked.
bool TCustomGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  if (col < FixedCols() || col >= ColCount() || row < FixedRows() || row >= RowCount())
    throw std::out_of_range("Grid index out of range");
  if (!SelectCell(col, row)) return false;
  // Read before the move, since afterwards the old area could no longer be found, and it has to be
  // repainted without its highlight.
  const TGridRect oldSelection = Selection();
  const bool cellChanged = !m_selection.IsCurrent(col, row);
  // This comes before the selection moves, because HideEditor repaints the cell at Col() and
  // Row(), which must still be the old one.
  if (cellChanged && m_editorMode && !(m_options & goAlwaysShowEditor)) HideEditor();
  m_selection.MoveTo(col, row, moveAnchor, m_options);
  InvalidateSelection(oldSelection);
  InvalidateSelection(Selection());
  // Scrolling comes before the editor is placed: ShowEditor gives up when the cell's rectangle is
  // empty, as it is for a cell out of view.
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
  const int row = Row();
  const int col = Col();
  // A row above the top becomes the top row. A row that ends below the client area scrolls just
  // far enough: in a client 100 high, a row at 90 with height 20 ends at 110 and asks FirstShowing
  // for the new top. The max keeps that step from scrolling backwards.
  int top = TopRow();
  if (row < top) top = row;
  else if (rows.ClientExtent() > 0 && rows.Position(row) + rows.Extent(row) > rows.ClientExtent())
    top = std::max(top, rows.FirstShowing(row));
  else if (rows.Position(row) < 0) top = row;
  int left = LeftCol();
  // With whole rows selected the current column does not matter for the view, so it causes no
  // sideways scrolling.
  if (!(m_options & goRowSelect)) {
    if (col < left) left = col;
    else if (cols.ClientExtent() > 0 && cols.Position(col) + cols.Extent(col) > cols.ClientExtent())
      left = std::max(left, cols.FirstShowing(col));
  }
  const int oldTop = TopRow();
  const int oldLeft = LeftCol();
  // Both axes move before the single AfterScroll call, so a diagonal move refreshes the grid and
  // raises TopLeftChanged once, not twice.
  rows.SetFirst(top);
  cols.SetFirst(left);
  AfterScroll(oldTop, oldLeft);
}

TGridRect TCustomGrid::Selection() const {
  return m_selection.Range(m_options, FixedCols(), ColCount());
}

// --- options, colours, border ---------------------------------------------------------

void TCustomGrid::SetOptions(TGridOptions options) {
  if (options == m_options) return;
  m_options = options;
  // Row selection rules out editing just as a missing goEditing does, so either closes an open
  // editor. Otherwise goAlwaysShowEditor opens one at once, but only when the focus is already in
  // the grid, so setting options does not pull the focus from another control.
  if (!(m_options & goEditing) || (m_options & goRowSelect)) {
    if (m_editorMode) HideEditor();
  } else if ((m_options & goAlwaysShowEditor) && !m_editorMode && HasFocusWithin()) {
    ShowEditor();
  }
  if (!(m_options & goRangeSelect)) m_selection.Collapse();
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
  // The ranges are worked out after SyncClientSize, because they depend on how many rows and
  // columns fit the new client area.
  UpdateScrollBars();
  InvalidateGrid();
}

// Code that measures text can call this at any time. Drawing on it outside a paint reaches only
// the one-pixel image and never the screen.
TCanvas& TCustomGrid::Canvas() { return m_paintCanvas ? *m_paintCanvas : *m_measureCanvas; }

int TCustomGrid::TextWidth(const QString& text) {
  TCanvas& canvas = Canvas();
  // During a paint this is the canvas a cell is being drawn on, so its font is put back after
  // measuring with the grid's font.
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

// Opens the editor over the current cell, or loads that cell's text into an editor already open.
// It does nothing when editing is off, CanEditShow refuses or the cell is out of view, so callers
// that go on to use the editor check m_editorMode again.
void TCustomGrid::ShowEditor() {
  if (!(m_options & goEditing) || !CanEditShow()) return;
  const TRect rect = CellRect(Col(), Row());
  if (rect.IsEmpty()) return;
  if (!m_editor) {
    // Made once and then reused: HideEditor only hides it.
    m_editor = new TInplaceEdit(this);
    // Made when first needed, the editor would come last in the window's tab order: it
    // follows the grid, so Tab from it reaches the control after the grid.
    QWidget::setTabOrder(this, m_editor);
    // QLineEdit sends textEdited for typing but not for setText, so loading a cell's text below is
    // not written back as an edit.
    connect(m_editor, &QLineEdit::textEdited, this,
            [this](const QString& text) { EditorTextEdited(text); });
  }
  const bool hadFocus = HasFocusWithin();
  // Kept for CancelEdit, which compares the editor with this text and puts it back into the cell.
  m_editOriginal = GetEditText(Col(), Row());
  m_editor->setFont(ToQFont(m_font));
  // The editor wears the cell's colours, so opening it does not flash a white box.
  QPalette palette = m_editor->palette();
  palette.setColor(QPalette::Base, ToQColor(m_color));
  palette.setColor(QPalette::Text, ToQColor(m_font.Color()));
  m_editor->setPalette(palette);
  // A cell that may not be modified still opens, so its text can be selected and copied but not
  // changed.
  m_editor->setReadOnly(!CanEditModify());
  m_editor->setText(m_editOriginal);
  m_editor->selectAll();
  m_editor->setGeometry(rect.ToQRect());
  m_editorMode = true;
  m_editor->show();
  if (hadFocus || isVisible()) m_editor->setFocus();
  // The cell behind the editor is repainted, since DrawCell leaves out the focus rectangle while
  // the editor is open.
  InvalidateCell(Col(), Row());
}

void TCustomGrid::HideEditor() {
  if (!m_editorMode) return;
  m_editorMode = false;
  if (m_editor) {
    // Read before hide(), because a hidden widget loses the focus and the grid could no longer
    // tell whether to take it over.
    const bool editorHadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (editorHadFocus) setFocus();
  }
  InvalidateCell(Col(), Row());
}

void TCustomGrid::CancelEdit() {
  if (!m_editorMode || !m_editor) return;
  // Each edit has already gone into the cell, so cancelling must write the original text back.
  // SetEditText is called by hand because setText sends no textEdited.
  if (m_editor->text() != m_editOriginal) {
    m_editor->setText(m_editOriginal);
    SetEditText(Col(), Row(), m_editOriginal);
  }
  if (m_options & goAlwaysShowEditor) m_editor->selectAll();
  else HideEditor();
  InvalidateCell(Col(), Row());
}

void TCustomGrid::EditorTextEdited(const QString& text) {
  // Counted before any early return, so HandleTypedText can tell that insert() was reported even
  // when the edit is then dropped.
  ++m_editSerial;
  if (!m_editorMode || !CanEditModify()) return;
  // The cell gets the text on each change, not when the editor closes; UpdateEditor and the Return
  // key rely on this and just hide the editor.
  SetEditText(Col(), Row(), text);
  InvalidateCell(Col(), Row());
}

// Moves an open editor to where its cell now lies, after scrolling, resizing or a change of widths
// and heights.
void TCustomGrid::UpdateEditor() {
  if (!m_editorMode || !m_editor) return;
  const TRect rect = CellRect(Col(), Row());
  if (rect.IsEmpty()) {
    // Scrolled out of sight: the edit ends, its text is already in the cell.
    HideEditor();
    return;
  }
  m_editor->setGeometry(rect.ToQRect());
}

bool TCustomGrid::HandleTypedText(const QString& text) {
  // Control characters such as Backspace or Return also arrive as text; the test on the first
  // character keeps them out of the cell.
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  if (!(m_options & goEditing) || !CanEditShow()) return false;
  // In a cell that may not be modified the hook decides whether the key counts as used. The base
  // answer is false, and keyPressEvent then passes the key on to the scroll area.
  if (!CanEditModify()) return RefuseTypedText();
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

// The key is a local copy that KeyDown sets to 0 once it has used it, so true means the key is
// spent and must not be handled again.
bool TCustomGrid::EditorKeyDown(int key, TShiftState shift) {
  KeyDown(key, shift);
  return key == 0;
}

bool TCustomGrid::HasFocusWithin() const {
  // The open editor counts as part of the grid; otherwise the current cell would lose gdFocused as
  // soon as its editor took the focus.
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
  // A single cell is repainted alone. A range repaints its visible rows over their full width,
  // which covers any columns it spans.
  if (r.Left == r.Right && r.Top == r.Bottom) {
    InvalidateCell(r.Left, r.Top);
    return;
  }
  for (int row = r.Top; row <= r.Bottom; ++row)
    if (m_geom.Rows().IsVisible(row)) InvalidateRow(row);
}

TCustomGrid::TScrollBarRange TCustomGrid::VertScrollBarRange() const {
  const TGridAxis& rows = m_geom.Rows();
  // Positions count from the first scrolling row. With 2 fixed rows, a MaxFirst of 12 and row 5 on
  // top, the range is 0 to 10 and the position 3. The page is at least 1, even when no row fits
  // completely.
  return {std::max(0, rows.MaxFirst() - rows.FixedCount()), std::max(1, rows.FullyVisibleCount()),
          rows.First() - rows.FixedCount()};
}

void TCustomGrid::UpdateScrollBars() {
  const TGridAxis& cols = m_geom.Cols();
  const TScrollBarRange range = VertScrollBarRange();
  // The bars show the grid's position; they move it only when the user moves them. (Qt's
  // own signals stay on: the scroll area shows and hides the bars on their ranges.)
  m_settingScrollBars = true;
  // The bars' valueChanged signals arrive while the calls below are still running, so the flag has
  // to hold until this function ends and no longer.
  const auto settled = qScopeGuard([this] { m_settingScrollBars = false; });
  QScrollBar* v = verticalScrollBar();
  // The range is set before the value, because QScrollBar clamps a value to the range it has at
  // that moment.
  v->setRange(0, range.Max);
  v->setPageStep(range.Page);
  v->setSingleStep(1);
  v->setValue(range.Position);
  v->setTracking(m_options.testFlag(goThumbTracking));
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, cols.MaxFirst() - cols.FixedCount()));
  h->setPageStep(std::max(1, cols.FullyVisibleCount()));
  h->setSingleStep(1);
  h->setValue(cols.First() - cols.FixedCount());
  h->setTracking(m_options.testFlag(goThumbTracking));
}

// No window is made anew: the editor is closed, sizes and scroll bars are taken afresh, and an
// editor that was open is shown again with text read anew from GetEditText.
void TCustomGrid::RecreateWnd() {
  const bool hadFocus = HasFocusWithin();
  const bool editing = m_editorMode;
  HideEditor();
  SyncClientSize();
  UpdateScrollBars();
  if (editing) ShowEditor();
  viewport()->update();
  // An editor that was reopened keeps the focus; the grid takes it back only when there is none.
  if (hadFocus && !(m_editorMode && m_editor)) setFocus();
}

void TCustomGrid::MoveColumn(int from, int to) {
  if (from == to) return;
  m_geom.Cols().Move(from, to);
  m_selection.FollowColumnMove(from, to);
  // The hook runs after geometry and selection have been renumbered and before the repaint, so a
  // derived class can move its data along before the cells are drawn again.
  ColumnMoved(from, to);
  UpdateEditor();
  InvalidateGrid();
}

void TCustomGrid::MoveRow(int from, int to) {
  if (from == to) return;
  m_geom.Rows().Move(from, to);
  m_selection.FollowRowMove(from, to);
  // As for columns, the hook gets its turn before the rows are drawn in their new order.
  RowMoved(from, to);
  UpdateEditor();
  InvalidateGrid();
}

// --- painting -----------------------------------------------------------------------

void TCustomGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  TCanvas canvas(painter);
  // Declared after painter and canvas, the guard goes first, so m_paintCanvas is cleared before
  // the canvas it points to is destroyed.
  const auto painting = PaintingOn(m_paintCanvas, canvas, m_inPaint);
  Paint(TRect::FromQRect(event->rect()));
}

void TCustomGrid::Paint(const TRect& dirty) {
  TCanvas& canvas = *m_paintCanvas;
  canvas.Font() = m_font;
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = m_color;
  // The background goes down first and is covered by lines and cells; what stays visible of it is
  // the area beyond the last row and column.
  canvas.FillRect(dirty);
  DrawLines(dirty);
  // Cells are handed a pen as wide as the grid lines last drawn. DrawLines leaves m_lastLineWidth
  // alone when no region has lines, so the earlier width then stays.
  canvas.Pen().Width = m_lastLineWidth;
  DrawCells(dirty);
  const TGridState drag = m_drag.State();
  if (drag == gsColSizing || drag == gsRowSizing) {
    // The boundary being dragged, where it will land on release.
    const int pos = m_drag.Position();
    canvas.Brush().Color = clWindowText;
    if (drag == gsColSizing) canvas.FillRect(TRect(pos, 0, pos + 1, ClientHeight()));
    else canvas.FillRect(TRect(0, pos, ClientWidth(), pos + 1));
  }
}

void TCustomGrid::DrawLines(const TRect& dirty) {
  const int lw = GridLineWidth();
  // A width of zero or less leaves no gap to fill; with a negative width neighbouring cells
  // overlap instead.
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
  // The fixed range stops at the last visible column: with 2 fixed columns but only column 0 in
  // view it is 0 to 0, and with nothing in view it ends at -1, which region() takes as empty.
  const Range fixedCols{0, std::min(cols.FixedCount(), lastCol + 1) - 1};
  const Range scrollCols{cols.First(), lastCol};
  const Range fixedRows{0, std::min(rows.FixedCount(), lastRow + 1) - 1};
  const Range scrollRows{rows.First(), lastRow};

  // Gives the pixels from the start of the first cell to the end of the last one, its line
  // included. A last cell of extent 64 with a line of 1 adds 65; one of extent -1 adds 0, so a
  // hidden column does not pull the end back.
  auto span = [](const TGridAxis& axis, Range r, int& from, int& to) {
    from = axis.Position(r.first);
    to = axis.Position(r.last) + std::max(0, axis.Extent(r.last) + axis.LineWidth());
  };
  // Only the lines that can cross the dirty area. A line lies in the gap after its cell,
  // or, for a cell narrower than nothing (a hidden column gives up its gap), up to a line
  // width before the cell: widen the dirty range by that much.
  const TGridAxis::TSpan dirtyCols = cols.CellsIn(dirty.Left - lw, dirty.Right + lw);
  const TGridAxis::TSpan dirtyRows = rows.CellsIn(dirty.Top - lw, dirty.Bottom + lw);
  bool drew = false;
  // Draws the lines of one block of cells. Each line runs the whole length of the block, even
  // beyond the dirty area; only the number of lines is cut down to what the dirty area can meet.
  auto region = [&](Range cr, Range rr, bool vert, bool horz, TColor color) {
    if (cr.last < cr.first || rr.last < rr.first || (!vert && !horz)) return;
    // The width the cells' pen takes does not depend on what the dirty area holds.
    drew = true;
    int x0, x1, y0, y1;
    span(cols, cr, x0, x1);
    span(rows, rr, y0, y1);
    canvas.Brush().Color = color;
    if (vert) {
      const int last = std::min(cr.last, dirtyCols.Last);
      for (int c = std::max(cr.first, dirtyCols.First); c <= last; ++c) {
        // The line fills the gap after the cell: a column at 10 with extent 64 and a line width of
        // 1 has its line on pixel 74.
        const int x = cols.Position(c) + cols.Extent(c);
        canvas.FillRect(TRect(x, y0, x + lw, y1));
      }
    }
    if (horz) {
      const int last = std::min(rr.last, dirtyRows.Last);
      for (int r = std::max(rr.first, dirtyRows.First); r <= last; ++r) {
        const int y = rows.Position(r) + rows.Extent(r);
        canvas.FillRect(TRect(x0, y, x1, y + lw));
      }
    }
  };
  const bool fv = m_options & goFixedVertLine;
  const bool fh = m_options & goFixedHorzLine;
  // The three blocks that touch a fixed row or column share the fixed options and black lines; the
  // scrolling block alone follows goVertLine and goHorzLine.
  region(fixedCols, fixedRows, fv, fh, fixedLineColor);
  region(scrollCols, fixedRows, fv, fh, fixedLineColor);
  region(fixedCols, scrollRows, fv, fh, fixedLineColor);
  region(scrollCols, scrollRows, m_options & goVertLine, m_options & goHorzLine, lineColor);
  if (drew) m_lastLineWidth = lw;
}

TGridDrawState TCustomGrid::CellState(int col, int row) const {
  TGridDrawState state;
  // A fixed cell returns here with gdFixed alone, so it is never drawn as selected or focused.
  if (col < FixedCols() || row < FixedRows()) return gdFixed;
  if (Selection().Contains(col, row)) state |= gdSelected;
  if (m_selection.IsCurrent(col, row) && HasFocusWithin()) state |= gdFocused;
  return state;
}

bool TCustomGrid::IsHighlighted(TGridDrawState state) const {
  if (!(state & gdSelected)) return false;
  // While the grid has the focus, the current cell is marked by its focus rectangle rather than by
  // colour, unless goDrawFocusSelected or goRowSelect asks for the highlight. Once the focus
  // leaves, gdFocused is gone and the cell is highlighted like the rest of the selection.
  if (!(state & gdFocused)) return true;
  return (m_options & goDrawFocusSelected) || (m_options & goRowSelect);
}

void TCustomGrid::DrawCells(const TRect& dirty) {
  TCanvas& canvas = *m_paintCanvas;
  const TGridAxis& cols = m_geom.Cols();
  const TGridAxis& rows = m_geom.Rows();
  const int lastCol = cols.LastVisible();
  const int lastRow = rows.LastVisible();
  // These ends are one past the last cell, unlike the inclusive ranges in DrawLines, hence the + 1
  // on the dirty spans below.
  const int fixedColEnd = std::min(cols.FixedCount(), lastCol + 1);
  const int fixedRowEnd = std::min(rows.FixedCount(), lastRow + 1);
  // Only the cells the dirty area meets; with a negative line width a cell reaches a
  // pixel past its stride into the next one.
  const int overlap = std::max(0, -m_geom.LineWidth());
  const TGridAxis::TSpan dirtyCols = cols.CellsIn(dirty.Left - overlap, dirty.Right);
  const TGridAxis::TSpan dirtyRows = rows.CellsIn(dirty.Top - overlap, dirty.Bottom);

  auto paintRegion = [&](int c0, int c1, int r0, int r1) {  // half-open ranges
    c0 = std::max(c0, dirtyCols.First);
    c1 = std::min(c1, dirtyCols.Last + 1);
    r0 = std::max(r0, dirtyRows.First);
    r1 = std::min(r1, dirtyRows.Last + 1);
    for (int r = r0; r < r1; ++r) {
      if (!rows.IsVisible(r)) continue;
      for (int c = c0; c < c1; ++c) {
        const TRect rect = m_geom.CellRect(c, r);
        if (rect.IsEmpty()) continue;
        // Right and Bottom lie just outside a rectangle, so a cell that merely touches the dirty
        // area's edge has nothing to draw.
        if (rect.Right <= dirty.Left || rect.Left >= dirty.Right || rect.Bottom <= dirty.Top ||
            rect.Top >= dirty.Bottom)
          continue;
        const TGridDrawState state = CellState(c, r);
        canvas.Brush().Style = bsSolid;
        // Brush and font are set again for each cell, because DrawCell may have left them changed
        // and the highlight colour of one cell must not run into the next.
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
  // Fixed and scrolling cells are visited as four separate blocks, which skips the rows and
  // columns scrolled away between the fixed ones and the first one shown.
  paintRegion(0, fixedColEnd, 0, fixedRowEnd);
  paintRegion(cols.First(), lastCol + 1, 0, fixedRowEnd);
  paintRegion(0, fixedColEnd, rows.First(), lastRow + 1);
  paintRegion(cols.First(), lastCol + 1, rows.First(), lastRow + 1);
}

void TCustomGrid::DrawCell(int, int, const TRect& ARect, TGridDrawState AState) {
  // DrawCells has already chosen the brush for the cell's state, so filling is enough. The focus
  // rectangle is left out when whole rows are selected or the editor covers the cell.
  TCanvas& canvas = Canvas();
  canvas.FillRect(ARect);
  if ((AState & gdFocused) && !(m_options & goRowSelect) && !m_editorMode)
    canvas.DrawFocusRect(ARect);
}

// --- hooks --------------------------------------------------------------------------

bool TCustomGrid::SelectCell(int ACol, int ARow) {
  // Without a handler each move is allowed; a handler refuses by clearing canSelect.
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
  return canSelect;
}

void TCustomGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomGrid::RowHeightsChanged() {
  // A derived class that replaces this must still refresh both, since SetRowHeights and
  // SetDefaultRowHeight rely on it and only repaint afterwards.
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
  // The order matters: the ranges depend on the new client size, and the editor is placed by the
  // geometry that results.
  SyncClientSize();
  UpdateScrollBars();
  UpdateEditor();
}

void TCustomGrid::FontChanged() {
  if (m_editor) m_editor->setFont(ToQFont(m_font));
  if (!m_inPaint) m_measureCanvas->Font() = m_font;
  InvalidateGrid();
}

void TCustomGrid::Loaded() {}

// The base grid stores no text: a derived class supplies a cell's text here and takes the edited
// text through SetEditText.
QString TCustomGrid::GetEditText(int, int) { return QString(); }
void TCustomGrid::SetEditText(int, int, const QString&) {}

bool TCustomGrid::CanEditShow() {
  return (m_options & goEditing) && !(m_options & goRowSelect) && Col() >= FixedCols() &&
         Row() >= FixedRows();
}

bool TCustomGrid::CanEditModify() { return true; }

bool TCustomGrid::RefuseTypedText() { return false; }

// --- mouse --------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The second press of a double click is only reported: it moves no selection and starts no drag.
  if (Shift & ssDouble) {
    if (Button == mbLeft) DblClick();
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
    return;
  }
  // An open editor counts as focus within the grid, so a press elsewhere in the grid does not take
  // the focus from it here.
  if (!HasFocusWithin()) setFocus();
  if (Button == mbLeft) {
    // The drag object is asked first; the press selects a cell only when it was not taken for
    // sizing or moving.
    if (!m_drag.PressAt(m_geom, m_options, X, Y)) {
      const TGridCoord cell = MouseCoord(X, Y);
      if (cell.X >= FixedCols() && cell.Y >= FixedRows()) {
        const bool extend = (Shift & ssShift) && (m_options & goRangeSelect);
        MoveCurrent(cell.X, cell.Y, !extend, true);
        // From here on MouseMove stretches the range while the left button stays down.
        m_drag.StartSelecting();
      }
    }
    if (m_drag.State() != gsNormal) viewport()->update();
  } else if (Button == mbRight) {
    // A context press acts on the cell under it (a handler's popup works on that cell)
    // but starts no drag: the release applies nothing.
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X >= FixedCols() && cell.Y >= FixedRows()) MoveCurrent(cell.X, cell.Y, true, true);
  }
  // Handlers are called after the grid has acted, so they find the new current cell already in
  // place.
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  switch (m_drag.State()) {
    case gsSelecting:
      if ((m_options & goRangeSelect) && (Shift & ssLeft)) {
        const TGridCoord cell = MouseCoord(X, Y);
        const bool scrolling = cell.X >= FixedCols() && cell.Y >= FixedRows();
        // Moving within the current cell is ignored; otherwise SelectCell would be asked again for
        // each small movement of the mouse.
        if (scrolling && !m_selection.IsCurrent(cell.X, cell.Y))
          MoveCurrent(cell.X, cell.Y, false, true);
      }
      break;
    case gsNormal:
      // With no drag running, the cursor shows whether a press at this point would start sizing a
      // column or a row.
      switch (TGridDrag::SizingAt(m_geom, m_options, X, Y)) {
        case gsColSizing: viewport()->setCursor(Qt::SplitHCursor); break;
        case gsRowSizing: viewport()->setCursor(Qt::SplitVCursor); break;
        default: viewport()->unsetCursor(); break;
      }
      break;
    default:
      // The whole viewport is repainted so that the line drawn at the previous position
      // disappears.
      if (m_drag.MoveTo(X, Y)) viewport()->update();
      break;
  }
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // Noted before Release, which is given the chance to end the drag and change the state.
    const bool sizing = m_drag.State() == gsColSizing || m_drag.State() == gsRowSizing;
    const TGridDrag::Result result = m_drag.Release(m_geom, X, Y);
    // Sizes and moves take effect only now, and through the ordinary setters, so hooks, scroll
    // bars and editor follow as for a change made in code.
    switch (result.What) {
      case TGridDrag::Result::SizeCol: SetColWidths(result.Index, result.Value); break;
      case TGridDrag::Result::SizeRow: SetRowHeights(result.Index, result.Value); break;
      case TGridDrag::Result::MoveCol: MoveColumn(result.Index, result.Value); break;
      case TGridDrag::Result::MoveRow: MoveRow(result.Index, result.Value); break;
      case TGridDrag::Result::None: break;
    }
    // The sizing line goes.
    if (sizing) viewport()->update();
  }
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TCustomGrid::mousePressEvent(QMouseEvent* event) { m_mouse.Press(*event); }

void TCustomGrid::mouseDoubleClickEvent(QMouseEvent* event) { m_mouse.DoubleClick(*event); }

void TCustomGrid::mouseReleaseEvent(QMouseEvent* event) {
  m_mouse.Release(*event, viewport()->rect());
}

void TCustomGrid::mouseMoveEvent(QMouseEvent* event) { m_mouse.Move(*event); }

// --- keyboard -----------------------------------------------------------------------

void TCustomGrid::KeyDown(int& Key, TShiftState Shift) {
  // The handler may change the key or set it to 0; 0 means used and stops the grid from acting on
  // it. The grid reports its own use of a key the same way.
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (Key == 0) return;

  if (m_editorMode) {
    // Escape and Return are taken only while the editor is open; otherwise they go on to the
    // navigation below.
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
      // F2 is for changing the text, not replacing it: the selection goes and the caret stands at
      // the end, so typing adds to what is there.
      if (m_editorMode && m_editor) {
        m_editor->deselect();
        m_editor->end(false);
      }
      Key = 0;
    }
    // When the cell cannot be edited Key keeps its value, so F2 counts as unused and goes on to
    // keyPressEvent's other steps.
    return;
  }

  // The navigation works on a copy of the grid's position and only names a target; the moves are
  // made here, through the usual setters.
  TGridNavigation::State state;
  state.Col = Col();
  state.Row = Row();
  state.TopRow = TopRow();
  state.LeftCol = LeftCol();
  state.FixedCols = FixedCols();
  state.FixedRows = FixedRows();
  state.ColCount = ColCount();
  state.RowCount = RowCount();
  state.VisibleRowCount = VisibleRowCount();
  state.Options = m_options;
  const std::optional<TGridNavigation::Target> target =
      TGridNavigation(state).KeyTarget(Key, Shift);
  if (!target) return;
  // Marked as used even when the target equals the present position, so an arrow key at the grid's
  // edge is not handed on to the scroll area.
  Key = 0;
  // The wanted scroll position is set before the cell moves, so ClampInView finds the view in
  // place and corrects it only when the cell would still be hidden.
  if (target->TopRow != TopRow()) SetTopRow(target->TopRow);
  if (target->LeftCol != LeftCol()) SetLeftCol(target->LeftCol);
  if (!m_selection.IsCurrent(target->Col, target->Row))
    FocusCell(target->Col, target->Row, !target->Extend);
}

void TCustomGrid::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKeyFromQtKey(event->key());
  const TShiftState shift = ShiftStateFromQt(event->modifiers());
  // KeyDown comes first and its zeroed key ends the matter; only a key it left alone is offered as
  // typed text.
  if (key != 0) {
    KeyDown(key, shift);
    if (key == 0) {
      event->accept();
      return;
    }
  }
  // Combinations with Ctrl or Alt are commands, not text for the cell.
  if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      HandleTypedText(event->text())) {
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

bool TCustomGrid::LeaveOnCtrlTab(const QKeyEvent& key) {
  // Exactly Ctrl must be held, apart from Shift: with Alt added, or with neither, the key is left
  // to the caller.
  if ((key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab) ||
      (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier)
    return false;
  // Qt usually reports Shift+Tab as Key_Backtab, but a Key_Tab with Shift held counts as backwards
  // too.
  const bool forward = key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
  // The window's tab order from the grid on, past the grid's own children (its editor):
  // the first control that takes the focus by Tab.
  QWidget* next = forward ? nextInFocusChain() : previousInFocusChain();
  // Qt's focus chain is a ring, so a search that finds no fitting control comes back to the grid
  // and ends there.
  while (next != this) {
    if (!isAncestorOf(next) && !next->isWindow() && next->window() == window() &&
        (next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled() &&
        !next->focusProxy()) {
      next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      break;
    }
    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
  }
  // True even when no other control was found, so Ctrl+Tab is not then taken for a move between
  // cells.
  return true;
}

bool TCustomGrid::event(QEvent* event) {
  // Tab has to be caught here, because QWidget::event uses it to move the focus when keyPressEvent
  // would come too late.
  if (event->type() == QEvent::KeyPress && LeaveOnCtrlTab(*static_cast<QKeyEvent*>(event)))
    return true;
  // Tab and Shift+Tab move between cells under goTabs instead of leaving the grid.
  if (event->type() == QEvent::KeyPress && (m_options & goTabs)) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // The key counts as used whether or not a cell was found to go to, so under goTabs plain Tab
      // does not leave the grid.
      keyPressEvent(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TCustomGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  if ((m_options & goAlwaysShowEditor) && !m_editorMode) ShowEditor();
  // The colours of the current cell depend on the focus through gdFocused, so the selection is
  // repainted when the focus comes and again when it goes.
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
