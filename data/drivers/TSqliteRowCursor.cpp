/*
 * Gives access by place to a statement that only steps forward: rows before the wanted place are
 * stepped over, and a place already passed makes the statement start over.
 */
#include "TSqliteRowCursor.h"

TSqliteRowCursor::TSqliteRowCursor(std::unique_ptr<TSqliteStatement> statement)
    : m_statement(std::move(statement)), m_columns(m_statement->ColumnCount()) {}

bool TSqliteRowCursor::Read(TRecord& record, qint64) {
  if (m_stepped > m_target) Release();
  try {
    // A statement that is done would start over if stepped again.
    while (!m_done && m_stepped < m_target) {
      if (!m_statement->Step()) m_done = true;
      else ++m_stepped;
    }
    if (m_done || !m_statement->Step()) {
      m_done = true;
      return false;
    }
  } catch (...) {
    Release();  // a failed step has started the statement over
    throw;
  }
  m_target = ++m_stepped;
  record.values.resize(static_cast<std::size_t>(m_columns));
  m_statement->ReadColumns(0, m_columns, record.values.data());
  return true;
}

qint64 TSqliteRowCursor::Size() {
  Release();
  qint64 rows = 0;
  try {
    while (m_statement->Step()) ++rows;
  } catch (...) {
    Release();
    throw;
  }
  Release();
  return rows;
}

// m_target is left as it is, so the next Read steps from the first row back up to the wanted
// place; Size relies on this.
void TSqliteRowCursor::Release() noexcept {
  m_statement->Rewind();
  m_stepped = 0;
  m_done = false;
}
