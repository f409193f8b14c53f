#include "tessera.h"

#include "Exception.h"
#include "QtConversions.h"
#include "TApplication.h"
#include "TScreen.h"
#include "TCanvas.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TGridMetrics.h"
#include "TCellFrame.h"
#include "TDataCell.h"
#include "TMemoCell.h"
#include "THTMLExport.h"
#include "TDataSetRows.h"
#include "TRecordReturn.h"
#include "EReturnToRecordError.h"

#include <QHelpEvent>
#include <QImage>
#include <QScopeGuard>
#include <QToolTip>
#include <optional>

TTessera::TTessera(QWidget* owner) : TDBGrid(owner) {
  SetGridOptions(GridOptions() | goRowSizing);
  // The base grid starts at clWindow; this grid's cells default to the button face.
  SetColor(m_look.Color());
  SetCellstyle(csNone);
}

TTessera::~TTessera() {
  // Row-height handling must not run on a grid that is half taken down.
  m_destroying = true;
  DestroyColumnDialogs();
}

void TTessera::SetDefaultRowHeight(int height) {
  m_requestedRowHeight = height;
  TDBGrid::SetDefaultRowHeight(height);
  if (Options().testFlag(dgTitles) && RowCount() > 0)
    SetRowHeights(0, TGridMetrics::TitleRowHeight(Measure(), TitleFont()));
}

void TTessera::SetShowImages(bool value) {
  if (value == m_look.ShowImages()) return;
  m_look.SetShowImages(value);
  InvalidateGrid();
}

void TTessera::SetShowMemoText(bool value) {
  if (value == m_look.ShowMemoText()) return;
  m_look.SetShowMemoText(value);
  InvalidateGrid();
}

void TTessera::SetHTMLFileName(const QString& value) {
  m_look.SetGridName(objectName());
  m_look.SetHTMLFileName(value);
}

void TTessera::ReadWidget() const {
  m_look.SetBorderStyle(BorderStyle());
  m_look.SetColor(Color());
  m_look.SetCtl3D(Ctl3D());
  m_look.SetFixedColor(FixedColor());
  m_look.SetFont(Font());
  m_look.SetTitleFont(TitleFont());
  m_look.SetCellSpacing(CellSpacing());
  // The widget's rows may be higher than the look allows; the look keeps its limit.
  m_look.SetDefaultRowHeight(DefaultRowHeight());
}

const TGridLook& TTessera::Look() const {
  ReadWidget();
  m_look.SetGridName(objectName());
  return m_look;
}

void TTessera::ChangeLook(const std::function<void(TGridLook&)>& change) {
  const TGridLook before = Look();
  change(m_look);
  const TGridLook after = m_look;
  // The widget is given only what changed: a font set again would run the layout pass,
  // which undoes row heights the user dragged.
  if (after.BorderStyle() != before.BorderStyle()) SetBorderStyle(after.BorderStyle());
  if (after.Color() != before.Color()) SetColor(after.Color());
  if (after.Ctl3D() != before.Ctl3D()) SetCtl3D(after.Ctl3D());
  if (after.FixedColor() != before.FixedColor()) SetFixedColor(after.FixedColor());
  if (!(after.Font() == before.Font())) SetFont(after.Font());
  if (!(after.TitleFont() == before.TitleFont())) SetTitleFont(after.TitleFont());
  if (after.CellSpacing() != before.CellSpacing()) SetCellSpacing(after.CellSpacing());
  if (after.DefaultRowHeight() != before.DefaultRowHeight())
    SetDefaultRowHeight(after.DefaultRowHeight());
  ReadWidget();
  InvalidateGrid();
}

void TTessera::Loaded() {
  m_look.EndLoading();
  TDBGrid::Loaded();
}

void TTessera::LinkActive(bool active) {
  TDBGrid::LinkActive(active);
  // A column dialog edits a column of the dataset that just closed.
  if (!active) DestroyColumnDialogs();
  m_dataLinkActive = active;
}

void TTessera::LayoutChanged() {
  TDBGrid::LayoutChanged();
  SetDefaultRowHeight(m_requestedRowHeight);
}

TCellKind TTessera::ColumnKind(int index) const {
  if (index < 0 || index >= Columns().Count())
    throw Exception(QStringLiteral("List index out of bounds"));
  const TField* field = Fields(index);
  return field ? CellKindOf(field->DataType()) : ckText;
}

bool TTessera::GenerateHTML(TExportProgress* progress, int documentDescriptor) {
  TDataSource* source = DataSource();
  if (!source || !source->DataSet() || !m_dataLinkActive) return false;
  const TGridLook& look = Look();
  const std::optional<QString> path = THTMLExport::DocumentPath(look, TApplication::ShowMessage);
  if (!path) return false;
  TDataSet& dataSet = *source->DataSet();
  // The hourglass the run puts up stays until the grid is back on its record, which may
  // wait for another program's lock; then the default pointer, on every path.
  bool pointerSet = false;
  const auto defaultPointer = qScopeGuard([&pointerSet] {
    if (pointerSet) TScreen::SetCursor(crDefault);
  });
  // The run reads the dataset this grid shows: the grid keeps its rows while it does,
  // and its record afterwards.
  TRecordReturn back(dataSet);
  TDataSetRows rows(dataSet);
  THTMLExport run(rows, look, THTMLExport::ColumnsOf(Columns()), *path, Measure().Palette());
  run.SetBusyPointer = [&pointerSet](bool busy) {
    pointerSet = true;
    if (busy) TScreen::SetCursor(crHourGlass);
  };
  run.Progress = progress;
  run.DocumentDescriptor = documentDescriptor;
  run.Run();
  try {
    back.Return();
  } catch (const std::exception& e) {
    throw EReturnToRecordError::After(*path, QString::fromUtf8(e.what()));
  }
  return true;
}

// --- display: properties, row geometry, painting ----------------------------------------

void TTessera::SetCellstyle(Tcellstyle value) {
  m_look.SetCellstyle(value);
  InvalidateGrid();
}

void TTessera::SetCellSpacing(int value) {
  if (value < -1 || value > 32) return;
  SetGridLineWidth(value);
}

void TTessera::AdoptColumnDialog(QWidget* dialog) {
  if (dialog) m_columnDialogs.emplace_back(dialog);
}

std::vector<QWidget*> TTessera::ColumnDialogs() const {
  std::vector<QWidget*> alive;
  for (const QPointer<QWidget>& dialog : m_columnDialogs)
    if (dialog) alive.push_back(dialog.data());
  return alive;
}

void TTessera::DestroyColumnDialogs() {
  // Taken out of the member first: a dialog's destruction may reach back into the grid.
  std::vector<QPointer<QWidget>> dialogs;
  dialogs.swap(m_columnDialogs);
  for (QPointer<QWidget>& dialog : dialogs) delete dialog.data();
}

void TTessera::RowHeightsChanged() {
  if (m_destroying) return;
  const int height = DefaultRowHeight();
  // The title row is sized from the title font and never sets the data rows' height.
  for (int row = TitleOffset(); row < RowCount(); ++row) {
    const int dragged = RowHeights(row);
    if (dragged == height) continue;
    SetDefaultRowHeight(dragged);
    RecreateWnd();
    break;
  }
  TDBGrid::RowHeightsChanged();
  if (std::exchange(m_reportedRowHeight, DefaultRowHeight()) != DefaultRowHeight() &&
      OnDefaultRowHeightChange)
    OnDefaultRowHeightChange(this);
}

void TTessera::FontChanged() {
  TDBGrid::FontChanged();
  // A font taller than the requested height would clip its text, so the rows grow to
  // it; a smaller font keeps the platform's height until the next layout change.
  const int height = Measure().TextHeight(Font());
  if (height > m_requestedRowHeight) SetDefaultRowHeight(height);
}

void TTessera::Resize() {
  TDBGrid::Resize();
  InvalidateGrid();
}

void TTessera::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  const TRect cell = ARect;
  // The frames use the width of the grid lines this paint draws; with none drawn they
  // keep the width of the last lines drawn. Nothing here changes during one paint, so
  // following it cell by cell is following it paint by paint.
  const bool lines = Options().testFlag(dgColLines) || Options().testFlag(dgRowLines);
  if (CellSpacing() >= 1 && lines) m_framePenWidth = CellSpacing();
  TDBGrid::DrawCell(ACol, ARow, ARect, AState);
  if (const std::optional<TCellFrame> frame = TCellFrame::For(m_look.Cellstyle(), cell))
    frame->Draw(Canvas(), m_framePenWidth);
}

QString TTessera::CellTip(int x, int y) {
  const TGridCoord cell = MouseCoord(x, y);
  const int dataCol = cell.X - IndicatorOffset();
  if (cell.X < 0 || dataCol < 0 || dataCol >= Columns().Count() || !m_look.ShowMemoText() ||
      ColumnKind(dataCol) != ckMemo)
    return QString();
  const TRect rect = CellRect(cell.X, cell.Y);
  QString tip;
  WithCellField(cell.X, cell.Y, [&](const TField& field, TColumn& column) {
    const QString text = field.AsStringPart(TTextPart::Head, kTipChars + 1);
    // Measured as it is drawn: in the column's font, in the cell's text area.
    QImage probe(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&probe);
    canvas.Font() = column.Font();
    if (TMemoCell::Fits(canvas, rect, text)) return;
    tip = text.size() > kTipChars ? text.left(kTipChars) + QChar(0x2026) : text;
  });
  return tip;
}

bool TTessera::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return TDBGrid::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString tip = CellTip(help->pos().x(), help->pos().y());
  if (tip.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(help->globalPos(), tip, viewport());
  return true;
}

void TTessera::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column,
                              TGridDrawState State) {
  TDBGrid::DrawColumnCell(Rect, DataCol, Column, State);
  const TField* field = Column ? Column->Field() : nullptr;
  if (!field) return;
  TDataCell::Of(ColumnKind(DataCol))
      .Paint(Canvas(), Rect, *field, TCellShow{m_look.ShowImages(), m_look.ShowMemoText()});
}
