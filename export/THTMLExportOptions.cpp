#include "THTMLExportOptions.h"

#include "THTMLText.h"

#include <algorithm>

void THTMLExportOptions::SetFileName(const QString& value, const QString& componentName) {
  m_html.fileName = THTMLText::FileNameRule(value, componentName);
}

void THTMLExportOptions::SetHTMLCellSpacing(int value) {
  m_html.cellSpacing = THTMLText::ClampBox(value);
}
void THTMLExportOptions::SetHTMLCellPadding(int value) {
  m_html.cellPadding = THTMLText::ClampBox(value);
}
void THTMLExportOptions::SetHTMLBorder(int value) { m_html.border = THTMLText::ClampBox(value); }

void THTMLExportOptions::SetHTMLTableWidth(int value) {
  // While loading, the mode that goes with the stored width is not known yet (it is
  // stored after it), so only the outer bounds of both modes apply.
  if (m_loading) m_html.tableWidth = std::clamp(value, 40, 2000);
  else m_html.tableWidth = THTMLText::ClampTableWidth(value, m_html.relativeWidth);
}
