#include "TDBGrid.h"
#include "QtConversions.h"

#include "TGridAxis.h"

#include "Exception.h"
#include "FieldText.h"
#include "ModalBox.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TGridDataLink.h"
#include "TGridMetrics.h"
#include "TInplaceEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

// Makes `record` the data link's active one for a paint or a read of another row; the
// previous one comes back on every path.
[[nodiscard]] auto ActiveRecordFor(TDataLink& link, int record) {
  const int saved = link.ActiveRecord();
  link.SetActiveRecord(record);
  return qScopeGuard([&link, saved] { link.SetActiveRecord(saved); });
}

// Sets the flag for a scope; its previous value comes back on every path.
[[nodiscard]] auto FlagRaised(bool& flag) {
  const bool saved = flag;
  flag = true;
  return qScopeGuard([&flag, saved] { flag = saved; });
}

// Counts a scope in for as long as it runs.
[[nodiscard]] auto CountedIn(int& count) {
  ++count;
  return qScopeGuard([&count] { --count; });
}

constexpr TGridOptions kMappedGridOptions =
    TGridOptions(goFixedVertLine) | goVertLine | goFixedHorzLine | goHorzLine | goColSizing |
    goColMoving | goEditing | goTabs | goRowSelect | goAlwaysShowEditor | goRangeSelect;

TGridOptions MapOptions(TDBGridOptions options) {
  TGridOptions grid;
  if (options & dgColLines) grid |= TGridOptions(goFixedVertLine) | goVertLine;
  if (options & dgRowLines) grid |= TGridOptions(goFixedHorzLine) | goHorzLine;
  if (options & dgColumnResize) grid |= TGridOptions(goColSizing) | goColMoving;
  if (options & dgEditing) grid |= goEditing;
  if (options & dgTabs) grid |= goTabs;
  if (options & dgRowSelect) grid |= goRowSelect;
  if (options & dgAlwaysShowEditor) grid |= goAlwaysShowEditor;
  return grid;
}

}  // namespace

TDBGrid::TDBGrid(QWidget* parent)
    : TCustomGrid(parent), m_dataLink(std::make_unique<TGridDataLink>(this)) {
  m_titleFont.OnChange = [this] {
    if (m_options.testFlag(dgTitles)) LayoutChanged();
  };
  TCustomGrid::SetOptions((TCustomGrid::Options() & ~kMappedGridOptions) | MapOptions(m_options));
  // The record position, not the rows, is what the vertical scroll bar shows; it is
  // always there so that the client width does not change as records come and go.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(action); });
  connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this,
          [this] { ScrollBarAction(QAbstractSlider::SliderMove); });
  // The cell structure without data; row heights stay the base's until the first
  // layout pass.
  SetFixedStructure(IndicatorOffset() + 1, IndicatorOffset(), TitleOffset() + 1, TitleOffset());
  if (IndicatorOffset()) SetColWidths(0, kIndicatorWidth);
}

TDBGrid::~TDBGrid() {
  // No notification may reach a half-destroyed grid.
  m_dataLink.reset();
  m_titleFont.OnChange = nullptr;
}

// --- data ---------------------------------------------------------------------------

TDataSource* TDBGrid::DataSource() const { return m_dataLink->DataSource(); }

void TDBGrid::SetDataSource(TDataSource* source) {
  if (source == m_dataLink->DataSource()) return;
  const bool wasActive = m_dataLink->Active();
  m_dataLink->SetDataSource(source);
  // The link reports a change of activity itself; a new source with the same activity
  // still changes what the grid shows.
  if (m_dataLink->Active() == wasActive) LinkActive(m_dataLink->Active());
}

TField* TDBGrid::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) return nullptr;
  return m_fieldMap[static_cast<size_t>(index)];
}

TField* TDBGrid::ColumnsFindField(const QString& fieldName) const {
  TDataSet* dataSet = m_dataLink ? m_dataLink->DataSet() : nullptr;
  if (!dataSet || !dataSet->Active()) return nullptr;
  return dataSet->FindField(fieldName);
}

int TDBGrid::ColumnsDefaultWidth(const TColumn& column) const {
  return TGridMetrics::DefaultColumnWidth(m_measure, column, TCustomGrid::Font(),
                                          m_options.testFlag(dgTitles), DefaultColWidth());
}

void TDBGrid::ColumnsChanged(TColumn* column, TChange change) {
  if (m_inLayout) return;
  if (change == TChange::Layout) {
    LayoutChanged();
    return;
  }
  if (!column) {
    InvalidateGrid();
    return;
  }
  const int raw = column->Index() + IndicatorOffset();
  if (raw >= 0 && raw < ColCount()) InvalidateCol(raw);
}

// --- columns ------------------------------------------------------------------------

TColumn* TDBGrid::ColumnAt(int rawCol) const { return m_columns.Items(rawCol - IndicatorOffset()); }

int TDBGrid::SelectedIndex() const { return std::max(0, Col() - IndicatorOffset()); }

void TDBGrid::SetSelectedIndex(int index) {
  const int last = std::max(0, std::min(m_columns.Count(), ColCount() - IndicatorOffset()) - 1);
  index = std::clamp(index, 0, last);
  const int raw = index + IndicatorOffset();
  if (raw != Col() && raw < ColCount()) MoveCurrent(raw, Row(), true, true);
}

TField* TDBGrid::SelectedField() const {
  const TColumn* column = m_columns.Items(SelectedIndex());
  return column ? column->Field() : nullptr;
}

// --- options ------------------------------------------------------------------------

void TDBGrid::SetOptions(TDBGridOptions options) {
  if (options == m_options) return;
  // Row selection and an always-shown editor exclude each other.
  if (options.testFlag(dgRowSelect)) options &= ~TDBGridOptions(dgEditing | dgAlwaysShowEditor);
  const bool layout = (options ^ m_options) & (dgTitles | dgIndicator | dgColLines | dgRowLines);
  m_options = options;
  TCustomGrid::SetOptions((TCustomGrid::Options() & ~kMappedGridOptions) | MapOptions(options));
  if (!options.testFlag(dgMultiSelect)) m_selectedRows.clear();
  if (layout) LayoutChanged();
  else InvalidateGrid();
}

void TDBGrid::SetDefaultDrawing(bool on) {
  if (on == m_defaultDrawing) return;
  m_defaultDrawing = on;
  InvalidateGrid();
}

void TDBGrid::BeginLayout() { ++m_layoutLock; }

void TDBGrid::EndLayout() {
  if (m_layoutLock == 0) return;
  if (--m_layoutLock == 0 && m_layoutPending) {
    m_layoutPending = false;
    LayoutChanged();
  }
}

QPoint TDBGrid::ClientToScreen(const QPoint& client) const {
  return viewport()->mapToGlobal(client);
}

// --- the data link's notifications --------------------------------------------------

void TDBGrid::LinkActive(bool Value) {
  if (!Value) HideEditor();
  m_selectedRows.clear();
  m_editModified = false;
  if (Value) CountAfterThisEvent();
  LayoutChanged();
  UpdateScrollBars();
  if (Value && m_options.testFlag(dgAlwaysShowEditor)) ShowEditor();
}

void TDBGrid::LayoutChanged() {
  if (m_layoutLock > 0) {
    m_layoutPending = true;
    return;
  }
  InternalLayout();
}

void TDBGrid::InternalLayout() {
  if (m_layoutLock > 0) {
    m_layoutPending = true;
    return;
  }
  const auto inLayout = CountedIn(m_inLayout);
  const bool active = m_dataLink && m_dataLink->Active();
  std::vector<TField*> fields;
  if (active)
    for (const auto& field : m_dataLink->DataSet()->Fields()) fields.push_back(field.get());
  m_columns.RebuildColumns(fields);
  m_fieldMap.clear();
  if (active)
    for (int i = 0; i < m_columns.Count(); ++i) m_fieldMap.push_back(m_columns.Items(i)->Field());

  const int indicator = IndicatorOffset();
  const int title = TitleOffset();
  SetFixedStructure(indicator + std::max(1, m_columns.Count()), indicator, RowCount(), title);
  {
    const auto applying = FlagRaised(m_applyingWidths);
    if (indicator) SetColWidths(0, kIndicatorWidth);
    for (int i = 0; i < m_columns.Count(); ++i) {
      const TColumn* column = m_columns.Items(i);
      // A hidden column keeps its place with no pixels: its width cancels its gap.
      SetColWidths(indicator + i,
                   column->Visible() ? column->Width() : -std::max(0, GridLineWidth()));
    }
    if (m_columns.Count() == 0) SetColWidths(indicator, DefaultColWidth());
  }

  SetDefaultRowHeight(TGridMetrics::RowHeight(
      m_measure, TCustomGrid::Font(), m_options.testFlag(dgRowLines) ? GridLineWidth() : 0));
  if (title) {
    int titleHeight = 0;
    if (m_columns.Count() == 0) titleHeight = TGridMetrics::TitleRowHeight(m_measure, m_titleFont);
    for (int i = 0; i < m_columns.Count(); ++i)
      titleHeight = std::max(titleHeight, TGridMetrics::TitleRowHeight(
                                              m_measure, m_columns.Items(i)->Title()->Font()));
    SetRowHeights(0, titleHeight);
  }
  Canvas().Font() = TCustomGrid::Font();

  UpdateRowCount();
  UpdateScrollBars();
  InvalidateGrid();
}

void TDBGrid::CountAfterThisEvent() {
  // Counting the records may cost a query (seconds on a large table): the grid shows the
  // records first and takes the count once the event that changed them is done.
  if (m_countDeferred) return;
  m_countDeferred = true;
  QTimer::singleShot(0, this, [this] {
    m_countDeferred = false;
    UpdateScrollBars();
  });
}

void TDBGrid::DataChanged() {
  if (!m_dataLink->Active()) return;
  if (TDataSet* dataSet = m_dataLink->DataSet(); dataSet && !dataSet->RecordCountKnown())
    CountAfterThisEvent();
  UpdateRowCount();
  ReloadEditor();
  UpdateScrollBars();
  InvalidateGrid();
}

void TDBGrid::Scroll(int Distance) {
  if (!m_dataLink->Active()) return;
  if (Distance != 0) UpdateRowCount();
  else SyncCurrentRow();
  ReloadEditor();
  UpdateScrollBars();
  InvalidateGrid();
}

void TDBGrid::RecordChanged(TField* Field) {
  Q_UNUSED(Field);
  if (!m_dataLink->Active()) return;
  InvalidateRow(Row());
}

void TDBGrid::EditingChanged() {
  if (IndicatorOffset()) InvalidateCell(0, Row());
}

void TDBGrid::UpdateData() { WriteEditedField(); }

// --- the record window --------------------------------------------------------------

void TDBGrid::SetFixedStructure(int cols, int fixedCols, int rows, int fixedRows) {
  // The base keeps one scrolling cell beyond the fixed ones; shrink the fixed part first
  // so that counts and fixed counts may change in any direction.
  if (fixedCols != FixedCols()) SetFixedCols(0);
  if (fixedRows != FixedRows()) SetFixedRows(0);
  SetColCount(cols);
  SetRowCount(rows);
  if (fixedCols != FixedCols()) SetFixedCols(fixedCols);
  if (fixedRows != FixedRows()) SetFixedRows(fixedRows);
}

void TDBGrid::UpdateRowCount() {
  const int title = TitleOffset();
  int records = 1;
  if (m_dataLink && m_dataLink->Active()) {
    const int lineWidth = std::max(0, GridLineWidth());
    const int titleExtent = title ? RowHeights(0) + lineWidth : 0;
    const int stride = std::max(1, DefaultRowHeight() + lineWidth);
    // Only whole rows: the window never reaches under the bottom edge, so the grid never
    // scrolls its rows, only the dataset.
    const int visible = std::max(1, (ClientHeight() - titleExtent) / stride);
    if (m_dataLink->BufferCount() != visible) m_dataLink->SetBufferCount(visible);
    records = std::max(1, m_dataLink->RecordCount());
  }
  if (RowCount() != title + records) SetRowCount(title + records);
  if (TopRow() != FixedRows()) SetTopRow(FixedRows());
  SyncCurrentRow();
}

void TDBGrid::SyncCurrentRow() {
  if (!m_dataLink || !m_dataLink->Active() || m_dataLink->RecordCount() == 0) return;
  const int row = TitleOffset() + m_dataLink->CurrentRecordIndex();
  if (row == Row() || row >= RowCount()) return;
  const auto syncing = FlagRaised(m_syncing);
  MoveCurrent(Col(), row, true, false);
}

TCustomGrid::TScrollBarRange TDBGrid::VertScrollBarRange() const {
  // The record position, not the rows: the rows never scroll. The dataset keeps its count
  // once taken.
  TDataSet* dataSet = m_dataLink ? m_dataLink->DataSet() : nullptr;
  if (!dataSet || !dataSet->Active() || dataSet->IsEmpty() || m_countDeferred) return {};
  return {std::max(0, dataSet->RecordCount() - 1), std::max(1, m_dataLink->BufferCount()),
          std::max(0, dataSet->RecNo() - 1)};
}

void TDBGrid::ScrollBarAction(int action) {
  TDataSet* dataSet = m_dataLink->DataSet();
  if (!dataSet || !dataSet->Active()) return;
  QScrollBar* bar = verticalScrollBar();
  const int page = std::max(1, m_dataLink->BufferCount());
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: RunDataAction([&] { dataSet->Next(); }); break;
    case QAbstractSlider::SliderSingleStepSub: RunDataAction([&] { dataSet->Prior(); }); break;
    case QAbstractSlider::SliderPageStepAdd: RunDataAction([&] { dataSet->MoveBy(page); }); break;
    case QAbstractSlider::SliderPageStepSub: RunDataAction([&] { dataSet->MoveBy(-page); }); break;
    case QAbstractSlider::SliderToMinimum: RunDataAction([&] { dataSet->First(); }); break;
    case QAbstractSlider::SliderToMaximum: RunDataAction([&] { dataSet->Last(); }); break;
    case QAbstractSlider::SliderMove: {
      // While the thumb is dragged nothing moves unless the grid tracks the thumb.
      if (bar->isSliderDown() && !GridOptions().testFlag(goThumbTracking)) return;
      const int target = bar->sliderPosition();
      RunDataAction([&] {
        if (target <= 0) dataSet->First();
        else if (target >= bar->maximum()) dataSet->Last();
        else dataSet->MoveBy(target + 1 - dataSet->RecNo());
      });
      break;
    }
    default: return;
  }
  // The slider applies its own idea of the position after this, taken from what the bar
  // shows when the action is done: the record's, also when the move failed.
  UpdateScrollBars();
}

// --- editing ------------------------------------------------------------------------

QString TDBGrid::GetEditText(int ACol, int ARow) {
  m_editModified = false;
  m_editText.clear();
  const TColumn* column = ColumnAt(ACol);
  TField* field = column ? column->Field() : nullptr;
  const int record = ARow - TitleOffset();
  if (!field || !m_dataLink->Active() || record < 0 || record >= m_dataLink->RecordCount())
    return m_editText;
  const auto active = ActiveRecordFor(*m_dataLink, record);
  m_editText = field->AsString();
  return m_editText;
}

void TDBGrid::SetEditText(int ACol, int ARow, const QString& Value) {
  Q_UNUSED(ACol);
  Q_UNUSED(ARow);
  if (!m_editModified && Value == m_editText) return;  // the editor put its start text back
  if (!m_dataLink->Editing() && !RunShowingErrors([&] { m_dataLink->Edit(); })) return;
  m_editText = Value;
  m_editModified = true;
  InvalidateCell(ACol, ARow);
}

bool TDBGrid::CanEditShow() {
  if (!TCustomGrid::CanEditShow()) return false;
  if (!m_options.testFlag(dgEditing) || !m_dataLink->Active()) return false;
  const TColumn* column = ColumnAt(Col());
  const TField* field = column ? column->Field() : nullptr;
  // Pictures and other binary content have no text to edit; memos do.
  return field && (!field->IsBlob() || field->IsMemo());
}

bool TDBGrid::CanEditModify() {
  if (!TCustomGrid::CanEditModify() || !m_dataLink->Active()) return false;
  const TColumn* column = ColumnAt(Col());
  const TField* field = column ? column->Field() : nullptr;
  return field && !column->ReadOnly() && !field->ReadOnly();
}

bool TDBGrid::RefuseTypedText() {
  const TDataSet* dataSet = m_dataLink->DataSet();
  const QString reason = dataSet ? dataSet->ReadOnlyReason() : QString();
  if (reason.isEmpty()) return false;
  ShowError(reason);
  return true;
}

void TDBGrid::WriteEditedField() {
  if (!m_editModified) return;
  TColumn* column = ColumnAt(Col());
  TField* field = column ? column->Field() : nullptr;
  if (!field || !m_dataLink->Active()) {
    m_editModified = false;
    return;
  }
  const auto active = ActiveRecordFor(*m_dataLink, m_dataLink->CurrentRecordIndex());
  field->SetAsString(m_editText);  // raises with the text still pending
  m_editModified = false;
}

bool TDBGrid::RunDataAction(const std::function<void()>& action) {
  return RunShowingErrors([&] {
    WriteEditedField();
    action();
  });
}

bool TDBGrid::RunShowingErrors(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const Exception& error) {
    // The message, and below it the place when one was added.
    ShowError(QString::fromUtf8(error.what()));
    return false;
  }
}

void TDBGrid::ReloadEditor() {
  // Text being typed is never thrown away; otherwise the editor shows the record now
  // current.
  if (EditorMode() && !m_editModified) ShowEditor();
}

bool TDBGrid::ConfirmDelete() {
  QMessageBox box(QMessageBox::Question, TApplication::Title(), QStringLiteral("Delete record?"),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Cancel);
  PrepareModalBox(box);
  return box.exec() == QMessageBox::Ok;
}

void TDBGrid::ShowError(const QString& message) { TApplication::ShowError(message); }

// --- moving -------------------------------------------------------------------------

bool TDBGrid::SelectCell(int ACol, int ARow) {
  if (!TCustomGrid::SelectCell(ACol, ARow)) return false;
  if (m_syncing || !m_dataLink->Active()) return true;
  const int record = ARow - TitleOffset();
  const bool otherCell = ACol != Col() || ARow != Row();
  const int distance = record - m_dataLink->CurrentRecordIndex();
  if (!otherCell) return true;
  TDataSet* dataSet = m_dataLink->DataSet();
  return RunDataAction([&] {
    // Leaving the record posts it (the dataset does that on the move).
    if (distance != 0 && record >= 0 && record < m_dataLink->RecordCount()) {
      const auto syncing = FlagRaised(m_syncing);
      dataSet->MoveBy(distance);
    }
  });
}

void TDBGrid::TopLeftChanged() {
  TCustomGrid::TopLeftChanged();
  // Records scroll through the dataset; the rows stay put.
  if (TopRow() != FixedRows()) SetTopRow(FixedRows());
}

void TDBGrid::RowHeightsChanged() {
  TCustomGrid::RowHeightsChanged();
  if (m_inLayout) return;  // the layout pass sizes the window itself
  UpdateRowCount();
  UpdateScrollBars();
}

void TDBGrid::ColWidthsChanged() {
  TCustomGrid::ColWidthsChanged();
  if (m_applyingWidths || m_inLayout) return;
  // A width dragged by the user becomes the column's own.
  const auto inLayout = CountedIn(m_inLayout);
  const int indicator = IndicatorOffset();
  for (int i = 0; i < m_columns.Count() && indicator + i < ColCount(); ++i) {
    TColumn* column = m_columns.Items(i);
    const int width = ColWidths(indicator + i);
    if (column->Visible() && width != column->Width()) column->SetWidth(width);
  }
}

void TDBGrid::ColumnMoved(int from, int to) {
  TCustomGrid::ColumnMoved(from, to);
  const int indicator = IndicatorOffset();
  if (from < indicator || to < indicator) {
    LayoutChanged();  // the indicator stays first: put the cells back
    return;
  }
  m_columns.Move(from - indicator, to - indicator);  // lays out again
}

void TDBGrid::Resize() {
  TCustomGrid::Resize();
  UpdateRowCount();
  UpdateScrollBars();
  InvalidateGrid();
}

void TDBGrid::FontChanged() {
  TCustomGrid::FontChanged();
  InvalidateGrid();  // columns without a font of their own draw in the new one
  InternalLayout();
}

void TDBGrid::Loaded() {
  TCustomGrid::Loaded();
  LayoutChanged();
}

void TDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomGrid::MouseDown(Button, Shift, X, Y);
  // Sizing and moving drags are the base's; a press on a cell leaves it selecting.
  const bool onCell = GridState() == gsNormal || GridState() == gsSelecting;
  if (Button != mbLeft || Shift.testFlag(ssDouble) || !onCell) return;
  if (!m_dataLink->Active()) return;
  const TGridCoord cell = MouseCoord(X, Y);
  const int title = TitleOffset();
  if (cell.Y < title || cell.Y >= RowCount()) return;
  // A press on the indicator column goes to that record.
  if (cell.X >= 0 && cell.X < IndicatorOffset() && cell.Y != Row())
    MoveCurrent(std::max(Col(), IndicatorOffset()), cell.Y, true, false);
  if (m_options.testFlag(dgMultiSelect)) {
    if (Shift.testFlag(ssCtrl)) ToggleSelectedRow();
    else if (!m_selectedRows.empty()) {
      m_selectedRows.clear();
      InvalidateGrid();
    }
  }
}

void TDBGrid::ToggleSelectedRow() {
  TDataSet* dataSet = m_dataLink->DataSet();
  if (!dataSet || dataSet->IsEmpty()) return;
  const TBookmark mark = dataSet->GetBookmark();
  auto found = std::find(m_selectedRows.begin(), m_selectedRows.end(), mark);
  if (found != m_selectedRows.end()) m_selectedRows.erase(found);
  else m_selectedRows.push_back(mark);
  InvalidateRow(Row());
}

void TDBGrid::KeyDown(int& Key, TShiftState Shift) {
  TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
  const bool ctrl = Shift.testFlag(ssCtrl);
  const bool dataKey =
      dataSet && (Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT ||
                  (ctrl && (Key == VK_HOME || Key == VK_END)) || Key == VK_INSERT ||
                  (ctrl && Key == VK_DELETE) || (Key == VK_ESCAPE && dataSet->State() != dsBrowse));
  if (!dataKey) {
    if (Key == VK_RETURN && EditorMode() && !RunDataAction([] {})) {
      Key = 0;  // the text stays in the editor to be corrected
      return;
    }
    TCustomGrid::KeyDown(Key, Shift);
    return;
  }
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
  if (Key == 0) return;
  const int page = std::max(1, m_dataLink->BufferCount());
  switch (Key) {
    case VK_UP: RunDataAction([&] { dataSet->Prior(); }); break;
    case VK_DOWN: RunDataAction([&] { dataSet->Next(); }); break;
    case VK_PRIOR: RunDataAction([&] { dataSet->MoveBy(-page); }); break;
    case VK_NEXT: RunDataAction([&] { dataSet->MoveBy(page); }); break;
    case VK_HOME: RunDataAction([&] { dataSet->First(); }); break;
    case VK_END: RunDataAction([&] { dataSet->Last(); }); break;
    case VK_INSERT: InsertRecord(); break;
    case VK_DELETE: DeleteRecord(); break;
    case VK_ESCAPE: CancelRecord(); break;
  }
  Key = 0;
}

void TDBGrid::InsertRecord() {
  TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
  if (dataSet && m_options.testFlag(dgEditing)) RunDataAction([&] { dataSet->Insert(); });
}

void TDBGrid::DeleteRecord() {
  TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
  if (!dataSet || !m_options.testFlag(dgEditing) || dataSet->IsEmpty()) return;
  if (m_options.testFlag(dgConfirmDelete) && !ConfirmDelete()) return;
  RunShowingErrors([&] {
    m_editModified = false;
    dataSet->Delete();
  });
}

void TDBGrid::CancelRecord() {
  TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
  if (!dataSet) return;
  RunShowingErrors([&] {
    m_editModified = false;
    dataSet->Cancel();
  });
  if (EditorMode()) ShowEditor();
}

void TDBGrid::SetCurrentFieldNull() {
  TField* field = SelectedField();
  const TColumn* column = ColumnAt(Col());
  // A read-only column stays silent, as typing into it does.
  if (!field || !m_dataLink->Active() || (column && column->ReadOnly())) return;
  RunShowingErrors([&] {
    if (!m_dataLink->Edit()) return;
    const auto active = ActiveRecordFor(*m_dataLink, m_dataLink->CurrentRecordIndex());
    field->Clear();
    m_editModified = false;
  });
  if (EditorMode()) ShowEditor();
}

void TDBGrid::focusOutEvent(QFocusEvent* event) {
  TCustomGrid::focusOutEvent(event);
  TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
  if (!dataSet || !m_options.testFlag(dgCancelOnExit)) return;
  // Focus moving into the grid's own editor is not leaving the grid.
  if (InplaceEditor() && InplaceEditor()->hasFocus()) return;
  // A record inserted and left untouched is dropped rather than posted empty.
  if (dataSet->State() == dsInsert && !dataSet->Modified() && !m_editModified) {
    RunShowingErrors([&] { dataSet->Cancel(); });
  }
}

// --- painting -----------------------------------------------------------------------

bool TDBGrid::IsActiveControl() const {
  const QWidget* focus = window()->focusWidget();
  return focus == this || focus == viewport();
}

bool TDBGrid::IsRowSelected(int windowRow) const {
  if (m_selectedRows.empty()) return false;
  const TBookmark mark = m_dataLink->BookmarkOf(windowRow);
  return !mark.isEmpty() &&
         std::find(m_selectedRows.begin(), m_selectedRows.end(), mark) != m_selectedRows.end();
}

bool TDBGrid::IsHighlighted(int row, TGridDrawState state) {
  const bool focused =
      hasFocus() || viewport()->hasFocus() || (InplaceEditor() && InplaceEditor()->hasFocus());
  if (state.testFlag(gdSelected) && (focused || m_options.testFlag(dgAlwaysShowSelection)))
    return true;
  return m_options.testFlag(dgMultiSelect) && IsRowSelected(row - TitleOffset());
}

void TDBGrid::WriteText(const TRect& rect, const QString& text, TAlignment alignment) {
  TCanvas& canvas = Canvas();
  constexpr int kMargin = 2;
  int x = rect.Left + kMargin;
  const int width = canvas.TextWidth(text);
  // Text wider than the cell keeps its start and is clipped at the right end, whatever the
  // alignment: a number cut at its left would read as another number.
  const bool fits = width <= rect.Width() - 2 * kMargin - 1;
  if (fits && alignment == taRightJustify) x = rect.Right - width - kMargin - 1;
  else if (fits && alignment == taCenter) x = rect.Left + (rect.Width() - width) / 2;
  canvas.TextRect(rect, x, rect.Top + kMargin, text);
}

void TDBGrid::DrawRaisedEdge(const TRect& rect) {
  if (rect.IsEmpty()) return;
  TCanvas& canvas = Canvas();
  const TColor saved = canvas.Brush().Color;
  canvas.Brush().Color = clBtnHighlight;
  canvas.FillRect(TRect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
  canvas.FillRect(TRect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
  canvas.Brush().Color = clBtnShadow;
  canvas.FillRect(TRect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
  canvas.FillRect(TRect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
  canvas.Brush().Color = saved;
}

void TDBGrid::DrawTitleCell(int col, const TRect& rect) {
  TCanvas& canvas = Canvas();
  const TColumn* column = col >= IndicatorOffset() ? ColumnAt(col) : nullptr;
  canvas.Brush().Style = bsSolid;
  if (!column) {
    canvas.Brush().Color = FixedColor();
    canvas.FillRect(rect);
    return;
  }
  const TColumnTitle* title = column->Title();
  canvas.Brush().Color = title->Color();
  canvas.Font() = title->Font();
  WriteText(rect, title->Caption(), title->Alignment());
  // A sorted column's title shows the direction as a small triangle at its right end,
  // drawn over the text's cell without moving it.
  const TDataSet* dataSet = m_dataLink->Active() ? m_dataLink->DataSet() : nullptr;
  if (!dataSet || rect.Width() < 12 || rect.Height() < 8) return;
  for (const TSortKey& key : dataSet->SortKeys()) {
    if (key.field.compare(column->FieldName(), Qt::CaseInsensitive) != 0) continue;
    const TColor saved = canvas.Brush().Color;
    canvas.Brush().Color = title->Font().Color();
    const int x = rect.Right - 9;
    const int y = rect.Top + (rect.Height() - 4) / 2;
    for (int i = 0; i < 4; ++i) {
      const int row = key.descending ? y + i : y + 3 - i;  // the wide side where values grow
      canvas.FillRect(TRect(x + i, row, x + 7 - i, row + 1));
    }
    canvas.Brush().Color = saved;
    break;
  }
}

void TDBGrid::DrawIndicatorCell(int row, const TRect& rect) {
  TCanvas& canvas = Canvas();
  canvas.Brush().Style = bsSolid;
  canvas.Brush().Color = FixedColor();
  canvas.FillRect(rect);
  TDataSet* dataSet = m_dataLink->DataSet();
  if (!m_dataLink->Active() || !dataSet || row - TitleOffset() != m_dataLink->CurrentRecordIndex())
    return;
  canvas.Brush().Color = clWindowText;
  const int cx = rect.Left + rect.Width() / 2;
  const int cy = rect.Top + rect.Height() / 2;
  if (dataSet->State() == dsEdit || dataSet->State() == dsInsert) {
    // An I-beam: the record is being edited.
    canvas.FillRect(TRect(cx, cy - 4, cx + 1, cy + 5));
    canvas.FillRect(TRect(cx - 2, cy - 4, cx + 3, cy - 3));
    canvas.FillRect(TRect(cx - 2, cy + 4, cx + 3, cy + 5));
  } else {
    // A small triangle pointing at the current record.
    const int x = cx - 2;
    for (int i = 0; i < 4; ++i) canvas.FillRect(TRect(x + i, cy - 3 + i, x + i + 1, cy + 4 - i));
  }
}

void TDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas& canvas = Canvas();
  const int indicator = IndicatorOffset();
  const int title = TitleOffset();
  const bool fixedEdges = m_options.testFlag(dgColLines) && m_options.testFlag(dgRowLines);
  if (ARow < title || ACol < indicator) {
    if (ARow < title) DrawTitleCell(ACol, ARect);
    else DrawIndicatorCell(ARow, ARect);
    if (fixedEdges) DrawRaisedEdge(ARect);
    return;
  }

  const int dataCol = ACol - indicator;
  TColumn* column = m_columns.Items(dataCol);
  const int record = ARow - title;
  canvas.Brush().Style = bsSolid;
  if (!column || !m_dataLink->Active() || record >= m_dataLink->RecordCount()) {
    canvas.Brush().Color = column ? column->Color() : Color();
    canvas.FillRect(ARect);
    return;
  }
  const bool highlight = IsHighlighted(ARow, AState);
  canvas.Brush().Color = highlight ? clHighlight : column->Color();
  canvas.Font() = column->Font();
  if (highlight) canvas.Font().SetColor(clHighlightText);
  {
    const auto active = ActiveRecordFor(*m_dataLink, record);
    if (m_defaultDrawing) DefaultDrawColumnCell(ARect, dataCol, column, AState);
    DrawColumnCell(ARect, dataCol, column, AState);
  }
  if (m_defaultDrawing && AState.testFlag(gdSelected) && !m_options.testFlag(dgRowSelect) &&
      (hasFocus() || viewport()->hasFocus() || m_options.testFlag(dgAlwaysShowSelection)) &&
      IsActiveControl() && AState.testFlag(gdFocused))
    canvas.DrawFocusRect(ARect);
}

bool TDBGrid::WithCellField(int ACol, int ARow,
                            const std::function<void(const TField&, TColumn&)>& use) {
  const int record = ARow - TitleOffset();
  TColumn* column = m_columns.Items(ACol - IndicatorOffset());
  if (ARow < TitleOffset() || ACol < IndicatorOffset() || !column || !column->Field() ||
      !m_dataLink->Active() || record >= m_dataLink->RecordCount())
    return false;
  const auto active = ActiveRecordFor(*m_dataLink, record);
  use(*column->Field(), *column);
  return true;
}

void TDBGrid::DefaultDrawColumnCell(const TRect& rect, int dataCol, TColumn* column,
                                    TGridDrawState state) {
  Q_UNUSED(dataCol);
  Q_UNUSED(state);
  const TField* field = column ? column->Field() : nullptr;
  const TAlignment alignment = column ? column->Alignment() : taLeftJustify;
  // Only the part of a long value that can reach the cell is read and laid out.
  const QString text =
      field ? FieldText::DisplayText(*field, alignment, TCanvas::MaxCharsShown(rect.Width()),
                                     column->Patterns())
            : QString();
  WriteText(rect, text, alignment);
}

void TDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column,
                             TGridDrawState State) {
  if (OnDrawColumnCell) OnDrawColumnCell(this, Rect, DataCol, Column, State);
}
