/*
 * Copies the result of a select into a temporary table and serves its rows by rowid, counted from
 * 1. Seek only sets m_target; Read moves the statement there if m_at shows it standing elsewhere,
 * then steps. Find and Locate run statements of their own and return a place, so they leave the
 * reading position alone.
 */
#include "TSqliteViewCursor.h"

#include "TSqliteConnection.h"
#include "TSqliteTable.h"

namespace {
int s_views = 0;  // names the copies apart within the process

// Binds the values as text to consecutive parameters from `first`.
void BindTexts(TSqliteStatement& st, int first, const QStringList& values) {
  for (int i = 0; i < values.size(); ++i)
    st.Bind(first + i, TFieldValue::FromText(values[i].toUtf8()));
}
}  // namespace

TSqliteViewCursor::TSqliteViewCursor(TSqliteConnection* connection, const QString& select,
                                     const QStringList& values, const QString& what)
    : m_connection(connection), m_what(what) {
  m_table = QStringLiteral("temp.") +
            TSqliteTable::QuoteIdentifier(QStringLiteral("tessera_view_%1").arg(++s_views));
  // Rows are inserted in the order the statement gives them, and rowids count from 1.
  TSqliteStatement copy(connection, QStringLiteral("CREATE TABLE %1 AS %2").arg(m_table, select),
                        what, false);
  BindTexts(copy, 1, values);
  copy.Step();
  try {
    TSqliteStatement count(connection, QStringLiteral("SELECT count(*) FROM %1").arg(m_table), what,
                           false);
    // The copy is never written to again, so this one count serves Size for the cursor's whole
    // life.
    count.Step();
    m_size = count.ColumnInt(0);
    m_read = std::make_unique<TSqliteStatement>(
        connection, QStringLiteral("SELECT * FROM %1 WHERE rowid > ?1 ORDER BY rowid").arg(m_table),
        what, true);
    m_columns = m_read->ColumnCount();
  } catch (...) {
    // The destructor doesn't run when a constructor throws, so the table has to be dropped here.
    Release();
    TSqliteStatement drop(connection, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_table), what,
                          false);
    drop.Step();
    throw;
  }
}

TSqliteViewCursor::~TSqliteViewCursor() {
  // An unfinished read would keep the table locked and make the DROP fail.
  m_read.reset();
  try {
    TSqliteStatement drop(m_connection, QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_table),
                          m_what, false);
    drop.Step();
  } catch (...) {
    // The connection closes next and takes its temporary tables with it.
  }
}

// After Seek(10) the statement is bound to 10 and yields row 11, leaving both places at 11, so the
// next Read merely steps to 12. Only the record's values are filled.
bool TSqliteViewCursor::Read(TRecord& record, qint64) {
  if (m_at != m_target) {
    m_read->Reset();
    m_read->BindInt(1, m_target);
    m_at = m_target;
  }
  bool row = false;
  try {
    row = m_read->Step();
  } catch (...) {
    m_at = -1;
    throw;
  }
  if (!row) {
    // Forces a fresh start next time: stepping a finished statement would rerun it from its old
    // binding. The target stays, so reading again at the end returns false again.
    m_at = -1;
    return false;
  }
  m_at = ++m_target;
  record.values.resize(static_cast<std::size_t>(m_columns));
  m_read->ReadColumns(0, m_columns, record.values.data());
  return true;
}

// Keeps m_target, so the next Read carries on from the same place. m_read is still null if the
// constructor failed before preparing it.
void TSqliteViewCursor::Release() noexcept {
  if (m_read) m_read->Rewind();
  m_at = -1;
}

// From place 3 of 5, a forward search tries 4 and 5, a backward one 2 and 1. The condition is
// joined by a bare AND, so it must hold together as one term.
qint64 TSqliteViewCursor::Find(const TViewSql::Clause& condition, qint64 from, bool backwards) {
  TSqliteStatement find(
      m_connection,
      QStringLiteral("SELECT rowid FROM %1 WHERE rowid %2 ?1 AND %3 ORDER BY "
                     "rowid %4 LIMIT 1")
          .arg(m_table, backwards ? QStringLiteral("<") : QStringLiteral(">"), condition.sql,
               backwards ? QStringLiteral("DESC") : QStringLiteral("ASC")),
      m_what, false);
  find.BindInt(1, from);
  BindTexts(find, 2, condition.values);
  return find.Step() ? find.ColumnInt(0) : 0;
}

// The lowest place wins among duplicates, and a null value finds nothing because = never holds for
// NULL.
qint64 TSqliteViewCursor::Locate(const QString& column, const TFieldValue& value) {
  TSqliteStatement find(m_connection,
                        QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ?1 ORDER BY rowid LIMIT 1")
                            .arg(m_table, column),
                        m_what, false);
  find.Bind(1, value);
  return find.Step() ? find.ColumnInt(0) : 0;
}
