#pragma once
#include "TRowSource.h"

class TDataSet;

// An open dataset's records as a row source: the reading starts at its first record and
// moves its current record along, as First and Next do (so an edited record is posted or
// cancelled as moving off it does). Whoever shows the dataset and wants its record back
// afterwards keeps it (TRecordReturn); the reading neither remembers nor restores it.
// The dataset's fields describe the values. A table whose records come from a query is
// a dataset too, and reads the same way.
class TDataSetRows : public TRowSource {
public:
  // The dataset outlives the source and is open when the reading starts.
  explicit TDataSetRows(TDataSet& dataSet) : m_dataSet(dataSet) {}

  bool Available() const override;  // the dataset is open
  void Open() override;
  bool Next() override;
  std::span<const TFieldValue> Values() const override;
  // Releases the dataset's forward cursor (and the lock it holds) at once rather than
  // when control next returns to the event loop; the dataset stays open.
  void Close() noexcept override;

  const TField* FindField(const QString& name) const override;
  QStringList SourceFiles() const override;
  // The dataset's count, kept by it after the first time.
  std::optional<qint64> RecordCount() const override;

private:
  TDataSet& m_dataSet;
  bool m_started = false;  // the first Next has been made
  bool m_onRecord = false;
};
