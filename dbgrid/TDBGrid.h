#pragma once
#include "TCustomGrid.h"
#include "TColumn.h"
#include "TColumnsOwner.h"
#include "TDBGridColumns.h"
#include "TDataSet.h"
#include "TQtMeasure.h"

#include <QFlags>
#include <QPoint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class TDataSource;
class TField;
class TGridDataLink;

enum TDBGridOption : unsigned {
  dgEditing = 0x0001,
  dgAlwaysShowEditor = 0x0002,
  dgTitles = 0x0004,
  dgIndicator = 0x0008,
  dgColumnResize = 0x0010,
  dgColLines = 0x0020,
  dgRowLines = 0x0040,
  dgTabs = 0x0080,
  dgRowSelect = 0x0100,
  dgAlwaysShowSelection = 0x0200,
  dgConfirmDelete = 0x0400,
  dgCancelOnExit = 0x0800,
  dgMultiSelect = 0x1000,
};
Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDBGridOptions)

using TDrawColumnCellEvent = std::function<void(QObject* Sender, const TRect& Rect, int DataCol,
                                                TColumn* Column, TGridDrawState State)>;

// The data-aware grid: shows the records of the dataset behind DataSource, one column per
// TColumn, with a title row (dgTitles) and a record indicator column (dgIndicator).
//
// Raw cells and data: raw column c shows data column c - IndicatorOffset(); raw row r
// shows window row r - TitleOffset() of the data link. The grid never holds more rows
// than fit the client area: the data link buffers that many records (its BufferCount)
// and RowCount is the records in that window plus the title row (at least one data row).
// Moving past the window moves the dataset, which slides the window; the vertical scroll
// bar shows the dataset's record position, not the grid's rows. Nothing loads the table.
//
// Overridable operations (protected virtual; an override runs the base first):
// - LinkActive(bool): the data link became active or inactive (also once per
//   SetDataSource). Hides the editor when inactive, clears the selected records, runs
//   LayoutChanged, updates the scroll bar, shows the editor when active under
//   dgAlwaysShowEditor.
// - LayoutChanged(): runs the layout pass (see InternalLayout) unless a layout lock
//   (BeginLayout) defers it to the matching EndLayout. Called after Loaded, on link
//   activity, on SetDataSource, on option changes, when the column collection as a whole
//   or a column's layout (width, visibility, title font) changes, when the dataset's field
//   structure changes and when TitleFont changes while dgTitles is on.
// - FontChanged(): the base's handling, the columns that follow the grid's font repaint,
//   then the layout pass directly (InternalLayout, not the virtual LayoutChanged).
// - DataChanged(), Scroll(distance), RecordChanged(field), EditingChanged(), UpdateData():
//   the data link's notifications.
// - DrawCell: paints every cell itself (it does not call TCustomGrid::DrawCell): title
//   cells from the column titles, indicator cells with FixedColor and the record mark,
//   data cells in the column's colour and font (clHighlight / clHighlightText when
//   highlighted) with the field's display text (FieldText) while DefaultDrawing, with the
//   painted row as the data link's active record; then DrawColumnCell; then the focus
//   rectangle. Fixed cells get a raised inner edge while dgColLines and dgRowLines.
// - DrawColumnCell: raises OnDrawColumnCell; the active record is the painted row's.
//
// Construction: options dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines,
// dgRowLines, dgTabs, dgConfirmDelete, dgCancelOnExit; GridLineWidth 1; DefaultRowHeight
// 24; Color clWindow. The first layout pass (Loaded, or a data source) sets the row
// heights from the fonts.
class TDBGrid : public TCustomGrid, public TColumnsOwner {
  Q_OBJECT

public:
  static constexpr int kIndicatorWidth = 11;
  static constexpr TDBGridOptions kDefaultOptions =
      TDBGridOptions(dgEditing) | dgTitles | dgIndicator | dgColumnResize | dgColLines |
      dgRowLines | dgTabs | dgConfirmDelete | dgCancelOnExit;

  explicit TDBGrid(QWidget* parent = nullptr);
  ~TDBGrid() override;

  // --- data ---------------------------------------------------------------------------
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* source);
  TGridDataLink* DataLink() const { return m_dataLink.get(); }
  // The column-to-field map: the field of each column in display order, built by the
  // layout pass; empty while no dataset is open.
  int FieldCount() const { return static_cast<int>(m_fieldMap.size()); }
  TField* Fields(int index) const;  // nullptr outside the map

  // --- record commands: the keys' (Insert, Ctrl+Delete, Escape) and a menu's -----------
  // Each acts on the open dataset (nothing without one); a failure goes to ShowError.
  // A new record before the current one, under dgEditing; the text being typed is
  // written first.
  void InsertRecord();
  // The current record is deleted, under dgEditing, after ConfirmDelete when
  // dgConfirmDelete is set.
  void DeleteRecord();
  // The record's changes and the text being typed are dropped.
  void CancelRecord();
  // The current cell's field becomes null (an edit begins); text typed into the cell is
  // dropped.
  void SetCurrentFieldNull();

  // --- columns ------------------------------------------------------------------------
  TDBGridColumns& Columns() { return m_columns; }
  const TDBGridColumns& Columns() const { return m_columns; }
  // The data column of the current cell; setting clamps to 0..Columns().Count()-1.
  int SelectedIndex() const;
  void SetSelectedIndex(int index);
  TField* SelectedField() const;  // the selected column's field, nullptr when none
  // Raw columns before the first data column (1 with dgIndicator, else 0) and raw rows
  // before the first data row (1 with dgTitles, else 0).
  int IndicatorOffset() const { return m_options.testFlag(dgIndicator) ? 1 : 0; }
  int TitleOffset() const { return m_options.testFlag(dgTitles) ? 1 : 0; }

  // --- display ------------------------------------------------------------------------
  TDBGridOptions Options() const { return m_options; }
  void SetOptions(TDBGridOptions options);
  // The base grid's options, which the display options map onto; flags they do not
  // govern (goRowSizing, goThumbTracking, ...) are kept across SetOptions.
  TGridOptions GridOptions() const { return TCustomGrid::Options(); }
  void SetGridOptions(TGridOptions options) { TCustomGrid::SetOptions(options); }
  // Changing it (or one of its attributes) runs LayoutChanged while dgTitles is on.
  TFont& TitleFont() { return m_titleFont; }
  const TFont& TitleFont() const { return m_titleFont; }
  void SetTitleFont(const TFont& font) { m_titleFont.Assign(font); }
  bool DefaultDrawing() const { return m_defaultDrawing; }
  void SetDefaultDrawing(bool on);

  // Defers layout passes until the matching EndLayout, which runs one if any was asked.
  void BeginLayout();
  void EndLayout();

  // How the grid measures its text and resolves its system colours (Qt's, as it draws):
  // what a look that no widget shows is handed to measure as the grid does.
  const TMeasure& Measure() const { return m_measure; }

  // Bookmarks of the records selected under dgMultiSelect (Ctrl+click toggles one).
  const std::vector<TBookmark>& SelectedRows() const { return m_selectedRows; }

  QPoint ClientToScreen(const QPoint& client) const;

  // Writes the field's display text into rect with the column's alignment, in the
  // canvas's current brush and font (the default data-cell drawing).
  void DefaultDrawColumnCell(const TRect& rect, int dataCol, TColumn* column, TGridDrawState state);

  TDrawColumnCellEvent OnDrawColumnCell;

  // --- TColumnsOwner --------------------------------------------------------------------
  TColor ColumnsColor() const override { return Color(); }
  const TFont& ColumnsFont() const override { return TCustomGrid::Font(); }
  TColor ColumnsTitleColor() const override { return FixedColor(); }
  const TFont& ColumnsTitleFont() const override { return m_titleFont; }
  // TGridMetrics::DefaultColumnWidth in Font, with the title while dgTitles;
  // DefaultColWidth for a column without a field.
  int ColumnsDefaultWidth(const TColumn& column) const override;
  TField* ColumnsFindField(const QString& fieldName) const override;
  void ColumnsChanged(TColumn* column, TChange change) override;

protected:
  // Runs `use` with the field shown in data cell (ACol, ARow) and its column, the dataset
  // standing on that cell's record meanwhile; false, without running it, for a cell that
  // shows no field's value.
  bool WithCellField(int ACol, int ARow,
                     const std::function<void(const TField& field, TColumn& column)>& use);

  friend class TGridDataLink;

  virtual void LinkActive(bool Value);
  virtual void LayoutChanged();
  virtual void DataChanged();
  virtual void Scroll(int Distance);
  virtual void RecordChanged(TField* Field);
  virtual void EditingChanged();
  virtual void UpdateData();
  virtual void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column,
                              TGridDrawState State);
  // Asks "Delete record?" (OK / Cancel) before Ctrl+Delete under dgConfirmDelete.
  virtual bool ConfirmDelete();
  // Reports an error of the data layer that a user action met: the application's error
  // box (TApplication::ShowError). The grid's state stays as it was before the action.
  virtual void ShowError(const QString& message);

  // The layout pass: rebuild the columns from the data link's fields and the
  // column-to-field map; column widths; the default row height (TGridMetrics::RowHeight
  // of Font, GridLineWidth with dgRowLines); while dgTitles, row 0 the tallest of the
  // columns' title rows (TitleFont's without columns); the record window and RowCount;
  // the scroll bar; repaint. Deferred while a layout lock is held.
  void InternalLayout();
  // The field structure of the dataset changed (from the data link).
  void DataLayoutChanged() { LayoutChanged(); }
  // The vertical scroll bar shows the record position: 0 to RecordCount - 1, a page of
  // BufferCount records, the position RecNo - 1; all zero without records, and from the
  // opening of a dataset until the event that opened it is done (the count may cost a
  // query; it never delays the first paint).
  TScrollBarRange VertScrollBarRange() const override;

  // TCustomGrid hooks.
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  void TopLeftChanged() override;
  void RowHeightsChanged() override;
  void ColWidthsChanged() override;
  void ColumnMoved(int from, int to) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  void Resize() override;
  void FontChanged() override;
  void Loaded() override;
  QString GetEditText(int ACol, int ARow) override;
  void SetEditText(int ACol, int ARow, const QString& Value) override;
  bool CanEditShow() override;
  bool CanEditModify() override;
  // A dataset that cannot be changed at all says why in the error box, as an edit it
  // refuses would; a read-only field or column of a writable one stays silent.
  bool RefuseTypedText() override;

  // Under dgCancelOnExit an inserted record that nobody changed is cancelled when the
  // focus leaves the grid.
  void focusOutEvent(QFocusEvent* event) override;

private:
  TColumn* ColumnAt(int rawCol) const;
  bool IsHighlighted(int row, TGridDrawState state);
  bool IsRowSelected(int windowRow) const;
  void DrawTitleCell(int col, const TRect& rect);
  void DrawIndicatorCell(int row, const TRect& rect);
  void DrawRaisedEdge(const TRect& rect);
  void WriteText(const TRect& rect, const QString& text, TAlignment alignment);
  void UpdateRowCount();
  void SyncCurrentRow();
  void SetFixedStructure(int cols, int fixedCols, int rows, int fixedRows);
  void ScrollBarAction(int action);
  // Writes the in-place editor's pending text to its field; raises what the field raises
  // (the text then stays pending).
  void WriteEditedField();
  // Runs a dataset operation that a user started: pending edits first; an error (an
  // Exception, the data layer's among them) goes to ShowError and false is returned.
  bool RunDataAction(const std::function<void()>& action);
  // The same without writing pending edits first (for operations that drop them).
  bool RunShowingErrors(const std::function<void()>& action);
  void ReloadEditor();
  void ToggleSelectedRow();
  bool IsActiveControl() const;

  TDBGridOptions m_options = kDefaultOptions;
  std::unique_ptr<TGridDataLink> m_dataLink;
  TDBGridColumns m_columns{this};
  std::vector<TField*> m_fieldMap;
  TFont m_titleFont;
  bool m_defaultDrawing = true;
  int m_layoutLock = 0;
  bool m_layoutPending = false;
  TQtMeasure m_measure;
  int m_inLayout = 0;
  bool m_syncing = false;  // the grid follows the dataset: no dataset moves
  bool m_applyingWidths = false;
  QString m_editText;
  bool m_editModified = false;
  std::vector<TBookmark> m_selectedRows;
  // The dataset's count is not known in this event (it opened, or reads anew): the grid
  // shows the records first and counts them once the event is done.
  void CountAfterThisEvent();
  bool m_countDeferred = false;
};
