/*
 * Owns the grid's columns and tells the grid when they change. In the csDefault state
 * RebuildColumns derives the columns from the fields; in csCustomized the existing columns stay
 * and are merely bound to their fields again. Edits report through Changed, which stays quiet
 * while an update is open; the last EndUpdate then sends one layout notice in their place.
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
  // The check on from ensures at least one column, which clamp needs for a valid range. The target
  // is the index after removal: A B C D with Move(0, 2) becomes B C A D.
  to = std::clamp(to, 0, Count() - 1);
  if (from == to) return;
  auto column = std::move(m_columns[static_cast<size_t>(from)]);
  m_columns.erase(m_columns.begin() + from);
  m_columns.insert(m_columns.begin() + to, std::move(column));
  Changed(nullptr, TColumnsOwner::TChange::Layout);
}

void TDBGridColumns::SetState(TDBGridColumnsState state) {
  if (state == m_state) return;
  m_state = state;
  // Going back to csDefault discards the columns with their own values; going to csCustomized
  // keeps the present ones.
  if (state == csDefault) {
    m_columns.clear();
    Changed(nullptr, TColumnsOwner::TChange::Layout);
  }
}

void TDBGridColumns::RebuildColumns(const std::vector<TField*>& fields) {
  if (m_state == csCustomized) {
    for (auto& column : m_columns)
      column->m_field = m_grid ? m_grid->ColumnsFindField(column->m_fieldName) : nullptr;
    return;
  }
  std::vector<std::unique_ptr<TColumn>> rebuilt;
  rebuilt.reserve(fields.size());
  for (TField* field : fields) {
    // Keep the column object of a field still shown: the column properties dialog and
    // the export hold columns, and own values must survive a re-layout.
    auto kept = std::find_if(m_columns.begin(), m_columns.end(), [&](const auto& c) {
      // Slots already moved from are null and skipped, so a second field of the same name gets a
      // column of its own.
      return c && c->m_fieldName.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
    });
    std::unique_ptr<TColumn> column;
    if (kept != m_columns.end()) {
      column = std::move(*kept);
    } else {
      column = std::make_unique<TColumn>(this);
    }
    column->m_field = field;
    column->m_fieldName = field->FieldName();
    rebuilt.push_back(std::move(column));
  }
  // Columns whose field is gone are destroyed here, which ends pointers held to them. No Changed
  // notice is sent.
  m_columns = std::move(rebuilt);
}

void TDBGridColumns::RestoreDefaults() {
  BeginUpdate();
  for (auto& column : m_columns) column->RestoreDefaults();
  EndUpdate();
}

void TDBGridColumns::EndUpdate() {
  // A call without an open update does nothing; nested updates notify once, at the outermost end.
  if (m_updateCount > 0 && --m_updateCount == 0)
    Changed(nullptr, TColumnsOwner::TChange::Layout);
}

void TDBGridColumns::Changed(TColumn* column, TColumnsOwner::TChange change) {
  if (m_updateCount > 0 || !m_grid) return;
  m_grid->ColumnsChanged(column, change);
}
