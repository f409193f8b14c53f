#pragma once
#include "TDataLink.h"

class TDBGrid;
class TField;

// The data-aware grid's link to its data source: every notification of the dataset goes
// to an overridable operation of the grid, so that a grid derived from TDBGrid sees the
// data link's activity and layout changes where it can add to them.
class TGridDataLink : public TDataLink {
public:
  explicit TGridDataLink(TDBGrid* grid) : m_grid(grid) {}

  TDBGrid* Grid() const { return m_grid; }

protected:
  void ActiveChanged() override;
  void LayoutChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int distance) override;
  void RecordChanged(TField* field) override;
  void EditingChanged() override;
  void UpdateData() override;

private:
  TDBGrid* m_grid;
};
