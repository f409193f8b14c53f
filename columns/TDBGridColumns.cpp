/*
 * Keeps the grid's ordered list of columns and tells the grid after the list has changed, so that
 * it finds the new state when called. BeginUpdate and EndUpdate hold such calls back and replace
 * them with one layout. RebuildColumns works the other way: it takes the grid's current fields,
 * matches them to columns by name and reports nothing itself.
 */
#include "TDBGridColumns.h"

#include "TField.h"
#include <algorithm>

TColumn* TDBGridColumns::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return m_columns[static_cast<size_t>(index)].get();
}

int TDBGridColumns::IndexOf(const TColumn* column) const {
  for (int i = 0; i < Count(); ++i)
    if (m_columns[static_cast<size_t>(i)].get() == column) return i;
  return -1;
}

TColumn* TDBGridColumns::Add() {
  m_state = csCustomized;
  m_columns.push_back(std::make_unique<TColumn>(this));
  Changed(nullptr, TColumnsOwner::TChange::Layout);
  return m_columns.back().get();
}

void TDBGridColumns::Clear() {
  if (m_columns.empty()) return;
  m_columns.clear();
  Changed(nullptr, TColumnsOwner::TChange::Layout);
}

void TDBGridColumns::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  m_columns.erase(m_columns.begin() + index);
  Changed(nullptr, TColumnsOwner::TChange::Layout);
}

void TDBGridColumns::Move(int from, int to) {
  if (from < 0 || from >= Count()) return;
  // `to` is the index the column has afterwards. With A, B, C, moving 0 to 2 first leaves B, C and
  // then inserts at 2, giving B, C, A; a target of 9 is clamped to 2 and does the same.
  to = std::clamp(to, 0, Count() - 1);
  if (from == to) return;
  auto column = std::move(m_columns[static_cast<size_t>(from)]);
  m_columns.erase(m_columns.begin() + from);
  m_columns.insert(m_columns.begin() + to, std::move(column));
  Changed(nullptr, TColumnsOwner::TChange::Layout);
}

// Going to csCustomized keeps the present columns and reports nothing. Going to csDefault only
// empties the list and reports a layout; the new columns appear with the next RebuildColumns.
void TDBGridColumns::SetState(TDBGridColumnsState state) {
  if (state == m_state) return;
  m_state = state;
  if (state == csDefault) {
    m_columns.clear();
    Changed(nullptr, TColumnsOwner::TChange::Layout);
  }
}

// In the default state, columns C, A, B and fields A, C, D give C, A, D: C and A keep their
// objects and places, B goes and D is appended.
void TDBGridColumns::RebuildColumns(const std::vector<TField*>& fields) {
  if (m_state == csCustomized) {
    for (auto& column : m_columns)
      column->m_field = m_grid ? m_grid->ColumnsFindField(column->m_fieldName) : nullptr;
    return;
  }
  // Keep the column of every field still there, in the order the user may have dragged
  // the columns into: the column properties dialog and the export hold columns, and own
  // values must survive a re-layout. Columns of vanished fields go; new fields are
  // appended in field order.
  auto sameName = [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
  };
  std::vector<std::unique_ptr<TColumn>> rebuilt;
  rebuilt.reserve(fields.size());
  // Marks the fields that already have a column, so that two fields whose names differ only in
  // case do not share one and the second loop adds just the rest.
  std::vector<bool> placed(fields.size(), false);
  for (auto& column : m_columns) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (placed[i] || !sameName(column->m_fieldName, fields[i]->FieldName())) continue;
      placed[i] = true;
      column->m_field = fields[i];
      column->m_fieldName = fields[i]->FieldName();
      rebuilt.push_back(std::move(column));
      break;
    }
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    if (placed[i]) continue;
    auto column = std::make_unique<TColumn>(this);
    column->m_field = fields[i];
    column->m_fieldName = fields[i]->FieldName();
    rebuilt.push_back(std::move(column));
  }
  // The columns that matched no field are destroyed here, so pointers to them end with this line.
  m_columns = std::move(rebuilt);
}

void TDBGridColumns::RestoreDefaults() {
  BeginUpdate();
  for (auto& column : m_columns) column->RestoreDefaults();
  EndUpdate();
}

void TDBGridColumns::EndUpdate() {
  // Only the outermost call reports: nested twice, the count goes 2, 1, 0 and the grid hears once,
  // even if nothing changed. A call without a BeginUpdate is ignored, so the count never drops
  // below 0.
  if (m_updateCount > 0 && --m_updateCount == 0) Changed(nullptr, TColumnsOwner::TChange::Layout);
}

void TDBGridColumns::Changed(TColumn* column, TColumnsOwner::TChange change) {
  if (m_updateCount > 0 || !m_grid) return;
  m_grid->ColumnsChanged(column, change);
}
