#include "tessera.h"

#include "Exception.h"
#include "TApplication.h"
#include "TScreen.h"
#include "TCanvas.h"
#include "TDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "THTMLExport.h"
#include "THTMLText.h"

TTessera::TTessera(QWidget* owner) : TDBGrid(owner) {
  SetGridOptions(GridOptions() | goRowSizing);
  // The base grid starts at clWindow; this grid's cells default to the button face.
  SetColor(clBtnFace);
}

TTessera::~TTessera() = default;

void TTessera::SetDefaultRowHeight(int height) {
  m_requestedRowHeight = height;
  TDBGrid::SetDefaultRowHeight(height);
  if (Options().testFlag(dgTitles) && RowCount() > 0) {
    TCanvas& canvas = Canvas();
    const TFont saved = canvas.Font();
    canvas.Font().Assign(TitleFont());
    const int height = canvas.TextHeight(QStringLiteral("Wg"));
    canvas.Font().Assign(saved);
    SetRowHeights(0, height + 4);
  }
}

void TTessera::SetShowImages(bool value) {
  if (value == m_showImages) return;
  m_showImages = value;
  InvalidateGrid();
}

void TTessera::SetShowMemoText(bool value) {
  if (value == m_showMemoText) return;
  m_showMemoText = value;
  InvalidateGrid();
}

void TTessera::SetHTMLFileName(const QString& value) {
  m_htmlFileName = THTMLText::FileNameRule(value, objectName());
}

void TTessera::SetHTMLCellSpacing(int value) { m_htmlCellSpacing = THTMLText::ClampBox(value); }
void TTessera::SetHTMLCellPadding(int value) { m_htmlCellPadding = THTMLText::ClampBox(value); }
void TTessera::SetHTMLBorder(int value) { m_htmlBorder = THTMLText::ClampBox(value); }

void TTessera::SetHTMLTableWidth(int value) {
  // While loading, the mode that goes with the stored width is not known yet (it is
  // stored after it), so only the outer bounds of both modes apply.
  if (m_loading)
    m_htmlTableWidth = value < 40 ? 40 : (value > 2000 ? 2000 : value);
  else
    m_htmlTableWidth = THTMLText::ClampTableWidth(value, m_htmlRelativeWidth);
}

void TTessera::Loaded() {
  m_loading = false;
  TDBGrid::Loaded();
}

void TTessera::LinkActive(bool active) {
  TDBGrid::LinkActive(active);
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

THTMLExportSettings TTessera::ExportSettings() const {
  THTMLExportSettings s;
  s.title = m_htmlTitle;
  s.tableWidth = m_htmlTableWidth;
  s.relativeWidth = m_htmlRelativeWidth;
  s.border = m_htmlBorder;
  s.cellSpacing = m_htmlCellSpacing;
  s.cellPadding = m_htmlCellPadding;
  s.breakText = m_htmlBreak;
  s.breakAction = m_htmlBreakAction;
  s.showImages = m_showImages;
  s.showMemoText = m_showMemoText;
  s.rowHeight = DefaultRowHeight();
  s.gridColor = Color();
  return s;
}

std::vector<THTMLExportColumn> TTessera::ExportColumns() const {
  std::vector<THTMLExportColumn> columns;
  const TDBGridColumns& grid = Columns();
  columns.reserve(static_cast<size_t>(grid.Count()));
  for (int i = 0; i < grid.Count(); ++i) {
    const TColumn* column = grid.Items(i);
    THTMLExportColumn c;
    c.field = column->Field();
    c.kind = c.field ? CellKindOf(c.field->DataType()) : ckText;
    c.width = column->Width();
    c.alignment = column->Alignment();
    if (column->IsColorStored()) c.color = column->Color();
    if (column->IsFontStored()) c.font = column->Font();
    const TColumnTitle* title = column->Title();
    c.titleCaption = title->Caption();
    if (title->IsColorStored()) c.titleColor = title->Color();
    if (title->IsFontStored()) c.titleFont = title->Font();
    columns.push_back(std::move(c));
  }
  return columns;
}

bool TTessera::GenerateHTML() {
  TDataSource* source = DataSource();
  if (!source || !source->DataSet() || !m_dataLinkActive) return false;
  const std::optional<QString> path = THTMLExport::PrepareOutputPath(m_htmlFileName);
  if (!path) {
    TApplication::ShowMessage(QStringLiteral("Invalid FileName/Directory"));
    return false;
  }
  TDataSet* dataSet = source->DataSet();
  if (!dataSet->Active()) return false;
  THTMLExport run(*dataSet, ExportSettings(), ExportColumns(), *path);
  run.SetBusyPointer = [](bool busy) { TScreen::SetCursor(busy ? crHourGlass : crDefault); };
  run.Run();
  return true;
}
