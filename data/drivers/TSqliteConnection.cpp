/*
 * Opens an existing SQLite file, turns SQLite's result codes into EDatabaseError, and opens
 * tables, views and queries as TDriverTable objects. OpenTable looks the name up in the schema and
 * then takes one of three ways: a keyed table, a view read by place, or OpenView when records are
 * to be sorted or filtered. Views and queries pass through Describe, which derives their fields,
 * and then ByPlace, which wraps the statement in a row cursor. The statements and search functions
 * made here hold a pointer to the connection, so the tables must be destroyed before it.
 */
#include "TSqliteConnection.h"

#include "../EDatabaseError.h"
#include "../TFieldTypes.h"
#include "TPositionalTable.h"
#include "TSqliteRowCursor.h"
#include "TSqliteViewCursor.h"
#include "TViewSql.h"
#include "TSqliteStatement.h"
#include "TSqliteTable.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {
constexpr int kBusyTimeoutMs = 2000;
}

TSqliteConnection::TSqliteConnection(const TDatabaseParams& params)
    : m_name(params.name), m_path(params.path) {
  const QFileInfo info(m_path);
  if (m_path.isEmpty() || !info.exists()) {
    throw EDatabaseError(m_name == m_path
                             ? QStringLiteral("Database file '%1' does not exist").arg(m_path)
                             : QStringLiteral("Database file '%1' of database '%2' does not exist")
                                   .arg(m_path, m_name));
  }
  if (info.isDir())
    throw EDatabaseError(QStringLiteral("'%1' is a folder, not a SQLite database").arg(m_path));

  // Never SQLITE_OPEN_CREATE: a mistyped path must not leave an empty database behind.
  const QByteArray path = m_path.toUtf8();
  // A connection is used by one thread only (the program's), so SQLite's per-call
  // mutexes only cost time: every column read would take and release one.
  int rc = sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // SQLite usually hands back a handle even when opening fails. The reason must be read from it
  // before it is closed, and it must be closed or it leaks; a null handle has no reason to give.
  if (rc != SQLITE_OK) {
    const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    sqlite3_close(m_db);
    m_db = nullptr;
    // SQLite's own reason ("unable to open database file") names no file: an alias's
    // path is said beside its name.
    if (m_name != m_path)
      throw EDatabaseError(
          QStringLiteral("Cannot open database '%1' ('%2'): %3").arg(m_name, m_path, reason));
    throw EDatabaseError(QStringLiteral("Cannot open database '%1': %2").arg(m_name, reason));
  }
  // A statement that meets another program's lock retries for up to kBusyTimeoutMs before
  // SQLITE_BUSY comes back and Fail reports the lock.
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(m_db, 1);
  // A double-quoted name that names nothing must be an error, never a string literal.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

  // SQLite reads the file lazily; ask for the schema now so that a file that is no
  // database is reported when it is opened, not at the first record.
  try {
    TSqliteStatement probe(this, QStringLiteral("SELECT count(*) FROM sqlite_schema"),
                           QStringLiteral("Database '%1'").arg(m_name), false);
    probe.Step();
  } catch (...) {
    // An exception leaving a constructor means the destructor never runs, so the handle has to be
    // closed here. The probe is already destroyed by then, as it lives inside the try block.
    sqlite3_close(m_db);
    m_db = nullptr;
    throw;
  }
}

TSqliteConnection::~TSqliteConnection() {
  // Statements belong to tables, which are gone before their connection.
  sqlite3_close(m_db);
}

QStringList TSqliteConnection::Files() const {
  // SQLite's own name for the file: absolute, whatever path the alias gave.
  const QString main = QString::fromUtf8(sqlite3_db_filename(m_db, "main"));
  // An empty name means that no file stands behind the database. Otherwise the companions are only
  // named, not looked for: they may not exist at the moment.
  if (main.isEmpty()) return {};
  return {main, main + QStringLiteral("-journal"), main + QStringLiteral("-wal"),
          main + QStringLiteral("-shm")};
}

// The reason is the connection's latest error, so this must run before another call on m_db
// replaces it. Extended result codes are on, and the mask brings them back to their primary code:
// SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT. Without the mask
// such codes would fall through to the default case.
void TSqliteConnection::Fail(int rc, const QString& what) const {
  const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw EDatabaseError(
          QStringLiteral("Database '%1' is locked by another program").arg(m_name));
    case SQLITE_NOTADB:
      throw EDatabaseError(QStringLiteral("File '%1' is not a SQLite database").arg(m_path));
    case SQLITE_READONLY:
      throw EDatabaseError(QStringLiteral("Database '%1' is read-only").arg(m_name));
    case SQLITE_CONSTRAINT:
      throw EDatabaseError(QStringLiteral("%1 rejected the change: %2").arg(what, reason));
    case SQLITE_CORRUPT:
      throw EDatabaseError(QStringLiteral("Database '%1' is damaged: %2").arg(m_name, reason));
    default: throw EDatabaseError(QStringLiteral("%1: %2").arg(what, reason));
  }
}

// One bound value, ?1, switches both the filter on internal names and the extra sqlite_schema row.
// The escaped underscore matches only itself: unescaped, it would stand for any character, and a
// user's table called sqlitedata would be hidden as well. Names that differ only in case are
// ordered by the second sort term.
QStringList TSqliteConnection::TableNames(bool systemTables) {
  // The schema table describes the others and so is not listed in itself.
  TSqliteStatement st(
      this,
      QStringLiteral("SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') "
                     "AND (?1 OR name NOT LIKE 'sqlite\\_%' ESCAPE '\\') "
                     "UNION ALL SELECT 'sqlite_schema' WHERE ?1 "
                     "ORDER BY name COLLATE NOCASE, name"),
      QStringLiteral("Database '%1'").arg(m_name), false);
  st.BindInt(1, systemTables ? 1 : 0);
  QStringList names;
  while (st.Step()) names << QString::fromUtf8(st.ColumnText(0));
  return names;
}

// A SQLite statement is read by stepping, which keeps nothing to return to either way.
std::unique_ptr<TDriverTable> TSqliteConnection::OpenTable(const QString& tableName, TReading,
                                                           const TRecordView& view) {
  // The name is looked up as a value; only the name the database returns is used.
  const QString what = QStringLiteral("Table '%1'").arg(tableName);
  // The comparison ignores case as SQLite does for names, while the ordering puts an exact
  // spelling first and then a table ahead of a view.
  TSqliteStatement find(this,
                        QStringLiteral("SELECT type = 'view', name FROM sqlite_schema WHERE type "
                                       "IN ('table', 'view') AND name = ?1 COLLATE NOCASE "
                                       "ORDER BY name = ?1 DESC, type = 'view'"),
                        what, false);
  find.Bind(1, TFieldValue::FromText(tableName.toUtf8()));
  // This is also false when no row was found, so a name missing from the lookup, such as
  // sqlite_schema itself, goes on to TSqliteTable as it was typed.
  const bool isView = find.Step() && find.ColumnInt(0) != 0;
  if (!view.Empty())
    return OpenView(isView ? QString::fromUtf8(find.ColumnText(1)) : tableName, isView, view);
  if (!isView) return std::make_unique<TSqliteTable>(this, tableName);
  const QString name = QString::fromUtf8(find.ColumnText(1));
  const QString select =
      QStringLiteral("SELECT * FROM %1").arg(TSqliteTable::QuoteIdentifier(name));
  auto statement = std::make_unique<TSqliteStatement>(this, select, what, false);
  // SQLite runs the view's statement the same way each time, so numbering its rows in a
  // statement of their own gives each row the place the reading gives it.
  TPositionalTable::Answers answers;
  std::vector<TDriverColumn> columns = Describe(*statement);
  // The columns are captured by copy because the originals are moved into the table below. The
  // select text is copied too, as the search runs long after this method has returned.
  answers.find = [this, select, what, columns](const TFindRequest& request, qint64 from) {
    const TViewSql sql(TViewSql::Dialect::Sqlite, columns, TSqliteTable::QuoteIdentifier);
    const TViewSql::Clause match = sql.Match(request, 2);
    // The rows are numbered before the text is matched, so n is the place in the whole view and
    // not among the matches. Searching forwards from 5 takes the smallest n above 5, backwards the
    // largest n below it. ?1 holds the starting place, which is why Match numbers its parameter
    // from 2. The four pieces go in through one arg call, which leaves a %2 inside the view's name
    // alone.
    TSqliteStatement search(
        this,
        QStringLiteral("SELECT n FROM (SELECT row_number() OVER () AS n, * FROM (%1)) WHERE n %2 "
                       "?1 AND %3 ORDER BY n %4 LIMIT 1")
            .arg(select, request.backwards ? QStringLiteral("<") : QStringLiteral(">"), match.sql,
                 request.backwards ? QStringLiteral("DESC") : QStringLiteral("ASC")),
        what, false);
    search.BindInt(1, from);
    search.Bind(2, TFieldValue::FromText(match.values.at(0).toUtf8()));
    return search.Step() ? search.ColumnInt(0) : qint64(0);
  };
  return ByPlace(std::move(statement), std::move(columns), name, QStringLiteral("it is a view"),
                 std::move(answers));
}

// A table is opened here only to learn its stored name, columns and key; its records are then read
// by place like a view's, and so cannot be changed. A real view has no key columns, so keys stays
// empty, its records get no identity, and Locate finds nothing for it.
std::unique_ptr<TDriverTable> TSqliteConnection::OpenView(const QString& tableName, bool isView,
                                                          const TRecordView& view) {
  QString name = tableName;
  std::vector<TDriverColumn> columns;
  QStringList keys;
  QString reason = QStringLiteral("it is a view");
  if (isView) {
    TSqliteStatement all(
        this, QStringLiteral("SELECT * FROM %1").arg(TSqliteTable::QuoteIdentifier(name)),
        QStringLiteral("Table '%1'").arg(name), false);
    columns = Describe(all);
  } else {
    const TSqliteTable table(this, tableName);
    name = table.Name();
    columns = table.Columns();
    for (const QString& key : table.KeyColumns()) keys << key;
    reason = QStringLiteral("it is sorted or filtered; Unsort and Remove Filter to change it");
  }
  const QString what = QStringLiteral("Table '%1'").arg(name);
  const TViewSql sql(TViewSql::Dialect::Sqlite, columns, TSqliteTable::QuoteIdentifier);
  const TViewSql::Clause where = sql.Where(view.filter, 1);
  QStringList list;
  for (const TDriverColumn& column : columns) list << TSqliteTable::QuoteIdentifier(column.name);
  // A one-column key names a row in every view: it keeps the grid on its record.
  static const QString identity = QStringLiteral("tessera_identity");
  const bool identified = keys.size() == 1;
  // The key is selected a second time as the last column, beyond the described ones. For columns
  // id and name with key id, each row brings three values, and TPositionalTable takes the third
  // off as the record's version. A key of two or more columns gets no such value.
  if (identified) list << keys[0] + QStringLiteral(" AS ") + identity;
  const QString select =
      QStringLiteral("SELECT %1 FROM %2%3%4")
          .arg(list.join(QStringLiteral(", ")), TSqliteTable::QuoteIdentifier(name), where.sql,
               sql.OrderBy(view.sort, keys));
  auto cursor = std::make_unique<TSqliteViewCursor>(this, select, where.values, what);
  // This plain pointer is taken before the cursor is moved away. It stays valid because moving a
  // unique_ptr does not move the object, and the table that holds the answers also owns the
  // cursor.
  TSqliteViewCursor* copy = cursor.get();
  TPositionalTable::Answers answers;
  answers.find = [copy, columns](const TFindRequest& request, qint64 from) {
    const TViewSql text(TViewSql::Dialect::Sqlite, columns, TSqliteTable::QuoteIdentifier);
    return copy->Find(text.Match(request, 2), from, request.backwards);
  };
  if (identified) {
    answers.locate = [copy](const TFieldValue& value) {
      return copy->Locate(TSqliteTable::QuoteIdentifier(identity), value);
    };
    answers.identityLast = true;
  }
  return std::make_unique<TPositionalTable>(name, std::move(columns), std::move(cursor), reason,
                                            std::move(answers));
}

namespace {

// Whether `text` holds nothing SQLite would run: white space, comments, semicolons.
bool NothingToRun(sqlite3* db, const char* text) {
  // Text without a statement prepares successfully but yields a null handle. So "; -- end" gives
  // true, while "; SELECT 2" gives false, as does text that cannot be prepared. The check that
  // tail has moved keeps the loop from running forever.
  while (*text) {
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &st, &tail) != SQLITE_OK) return false;
    sqlite3_finalize(st);
    if (st) return false;
    if (tail == text) return true;
    text = tail;
  }
  return true;
}

// The bound form of a value typed for a parameter: an integer when it is written as one.
TFieldValue ParameterValue(const QString& text) {
  bool integer = false;
  const qint64 number = text.toLongLong(&integer);
  // Only text that comes back unchanged counts as an integer: 42 binds as a number, while 007 and
  // +5 stay text and keep their spelling. A number too large for 64 bits fails the conversion and
  // is bound as text too.
  if (integer && QString::number(number) == text) return TFieldValue::FromInteger(number);
  return TFieldValue::FromText(text.toUtf8());
}

}  // namespace

std::unique_ptr<TDriverTable> TSqliteConnection::OpenQuery(const QString& sql,
                                                           const TQueryParams& params, TReading) {
  const QString what = QStringLiteral("Query");
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int rc =
      sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &raw, &tail);
  if (rc != SQLITE_OK) {
    const int offset = sqlite3_error_offset(m_db);
    const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(raw);
    // SQLite counts the offset in UTF-8 bytes, the message in characters. Nine bytes before the
    // error that include one é are 8 characters, so the message says character 9. A negative
    // offset means the error points at no place in the text.
    if (offset >= 0)
      throw EDatabaseError(QStringLiteral("Query: %1 (at character %2)")
                               .arg(reason)
                               .arg(QString::fromUtf8(text.constData(), offset).size() + 1));
    Fail(rc, what);
  }
  if (!raw) throw EDatabaseError(QStringLiteral("Query: no statement given"));
  const bool readOnly = sqlite3_stmt_readonly(raw) != 0;
  const int columns = sqlite3_column_count(raw);
  const bool single = NothingToRun(m_db, tail);
  // The text of the one statement, which the cursor prepares as its own.
  const QString statementText = QString::fromUtf8(sqlite3_sql(raw));
  // The text and the properties are read before this, since they belong to the handle; the
  // refusals are raised after it, so that they do not leak it.
  sqlite3_finalize(raw);
  if (!single)
    throw EDatabaseError(
        QStringLiteral("Query: only one statement can be run, and the text holds more"));
  // Being read-only is not enough: SQLite counts BEGIN and COMMIT as read-only too, but they
  // return no columns.
  if (!readOnly || columns == 0) TDriverConnection::RaiseNotAQuery();

  auto statement = std::make_unique<TSqliteStatement>(this, statementText, what, false);
  sqlite3_stmt* st = statement->Handle();
  std::vector<bool> bound(static_cast<std::size_t>(sqlite3_bind_parameter_count(st)) + 1);
  for (const auto& [name, value] : params) {
    int index = 0;
    // The first form that matches wins. If a query uses both :a and @a, a value named a goes to :a
    // alone, and @a is reported below as having none.
    for (const char* prefix : {":", "@", "$", "?"}) {
      const QByteArray full = prefix + name.toUtf8();
      if ((index = sqlite3_bind_parameter_index(st, full.constData())) > 0) break;
    }
    if (index <= 0)
      throw EDatabaseError(QStringLiteral("Query has no parameter named '%1'").arg(name));
    statement->Bind(index, ParameterValue(value));
    bound[static_cast<std::size_t>(index)] = true;
  }
  for (int i = 1; i < static_cast<int>(bound.size()); ++i) {
    if (bound[static_cast<std::size_t>(i)]) continue;
    // A plain ? has no name, so the message gives its number instead.
    const char* name = sqlite3_bind_parameter_name(st, i);
    throw EDatabaseError(QStringLiteral("Query parameter '%1' has no value")
                             .arg(name ? QString::fromUtf8(name) : QStringLiteral("?%1").arg(i)));
  }
  // Describe may run the statement as far as its first row, so the parameters must be bound before
  // it.
  std::vector<TDriverColumn> fields = Describe(*statement);
  return ByPlace(std::move(statement), std::move(fields), QString(),
                 QStringLiteral("a query's records are not written back"));
}

// Declared types and metadata exist only for results taken straight from a table's column. For an
// expression SQLite gives a null declared type, and the first row decides instead; a NULL value
// there, or no row at all, makes the field a string.
std::vector<TDriverColumn> TSqliteConnection::Describe(TSqliteStatement& statement) {
  sqlite3_stmt* st = statement.Handle();
  const int count = sqlite3_column_count(st);
  std::vector<TDriverColumn> columns;
  bool peeked = false;
  bool hasRow = false;
  for (int i = 0; i < count; ++i) {
    TDriverColumn column;
    column.name = QString::fromUtf8(sqlite3_column_name(st, i));
    const char* declared = sqlite3_column_decltype(st, i);
    column.declaredType = declared ? QString::fromUtf8(declared) : QString();
    int autoincrement = 0;
    int notNull = 0;
    const char* database = sqlite3_column_database_name(st, i);
    const char* table = sqlite3_column_table_name(st, i);
    const char* origin = sqlite3_column_origin_name(st, i);
    if (database && table && origin)
      sqlite3_table_column_metadata(m_db, database, table, origin, nullptr, nullptr, &notNull,
                                    nullptr, &autoincrement);
    column.notNull = notNull != 0;
    column.type =
        TFieldTypes::FromDeclaredType(column.declaredType, autoincrement != 0, &column.size);
    if (!declared) {
      // Computed: typed by what it holds, as far as the first row tells.
      if (!peeked) {
        // One step serves all the computed columns: stepping again for the next one would type it
        // by a different row. Without computed columns the statement is not run here at all.
        peeked = true;
        hasRow = statement.Step();
      }
      switch (hasRow ? sqlite3_column_type(st, i) : SQLITE_NULL) {
        case SQLITE_INTEGER: column.type = ftInteger; break;
        case SQLITE_FLOAT: column.type = ftFloat; break;
        case SQLITE_BLOB: column.type = ftBlob; break;
        default: column.type = ftString; break;
      }
    }
    columns.push_back(std::move(column));
  }
  // The peek may have used up the first row; starting over lets the cursor that takes the
  // statement next read it as place 1.
  statement.Rewind();
  return columns;
}

std::unique_ptr<TDriverTable> TSqliteConnection::ByPlace(
    std::unique_ptr<TSqliteStatement> statement, std::vector<TDriverColumn> columns,
    const QString& name, const QString& readOnly, TPositionalTable::Answers answers) {
  if (columns.empty()) throw EDatabaseError(QStringLiteral("Table '%1' has no columns").arg(name));
  return std::make_unique<TPositionalTable>(
      name, std::move(columns), std::make_unique<TSqliteRowCursor>(std::move(statement)), readOnly,
      std::move(answers));
}
