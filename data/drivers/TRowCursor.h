#pragma once
#include "../TFieldValue.h"
#include <QtGlobal>

// One reading of a relation that has no key, in the order the database gives its rows,
// able to return to any row of that reading by its place. A row's place is its only name,
// so every read of one TRowCursor must see the same rows in the same order: a driver keeps
// one snapshot for the cursor's life (PostgreSQL), or reads data that only this program's
// own statements could change between two reads (SQLite, where a writer waits for the
// reader's lock).
class TRowCursor {
public:
  virtual ~TRowCursor() = default;

  // The next Read returns the row at place `position` + 1 (places count from 1; 0 is
  // before the first row).
  virtual void Seek(qint64 position) = 0;
  // Reads the row after the cursor's place into `record`'s values and moves past it;
  // false after the last row. `expected` is how many rows the caller means to read from
  // here (0: as many as there are), so a driver can ask for them at once.
  virtual bool Read(TRecord& record, qint64 expected) = 0;
  // The number of rows.
  virtual qint64 Size() = 0;
  // Gives back what reading holds between reads (a database lock): the next Seek starts
  // anew. Never raises.
  virtual void Release() noexcept {}
};
