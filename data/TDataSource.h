#pragma once
#include <vector>

class TDataSet;
class TDataLink;

// Connects data links (grids) to one dataset. Neither owns the other: a dataset that
// is destroyed leaves its sources without a dataset, a source that is destroyed
// leaves its links without a source; each side is told.
class TDataSource {
public:
  TDataSource() = default;
  explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  TDataSet* DataSet() const { return m_dataSet; }
  // Links learn of the change: ActiveChanged when the activity differs, LayoutChanged
  // when both datasets are open.
  void SetDataSet(TDataSet* dataSet);

private:
  friend class TDataLink;
  friend class TDataSet;
  void AddLink(TDataLink* link);
  void RemoveLink(TDataLink* link);
  TDataSet* m_dataSet = nullptr;
  std::vector<TDataLink*> m_links;
};
