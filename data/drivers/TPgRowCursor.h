#pragma once
#include "TPgResult.h"
#include "TPgValueReader.h"
#include "../TReading.h"
#include "TRowCursor.h"
#include <QString>
#include <vector>

class TPgConnection;

// A relation's or a query's rows by place, through one server-side cursor in a read-only
// transaction of repeatable-read isolation: every read sees the one snapshot the cursor
// was declared in, so a place names the same row for the cursor's whole life, however the
// server orders its scans. The transaction lasts as long as the cursor (the connection is
// the cursor's own), and is begun at the first read.
//
// A Scrollable reading declares a SCROLL cursor, which returns to any place. A Forward
// reading declares a NO SCROLL cursor, which the server need not keep rows for: it
// passes places only forwards, and counts no rows (Size is -1).
//
// Rows come in chunks: as many as the reader says it will read, and a walk's chunks of
// kChunk rows are asked for one ahead, so that the server reads while the walk's reader
// works. Memory holds two chunks.
class TPgRowCursor : public TRowCursor {
public:
  static constexpr int kChunk = 1000;

  // `select` is the statement, its parameters `params` (text), each result column read
  // as `kinds` says.
  TPgRowCursor(TPgConnection* connection, QByteArray select, TPgParams params,
               std::vector<TPgValueReader::Kind> kinds, int moneyDigits, QString what,
               TReading reading);
  ~TPgRowCursor() override;

  // Declares the cursor now, so that a statement the server will not run as a cursor's
  // query is refused at once (reads declare it anyway).
  void Declare();
  void Seek(qint64 position) override { m_target = position; }
  bool Read(TRecord& record, qint64 expected) override;
  qint64 Size() override;
  void Release() noexcept override;
  // Runs one statement in the reading's transaction, so that it sees the reading's
  // snapshot; the reading goes on afterwards from where the caller seeks.
  TPgResult Query(const QByteArray& sql, const TPgParams& params);

private:
  void Fetch(qint64 count);
  void Close() noexcept;  // ends the transaction; the next read declares anew
  void ReadRow(int row, TRecord& record) const;

  TPgConnection* m_connection;
  QByteArray m_select;
  TPgParams m_params;
  std::vector<TPgValueReader::Kind> m_kinds;
  int m_moneyDigits;
  QString m_what;
  TReading m_reading;
  QByteArray m_cursor;   // empty until declared
  int m_generation = 0;  // the connection's, when the cursor was declared
  qint64 m_size = -1;    // counted once, or seen at the end: the snapshot never changes
  qint64 m_target = 0;
  // The chunk read holds the rows after place m_chunkAt; the server's cursor stands at
  // place m_serverAt (-1 when unknown), and a chunk asked for ahead starts after it.
  TPgResult m_chunk;
  qint64 m_chunkAt = 0;
  qint64 m_serverAt = -1;
  TPgResult m_next;
  bool m_ahead = false;
};
