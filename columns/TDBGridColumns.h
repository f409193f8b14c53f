#pragma once
#include "TColumn.h"
#include "TColumnsOwner.h"
#include <memory>
#include <vector>

class TField;

// How a grid's columns came about: made from the dataset's fields (rebuilt at every
// layout change, dropped when the dataset closes) or added by the program (kept, and
// re-bound to fields by name).
enum TDBGridColumnsState { csDefault, csCustomized };

// The columns of a data-aware grid in display order. Owns its columns; a TColumn* stays
// valid until the column is removed: RebuildColumns keeps the column object of a field
// that is still there (and with it its own values), so a rebuild while the dataset stays
// open does not pull a column from under whoever holds it.
class TDBGridColumns {
public:
  explicit TDBGridColumns(TColumnsOwner* grid = nullptr) : m_grid(grid) {}
  TDBGridColumns(const TDBGridColumns&) = delete;
  TDBGridColumns& operator=(const TDBGridColumns&) = delete;

  TColumnsOwner* Grid() const { return m_grid; }

  int Count() const { return static_cast<int>(m_columns.size()); }
  TColumn* Items(int index) const;  // nullptr outside 0..Count-1
  TColumn* operator[](int index) const { return Items(index); }
  int IndexOf(const TColumn* column) const;  // -1 when not in the collection

  // Appends an empty column; the collection becomes customized.
  TColumn* Add();
  // Removes every column (the state stays).
  void Clear();
  void Delete(int index);
  // Moves the column at `from` to `to` (both clamped to the collection).
  void Move(int from, int to);

  TDBGridColumnsState State() const { return m_state; }
  // Switching to csDefault drops the program's columns and rebuilds from the fields.
  void SetState(TDBGridColumnsState state);

  // Default state: one column per field, reusing (in its place) the column of a field
  // already shown and appending new fields in field order. Customized state: each column is bound
  // again to the field it names (nullptr when the dataset has none). `fields` empty: the dataset is
  // closed, and default columns go.
  void RebuildColumns(const std::vector<TField*>& fields);

  // Drops the own values of every column.
  void RestoreDefaults();

  // While above 0, changes are not passed to the grid; EndUpdate passes one.
  void BeginUpdate() { ++m_updateCount; }
  void EndUpdate();

private:
  friend class TColumn;
  void Changed(TColumn* column, TColumnsOwner::TChange change);

  TColumnsOwner* m_grid;
  std::vector<std::unique_ptr<TColumn>> m_columns;
  TDBGridColumnsState m_state = csDefault;
  int m_updateCount = 0;
};
