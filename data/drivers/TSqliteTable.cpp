/*
 * Reads and writes the records of one SQLite table, each identified by its rowid or, where that
 * can't be selected, by its primary key. The constructor settles the stored name, the columns and
 * the key expressions, and all later SQL is built from them, so they must not change once
 * statements are cached. Record reads select the key, unless a column already carries it, and then
 * the columns; ReadRecord turns that layout back into a record. Fetch, Count, Exists and Delete
 * reuse statements from m_cache, while a walk keeps its own in m_cursor. Updates and deletions
 * match the record as it was read, and NotAsRead picks the error when they change nothing.
 */
#include "TSqliteTable.h"

#include "TViewSql.h"

#include "../EDatabaseError.h"
#include "../TFieldTypes.h"
#include "TSqliteConnection.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Slots of the statement cache.
enum Slot {
  // The four seek slots must keep the order of the Seek values: Fetch adds the seek to kFetchAfter
  // and indexes its operators with the same number, so 2 means both kFetchBefore and "<".
  kFetchAfter,
  kFetchAtOrAfter,
  kFetchBefore,
  kFetchAtOrBefore,
  kFetchFirst,
  kFetchLast,
  kCursorFromStart,
  kCursorAfter,
  kCountAll,
  kCountBefore,
  kExists,
  kDelete,
  // Must stay last, since the constructor sizes m_cache with it.
  kSlotCount
};

}  // namespace

// Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b" and the name
// can't end its own quoting.
QString TSqliteTable::QuoteIdentifier(const QString& name) {
  QString quoted = name;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

TSqliteTable::TSqliteTable(TSqliteConnection* connection, const QString& tableName)
    : m_connection(connection) {
  // A zero character would cut the name short where it is passed on as a C string, as for the
  // column metadata below.
  if (tableName.isEmpty() || tableName.contains(QChar(0))) connection->RaiseNoSuchTable(tableName);
  const QString what = QStringLiteral("Table '%1'").arg(tableName);

  // The name is looked up as a value; only the name the database returns is used.
  if (tableName.compare(QLatin1String("sqlite_schema"), Qt::CaseInsensitive) == 0 ||
      tableName.compare(QLatin1String("sqlite_master"), Qt::CaseInsensitive) == 0) {
    // The schema table has no row describing itself, so the lookup below would not find it.
    m_name = QStringLiteral("sqlite_schema");
  } else {
    TSqliteStatement find(connection,
                          QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                         "AND name = ?1 COLLATE NOCASE"),
                          what, false);
    find.Bind(1, TFieldValue::FromText(tableName.toUtf8()));
    if (!find.Step()) connection->RaiseNoSuchTable(tableName);
    // The match ignores ASCII case, so the stored spelling replaces the caller's from here on.
    m_name = QString::fromUtf8(find.ColumnText(0));
  }
  m_quotedName = QuoteIdentifier(m_name);

  TSqliteStatement info(connection,
                        QStringLiteral("SELECT name, type, \"notnull\", pk, hidden "
                                       "FROM pragma_table_xinfo(?1)"),
                        what, false);
  info.Bind(1, TFieldValue::FromText(m_name.toUtf8()));
  std::vector<std::pair<int, QString>> primaryKey;
  const QByteArray nameUtf8 = m_name.toUtf8();
  while (info.Step()) {
    const int hidden = static_cast<int>(info.ColumnInt(4));
    if (hidden == 1) continue;  // a virtual table's hidden column
    TDriverColumn column;
    column.name = QString::fromUtf8(info.ColumnText(0));
    column.declaredType = QString::fromUtf8(info.ColumnText(1));
    column.notNull = info.ColumnInt(2) != 0;
    column.readOnly = hidden == 2 || hidden == 3;  // generated columns
    // The column's place in the primary key counted from 1, or 0 when it is not part of it.
    const int pk = static_cast<int>(info.ColumnInt(3));
    if (pk > 0) primaryKey.emplace_back(pk, column.name);
    int autoinc = 0;
    const QByteArray columnUtf8 = column.name.toUtf8();
    if (pk > 0)
      sqlite3_table_column_metadata(connection->Handle(), "main", nameUtf8.constData(),
                                    columnUtf8.constData(), nullptr, nullptr, nullptr, nullptr,
                                    &autoinc);
    column.type = TFieldTypes::FromDeclaredType(column.declaredType, autoinc != 0, &column.size);
    m_columns.push_back(std::move(column));
  }
  if (m_columns.empty()) connection->RaiseNoSuchTable(tableName);

  // The rowid goes by three names; a table may use some of them for its own columns.
  QString rowid;
  for (const char* candidate : {"rowid", "_rowid_", "oid"}) {
    bool taken = false;
    for (const auto& c : m_columns)
      if (c.name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0) taken = true;
    if (!taken) {
      rowid = QLatin1String(candidate);
      break;
    }
  }
  bool hasRowid = false;
  // The candidate goes into the probe unquoted: SQLite can take a double-quoted name that matches
  // no column for a string literal, and the probe would then succeed on a table without a rowid.
  // The statement is only prepared, never stepped.
  if (!rowid.isEmpty()) {
    // A table WITHOUT ROWID fails to prepare this.
    const QByteArray probe =
        QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(rowid, m_quotedName).toUtf8();
    sqlite3_stmt* st = nullptr;
    hasRowid =
        sqlite3_prepare_v2(connection->Handle(), probe.constData(), -1, &st, nullptr) == SQLITE_OK;
    // SQLite names the column a rowid stands for as the rowid's origin, and "rowid"
    // when it stands for none: a column it names holds the key itself.
    const char* origin = hasRowid ? sqlite3_column_origin_name(st, 0) : nullptr;
    // With "id INTEGER PRIMARY KEY" the origin is "id", and m_keyColumn becomes that column's
    // index. A key column itself called "rowid" is not recognised here; m_keyColumn stays -1 and
    // the key is simply selected a second time. The origin string belongs to the statement, so it
    // is used before the finalize.
    if (origin && qstricmp(origin, "rowid") != 0) {
      const QString name = QString::fromUtf8(origin);
      for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
          m_keyColumn = static_cast<int>(i);
    }
    sqlite3_finalize(st);
  }
  if (hasRowid) {
    m_keyColumns.push_back(rowid);
  } else {
    // Sorting by key position matters because columns arrive in table order: for columns a, b with
    // PRIMARY KEY (b, a) the pairs are (2, a) and (1, b), and the key must come out as b, a.
    std::sort(primaryKey.begin(), primaryKey.end());
    for (const auto& [order, name] : primaryKey) m_keyColumns.push_back(QuoteIdentifier(name));
  }
  if (m_keyColumns.empty())
    throw EDatabaseError(
        QStringLiteral("Table '%1' has no key to order its records by").arg(m_name));
  // Every read selects the table's columns and its selected key, and a result holds at
  // most SQLite's column limit.
  const qsizetype limit = sqlite3_limit(connection->Handle(), SQLITE_LIMIT_COLUMN, -1);
  // Needs m_keyColumn and m_keyColumns settled. With a limit of 2000 and a separately selected
  // rowid, 1999 columns still fit. Passing -1 to sqlite3_limit reads the limit without changing
  // it.
  const qsizetype keys = SelectedKeyCount();
  if (keys + static_cast<qsizetype>(m_columns.size()) > limit)
    throw EDatabaseError(
        QStringLiteral("Table '%1' has too many columns to be read: %2, of which at most %3 "
                       "can be read with its key")
            .arg(m_name)
            .arg(m_columns.size())
            .arg(limit - keys));
  m_cache.resize(kSlotCount);
}

TSqliteTable::~TSqliteTable() = default;

// Also the index of the first table column in a row selected with SelectList, which is how
// ReadRecord uses it. A key held by a column is always the rowid, hence a single value.
int TSqliteTable::SelectedKeyCount() const {
  return m_keyColumn >= 0 ? 0 : static_cast<int>(m_keyColumns.size());
}

QString TSqliteTable::SelectList() const {
  QStringList parts;
  for (int i = 0; i < SelectedKeyCount(); ++i) parts << m_keyColumns[static_cast<size_t>(i)];
  for (const auto& c : m_columns) parts << QuoteIdentifier(c.name);
  return parts.join(QStringLiteral(", "));
}

// Parentheses make this a row value, so a key of several columns is compared left to right as one
// unit: (1, 9) comes before (2, 0).
QString TSqliteTable::KeyTuple() const {
  QStringList parts;
  for (const auto& k : m_keyColumns) parts << k;
  return u'(' + parts.join(QStringLiteral(", ")) + u')';
}

// Plain "?" parameters are numbered by their position in the finished text, so callers must bind
// in the order in which they splice this in.
QString TSqliteTable::KeyParams() const {
  QStringList parts;
  for (size_t i = 0; i < m_keyColumns.size(); ++i) parts << QStringLiteral("?");
  return u'(' + parts.join(QStringLiteral(", ")) + u')';
}

// DESC has to follow each key column, because SQL applies it to one term only; a single one at the
// end would reverse just the last column.
QString TSqliteTable::KeyOrder(bool descending) const {
  QStringList parts;
  for (const auto& k : m_keyColumns)
    parts << k + (descending ? QStringLiteral(" DESC") : QString());
  return parts.join(QStringLiteral(", "));
}

QString TSqliteTable::ReturningKey() const {
  QStringList parts;
  for (const auto& k : m_keyColumns) parts << k;
  return parts.join(QStringLiteral(", "));
}

// `sql` runs only when the slot is empty, so its text may depend on the slot and the table but on
// nothing else that varies between calls. A reused statement comes back reset with its bindings
// cleared, so a caller must be finished with a slot before asking for it again. If preparing
// raises, the slot stays empty and the next call tries again.
TSqliteStatement& TSqliteTable::Cached(int slot, const std::function<QString()>& sql) {
  auto& st = m_cache[slot];
  if (!st)
    st = std::make_unique<TSqliteStatement>(m_connection, sql(),
                                            QStringLiteral("Table '%1'").arg(m_name), true);
  else st->Reset();
  return *st;
}

// Guards the binding of keys: a key that is too short would leave parameters unbound, which SQLite
// reads as NULL, and the comparison would quietly go wrong.
void TSqliteTable::CheckKey(const TRecordKey& key) const {
  if (key.size() != m_keyColumns.size())
    throw EDatabaseError(QStringLiteral("Record not found in table '%1'").arg(m_name));
}

void TSqliteTable::BindKey(TSqliteStatement& st, int first, const TRecordKey& key) const {
  CheckKey(key);
  for (size_t i = 0; i < key.size(); ++i) st.Bind(first + static_cast<int>(i), key[i]);
}

// Expects a row selected with SelectList. Every value is overwritten, so a reused record keeps
// nothing of its previous row.
void TSqliteTable::ReadRecord(TSqliteStatement& st, TRecord& record) const {
  const int keys = static_cast<int>(m_keyColumns.size());
  record.key.resize(keys);
  record.values.resize(m_columns.size());
  // Read into the buffers `record` already holds: a walk that hands the same record
  // back for every row allocates nothing per row.
  st.ReadColumns(SelectedKeyCount(), static_cast<int>(m_columns.size()), record.values.data());
  if (m_keyColumn >= 0) {
    // An integer: nothing but the number to copy.
    TFieldValue& key = record.key[0];
    const TFieldValue& value = record.values[static_cast<size_t>(m_keyColumn)];
    // The key's bytes must already be null for the short path, since it doesn't clear them; a key
    // still holding bytes from earlier use takes the full assignment.
    if (value.kind == TFieldValue::Integer && key.bytes.isNull()) {
      key.kind = TFieldValue::Integer;
      key.integer = value.integer;
      key.real = 0;
    } else {
      key = value;
    }
  } else {
    st.ReadColumns(0, keys, record.key.data());
  }
  record.inserted = false;
}

// Rows come back nearest to the key first, so a backward seek yields descending order: Before key
// 10 over keys 1 to 20 with limit 3 and skip 1 gives 8, 7, 6. Without a key, the forward seeks
// start at the first record and the backward ones at the last.
std::vector<TRecord> TSqliteTable::Fetch(Seek seek, const TRecordKey* key, int limit, qint64 skip) {
  const bool descending = seek == Seek::Before || seek == Seek::AtOrBefore;
  auto sql = [&](const QString& where) {
    return QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY %4 LIMIT ? OFFSET ?")
        .arg(SelectList(), m_quotedName, where, KeyOrder(descending));
  };
  TSqliteStatement* st = nullptr;
  int next = 1;
  if (!key) {
    st = &Cached(descending ? kFetchLast : kFetchFirst, [&] { return sql(QString()); });
  } else {
    static const char* const ops[] = {">", ">=", "<", "<="};
    const int slot = kFetchAfter + static_cast<int>(seek);
    st = &Cached(slot, [&] {
      return sql(
          QStringLiteral("WHERE %1 %2 %3")
              .arg(KeyTuple(), QString::fromLatin1(ops[static_cast<int>(seek)]), KeyParams()));
    });
    BindKey(*st, 1, *key);
    // Limit and offset follow the key's parameters: 1 and 2 without a key, 3 and 4 after a key of
    // two columns.
    next += static_cast<int>(key->size());
  }
  st->BindInt(next, limit);
  st->BindInt(next + 1, skip);
  std::vector<TRecord> records;
  TRecord record;
  while (st->Step()) {
    ReadRecord(*st, record);
    // The vector gets a copy and `record` is read into again. ReadColumns writes only into buffers
    // that are not shared, so rows already stored stay as they are.
    records.push_back(record);
  }
  // Ends the read at once; a cached statement left inside its rows would go on holding its lock.
  st->Reset();
  return records;
}

// The walk gets a statement of its own because it stays open between calls, where a cached one
// would be reset by its next user. Opening replaces any walk in progress. The record at `key`
// itself is left out.
void TSqliteTable::OpenCursor(const TRecordKey* key) {
  const QString head = QStringLiteral("SELECT %1 FROM %2 ").arg(SelectList(), m_quotedName);
  const QString tail = QStringLiteral(" ORDER BY %1").arg(KeyOrder(false));
  const QString what = QStringLiteral("Table '%1'").arg(m_name);
  if (!key) {
    m_cursor = std::make_unique<TSqliteStatement>(m_connection, head + tail, what, false);
  } else {
    m_cursor = std::make_unique<TSqliteStatement>(
        m_connection, head + QStringLiteral("WHERE %1 > %2").arg(KeyTuple(), KeyParams()) + tail,
        what, false);
    BindKey(*m_cursor, 1, *key);
  }
}

bool TSqliteTable::Step(TRecord& record) {
  // A finished walk keeps returning false; stepping the finished statement again would start it
  // over from the first row.
  if (!m_cursor) return false;
  if (!m_cursor->Step()) {
    m_cursor.reset();  // done: release the read lock at once
    return false;
  }
  ReadRecord(*m_cursor, record);
  return true;
}

void TSqliteTable::CloseCursor() { m_cursor.reset(); }

// With `before`, counts the keys strictly below it, which is that key's place from 0: among keys
// 2, 5 and 9, counting before 9 gives 2. The key itself need not exist.
qint64 TSqliteTable::Count(const TRecordKey* before) {
  TSqliteStatement* st;
  if (!before) {
    st = &Cached(kCountAll,
                 [&] { return QStringLiteral("SELECT count(*) FROM %1").arg(m_quotedName); });
  } else {
    st = &Cached(kCountBefore, [&] {
      return QStringLiteral("SELECT count(*) FROM %1 WHERE %2 < %3")
          .arg(m_quotedName, KeyTuple(), KeyParams());
    });
    BindKey(*st, 1, *before);
  }
  // count(*) without grouping gives exactly one row, even for an empty table, so the result of the
  // step needs no check.
  st->Step();
  const qint64 n = st->ColumnInt(0);
  st->Reset();
  return n;
}

bool TSqliteTable::Exists(const TRecordKey& key) {
  auto& st = Cached(kExists, [&] {
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3")
        .arg(m_quotedName, KeyTuple(), KeyParams());
  });
  BindKey(st, 1, key);
  const bool found = st.Step();
  st.Reset();
  return found;
}

// The match's parameter is numbered after the key's, whether or not `from` is given: with a key of
// two columns, `from` takes 1 and 2 and the searched text 3. The record at `from` is excluded, and
// the order follows the direction, so the first row is the nearest match.
std::optional<TRecordKey> TSqliteTable::Find(const TFindRequest& request, const TRecordKey* from) {
  const int keys = static_cast<int>(m_keyColumns.size());
  const TViewSql::Clause match =
      TViewSql(TViewSql::Dialect::Sqlite, m_columns, QuoteIdentifier).Match(request, keys + 1);
  QString where;
  if (from) {
    CheckKey(*from);
    where = KeyTuple() + (request.backwards ? QStringLiteral(" < ") : QStringLiteral(" > ")) +
            KeyParams() + QStringLiteral(" AND ");
  }
  TSqliteStatement find(
      m_connection,
      QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 ORDER BY %5 LIMIT 1")
          .arg(ReturningKey(), m_quotedName, where, match.sql, KeyOrder(request.backwards)),
      QStringLiteral("Table '%1'").arg(m_name), false);
  if (from) BindKey(find, 1, *from);
  find.Bind(keys + 1, TFieldValue::FromText(match.values.at(0).toUtf8()));
  if (!find.Step()) return std::nullopt;
  TRecordKey key(static_cast<std::size_t>(keys));
  for (int i = 0; i < keys; ++i) key[static_cast<std::size_t>(i)] = find.Column(i);
  return key;
}

// `values` pairs with `columns` by position, and `columns` holds indexes into m_columns. The text
// varies with the columns given, so the statement isn't cached. RETURNING hands back the key as
// stored, including a rowid SQLite assigned.
TRecordKey TSqliteTable::Insert(const std::vector<int>& columns,
                                const std::vector<TFieldValue>& values) {
  QString sql;
  // SQLite accepts no empty column list, so a record without values needs its own form.
  if (columns.empty()) {
    sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2")
              .arg(m_quotedName, ReturningKey());
  } else {
    QStringList names, params;
    for (int c : columns) {
      names << QuoteIdentifier(m_columns.at(c).name);
      params << QStringLiteral("?");
    }
    sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
              .arg(m_quotedName, names.join(QStringLiteral(", ")),
                   params.join(QStringLiteral(", ")), ReturningKey());
  }
  TSqliteStatement st(m_connection, sql, QStringLiteral("Table '%1'").arg(m_name), false);
  for (size_t i = 0; i < values.size(); ++i) st.Bind(static_cast<int>(i) + 1, values[i]);
  // Stepped once: a statement that is done runs again if stepped once more.
  if (!st.Step()) RaiseInsertDropped();
  TRecordKey key;
  for (size_t i = 0; i < m_keyColumns.size(); ++i) key.push_back(st.Column(static_cast<int>(i)));
  return key;
}

// IS rather than = because a column read as NULL must match a NULL still there, and NULL = NULL is
// not true in SQL.
QString TSqliteTable::AsRead() const {
  // One row value, not a chain of ANDs: a chain as long as a wide table's columns is
  // deeper than SQLite lets an expression be.
  QStringList columns, params;
  for (const auto& c : m_columns) {
    columns << QuoteIdentifier(c.name);
    params << QStringLiteral("?");
  }
  return QStringLiteral("%1 = %2 AND (%3) IS (%4)")
      .arg(KeyTuple(), KeyParams(), columns.join(QStringLiteral(", ")),
           params.join(QStringLiteral(", ")));
}

// Follows the parameter order of AsRead, the key and then every column: for a key of one and three
// columns starting at 3, the key takes 3 and the columns 4 to 6. Values missing at the end of the
// record are compared as NULL.
void TSqliteTable::BindAsRead(TSqliteStatement& st, int first, const TRecord& original) const {
  BindKey(st, first, original.key);
  first += static_cast<int>(original.key.size());
  for (std::size_t i = 0; i < m_columns.size(); ++i)
    st.Bind(first + static_cast<int>(i),
            i < original.values.size() ? original.values[i] : TFieldValue());
}

// Called once a write has changed nothing. If the key exists but the row no longer matches, it was
// changed; if it is gone, or still matches and the write was dropped all the same,
// RaiseUpdateDropped reports it.
void TSqliteTable::NotAsRead(const TRecord& original) {
  if (Exists(original.key)) {
    TSqliteStatement st(m_connection,
                        QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(m_quotedName, AsRead()),
                        QStringLiteral("Table '%1'").arg(m_name), false);
    BindAsRead(st, 1, original);
    if (!st.Step()) RaiseChangedSince();
  }
  RaiseUpdateDropped(original.key);
}

TRecordKey TSqliteTable::Update(const TRecord& original, const std::vector<int>& columns,
                                const std::vector<TFieldValue>& values) {
  CheckKey(original.key);
  // An UPDATE needs at least one assignment, so with nothing to set the key is returned without
  // running any SQL.
  if (columns.empty()) return original.key;
  QStringList sets;
  for (int c : columns) sets << QuoteIdentifier(m_columns.at(c).name) + QStringLiteral(" = ?");
  const QString sql =
      QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
          .arg(m_quotedName, sets.join(QStringLiteral(", ")), AsRead(), ReturningKey());
  TSqliteStatement st(m_connection, sql, QStringLiteral("Table '%1'").arg(m_name), false);
  int i = 1;
  for (const auto& v : values) st.Bind(i++, v);
  // The new values come first in the text, so the comparison with the old ones starts where they
  // end.
  BindAsRead(st, i, original);
  // Stepped once, as Insert: the key is unique, so at most one row comes back.
  if (!st.Step()) NotAsRead(original);
  // Read from the updated row, because the change may have set a key column: a record moved from
  // key 3 to 5 returns 5.
  TRecordKey newKey;
  for (size_t k = 0; k < m_keyColumns.size(); ++k) newKey.push_back(st.Column(static_cast<int>(k)));
  return newKey;
}

void TSqliteTable::Delete(const TRecord& original) {
  auto& st = Cached(kDelete, [&] {
    return QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_quotedName, AsRead());
  });
  BindAsRead(st, 1, original);
  st.Step();
  st.Reset();
  // The DELETE returns no rows, so the count of changes tells whether it hit. It must be read
  // before another write on this connection replaces it.
  if (sqlite3_changes(m_connection->Handle()) == 0) NotAsRead(original);
}
