#pragma once
#include "TRowCursor.h"
#include "TSqliteStatement.h"
#include "TViewSql.h"
#include <memory>

class TSqliteConnection;

// The rows of a view of one relation (filtered and sorted by the database, see
// TRecordView), copied once into a temporary table of the connection in their order, so
// that a row's place is that table's rowid: any place is reached by an index seek, in
// either direction, and the database searches the rows by place. The copy lives in
// SQLite's temporary storage (a file unless the build says otherwise), never in the
// program's memory, and goes with the cursor. It is the rows as they were when the view
// was made.
class TSqliteViewCursor : public TRowCursor {
public:
  // `select` reads the rows in order with its parameters `values`; `what` names the
  // relation in messages. Raises what the database raises for the statement.
  TSqliteViewCursor(TSqliteConnection* connection, const QString& select, const QStringList& values,
                    const QString& what);
  ~TSqliteViewCursor() override;

  void Seek(qint64 position) override { m_target = position; }
  bool Read(TRecord& record, qint64 expected) override;
  qint64 Size() override { return m_size; }
  void Release() noexcept override;

  // The place of the first row after `from` (backwards: the last before it) where
  // `condition` (its parameters numbered from 2) holds; 0 when none.
  qint64 Find(const TViewSql::Clause& condition, qint64 from, bool backwards);
  // The place of the row whose column `column` (quoted) holds `value`; 0 when none.
  qint64 Locate(const QString& column, const TFieldValue& value);

private:
  TSqliteConnection* m_connection;
  QString m_what;
  QString m_table;  // quoted, in the temp schema
  qint64 m_size = 0;
  std::unique_ptr<TSqliteStatement> m_read;
  int m_columns = 0;
  qint64 m_at = -1;  // the place the read statement stands after, -1 when not started
  qint64 m_target = 0;
};
