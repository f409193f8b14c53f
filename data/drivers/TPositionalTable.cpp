#include "TPositionalTable.h"

#include "../EDatabaseError.h"

#include <algorithm>

TPositionalTable::TPositionalTable(QString name, std::vector<TDriverColumn> columns,
                                   std::unique_ptr<TRowCursor> cursor, QString readOnly,
                                   std::function<qint64()> estimate)
    : m_name(std::move(name)), m_columns(std::move(columns)), m_cursor(std::move(cursor)),
      m_readOnly(std::move(readOnly)), m_estimate(std::move(estimate)) {
  for (TDriverColumn& column : m_columns) column.readOnly = true;
}

TPositionalTable::~TPositionalTable() = default;

QString TPositionalTable::ReadOnlyReason() const { return m_readOnly; }

qint64 TPositionalTable::Position(const TRecordKey& key) const {
  if (key.size() != 1 || key[0].kind != TFieldValue::Integer || key[0].integer < 1)
    throw EDatabaseError(QStringLiteral("Record not found"));
  return key[0].integer;
}

std::vector<TRecord> TPositionalTable::ReadFrom(qint64 from, qint64 count) {
  std::vector<TRecord> records;
  if (count == 0) return records;
  if (m_cursorAt != from) m_cursor->Seek(from);
  m_cursorAt = -1;
  TRecord record;
  qint64 place = from;
  while (count < 0 || place - from < count) {
    if (!m_cursor->Read(record, count < 0 ? 0 : count - (place - from))) return records;
    record.key.assign(1, TFieldValue::FromInteger(++place));
    records.push_back(record);
  }
  m_cursorAt = place;
  return records;
}

std::vector<TRecord> TPositionalTable::Fetch(Seek seek, const TRecordKey* key, int limit,
                                             qint64 skip) {
  std::vector<TRecord> records;
  if (seek == Seek::After || seek == Seek::AtOrAfter) {
    qint64 first = key ? Position(*key) + (seek == Seek::After ? 1 : 0) : 1;
    records = ReadFrom(first - 1 + skip, limit);
  } else {
    const qint64 last =
        (key ? Position(*key) - (seek == Seek::Before ? 1 : 0) : m_cursor->Size()) - skip;
    if (last >= 1) {
      const qint64 first = limit < 0 ? 1 : std::max<qint64>(1, last - limit + 1);
      const qint64 held = static_cast<qint64>(m_block.size());
      if (first <= m_blockAt || last > m_blockAt + held) {
        // A reading goes forward: a step back would start it over from the first row.
        // The rows before are read a block at a time, so that stepping back row by row
        // starts over once a block.
        const qint64 from = std::max<qint64>(0, std::min(first - 1, last - kBlock));
        m_block = ReadFrom(from, last - from);
        m_blockAt = from;
        // Within kBlockBytes of values (pictures are large): the rows asked for stay.
        qint64 bytes = 0;
        for (const TRecord& record : m_block)
          for (const TFieldValue& value : record.values) bytes += value.bytes.size();
        std::size_t dropped = 0;
        while (bytes > kBlockBytes && m_blockAt + static_cast<qint64>(dropped) + 1 < first) {
          for (const TFieldValue& value : m_block[dropped].values) bytes -= value.bytes.size();
          ++dropped;
        }
        m_block.erase(m_block.begin(), m_block.begin() + static_cast<std::ptrdiff_t>(dropped));
        m_blockAt += static_cast<qint64>(dropped);
      }
      const qint64 end = std::min(last, m_blockAt + static_cast<qint64>(m_block.size()));
      for (qint64 place = end; place >= first; --place)
        records.push_back(m_block[static_cast<std::size_t>(place - m_blockAt - 1)]);
    }
  }
  return records;
}

void TPositionalTable::OpenCursor(const TRecordKey* key) {
  m_walked = key ? Position(*key) : 0;
  m_walking = true;
}

bool TPositionalTable::Step(TRecord& record) {
  if (!m_walking) return false;
  if (m_cursorAt != m_walked) m_cursor->Seek(m_walked);
  m_cursorAt = -1;
  if (!m_cursor->Read(record, 0)) {
    CloseCursor();
    return false;
  }
  if (record.key.size() != 1) record.key.assign(1, TFieldValue());
  TFieldValue& place = record.key[0];
  place.kind = TFieldValue::Integer;
  place.integer = ++m_walked;
  record.inserted = false;
  m_cursorAt = m_walked;
  return true;
}

void TPositionalTable::CloseCursor() {
  m_walking = false;
  m_cursorAt = -1;
  m_cursor->Release();
}

qint64 TPositionalTable::Count(const TRecordKey* before) {
  // The records before a place are the places before it: nothing to read.
  if (before) return Position(*before) - 1;
  const qint64 estimate = m_estimate ? m_estimate() : -1;
  return estimate >= 0 ? estimate : m_cursor->Size();
}

bool TPositionalTable::Exists(const TRecordKey& key) {
  return ReadFrom(Position(key) - 1, 1).size() == 1;
}

TRecordKey TPositionalTable::Insert(const std::vector<int>&, const std::vector<TFieldValue>&) {
  RaiseReadOnly();
}

TRecordKey TPositionalTable::Update(const TRecord&, const std::vector<int>&,
                                    const std::vector<TFieldValue>&) {
  RaiseReadOnly();
}

void TPositionalTable::Delete(const TRecord&) { RaiseReadOnly(); }
