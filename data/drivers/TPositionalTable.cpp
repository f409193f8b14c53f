/*
 * Serves the records of a relation without a key by their place in one reading, forwards,
 * backwards and as a walk, all through the same cursor. Forward fetches, the existence check and
 * the block kept for backward fetches go through ReadFrom, while the walk reads in Step. Both
 * leave m_cursorAt at the last row read, or at -1 when the cursor's place is not known, and the
 * next read seeks unless that place is the one it needs.
 */
#include "TPositionalTable.h"

#include "../EDatabaseError.h"

#include <algorithm>

TPositionalTable::TPositionalTable(QString name, std::vector<TDriverColumn> columns,
                                   std::unique_ptr<TRowCursor> cursor, QString readOnly,
                                   Answers answers)
    : m_name(std::move(name)), m_columns(std::move(columns)), m_cursor(std::move(cursor)),
      m_readOnly(std::move(readOnly)), m_answers(std::move(answers)) {
  for (TDriverColumn& column : m_columns) column.readOnly = true;
}

TPositionalTable::~TPositionalTable() = default;

QString TPositionalTable::ReadOnlyReason() const { return m_readOnly; }

// Only the key's form is checked, not whether the row exists: place 900 of a 10-row relation
// passes, and only a read shows that it is missing.
qint64 TPositionalTable::Position(const TRecordKey& key) const {
  if (key.size() != 1 || key[0].kind != TFieldValue::Integer || key[0].integer < 1)
    throw EDatabaseError(QStringLiteral("Record not found"));
  return key[0].integer;
}

void TPositionalTable::Name(TRecord& record, qint64 place) const {
  if (record.key.size() != 1) record.key.assign(1, TFieldValue());
  TFieldValue& key = record.key[0];
  key.kind = TFieldValue::Integer;
  key.integer = place;
  record.inserted = false;
  // With 3 columns and identityLast, a row arrives with 4 values: the fourth moves into version,
  // and values is back to one per column.
  if (m_answers.identityLast && record.values.size() > m_columns.size()) {
    record.version = std::move(record.values.back());
    record.values.pop_back();
  }
}

std::vector<TRecord> TPositionalTable::ReadFrom(qint64 from, qint64 count) {
  std::vector<TRecord> records;
  if (count == 0) return records;
  if (m_cursorAt != from) m_cursor->Seek(from);
  // The place stays unknown until all the rows asked for are in: when Read throws or runs out of
  // rows, the next read seeks again.
  m_cursorAt = -1;
  TRecord record;
  qint64 place = from;
  while (count < 0 || place - from < count) {
    if (!m_cursor->Read(record, count < 0 ? 0 : count - (place - from))) return records;
    Name(record, ++place);
    records.push_back(record);
  }
  m_cursorAt = place;
  return records;
}

std::vector<TRecord> TPositionalTable::Fetch(Seek seek, const TRecordKey* key, int limit,
                                             qint64 skip) {
  std::vector<TRecord> records;
  if (seek == Seek::After || seek == Seek::AtOrAfter) {
    // After key 5 with skip 2, first is 6 and ReadFrom(7) begins at row 8; without a key, the
    // reading begins at row 1 plus skip.
    qint64 first = key ? Position(*key) + (seek == Seek::After ? 1 : 0) : 1;
    records = ReadFrom(first - 1 + skip, limit);
  } else {
    const qint64 last =
        (key ? Position(*key) - (seek == Seek::Before ? 1 : 0) : m_cursor->Size()) - skip;
    if (last >= 1) {
      const qint64 first = limit < 0 ? 1 : std::max<qint64>(1, last - limit + 1);
      const qint64 held = static_cast<qint64>(m_block.size());
      // m_block holds the places m_blockAt + 1 to m_blockAt + held. With last 1200 and limit 10,
      // first is 1191 and places 701 to 1200 are read, so a following fetch before 1191 needs no
      // reading, as long as the byte limit dropped none of its rows.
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
        // The front row is now a later place: without this step the block's indexes would give the
        // wrong rows.
        m_blockAt += static_cast<qint64>(dropped);
      }
      // The reading may end before last, which leaves the block shorter than asked. The records go
      // out in descending order of place.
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
  // Other reads between two steps may have moved the cursor; m_walked keeps the walk's own place,
  // so the walk goes on from there.
  if (m_cursorAt != m_walked) m_cursor->Seek(m_walked);
  m_cursorAt = -1;
  if (!m_cursor->Read(record, 0)) {
    CloseCursor();
    return false;
  }
  Name(record, ++m_walked);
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
  const qint64 estimate = m_answers.estimate ? m_answers.estimate() : -1;
  return estimate >= 0 ? estimate : m_cursor->Size();
}

bool TPositionalTable::Exists(const TRecordKey& key) {
  return ReadFrom(Position(key) - 1, 1).size() == 1;
}

std::optional<TRecordKey> TPositionalTable::Find(const TFindRequest& request,
                                                 const TRecordKey* from) {
  if (!m_answers.find) return TDriverTable::Find(request, from);
  qint64 place = from ? Position(*from) : 0;
  // The search leaves out its starting place, so a backward search from the end starts one past
  // the last row: at 11 for 10 rows.
  if (!from && request.backwards) place = m_cursor->Size() + 1;
  // The search is a statement of its own: the reading goes on afresh after it.
  m_cursorAt = -1;
  const qint64 found = m_answers.find(request, place);
  if (found <= 0) return std::nullopt;
  return TRecordKey{TFieldValue::FromInteger(found)};
}

TFieldValue TPositionalTable::Identity(const TRecord& record) const {
  return m_answers.identityLast ? record.version : TFieldValue();
}

std::optional<TRecordKey> TPositionalTable::Locate(const TFieldValue& identity) {
  if (!m_answers.locate || identity.kind == TFieldValue::Null) return std::nullopt;
  m_cursorAt = -1;
  const qint64 found = m_answers.locate(identity);
  if (found <= 0) return std::nullopt;
  return TRecordKey{TFieldValue::FromInteger(found)};
}

TRecordKey TPositionalTable::Insert(const std::vector<int>&, const std::vector<TFieldValue>&) {
  RaiseReadOnly();
}

TRecordKey TPositionalTable::Update(const TRecord&, const std::vector<int>&,
                                    const std::vector<TFieldValue>&) {
  RaiseReadOnly();
}

void TPositionalTable::Delete(const TRecord&) { RaiseReadOnly(); }
