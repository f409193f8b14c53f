#pragma once
#include "Events.h"
#include "TCanvas.h"
#include "TColor.h"
#include "TFont.h"
#include "TGridDrag.h"
#include "TGridGeometry.h"
#include "TGridOptions.h"
#include "TGridSelection.h"
#include "TMouseAdapter.h"
#include "TMouseTarget.h"
#include "TRect.h"

#include <QAbstractScrollArea>
#include <QFlags>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class TInplaceEdit;

enum TGridDrawStateFlag : unsigned { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)

using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TDrawCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, const TRect& Rect,
                                          TGridDrawState State)>;

// The classic custom-drawn grid on a QAbstractScrollArea: fixed rows and columns at the
// top and left, scrolling by whole rows and columns, grid lines drawn in the gaps after
// the cells, a current cell that a select-cell hook may refuse to move, keyboard and
// mouse navigation, column and row sizing and moving by dragging, an in-place editor,
// and a virtual per-cell paint.
//
// The parts without a widget: TGridGeometry (layout and hit-testing), TGridSelection (the
// current cell and the range), TGridNavigation (where a key goes) and TGridDrag (sizing
// and moving by dragging); the grid keeps them in step and does the painting, the scroll
// bars, the editor and the Qt plumbing. Qt's mouse events reach the mouse hooks through
// TMouseAdapter.
//
// Coordinates: "client" coordinates are the viewport's (the area inside the border and
// the scroll bars); CellRect, MouseCoord and the mouse hooks all use them. Geometry
// lives in TGridGeometry (usable without a widget); the grid keeps it in step with the
// viewport's size.
//
// Defaults: 5 x 5 cells, 1 fixed column and row, columns 64 and rows 24 pixels, grid
// line width 1, options goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
// goRangeSelect, Color clWindow, FixedColor clBtnFace, BorderStyle bsSingle, Ctl3D on.
//
// Keys are virtual-key codes (Events.h). Every hook below is virtual; an override runs
// the base first and adds its own steps, unless its comment says otherwise.
class TCustomGrid : public QAbstractScrollArea, private TMouseTarget {
  Q_OBJECT

public:
  explicit TCustomGrid(QWidget* parent = nullptr);
  ~TCustomGrid() override;

  // --- geometry -------------------------------------------------------------------
  int ColCount() const { return m_geom.Cols().Count(); }
  // At least 1; a count not above FixedCols lowers FixedCols to count - 1. Calls
  // SizeChanged; the current cell is kept inside.
  void SetColCount(int count);
  int RowCount() const { return m_geom.Rows().Count(); }
  void SetRowCount(int count);
  int FixedCols() const { return m_geom.Cols().FixedCount(); }
  // Throws std::out_of_range unless 0 <= count < ColCount (one scrolling column stays).
  // Starts the grid over: LeftCol / TopRow and the current cell go to the first
  // scrolling column and row, without asking SelectCell.
  void SetFixedCols(int count);
  int FixedRows() const { return m_geom.Rows().FixedCount(); }
  void SetFixedRows(int count);

  int DefaultColWidth() const { return m_geom.Cols().DefaultExtent(); }
  // Drops every individual column width; calls ColWidthsChanged and repaints.
  void SetDefaultColWidth(int width);
  // Indices at or past ColCount read the default width.
  int ColWidths(int index) const { return m_geom.Cols().Extent(index); }
  // A different width calls ColWidthsChanged. Throws std::out_of_range outside
  // [0, ColCount).
  void SetColWidths(int index, int width);

  int DefaultRowHeight() const { return m_geom.Rows().DefaultExtent(); }
  // Drops every individual row height, calls RowHeightsChanged (also when the value is
  // unchanged) and repaints.
  void SetDefaultRowHeight(int height);
  // Indices at or past RowCount read the default height.
  int RowHeights(int index) const { return m_geom.Rows().Extent(index); }
  // A different height calls RowHeightsChanged. Throws std::out_of_range outside
  // [0, RowCount).
  void SetRowHeights(int index, int height);

  // The gap right of and below every cell, in which the grid lines are drawn; 0 = no
  // gap and no lines. A negative width makes neighbouring cells overlap and draws no
  // lines. Repaints when it changes.
  int GridLineWidth() const { return m_geom.LineWidth(); }
  void SetGridLineWidth(int width);

  // The first scrolling row / column shown after the fixed ones. Setting clamps to the
  // range in which the last row / column can still be seen whole and calls
  // TopLeftChanged when the value changes.
  int TopRow() const { return m_geom.Rows().First(); }
  void SetTopRow(int row);
  int LeftCol() const { return m_geom.Cols().First(); }
  void SetLeftCol(int col);
  // Scrolling rows / columns wholly visible from TopRow / LeftCol.
  // Like ClientWidth / ClientHeight, they follow the grid's current size even before it
  // is first shown.
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // See TGridGeometry::CellRect (client coordinates; empty when not visible).
  TRect CellRect(int col, int row) const { return m_geom.CellRect(col, row); }
  // See TGridGeometry::MouseCoord: (-1, -1) when (x, y) lies on no cell.
  TGridCoord MouseCoord(int x, int y) const { return m_geom.MouseCoord(x, y); }
  // The same, as the two output parameters.
  void MouseToCell(int x, int y, int& col, int& row) const;
  const TGridGeometry& Geometry() const { return m_geom; }

  int ClientWidth() const;
  int ClientHeight() const;
  // Delivers the resizes Qt holds back while the grid has never been shown (the grid's
  // and its viewport's), so that the viewport and the geometry match size() at once. The
  // size getters above do it themselves.
  void FlushPendingResize() const;

  // --- current cell and selection -------------------------------------------------
  int Col() const { return m_selection.Col(); }
  int Row() const { return m_selection.Row(); }
  // Moves the current cell when the value differs: through SelectCell (which may refuse),
  // then Click (also after a refusal). Throws std::out_of_range for a fixed or missing
  // column / row.
  void SetCol(int col);
  void SetRow(int row);
  // Asks SelectCell, moves the current cell (the anchor too unless moveAnchor is false
  // under goRangeSelect), scrolls it into view, then calls Click.
  void FocusCell(int col, int row, bool moveAnchor = true);
  // The selected block: anchor to current cell under goRangeSelect, the whole current
  // row's scrolling cells under goRowSelect, otherwise the current cell.
  TGridRect Selection() const;

  // --- options, colours, font, border ---------------------------------------------
  TGridOptions Options() const { return m_options; }
  void SetOptions(TGridOptions options);

  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TColor FixedColor() const { return m_fixedColor; }
  void SetFixedColor(TColor color);
  // Changing the font (SetFont or an attribute of Font()) calls FontChanged.
  TFont& Font() { return m_font; }
  const TFont& Font() const { return m_font; }
  void SetFont(const TFont& font) { m_font.Assign(font); }
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle style);
  bool Ctl3D() const { return m_ctl3D; }
  void SetCtl3D(bool on);

  // The canvas: during a paint the one drawing on the viewport; otherwise a measuring
  // canvas (text extents only; what is drawn on it is discarded). Its Font starts each
  // paint as the grid's Font.
  TCanvas& Canvas();
  // Width of a text in the grid's Font.
  int TextWidth(const QString& text);

  TGridState GridState() const { return m_drag.State(); }

  // --- in-place editor --------------------------------------------------------------
  // Whether the in-place editor is shown.
  bool EditorMode() const { return m_editorMode; }
  // Shows (when goEditing and CanEditShow allow it) or hides the editor.
  void SetEditorMode(bool on);
  // The editor widget, null until first shown.
  TInplaceEdit* InplaceEditor() const { return m_editor; }

  // --- repainting -------------------------------------------------------------------
  void InvalidateCell(int col, int row);
  void InvalidateRow(int row);
  void InvalidateCol(int col);
  void InvalidateGrid();
  // Sets both scroll bars: the horizontal one from the columns, the vertical one from
  // VertScrollBarRange. The only place either bar's range or position is set.
  void UpdateScrollBars();
  // Rebuilds the control's geometry, scroll bars and editor and repaints it whole; gives
  // the keyboard focus back if the grid (or its editor) had it.
  virtual void RecreateWnd();

  // Called by whoever sets the stored properties (the form set-up), once they are all
  // set; the base does nothing. Public, unlike the other hooks, because the caller is
  // outside the class hierarchy (overrides may stay protected: callers go through the
  // base).
  virtual void Loaded();

  // Moves column `from` to position `to` (widths go along), then calls ColumnMoved.
  void MoveColumn(int from, int to);
  void MoveRow(int from, int to);

  // --- events (assigned by the program) ------------------------------------------------
  TSelectCellEvent OnSelectCell;
  TNotifyEvent OnTopLeftChanged;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TKeyEvent OnKeyDown;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

protected:
  // Per-cell paint, called for every visible cell of the dirty area after the grid lines
  // have been drawn, region by region: the fixed corner, the rest of the fixed rows, the
  // rest of the fixed columns, the scrolling cells; within a region rows top to bottom and
  // cells left to right. Before each call the canvas brush is FixedColor for fixed cells,
  // clHighlight for highlighted cells (gdSelected, unless it is the focused cell without
  // goDrawFocusSelected or goRowSelect) and Color otherwise; its font is Font, with the
  // colour clHighlightText on highlighted cells; its pen width is the width of the grid
  // lines drawn in this paint (or of the last ones drawn; 1 before any).
  // The base fills ARect with the brush and, on the focused cell (gdFocused, no
  // goRowSelect, editor hidden), XORs the dotted focus rectangle on the cell's edge: an
  // override that draws its own focus rectangle after calling the base would erase it.
  virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
  // Whether the current cell may move to (ACol, ARow); the base raises OnSelectCell.
  virtual bool SelectCell(int ACol, int ARow);
  // TopRow or LeftCol changed; the base raises OnTopLeftChanged.
  virtual void TopLeftChanged();
  // The default row height or one row's height changed (also at the end of a row-sizing
  // drag); the base updates the scroll bars and the editor.
  virtual void RowHeightsChanged();
  // Likewise for column widths.
  virtual void ColWidthsChanged();
  virtual void ColumnMoved(int from, int to);
  virtual void RowMoved(int from, int to);
  // ColCount or RowCount changed; called with the old counts.
  virtual void SizeChanged(int oldColCount, int oldRowCount);
  // A press (left, right or middle button) in the client area. The second press of a
  // double click carries ssDouble: the base then only calls DblClick (for the left
  // button) and raises OnMouseDown. Otherwise the base takes the focus and, for the left
  // button, starts the drag TGridDrag finds for the press (column or row sizing near a
  // boundary in the fixed rows / columns, column or row moving from a fixed cell) or moves
  // the current cell to the pressed scrolling cell (no Click here: the release raises
  // it). A right press on a scrolling cell moves the current cell there too, without any
  // drag. The base raises OnMouseDown last.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Ends a sizing drag (applying the new width / height through SetColWidths /
  // SetRowHeights) or a moving drag; the base raises OnMouseUp last.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // The base extends a range selection while selecting, follows a sizing drag and sets
  // the sizing pointer over boundaries; it raises OnMouseMove last.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // A left press and release inside the client area (not the release of a double
  // click's second press; also the release that ends a sizing or moving drag, after
  // MouseUp has applied it), or a keyboard or program move (FocusCell). Raises OnClick.
  void Click() override;
  // Raises OnDblClick.
  virtual void DblClick();
  // The base raises OnKeyDown first; when that leaves Key non-zero it navigates (arrows,
  // Page Up/Down, Ctrl+Page Up/Down, Home/End, Ctrl+Home/End, Tab and Shift+Tab under
  // goTabs, with Shift extending the selection under goRangeSelect), and handles F2
  // (show the editor), Enter (accept the edit) and Escape (cancel it) while editing.
  // Keys it acts on are set to 0.
  virtual void KeyDown(int& Key, TShiftState Shift);
  // The viewport changed size; the base updates geometry, scroll bars and the editor.
  virtual void Resize();
  // The grid's Font changed; the base hands it to the editor and repaints.
  virtual void FontChanged();
  // The text the editor starts with; the base returns an empty text.
  virtual QString GetEditText(int ACol, int ARow);
  // Called with the editor's text on every keystroke that changes it and on cancelling
  // (with the text the edit started from); the base ignores it.
  virtual void SetEditText(int ACol, int ARow, const QString& Value);
  // Whether the editor may open on the current cell: the base requires goEditing, no
  // goRowSelect and a scrolling current cell.
  virtual bool CanEditShow();
  // Whether the editor's text may be changed; the base says yes.
  virtual bool CanEditModify();
  // Text was typed into a cell whose text may not be changed (CanEditModify said no).
  // Returns true when the refusal was told to the user, which consumes the keystroke;
  // the base tells nothing.
  virtual bool RefuseTypedText();

  // Opens the editor on the current cell with GetEditText's text, all of it selected.
  void ShowEditor();
  void HideEditor();
  // Puts the editor's text back to what the edit started from (calling SetEditText) and
  // hides it unless goAlwaysShowEditor.
  void CancelEdit();
  // Moves the current cell; false when SelectCell refused. Scrolls it into view when
  // `show`. No Click.
  bool MoveCurrent(int col, int row, bool moveAnchor, bool show);
  // Scrolls so that the current cell can be seen.
  void ClampInView();
  // The vertical scroll bar's range (0 to Max), page and position. The base shows the
  // scrolling rows, the position being TopRow - FixedRows; a grid whose rows stand for
  // something else supplies its own. Read by UpdateScrollBars only.
  struct TScrollBarRange {
    int Max = 0;
    int Page = 1;
    int Position = 0;
  };
  virtual TScrollBarRange VertScrollBarRange() const;

  // Qt plumbing.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  friend class TInplaceEdit;

  void Paint(const TRect& dirty);
  void DrawLines(const TRect& dirty);
  void DrawCells(const TRect& dirty);
  TGridDrawState CellState(int col, int row) const;
  bool IsHighlighted(TGridDrawState state) const;
  bool HasFocusWithin() const;
  void UpdateEditor();
  void UpdateFrame();
  void InvalidateSelection(const TGridRect& rect);
  void SyncClientSize();
  void ResetTopLeft();
  void AfterScroll(int oldTop, int oldLeft);
  bool HandleTypedText(const QString& text);
  // Key from the editor: returns whether the grid took it.
  bool EditorKeyDown(int key, TShiftState shift);
  void EditorTextEdited(const QString& text);
  // Ctrl+Tab and Ctrl+Shift+Tab, from the grid or its editor: the focus leaves the grid
  // for the next (previous) control of the window's tab order, even where Tab itself
  // moves between cells. Returns whether the event was such a key.
  bool LeaveOnCtrlTab(const QKeyEvent& key);

  TGridGeometry m_geom;
  TGridOptions m_options;
  TColor m_color = clWindow;
  TColor m_fixedColor = clBtnFace;
  TFont m_font;
  TBorderStyle m_borderStyle = bsSingle;
  bool m_ctl3D = true;

  TGridSelection m_selection;
  TGridDrag m_drag;
  TMouseAdapter m_mouse{*this};

  TInplaceEdit* m_editor = nullptr;
  bool m_editorMode = false;
  QString m_editOriginal;
  unsigned m_editSerial = 0;  // counts the editor's edits

  TCanvas* m_paintCanvas = nullptr;
  QImage m_measureImage;
  std::unique_ptr<TCanvas> m_measureCanvas;
  int m_lastLineWidth = 1;
  bool m_settingScrollBars = false;  // UpdateScrollBars is setting them
  bool m_inPaint = false;
};
