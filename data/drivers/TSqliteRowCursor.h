#pragma once
#include "TRowCursor.h"
#include "TSqliteStatement.h"
#include <memory>

// A SQLite statement's rows by place. SQLite runs a statement the same way every time
// over the same data, so a place is reached again by stepping to it from the start; a
// forward walk steps on from where it stands and pays nothing for its places. The
// statement holds a read lock only while it stands inside its rows.
class TSqliteRowCursor : public TRowCursor {
public:
  explicit TSqliteRowCursor(std::unique_ptr<TSqliteStatement> statement);

  void Seek(qint64 position) override { m_target = position; }
  bool Read(TRecord& record, qint64 expected) override;
  qint64 Size() override;
  void Release() noexcept override;

private:
  std::unique_ptr<TSqliteStatement> m_statement;
  int m_columns;
  qint64 m_stepped = 0;  // rows stepped over since the statement started
  bool m_done = false;   // stepped past its last row
  qint64 m_target = 0;   // the place the next Read reads after
};
