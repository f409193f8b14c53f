/*
 * Holds the grid's settings within their limits and sizes the columns and rows of a grid that has
 * no widget. Plain setters store or clamp a value and resize nothing; Change() runs them as a
 * batch, compares the look with a copy taken beforehand and works out the row height from the
 * differences. Open() ties the look to a dataset, whose fields the columns then find through it.
 * Measuring needs SetMeasure() first: without it, a default width or a font change raises.
 */
#include "TGridLook.h"

#include "Exception.h"
#include "TDataSet.h"
#include "TGridMetrics.h"
#include "TMeasure.h"
#include "TSettingDescriptor.h"
#include "THTMLText.h"

#include <algorithm>

// The measure and the dataset start null and the columns are built afresh around this look, so a
// copy cannot measure or find fields until it is given its own.
TGridLook::TGridLook(const TGridLook& other) : TColumnsOwner() { CopySettings(other); }

TGridLook& TGridLook::operator=(const TGridLook& other) {
  if (this != &other) CopySettings(other);
  return *this;
}

// Settings are copied by hand, so a new one must be added here too, or copies, Change()'s snapshot
// among them, silently keep its default.
void TGridLook::CopySettings(const TGridLook& other) {
  m_borderStyle = other.m_borderStyle;
  m_cellSpacing = other.m_cellSpacing;
  m_cellstyle = other.m_cellstyle;
  m_color = other.m_color;
  m_ctl3D = other.m_ctl3D;
  m_defaultRowHeight = other.m_defaultRowHeight;
  m_requestedRowHeight = other.m_requestedRowHeight;
  m_fixedColor = other.m_fixedColor;
  m_font = other.m_font;
  m_titleFont = other.m_titleFont;
  m_showImages = other.m_showImages;
  m_showMemoText = other.m_showMemoText;
  m_htmlBorder = other.m_htmlBorder;
  m_htmlBreak = other.m_htmlBreak;
  m_htmlBreakAction = other.m_htmlBreakAction;
  m_htmlCellPadding = other.m_htmlCellPadding;
  m_htmlCellSpacing = other.m_htmlCellSpacing;
  m_htmlFileName = other.m_htmlFileName;
  m_htmlRelativeWidth = other.m_htmlRelativeWidth;
  m_htmlTableWidth = other.m_htmlTableWidth;
  m_htmlTitle = other.m_htmlTitle;
  m_htmlRawValues = other.m_htmlRawValues;
  m_loading = other.m_loading;
  m_gridName = other.m_gridName;
}

void TGridLook::SetCellSpacing(int value) {
  if (value < -1 || value > 32) return;
  m_cellSpacing = value;
}

void TGridLook::SetDefaultRowHeight(int height) {
  m_defaultRowHeight = std::clamp(height, kSmallestExtent, kLargestExtent);
}

void TGridLook::SetHTMLBorder(int value) { m_htmlBorder = THTMLText::ClampBox(value); }
void TGridLook::SetHTMLCellPadding(int value) { m_htmlCellPadding = THTMLText::ClampBox(value); }
void TGridLook::SetHTMLCellSpacing(int value) { m_htmlCellSpacing = THTMLText::ClampBox(value); }

// The grid's name is read at this moment; a later SetGridName() leaves the stored file name as it
// is.
void TGridLook::SetHTMLFileName(const QString& value) {
  m_htmlFileName = THTMLText::FileNameRule(value, m_gridName);
}

// For example, a stored 1500 pixels read while the mode is still relative would be cut to 200
// without the loading branch.
void TGridLook::SetHTMLTableWidth(int value) {
  // While loading, the mode that goes with the stored width is not known yet (it is
  // stored after it), so only the outer bounds of both modes apply.
  if (m_loading) m_htmlTableWidth = std::clamp(value, 40, 2000);
  else m_htmlTableWidth = THTMLText::ClampTableWidth(value, m_htmlRelativeWidth);
}

// The dataset is not owned and must outlive its use here, as must the fields, which are passed as
// bare pointers.
void TGridLook::Open(TDataSet& dataSet) {
  m_dataSet = &dataSet;
  std::vector<TField*> fields;
  for (const auto& field : dataSet.Fields()) fields.push_back(field.get());
  m_columns.RebuildColumns(fields);
}

int TGridLook::ColumnsDefaultWidth(const TColumn& column) const {
  if (!m_measure)
    throw Exception(QStringLiteral("The width of column '%1' is measured in a font, which an "
                                   "export without a grid does not load")
                        .arg(column.FieldName()));
  // A grid without a widget has titles and a grid's default column width.
  return TGridMetrics::DefaultColumnWidth(*m_measure, column, m_font, true,
                                          TGridMetrics::kDefaultColumnWidth);
}

void TGridLook::ColumnsChanged(TColumn*, TChange change) {
  if (change == TChange::Layout) m_defaultRowHeight = m_requestedRowHeight;
}

void TGridLook::Change(const std::function<void(TGridLook&)>& change) {
  const TGridLook before(*this);
  change(*this);
  // Taken before the font steps below overwrite the height, so it shows what the change itself
  // set.
  const int asked = m_defaultRowHeight;
  if (!(m_font == before.m_font)) {
    if (!m_measure)
      throw Exception(
          QStringLiteral("The rows' height is measured in the font, which an "
                         "export without a grid does not load"));
    // Lines between rows are always on: the grid's default options.
    m_defaultRowHeight = TGridMetrics::RowHeight(*m_measure, m_font, before.m_cellSpacing);
    // With a request of 17, a line of 20 makes both heights 20; a line of 13 keeps the request at
    // 17 and the rows at RowHeight's result.
    const int line = m_measure->TextHeight(m_font);
    if (line > m_requestedRowHeight) m_requestedRowHeight = m_defaultRowHeight = line;
  }
  if (!(m_titleFont == before.m_titleFont)) m_defaultRowHeight = m_requestedRowHeight;
  // Comes last so that an explicit height wins over both fonts: 30 set together with a new Font
  // gives 30.
  if (asked != before.m_defaultRowHeight) m_requestedRowHeight = m_defaultRowHeight = asked;
}

TField* TGridLook::ColumnsFindField(const QString& fieldName) const {
  if (!m_dataSet || !m_dataSet->Active()) return nullptr;
  return m_dataSet->FindField(fieldName);
}
