#include "TExportGrid.h"

#include "Exception.h"
#include "TDataSet.h"
#include "THTMLExport.h"

TExportGrid::TExportGrid() = default;

void TExportGrid::Open(TDataSet& dataSet) {
  m_dataSet = &dataSet;
  std::vector<TField*> fields;
  for (const auto& field : dataSet.Fields()) fields.push_back(field.get());
  m_columns.RebuildColumns(fields);
}

bool TExportGrid::GenerateHTML(TExportProgress* progress, int documentDescriptor) {
  if (!m_dataSet || !m_dataSet->Active()) return false;
  const std::optional<QString> path = THTMLExport::PrepareOutputPath(m_html.fileName);
  if (!path) {
    if (OnMessage) OnMessage(QStringLiteral("Invalid FileName/Directory"));
    return false;
  }
  THTMLExport run(*m_dataSet, m_html, THTMLExport::ColumnsOf(m_columns), *path);
  run.Progress = progress;
  run.DocumentDescriptor = documentDescriptor;
  run.Run();
  return true;
}

int TExportGrid::ColumnsDefaultWidth(const TColumn& column) const {
  throw Exception(QStringLiteral("The width of column '%1' is measured in a font, which an "
                                 "export without a grid does not load")
                      .arg(column.FieldName()));
}

TField* TExportGrid::ColumnsFindField(const QString& fieldName) const {
  if (!m_dataSet || !m_dataSet->Active()) return nullptr;
  return m_dataSet->FindField(fieldName);
}
