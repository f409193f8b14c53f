/*
 * Builds columns from a dataset's fields and hands them with the HTML settings to WriteDocument.
 * Open stores only the dataset's address, so the dataset must outlive later calls.
 */
#include "TExportGrid.h"

#include "Exception.h"
#include "TDataSet.h"

void TExportGrid::Open(TDataSet& dataSet) {
  // Set before the rebuild, so that ColumnsFindField already answers from this dataset.
  m_dataSet = &dataSet;
  std::vector<TField*> fields;
  for (const auto& field : dataSet.Fields()) fields.push_back(field.get());
  m_columns.RebuildColumns(fields);
}

bool TExportGrid::GenerateHTML(TExportProgress* progress, int documentDescriptor) {
  if (!m_dataSet || !m_dataSet->Active()) return false;
  return WriteDocument(
      *m_dataSet, m_html, m_columns,
      [this](const QString& text) {
        // Calling an empty std::function throws, so without a handler the message is dropped.
        if (OnMessage) OnMessage(text);
      },
      progress, documentDescriptor);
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
