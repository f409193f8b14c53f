#include "TPgRowCursor.h"

#include "../EDatabaseError.h"
#include "TPgConnection.h"

#include <libpq-fe.h>

TPgRowCursor::TPgRowCursor(TPgConnection* connection, QByteArray select, TPgParams params,
                           std::vector<TPgValueReader::Kind> kinds, int moneyDigits, QString what,
                           TReading reading)
    : m_connection(connection), m_select(std::move(select)), m_params(std::move(params)),
      m_kinds(std::move(kinds)), m_moneyDigits(moneyDigits), m_what(std::move(what)),
      m_reading(reading) {}

TPgRowCursor::~TPgRowCursor() { Close(); }

void TPgRowCursor::Declare() {
  m_connection->Revive(m_what);
  if (!m_cursor.isEmpty() && m_generation == m_connection->Generation()) return;
  if (!m_cursor.isEmpty()) {
    // The cursor and its transaction went with the connection the server dropped: the
    // reading starts anew, in a snapshot of its own.
    m_cursor.clear();
    m_ahead = false;
    m_size = -1;
    m_chunk.reset();
    m_chunkAt = 0;
  }
  m_generation = m_connection->Generation();
  const QByteArray name = m_connection->NewName("rows");
  m_connection->Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", TPgParams(), false, m_what);
  try {
    // A statement that numbers the rows as this reading reads them (Query) must scan them
    // in the same order: from the first page, not where another scan stands, and in one
    // process.
    m_connection->Exec(
        "SELECT set_config('synchronize_seqscans', 'off', true), "
        "set_config('max_parallel_workers_per_gather', '0', true)",
        TPgParams(), false, m_what);
    const QByteArray scroll = m_reading == TReading::Forward ? " NO SCROLL" : " SCROLL";
    m_connection->Exec("DECLARE " + name + scroll + " CURSOR FOR " + m_select, m_params, false,
                       m_what);
  } catch (...) {
    m_connection->Rollback();
    throw;
  }
  m_cursor = name;
  m_serverAt = 0;
}

void TPgRowCursor::Close() noexcept {
  m_size = -1;  // a new transaction sees a new snapshot
  m_chunk.reset();
  m_chunkAt = 0;
  m_ahead = false;
  if (m_cursor.isEmpty()) return;
  m_cursor.clear();
  m_serverAt = -1;
  m_connection->Forget(&m_next);
  m_connection->Rollback();
}

void TPgRowCursor::Fetch(qint64 count) {
  const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(count) + " FROM " + m_cursor;
  if (m_ahead && m_serverAt == m_target) {
    m_chunk = m_connection->Receive(&m_next, m_what);
  } else {
    m_chunk.reset();
    if (m_ahead) m_connection->Forget(&m_next);
    if (m_serverAt != m_target) {
      if (m_reading == TReading::Forward && (m_serverAt < 0 || m_serverAt > m_target))
        throw EDatabaseError(
            QStringLiteral("%1 is read once, forwards: it cannot return to record %2")
                .arg(m_what)
                .arg(m_target + 1));
      m_connection->Exec("MOVE ABSOLUTE " + QByteArray::number(m_target) + " IN " + m_cursor,
                         TPgParams(), false, m_what);
    }
    m_serverAt = m_target;
    m_chunk = m_connection->Exec(fetch, TPgParams(), true, m_what);
  }
  m_ahead = false;
  m_chunkAt = m_target;
  const int rows = PQntuples(m_chunk.get());
  // Past the end the server's cursor stands after the last row, not on a place; the rows
  // are counted then.
  if (rows < count) m_size = m_chunkAt + rows;
  m_serverAt = rows < count ? -1 : m_serverAt + rows;
  if (rows == count && count == kChunk) {
    // A walk: its next chunk is asked for now and read while this one is.
    m_connection->SendAhead(fetch, &m_next, m_what);
    m_ahead = true;
  }
}

bool TPgRowCursor::Read(TRecord& record, qint64 expected) {
  if (m_size >= 0 && m_target >= m_size) return false;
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

void TPgRowCursor::ReadRow(int row, TRecord& record) const {
  const PGresult* result = m_chunk.get();
  record.values.resize(m_kinds.size());
  for (std::size_t i = 0; i < m_kinds.size(); ++i)
    TPgValueReader::ReadField(result, row, static_cast<int>(i), m_kinds[i], m_moneyDigits,
                              record.values[i]);
}

qint64 TPgRowCursor::Size() {
  if (m_size >= 0 || m_reading == TReading::Forward) return m_size;
  try {
    Declare();
    if (m_ahead) {
      m_connection->Forget(&m_next);
      m_ahead = false;
    }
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

void TPgRowCursor::Release() noexcept {
  // The snapshot is what keeps places true: it stays. Only an answer on its way goes,
  // unless the reading cannot ask for those rows again.
  if (m_ahead && m_reading == TReading::Scrollable) {
    m_connection->Forget(&m_next);
    m_ahead = false;
    m_serverAt = -1;
  }
}

TPgResult TPgRowCursor::Query(const QByteArray& sql, const TPgParams& params) {
  try {
    Declare();
    if (m_ahead) {
      m_connection->Forget(&m_next);
      m_ahead = false;
    }
    m_serverAt = -1;
    return m_connection->Exec(sql, params, false, m_what);
  } catch (...) {
    Close();
    throw;
  }
}
