/*
 * Corrects the export settings as they are stored, and runs an export from a given set of them.
 * The box and width setters bring an out-of-range number to a limit instead of refusing it.
 */
#include "THTMLExportOptions.h"

#include "TDataSet.h"
#include "THTMLExport.h"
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

// With relativeWidth still at its default of true, a stored width of 500 stays 500 while loading,
// where the other branch would cut it to 200; a stored 30 becomes 40 either way.
void THTMLExportOptions::SetHTMLTableWidth(int value) {
  // While loading, the mode that goes with the stored width is not known yet (it is
  // stored after it), so only the outer bounds of both modes apply.
  if (m_loading) m_html.tableWidth = std::clamp(value, 40, 2000);
  else m_html.tableWidth = THTMLText::ClampTableWidth(value, m_html.relativeWidth);
}

bool THTMLExportOptions::WriteDocument(TDataSet& dataSet, const THTMLExportSettings& settings,
                                       const TDBGridColumns& columns,
                                       const std::function<void(const QString&)>& say,
                                       TExportProgress* progress, int documentDescriptor,
                                       std::function<void(bool busy)> busyPointer) {
  // Resolved before the dataset is looked at, so a bad file name gets its message even when the
  // dataset is closed; a closed dataset alone returns false without one.
  const std::optional<QString> path = THTMLExport::OutputPath(settings.fileName);
  if (!path) {
    say(QStringLiteral("Invalid FileName/Directory"));
    return false;
  }
  if (!dataSet.Active()) return false;
  THTMLExport run(dataSet, settings, THTMLExport::ColumnsOf(columns), *path);
  run.SetBusyPointer = std::move(busyPointer);
  run.Progress = progress;
  run.DocumentDescriptor = documentDescriptor;
  run.Run();
  return true;
}
