/*
 * Reads a SELECT by place through a server-side scroll cursor, holding one chunk of rows at a
 * time. Read serves m_target from that chunk or has Fetch bring another, and a full chunk has its
 * successor asked for in advance. m_serverAt is the zero-based place the next FETCH starts from,
 * or -1 when unknown, and must be kept in step with whatever moves the cursor. Declare opens the
 * transaction that Close ends, so after a failure the next read starts on a new snapshot.
 */
#include "TPgScrollCursor.h"

#include "TPgConnection.h"

#include <libpq-fe.h>

TPgScrollCursor::TPgScrollCursor(TPgConnection* connection, QByteArray select, TPgParams params,
                                 std::vector<TPgValueReader::Kind> kinds, int moneyDigits,
                                 QString what)
    : m_connection(connection), m_select(std::move(select)), m_params(std::move(params)),
      m_kinds(std::move(kinds)), m_moneyDigits(moneyDigits), m_what(std::move(what)) {}

TPgScrollCursor::~TPgScrollCursor() { Close(); }

void TPgScrollCursor::Declare() {
  if (!m_cursor.isEmpty()) return;
  const QByteArray name = m_connection->NewName("rows");
  m_connection->Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", TPgParams(), false, m_what);
  try {
    m_connection->Exec("DECLARE " + name + " SCROLL CURSOR FOR " + m_select, m_params, false,
                       m_what);
  } catch (...) {
    // m_cursor is still empty, so Close would return early: the transaction has to be ended here.
    m_connection->Rollback();
    throw;
  }
  m_cursor = name;
  m_serverAt = 0;
  m_size = -1;
}

void TPgScrollCursor::Close() noexcept {
  m_chunk.reset();
  m_chunkAt = 0;
  m_ahead = false;
  if (m_cursor.isEmpty()) return;
  m_cursor.clear();
  m_serverAt = -1;
  m_connection->Forget(&m_next);
  m_connection->Rollback();
}

void TPgScrollCursor::Fetch(qint64 count) {
  const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(count) + " FROM " + m_cursor;
  // The chunk sent ahead starts at m_serverAt, so it serves only a read that goes on exactly
  // there; otherwise its answer is dropped and the cursor is moved.
  if (m_ahead && m_serverAt == m_target) {
    m_chunk = m_connection->Receive(&m_next, m_what);
  } else {
    m_chunk.reset();
    if (m_ahead) m_connection->Forget(&m_next);
    // MOVE ABSOLUTE 200 stands on the 200th row, so the next fetch starts with the 201st, which is
    // zero-based place 200.
    if (m_serverAt != m_target)
      m_connection->Exec("MOVE ABSOLUTE " + QByteArray::number(m_target) + " IN " + m_cursor,
                         TPgParams(), false, m_what);
    m_serverAt = m_target;
    m_chunk = m_connection->Exec(fetch, TPgParams(), true, m_what);
  }
  m_ahead = false;
  m_chunkAt = m_target;
  const int rows = PQntuples(m_chunk.get());
  // Past the end the server's cursor stands after the last row, not on a place.
  m_serverAt = rows < count ? -1 : m_serverAt + rows;
  if (rows == count && count == kChunk) {
    // A walk: its next chunk is asked for now and read while this one is.
    m_connection->SendAhead(fetch, &m_next, m_what);
    m_ahead = true;
  }
}

bool TPgScrollCursor::Read(TRecord& record, qint64 expected) {
  const int held = m_chunk ? PQntuples(m_chunk.get()) : 0;
  if (m_target < m_chunkAt || m_target >= m_chunkAt + held) {
    try {
      Declare();
      // A walk's chunk after the one read, or a window's rows at once.
      const bool walking = m_target == m_chunkAt + held && held == kChunk;
      Fetch(expected > 0 && !walking ? std::min<qint64>(expected, kChunk) : kChunk);
    } catch (...) {
      // The transaction failed with the statement: begin anew at the next read.
      Close();
      throw;
    }
    if (PQntuples(m_chunk.get()) == 0) return false;
  }
  ReadRow(static_cast<int>(m_target - m_chunkAt), record);
  ++m_target;
  return true;
}

void TPgScrollCursor::ReadRow(int row, TRecord& record) const {
  const PGresult* result = m_chunk.get();
  record.values.resize(m_kinds.size());
  for (std::size_t i = 0; i < m_kinds.size(); ++i)
    TPgValueReader::ReadField(result, row, static_cast<int>(i), m_kinds[i], m_moneyDigits,
                              record.values[i]);
}

qint64 TPgScrollCursor::Size() {
  if (m_size >= 0) return m_size;
  try {
    Declare();
    if (m_ahead) {
      m_connection->Forget(&m_next);
      m_ahead = false;
    }
    // Starting before the first row makes the count of rows the next MOVE passes the whole size.
    m_connection->Exec("MOVE ABSOLUTE 0 IN " + m_cursor, TPgParams(), false, m_what);
    const TPgResult moved =
        m_connection->Exec("MOVE FORWARD ALL IN " + m_cursor, TPgParams(), false, m_what);
    m_serverAt = -1;
    m_size = QByteArray(PQcmdTuples(moved.get())).toLongLong();
  } catch (...) {
    Close();
    throw;
  }
  return m_size;
}

void TPgScrollCursor::Release() noexcept {
  // The snapshot is what keeps places true: it stays. Only an answer on its way goes.
  if (m_ahead) {
    m_connection->Forget(&m_next);
    m_ahead = false;
    // The fetch sent moves the server's cursor even when its answer is not read, so the next Fetch
    // must place it anew.
    m_serverAt = -1;
  }
}
