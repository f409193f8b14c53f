#include "TDataSetRows.h"

#include "TDataSet.h"

bool TDataSetRows::Available() const { return m_dataSet.Active(); }

void TDataSetRows::Open() {
  m_started = false;
  m_onRecord = false;
}

bool TDataSetRows::Next() {
  if (!m_started) {
    m_started = true;
    m_dataSet.First();
  } else if (m_onRecord) {
    // At the last record Next sets Eof and stays there.
    m_dataSet.Next();
  }
  m_onRecord = !m_dataSet.Eof();
  return m_onRecord;
}

std::span<const TFieldValue> TDataSetRows::Values() const {
  if (!m_onRecord) return {};
  return m_dataSet.CurrentValues();
}

void TDataSetRows::Close() noexcept {
  m_onRecord = false;
  try {
    m_dataSet.ReleaseCursor();
  } catch (...) {
    // A cursor that cannot be closed now is closed when control returns to the event
    // loop, or with the dataset.
  }
}

const TField* TDataSetRows::FindField(const QString& name) const {
  return m_dataSet.FindField(name);
}

QStringList TDataSetRows::SourceFiles() const { return m_dataSet.SourceFiles(); }

std::optional<qint64> TDataSetRows::RecordCount() const {
  const int count = m_dataSet.RecordCount();
  if (count < 0) return std::nullopt;
  return count;
}
