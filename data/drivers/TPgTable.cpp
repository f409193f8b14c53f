/*
 * Opens PostgreSQL relations and queries as tables of records, turning seeks, walks, searches and
 * edits into SQL. The constructor finds the relation in the catalog and builds the column, key and
 * version expressions that the other methods put into their statements; the order of m_selectList
 * is the one ReadRecord unpacks. Open keeps this keyed table only for a relation with a primary
 * key and an empty view, and otherwise hands its columns to a positional table over a row cursor,
 * as OpenQuery does for a query. A walk (OpenCursor, Step, CloseCursor) holds a transaction on the
 * shared connection, so edits and Find close it before they run.
 */
#include "TPgTable.h"

#include "TViewSql.h"

#include "../EDatabaseError.h"
#include "../TFieldTypes.h"
#include "TPgConnection.h"
#include "TPgRowCursor.h"
#include "TPositionalTable.h"

#include <cmath>
#include <optional>
#include <libpq-fe.h>

namespace {

// Slots of the prepared statements.
enum Slot {
  // The first four slots stand in the order of Seek's values, because Fetch adds the seek's number
  // to kFetchAfter to pick one.
  kFetchAfter,
  kFetchAtOrAfter,
  kFetchBefore,
  kFetchAtOrBefore,
  kFetchFirst,
  kFetchLast,
  kCountAll,
  kCountBefore,
  kExists,
  kSlotCount
};

QByteArray Joined(const std::vector<QByteArray>& parts) {
  QByteArray joined;
  for (const QByteArray& p : parts) {
    if (!joined.isEmpty()) joined += ", ";
    joined += p;
  }
  return joined;
}

bool IsInteger(TPgValueReader::Kind kind) {
  return kind == TPgValueReader::Int2 || kind == TPgValueReader::Int4 ||
         kind == TPgValueReader::Int8;
}

// The field kind of types the shared declared-type table does not name.
TFieldType DefaultType(TPgValueReader::Kind kind) {
  // This is reached when neither the domain's name nor the base type's name gave a field type, so
  // it goes by how the value is read.
  switch (kind) {
    case TPgValueReader::Bytea: return ftBlob;
    case TPgValueReader::Text: return ftString;
    default: return ftUnknown;
  }
}

QString Text(const PGresult* r, int row, int column) {
  return QString::fromUtf8(PQgetvalue(r, row, column), PQgetlength(r, row, column));
}

}  // namespace

// Each row of `info`: name, not null, read-only, auto-increment, declared type, is a
// domain, the domain's name, the base type's OID, the base type as declared.
void TPgTable::DescribeColumns(TPgConnection* connection, const PGresult* info,
                               std::vector<TDriverColumn>& columns, std::vector<Selected>& values,
                               int& moneyDigits) {
  for (int r = 0; r < PQntuples(info); ++r) {
    TDriverColumn column;
    column.name = Text(info, r, 0);
    // Booleans arrive as the text 't' or 'f'. A null field reads as an empty string, whose first
    // character is the terminator, and so counts as false.
    column.notNull = PQgetvalue(info, r, 1)[0] == 't';
    column.readOnly = PQgetvalue(info, r, 2)[0] == 't';
    const bool autoIncrement = PQgetvalue(info, r, 3)[0] == 't';
    const bool domain = PQgetvalue(info, r, 5)[0] == 't';
    const QString domainName = Text(info, r, 6);
    const unsigned baseOid = QByteArray(PQgetvalue(info, r, 7)).toUInt();
    const QString baseDeclared = Text(info, r, 8);

    const char* cast = nullptr;
    const TPgValueReader::Kind kind = TPgValueReader::ForType(baseOid, &cast);
    // A domain's own name decides first (a domain "graphic" over bytea gives pictures),
    // then the base type's name; types read as text are strings whatever they are called.
    column.type =
        domain ? TFieldTypes::FromDeclaredType(domainName, autoIncrement, &column.size) : ftUnknown;
    // The declared name follows whichever name decided the type, so the two do not disagree: a
    // domain whose own name says nothing is shown under its base type.
    column.declaredType = domain && column.type != ftUnknown ? domainName : baseDeclared;
    // A domain may give a type but no size. The base type's size is then taken, but only if it
    // leads to the same field type: a domain read as ftString over a varchar(40) that is also read
    // as ftString gets the base's size, while a base of another type leaves the size at 0.
    if (column.type == ftUnknown || column.size == 0) {
      int size = 0;
      const TFieldType base =
          cast && kind == TPgValueReader::Text
              ? ftString
              : TFieldTypes::FromDeclaredType(baseDeclared, autoIncrement, &size);
      if (column.type == ftUnknown) column.type = base != ftUnknown ? base : DefaultType(kind);
      if (column.type == base) column.size = size;
    }
    const QByteArray quoted = connection->QuoteIdentifier(column.name);
    // The connection is asked for the digits only when there is a money column; otherwise the
    // caller's value stays as it was.
    if (kind == TPgValueReader::Money) moneyDigits = connection->MoneyDigits();
    // The -1 says that this entry is not taken from another column's value. In m_keys the same
    // field holds the index of the column that supplies the key. The cast is also kept apart from
    // the name, because OpenQuery puts it behind names of its own.
    values.push_back(
        {cast ? quoted + cast : quoted, kind, -1, cast ? QByteArray(cast) : QByteArray()});
    columns.push_back(std::move(column));
  }
}

TPgTable::TPgTable(TPgConnection* connection, const QString& tableName) : m_connection(connection) {
  const QString database = connection->DatabaseName();
  // No PostgreSQL identifier can contain a zero character, so such a name is refused before it is
  // sent.
  if (tableName.isEmpty() || tableName.contains(QChar(0))) connection->RaiseNoSuchTable(tableName);
  const QString what = QStringLiteral("Table '%1'").arg(tableName);

  // The name is only ever a value here; the relation found is then named by its OID and
  // by the quoted names the catalog gives.
  static const QByteArray find =
      "SELECT c.oid, n.nspname, c.relname, c.relkind, "
      "p.i IS NOT NULL AND lower(c.relname) = lower($1) "
      "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "LEFT JOIN unnest(current_schemas(true)) WITH ORDINALITY AS p(s, i) ON p.s = n.nspname "
      "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') "
      "AND ((p.i IS NOT NULL AND lower(c.relname) = lower($1)) "
      "OR lower(n.nspname || '.' || c.relname) = lower($1)) "
      "ORDER BY (p.i IS NOT NULL AND c.relname = $1) DESC, (n.nspname || '.' || c.relname = $1) "
      "DESC, "
      "(p.i IS NOT NULL AND lower(c.relname) = lower($1)) DESC, p.i NULLS LAST LIMIT 1";
  TPgParams name;
  name.AddText(tableName.toUtf8());
  const TPgResult found = connection->Exec(find, name, false, what);
  if (PQntuples(found.get()) == 0) connection->RaiseNoSuchTable(tableName);
  m_oid = QByteArray(PQgetvalue(found.get(), 0, 0)).toUInt();
  const QString schema = Text(found.get(), 0, 1);
  const QString relation = Text(found.get(), 0, 2);
  const char relkind = PQgetvalue(found.get(), 0, 3)[0];
  const bool bare = PQgetvalue(found.get(), 0, 4)[0] == 't';
  // A relation found by its bare name is called by it, in the catalog's case; one found only as
  // schema.name keeps its schema, so "SALES.orders" off the path becomes "sales.orders".
  m_name = bare ? relation : schema + u'.' + relation;
  m_quotedRelation = connection->QuoteIdentifier(relation);
  m_quotedName = connection->QuoteIdentifier(schema) + '.' + m_quotedRelation;
  // Estimate works from the relation's own pages. Views, foreign tables and the parent of a
  // partitioned table have none here, so these are left to count(*).
  m_canEstimate = relkind == 'r' || relkind == 'm';

  // Generated columns and identity columns declared ALWAYS are read-only. An identity BY DEFAULT
  // stays writable but counts as auto-increment, as does a column whose default starts with
  // nextval, which is what serial makes. The order of the fields is the one DescribeColumns reads
  // by number.
  static const QByteArray columns =
      "SELECT a.attname, a.attnotnull, a.attgenerated <> '' OR a.attidentity = 'a', "
      "a.attidentity <> '' OR coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false), "
      "format_type(a.atttypid, a.atttypmod), t.typtype = 'd', t.typname, "
      "CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, "
      "CASE WHEN t.typtype = 'd' THEN format_type(t.typbasetype, t.typtypmod) "
      "ELSE format_type(a.atttypid, a.atttypmod) END "
      "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
      "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
      "WHERE a.attrelid = $1 AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
  TPgParams oid;
  oid.AddText(QByteArray::number(m_oid));
  const TPgResult info = connection->Exec(columns, oid, false, what);
  DescribeColumns(connection, info.get(), m_columns, m_values, m_moneyDigits);
  // PostgreSQL makes tables without columns; there is nothing of one to show.
  if (m_columns.empty())
    throw EDatabaseError(
        QStringLiteral("Table '%1' in database '%2' has no columns").arg(m_name, database));

  // The key's columns come in the order of the index, not of the table: a key declared (b, a)
  // gives b first. Sorting and row comparisons follow that order, so they agree with the index.
  static const QByteArray primaryKey =
      "SELECT a.attnum FROM pg_index i "
      "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord) "
      "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
      "WHERE i.indrelid = $1 AND i.indisprimary ORDER BY k.ord";
  const TPgResult keys = connection->Exec(primaryKey, oid, false, what);
  // attnum counts dropped columns too: find each key column by its position among them.
  static const QByteArray attnums =
      "SELECT a.attnum FROM pg_attribute a WHERE a.attrelid = $1 AND a.attnum > 0 "
      "AND NOT a.attisdropped ORDER BY a.attnum";
  const TPgResult numbers = connection->Exec(attnums, oid, false, what);
  // If the second of three columns was dropped, the attnums left are 1 and 3, so a key on attnum 3
  // is found at position 1 and means m_columns[1]. Using attnum - 1 as the index would run past
  // the end.
  for (int k = 0; k < PQntuples(keys.get()); ++k) {
    const QByteArray attnum = PQgetvalue(keys.get(), k, 0);
    for (int c = 0; c < PQntuples(numbers.get()); ++c) {
      if (attnum != PQgetvalue(numbers.get(), c, 0)) continue;
      // Qualified, so that the key never means the text selected under its name.
      const QByteArray quoted =
          m_quotedRelation + '.' + connection->QuoteIdentifier(m_columns[c].name);
      // Whole numbers travel as numbers, and are then the column's value itself; any
      // other key as its text, which reads back exactly as the same value when bound
      // again.
      const TPgValueReader::Kind kind = m_values[c].kind;
      if (IsInteger(kind)) m_keys.push_back({quoted, kind, c});
      else m_keys.push_back({quoted + "::text", TPgValueReader::Text});
      // Order and comparison use the column itself even where the key travels as text: as text,
      // the numeric 10.5 would sort before 9.5.
      m_keyOrder.push_back(quoted);
    }
  }
  // Only ordinary and partitioned tables are worked by key. m_hasPrimaryKey also decides whether a
  // version is selected and whether Open keeps this object.
  m_hasPrimaryKey = !m_keys.empty() && (relkind == 'r' || relkind == 'p');
  m_relkind = relkind;
  if (m_hasPrimaryKey) {
    // A row's version: xmin where the relation has it (engines that speak the protocol do
    // not all keep one), else the text of the whole row as read.
    static const QByteArray xmin =
        "SELECT 1 FROM pg_attribute WHERE attrelid = $1 AND attname = 'xmin' AND attnum < 0";
    m_hasXmin = PQntuples(connection->Exec(xmin, oid, false, what).get()) > 0;
    m_version = m_hasXmin ? QByteArray("xmin") : "md5(ROW(" + m_quotedRelation + ".*)::text)";
  }
  m_hasVersion = m_hasPrimaryKey;
  // The list holds the keys read as text, then the version, then the columns. Whole-number keys
  // are left out, since their column brings the value anyway. For a key (id integer, code numeric)
  // it begins with code::text and xmin, m_keysSelected is 1, and the columns start at field 2.
  std::vector<QByteArray> list;
  for (const Selected& s : m_keys) {
    if (s.column >= 0) continue;
    list.push_back(s.expression);
    ++m_keysSelected;
  }
  if (m_hasVersion) list.push_back(m_version);
  for (const Selected& s : m_values) list.push_back(s.expression);
  m_selectList = Joined(list);
  m_prepared.resize(kSlotCount);
}

TPgTable::~TPgTable() { CloseCursor(); }

QString TPgTable::What() const { return QStringLiteral("Table '%1'").arg(m_name); }

QByteArray TPgTable::KeyList() const { return '(' + Joined(m_keyOrder) + ')'; }

// Numbers one placeholder for each key column, starting at `first`: two columns from 3 give ($3,
// $4). Whoever uses it must have bound first - 1 parameters before the key.
QByteArray TPgTable::KeyParams(int first) const {
  std::vector<QByteArray> params;
  for (size_t i = 0; i < m_keys.size(); ++i)
    params.push_back('$' + QByteArray::number(first + int(i)));
  return '(' + Joined(params) + ')';
}

QByteArray TPgTable::KeyOrder(bool descending) const {
  std::vector<QByteArray> parts;
  // DESC belongs to a single sort expression, so each column needs its own; "a, b DESC" would turn
  // only b around and no longer be the reverse of the key's order.
  for (const QByteArray& k : m_keyOrder) parts.push_back(descending ? k + " DESC" : k);
  return Joined(parts);
}

// Returns the name of the slot's statement, preparing it on first use. Revive has to come before
// the generation is compared, since it may be what makes the connection anew. The SQL is used only
// while the slot is empty, so one slot must be given the same text every time. The reference
// points into m_prepared, whose size is fixed in the constructor.
const QByteArray& TPgTable::Prepared(int slot, const QByteArray& sql) {
  // Statements prepared on a connection that was made again are gone with the old one.
  m_connection->Revive(What());
  if (m_generation != m_connection->Generation()) {
    m_generation = m_connection->Generation();
    for (QByteArray& prepared : m_prepared) prepared.clear();
  }
  QByteArray& name = m_prepared[static_cast<size_t>(slot)];
  if (name.isEmpty()) name = m_connection->Prepare(sql, What());
  return name;
}

// KeyParams writes one placeholder for each key column, so a key of another length cannot be
// bound. An empty key, such as ReturnedKey gives when there is no row, is reported as a record not
// found.
void TPgTable::CheckKey(const TRecordKey& key) const {
  if (key.size() != m_keys.size())
    throw EDatabaseError(QStringLiteral("Record not found in table '%1'").arg(m_name));
}

void TPgTable::CheckWritable() const {
  if (!ReadOnlyReason().isEmpty()) RaiseReadOnly();
}

QString TPgTable::ReadOnlyReason() const { return m_connection->ReadOnlyReason(); }

void TPgTable::AddKey(TPgParams& params, const TRecordKey& key) const {
  CheckKey(key);
  for (const TFieldValue& v : key) params.Add(v);
}

// Unpacks a row in the order of m_selectList. Anything that changes that list in the constructor
// must change the field numbers here too.
void TPgTable::ReadRecord(const PGresult* result, int row, TRecord& record) const {
  const int first = m_keysSelected + (m_hasVersion ? 1 : 0);
  record.key.resize(m_keys.size());
  record.values.resize(m_values.size());
  auto read = [&](const Selected& s, int column, TFieldValue& into) {
    TPgValueReader::ReadField(result, row, column, s.kind, m_moneyDigits, into);
  };
  int selected = 0;
  for (size_t i = 0; i < m_keys.size(); ++i)
    if (m_keys[i].column < 0) read(m_keys[i], selected++, record.key[i]);
  if (m_hasVersion)
    read({QByteArray(), m_hasXmin ? TPgValueReader::Xid : TPgValueReader::Text}, m_keysSelected,
         record.version);
  // The values must be filled before the loop below, which copies the whole-number keys out of
  // them.
  for (size_t i = 0; i < m_values.size(); ++i) read(m_values[i], first + int(i), record.values[i]);
  for (size_t i = 0; i < m_keys.size(); ++i)
    if (m_keys[i].column >= 0) record.key[i] = record.values[static_cast<size_t>(m_keys[i].column)];
  record.inserted = false;
}

// Reads up to `limit` records from a key, or from either end when there is none; the seek then
// gives only the direction. Before and AtOrBefore sort descending, so the record nearest the key
// comes first and the result is returned in that reversed order. A negative limit means no limit,
// and `skip` passes over records nearest the start.
std::vector<TRecord> TPgTable::Fetch(Seek seek, const TRecordKey* key, int limit, qint64 skip) {
  const bool descending = seek == Seek::Before || seek == Seek::AtOrBefore;
  TPgParams params;
  const QByteArray* name;
  int next = 1;
  auto sql = [&](const QByteArray& where, int first) {
    return "SELECT " + m_selectList + " FROM " + m_quotedName + where + " ORDER BY " +
           KeyOrder(descending) + " LIMIT $" + QByteArray::number(first) + " OFFSET $" +
           QByteArray::number(first + 1);
  };
  if (!key) {
    name = &Prepared(descending ? kFetchLast : kFetchFirst, sql(QByteArray(), 1));
  } else {
    // The operators stand in the order of Seek's values, like the slots. For AtOrAfter on a key
    // (a, b) the condition is (a, b) >= ($1, $2), a comparison of whole rows, column by column
    // from the left. The limit is then $3 and the offset $4.
    static const char* const ops[] = {" > ", " >= ", " < ", " <= "};
    const int op = static_cast<int>(seek);
    next += static_cast<int>(m_keys.size());
    name = &Prepared(kFetchAfter + op, sql(" WHERE " + KeyList() + ops[op] + KeyParams(1), next));
    AddKey(params, *key);
  }
  if (limit < 0) params.Add(TFieldValue());  // LIMIT NULL: no limit
  else params.AddText(QByteArray::number(limit));
  params.AddText(QByteArray::number(skip));
  const TPgResult result = m_connection->ExecPrepared(*name, params, true, What());
  const int rows = PQntuples(result.get());
  std::vector<TRecord> records(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) ReadRecord(result.get(), r, records[static_cast<size_t>(r)]);
  return records;
}

// Starts a forward walk after `key`, or from the first record when it is null. Step then hands out
// the records one by one.
void TPgTable::OpenCursor(const TRecordKey* key) {
  CloseCursor();
  TPgParams params;
  QByteArray where;
  if (key) {
    where = " WHERE " + KeyList() + " > " + KeyParams(1);
    AddKey(params, *key);
  }
  const QByteArray name = m_connection->NewName("walk");
  // A cursor lives in a transaction; the walk's is its own and ends with it.
  m_connection->Exec("BEGIN", TPgParams(), false, What());
  try {
    m_connection->Exec("DECLARE " + name + " NO SCROLL CURSOR FOR SELECT " + m_selectList +
                           " FROM " + m_quotedName + where + " ORDER BY " + KeyOrder(false),
                       params, false, What());
  } catch (...) {
    // m_cursor is not set yet, so CloseCursor would do nothing; the transaction just begun has to
    // be ended here.
    m_connection->Rollback();
    throw;
  }
  m_cursor = name;
  // A cursor dies with its connection. Step compares this number to notice that the connection has
  // been made again since.
  m_walkGeneration = m_connection->Generation();
  m_cursorDone = false;
  m_ahead = false;
  m_chunk.reset();
  m_chunkRow = 0;
}

// Gives the next record of the walk, or false at its end. While one full chunk is being read the
// next is already asked for, so a walk mostly waits for the first. At the end or on an error the
// cursor is closed, and later calls return false at once.
bool TPgTable::Step(TRecord& record) {
  if (m_cursor.isEmpty()) return false;
  if (!m_chunk || m_chunkRow >= PQntuples(m_chunk.get())) {
    m_chunk.reset();  // the chunk read goes before the next one comes
    if (!m_cursorDone) {
      const QByteArray fetch =
          "FETCH FORWARD " + QByteArray::number(kWalkChunk) + " FROM " + m_cursor;
      try {
        m_connection->Revive(What());
        // The new connection knows neither the cursor nor its transaction, so the fetch is not
        // tried; the error closes the walk.
        if (m_walkGeneration != m_connection->Generation())
          throw EDatabaseError(QStringLiteral("Connection to database '%1' was lost: it was made "
                                              "again, and %2 reads on at the next move")
                                   .arg(m_connection->DatabaseName(), What()));
        m_chunk = m_ahead ? m_connection->Receive(&m_next, What())
                          : m_connection->Exec(fetch, TPgParams(), true, What());
        m_ahead = false;
        // A chunk that is not full is the last, and nothing more is asked for. When the row count
        // is an exact multiple of kWalkChunk, the last full chunk cannot tell, and an empty one
        // follows that ends the walk below.
        m_cursorDone = PQntuples(m_chunk.get()) < kWalkChunk;
        if (!m_cursorDone) {
          m_connection->SendAhead(fetch, &m_next, What());
          m_ahead = true;
        }
      } catch (...) {
        CloseCursor();
        throw;
      }
      m_chunkRow = 0;
    }
    if (!m_chunk || PQntuples(m_chunk.get()) == 0) {
      CloseCursor();
      return false;
    }
  }
  ReadRecord(m_chunk.get(), m_chunkRow++, record);
  return true;
}

void TPgTable::CloseCursor() {
  if (m_cursor.isEmpty()) return;
  m_cursor.clear();
  m_chunk.reset();
  // The answer to a fetch sent ahead is given up first, as the connection has to be free of it
  // before it can take the rollback.
  m_connection->Forget(&m_next);
  m_ahead = false;
  // Ending the transaction closes the cursor.
  m_connection->Rollback();
}

// With a key, counts exactly the records before it, which is the key's zero-based place. Without
// one, a large table gives the planner's estimate, so the result may differ from the true number
// of rows; a small or unestimated one is counted in full.
qint64 TPgTable::Count(const TRecordKey* before) {
  TPgParams params;
  if (before) {
    const QByteArray& name =
        Prepared(kCountBefore, "SELECT count(*) FROM " + m_quotedName + " WHERE " + KeyList() +
                                   " < " + KeyParams(1));
    AddKey(params, *before);
    const TPgResult r = m_connection->ExecPrepared(name, params, false, What());
    return QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
  }
  if (m_canEstimate) {
    const qint64 estimate = Estimate(m_connection, m_oid, What());
    if (estimate >= 0) return estimate;
  }
  const QByteArray& name = Prepared(kCountAll, "SELECT count(*) FROM " + m_quotedName);
  const TPgResult r = m_connection->ExecPrepared(name, TPgParams(), false, What());
  return QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
}

bool TPgTable::Exists(const TRecordKey& key) {
  const QByteArray& name = Prepared(
      kExists, "SELECT 1 FROM " + m_quotedName + " WHERE " + KeyList() + " = " + KeyParams(1));
  TPgParams params;
  AddKey(params, key);
  return PQntuples(m_connection->ExecPrepared(name, params, false, What()).get()) > 0;
}

// Reads the key a statement returned. The fields must be the expressions of m_keys, all of them
// and in that order, unlike the select list, which leaves out whole-number keys. No row gives an
// empty key, which the callers take to mean that nothing was written or found.
TRecordKey TPgTable::ReturnedKey(const PGresult* result) const {
  TRecordKey key(m_keys.size());
  if (PQntuples(result) == 0) return TRecordKey();
  for (size_t i = 0; i < m_keys.size(); ++i) {
    if (PQgetisnull(result, 0, int(i))) continue;
    TPgValueReader::Read(m_keys[i].kind, PQgetvalue(result, 0, int(i)),
                         PQgetlength(result, 0, int(i)), m_moneyDigits, key[i]);
  }
  return key;
}

namespace {

QByteArray Returning(const std::vector<QByteArray>& keys) { return " RETURNING " + Joined(keys); }

}  // namespace

TRecordKey TPgTable::Insert(const std::vector<int>& columns,
                            const std::vector<TFieldValue>& values) {
  CheckWritable();
  // The walk's transaction ends in a rollback, so a write made inside it would be undone with the
  // walk.
  CloseCursor();
  std::vector<QByteArray> keys;
  for (const Selected& s : m_keys) keys.push_back(s.expression);
  QByteArray sql;
  TPgParams params;
  // PostgreSQL has no form for an empty column list with empty VALUES; a record with nothing set
  // needs DEFAULT VALUES.
  if (columns.empty()) {
    sql = "INSERT INTO " + m_quotedName + " DEFAULT VALUES" + Returning(keys);
  } else {
    std::vector<QByteArray> names, placeholders;
    for (size_t i = 0; i < columns.size(); ++i) {
      names.push_back(m_connection->QuoteIdentifier(m_columns.at(columns[i]).name));
      placeholders.push_back('$' + QByteArray::number(int(i) + 1));
      params.Add(values.at(i));
    }
    sql = "INSERT INTO " + m_quotedName + " (" + Joined(names) + ") VALUES (" +
          Joined(placeholders) + ")" + Returning(keys);
  }
  // RETURNING brings back the key as stored, including parts filled in by a default, a sequence or
  // a trigger. If a trigger dropped the row, the statement succeeds but returns none.
  const TPgResult result = m_connection->Exec(sql, params, true, What());
  TRecordKey key = ReturnedKey(result.get());
  if (key.empty()) RaiseInsertDropped();
  return key;
}

// Adds the version to the WHERE of a write, so that a row changed since it was read no longer
// matches. It binds the value itself, so `n` must be the number right after the parameters already
// there: with a one-column key bound, n is 2 and the text is " AND xmin = $2::xid". A null version
// adds neither text nor parameter.
QByteArray TPgTable::VersionCondition(TPgParams& params, const TFieldValue& version, int n) const {
  if (!m_hasVersion || version.kind == TFieldValue::Null) return QByteArray();
  params.Add(version);
  return " AND " + m_version + " = $" + QByteArray::number(n) + (m_hasXmin ? "::xid" : "");
}

// Finds out why a write touched no row, and raises the matching error. Existence is asked first,
// because a deleted row would fail the version test as well and be reported as changed.
void TPgTable::NotFound(const TRecordKey& key, const TFieldValue& version) {
  if (m_hasVersion && version.kind != TFieldValue::Null && Exists(key)) {
    TPgParams params;
    AddKey(params, key);
    const QByteArray sql = "SELECT 1 FROM " + m_quotedName + " WHERE " + KeyList() + " = " +
                           KeyParams(1) + VersionCondition(params, version, int(key.size()) + 1);
    if (PQntuples(m_connection->Exec(sql, params, false, What()).get()) == 0) RaiseChangedSince();
  }
  // Still at the version read: a trigger dropped the write; or gone altogether.
  RaiseUpdateDropped(key);
}

TRecordKey TPgTable::Update(const TRecord& original, const std::vector<int>& columns,
                            const std::vector<TFieldValue>& values) {
  const TRecordKey& key = original.key;
  const TFieldValue& version = original.version;
  CheckWritable();
  CheckKey(key);
  // With nothing to set there is no valid UPDATE to build, so the key is returned as it was and an
  // open walk goes on.
  if (columns.empty()) return key;
  CloseCursor();
  std::vector<QByteArray> sets, keys;
  TPgParams params;
  for (size_t i = 0; i < columns.size(); ++i) {
    sets.push_back(m_connection->QuoteIdentifier(m_columns.at(columns[i]).name) + " = $" +
                   QByteArray::number(int(i) + 1));
    params.Add(values.at(i));
  }
  for (const Selected& s : m_keys) keys.push_back(s.expression);
  AddKey(params, key);
  // Parameters are numbered in the order they are bound: the new values, the old key, the version.
  // Two changed columns and a one-column key use $1 and $2 for SET, $3 for the key and $4 for the
  // version.
  const int next = int(columns.size() + key.size()) + 1;
  const QByteArray sql = "UPDATE " + m_quotedName + " SET " + Joined(sets) + " WHERE " + KeyList() +
                         " = " + KeyParams(int(columns.size()) + 1) +
                         VersionCondition(params, version, next) + Returning(keys);
  const TPgResult result = m_connection->Exec(sql, params, true, What());
  // The key is read back because the update may have changed a key column; the record is from then
  // on found under the new one.
  TRecordKey newKey = ReturnedKey(result.get());
  if (newKey.empty()) NotFound(key, version);
  return newKey;
}

void TPgTable::Delete(const TRecord& original) {
  const TRecordKey& key = original.key;
  const TFieldValue& version = original.version;
  CheckWritable();
  CloseCursor();
  TPgParams params;
  AddKey(params, key);
  const QByteArray sql = "DELETE FROM " + m_quotedName + " WHERE " + KeyList() + " = " +
                         KeyParams(1) + VersionCondition(params, version, int(key.size()) + 1);
  const TPgResult result = m_connection->Exec(sql, params, false, What());
  // A DELETE that matches nothing is no error to the server; the command's row count is what
  // tells.
  if (QByteArray(PQcmdTuples(result.get())) == "0") NotFound(key, version);
}

// For example, 1,000,000 rows last counted on 10,000 pages make 100 a page; at 12,000 pages now,
// the estimate is 1,200,000. A table never counted has reltuples below zero and gives -1. So does
// an estimate under kEstimateFrom, which sends Count to count(*).
qint64 TPgTable::Estimate(TPgConnection* connection, unsigned oid, const QString& what) {
  // The planner's own reckoning: rows per page as last counted, times pages now.
  static const QByteArray sql =
      "SELECT CASE WHEN c.reltuples < 0 THEN -1 WHEN c.relpages > 0 THEN c.reltuples / "
      "c.relpages * (pg_relation_size(c.oid) / current_setting('block_size')::float8) "
      "ELSE c.reltuples END FROM pg_class c WHERE c.oid = $1";
  TPgParams params;
  params.AddText(QByteArray::number(oid));
  const TPgResult r = connection->Exec(sql, params, false, what);
  const double estimate = QByteArray(PQgetvalue(r.get(), 0, 0)).toDouble();
  return estimate >= kEstimateFrom ? std::llround(estimate) : -1;
}

// Opens a relation as a keyed table, or else as a read-only one addressed by row number, with the
// reason it cannot be changed. In the second case the TPgTable serves only as a description and is
// gone on return, so the functions stored in `answers` copy what they need from it.
std::unique_ptr<TDriverTable> TPgTable::Open(TPgConnection* connection, const QString& name,
                                             TReading reading, const TRecordView& view) {
  auto table = std::make_unique<TPgTable>(connection, name);
  if (table->m_hasPrimaryKey && view.Empty()) return table;
  QString reason;
  switch (table->m_relkind) {
    case 'v': reason = QStringLiteral("it is a view"); break;
    case 'm': reason = QStringLiteral("it is a materialized view"); break;
    case 'f': reason = QStringLiteral("it is a foreign table"); break;
    default:
      reason =
          table->m_hasPrimaryKey
              ? QStringLiteral("it is sorted or filtered; Unsort and Remove Filter to change it")
              : QStringLiteral("it has no primary key");
      break;
  }
  std::vector<QByteArray> list;
  std::vector<TPgValueReader::Kind> kinds;
  for (const Selected& s : table->m_values) {
    list.push_back(s.expression);
    kinds.push_back(s.kind);
  }
  // Rows equal on every sort key come in the order of what names them: the key, or
  // where a table has none, the row's place in its storage (in a partitioned table, of
  // its partition).
  QStringList identity;
  if (table->m_hasPrimaryKey)
    for (const QByteArray& key : table->m_keyOrder) identity << QString::fromUtf8(key);
  else if (table->m_relkind == 'r' || table->m_relkind == 'm') identity << QStringLiteral("ctid");
  else if (table->m_relkind == 'p')
    identity << QStringLiteral("tableoid") << QStringLiteral("ctid");
  // A record can be looked up by one value only if its key is a single column. That key is then
  // selected once more behind the table's columns, which identityLast announces.
  const bool identified = table->m_keys.size() == 1 && table->m_hasPrimaryKey;
  if (identified) {
    list.push_back(table->m_keys[0].expression);
    kinds.push_back(table->m_keys[0].kind);
  }
  auto quote = [connection](const QString& n) {
    return QString::fromUtf8(connection->QuoteIdentifier(n));
  };
  const TViewSql sql(TViewSql::Dialect::Postgres, table->m_columns, quote);
  // The filter's values take the parameters from $1 on. The searches below reuse the same clause
  // and therefore bound these values first.
  const TViewSql::Clause where = sql.Where(view.filter, 1);
  // Without a sort a relation comes as the server gives it, which costs no sorting.
  const QString order =
      view.sort.empty() && !table->m_hasPrimaryKey ? QString() : sql.OrderBy(view.sort, identity);
  const QByteArray from = " FROM " + table->m_quotedName + where.sql.toUtf8();
  TPgParams params;
  for (const QString& value : where.values) params.AddText(value.toUtf8());
  auto cursor = std::make_unique<TPgRowCursor>(
      connection, "SELECT " + Joined(list) + from + order.toUtf8(), params, std::move(kinds),
      table->m_moneyDigits, table->What(), reading);
  // The searches run through this cursor without owning it. It moves into the positional table
  // together with them, and they must not be called once it is gone.
  TPgRowCursor* rows = cursor.get();
  TPositionalTable::Answers answers;
  // A large relation is counted as the planner reckons it, as a keyed table is, so that a
  // grid opened on it never waits for a full reading; its places are still exact.
  if (table->m_canEstimate && view.filter.empty())
    answers.estimate = [connection, oid = table->m_oid, what = table->What()] {
      return Estimate(connection, oid, what);
    };
  // Searches number the rows as the reading does, in its snapshot: the same rows in the
  // same order.
  const QByteArray numbered = "SELECT row_number() OVER (" + order.trimmed().toUtf8() + ") AS n, ";
  // Finds the number of the nearest matching row beyond `place`. The match is selected as a
  // column, `hit`, and tested outside: in the inner WHERE it would remove rows before they are
  // numbered, and the numbers would no longer be places in the reading. With two filter values,
  // these are $1 and $2, the text sought is $3 and the place $4. Numbers start at 1, so 0 means no
  // match.
  answers.find = [rows, quote, columns = table->m_columns, numbered, from, where](
                     const TFindRequest& request, qint64 place) {
    const TViewSql text(TViewSql::Dialect::Postgres, columns, quote);
    const int first = static_cast<int>(where.values.size()) + 1;
    const TViewSql::Clause match = text.Match(request, first);
    TPgParams bound;
    for (const QString& value : where.values + match.values) bound.AddText(value.toUtf8());
    bound.AddText(QByteArray::number(place));
    const QByteArray search = "SELECT n FROM (" + numbered + match.sql.toUtf8() + " AS hit" + from +
                              ") AS x WHERE hit AND n " + (request.backwards ? "<" : ">") + " $" +
                              QByteArray::number(first + 1) + " ORDER BY n " +
                              (request.backwards ? "DESC" : "ASC") + " LIMIT 1";
    const TPgResult found = rows->Query(search, bound);
    return PQntuples(found.get()) ? QByteArray(PQgetvalue(found.get(), 0, 0)).toLongLong() : 0;
  };
  if (identified) {
    // Gives the number of the row with this key, or 0 if the filter leaves it out or it does not
    // exist. The key's expression is the one selected above, so a key read as text is also
    // compared as text.
    answers.locate = [rows, numbered, from, where,
                      key = table->m_keys[0].expression](const TFieldValue& value) {
      TPgParams bound;
      for (const QString& v : where.values) bound.AddText(v.toUtf8());
      bound.Add(value);
      const QByteArray search = "SELECT n FROM (" + numbered + key + " AS id" + from +
                                ") AS x WHERE id = $" +
                                QByteArray::number(where.values.size() + 1) + " LIMIT 1";
      const TPgResult found = rows->Query(search, bound);
      return PQntuples(found.get()) ? QByteArray(PQgetvalue(found.get(), 0, 0)).toLongLong() : 0;
    };
    answers.identityLast = true;
  }
  return std::make_unique<TPositionalTable>(table->m_name, std::move(table->m_columns),
                                            std::move(cursor), reason, std::move(answers));
}

// Finds the nearest matching record after `from`, or before it when searching backwards, and
// returns its key. Without `from` the search starts at that direction's end of the table. The
// record at `from` itself is not considered, so repeating the search with each result moves on.
std::optional<TRecordKey> TPgTable::Find(const TFindRequest& request, const TRecordKey* from) {
  auto quote = [this](const QString& n) {
    return QString::fromUtf8(m_connection->QuoteIdentifier(n));
  };
  TPgParams params;
  QByteArray where;
  if (from) {
    where = KeyList() + (request.backwards ? " < " : " > ") + KeyParams(1) + " AND ";
    AddKey(params, *from);
  }
  // The text sought is numbered after the key's parameters: $3 behind a two-column key, $1 without
  // one.
  const TViewSql::Clause match =
      TViewSql(TViewSql::Dialect::Postgres, m_columns, quote).Match(request, params.Count() + 1);
  params.AddText(match.values.at(0).toUtf8());
  std::vector<QByteArray> keys;
  for (const Selected& s : m_keys) keys.push_back(s.expression);
  CloseCursor();
  const TPgResult found = m_connection->Exec(
      "SELECT " + Joined(keys) + " FROM " + m_quotedName + " WHERE " + where + match.sql.toUtf8() +
          " ORDER BY " + KeyOrder(request.backwards) + " LIMIT 1",
      params, true, What());
  TRecordKey key = ReturnedKey(found.get());
  if (key.empty()) return std::nullopt;
  return key;
}

// Opens a query's result as a read-only positional table. The text is prepared first, only to
// learn its parameters and result columns from the server; the rows come from a cursor over the
// same text.
std::unique_ptr<TDriverTable> TPgTable::OpenQuery(TPgConnection* connection, const QString& sql,
                                                  const TQueryParams& params, TReading reading) {
  const QString what = QStringLiteral("Query");
  // Parameters are numbered; each must have a value, and none may be left over.
  const QByteArray text = sql.toUtf8();
  const QByteArray prepared = connection->Prepare(text, what);
  const TPgResult described = connection->DescribePrepared(prepared, what);
  const PGresult* d = described.get();
  const int parameters = PQnparams(d);
  std::vector<std::optional<QByteArray>> values(static_cast<std::size_t>(parameters));
  for (const auto& [name, value] : params) {
    bool number = false;
    // Both "$2" and "2" name the second parameter, kept at index 1. A name that is no number, or
    // is out of range, is an error.
    const int index = QString(name).remove(u'$').toInt(&number);
    if (!number || index < 1 || index > parameters)
      throw EDatabaseError(QStringLiteral("Query has no parameter named '%1'").arg(name));
    values[static_cast<std::size_t>(index - 1)] = value.toUtf8();
  }
  TPgParams bound;
  for (int i = 0; i < parameters; ++i) {
    const std::optional<QByteArray>& value = values[static_cast<std::size_t>(i)];
    // An optional keeps a parameter never given apart from one given as an empty text, which is
    // allowed.
    if (!value)
      throw EDatabaseError(QStringLiteral("Query parameter '$%1' has no value").arg(i + 1));
    bound.AddText(*value);
  }
  const int fields = PQnfields(d);
  // A statement that returns no columns, such as an INSERT without RETURNING, is refused before
  // anything is run.
  if (fields == 0) TDriverConnection::RaiseNotAQuery();

  // Each result column as its table column was declared (a domain, a serial), or by its
  // type when it is computed: the same description a table's columns get.
  QByteArray types, modifiers, relations, numbers;
  // Builds an array literal piece by piece: the types 23 and 25 give "{23,25", and the closing
  // brace is added when the lists are bound.
  auto add = [](QByteArray& list, const QByteArray& item) {
    list += (list.isEmpty() ? "{" : ",") + item;
  };
  for (int i = 0; i < fields; ++i) {
    add(types, QByteArray::number(PQftype(d, i)));
    add(modifiers, QByteArray::number(PQfmod(d, i)));
    add(relations, QByteArray::number(PQftable(d, i)));
    add(numbers, QByteArray::number(PQftablecol(d, i)));
  }
  // The server reports a column of a domain under its base type, so where a result column comes
  // straight from a table, the type is taken from that table's catalog entry instead. Computed
  // columns have no table and keep the reported type. Sorting by q.i keeps one row for each field
  // in the result's order, which the loop below relies on. The name is left null here and filled
  // in there.
  static const QByteArray describe =
      "SELECT NULL, coalesce(a.attnotnull, false), false, "
      "coalesce(a.attidentity <> '' OR pg_get_expr(ad.adbin, ad.adrelid) LIKE 'nextval(%', false), "
      "format_type(t.oid, x.m), t.typtype = 'd', t.typname, "
      "CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE t.oid END, "
      "CASE WHEN t.typtype = 'd' THEN format_type(t.typbasetype, t.typtypmod) "
      "ELSE format_type(t.oid, x.m) END "
      "FROM unnest($1::oid[], $2::int[], $3::oid[], $4::int2[]) WITH ORDINALITY AS q(typ, mod, "
      "rel, "
      "col, i) "
      "LEFT JOIN pg_attribute a ON a.attrelid = q.rel AND a.attnum = q.col AND q.col > 0 "
      "LEFT JOIN pg_attrdef ad ON ad.adrelid = a.attrelid AND ad.adnum = a.attnum "
      "CROSS JOIN LATERAL (SELECT coalesce(a.atttypid, q.typ) AS o, "
      "coalesce(a.atttypmod, q.mod) AS m) x "
      "JOIN pg_type t ON t.oid = x.o ORDER BY q.i";
  TPgParams lists;
  for (QByteArray* list : {&types, &modifiers, &relations, &numbers}) lists.AddText(*list + '}');
  const TPgResult info = connection->Exec(describe, lists, false, what);
  std::vector<TDriverColumn> columns;
  std::vector<Selected> selected;
  int moneyDigits = 0;
  DescribeColumns(connection, info.get(), columns, selected, moneyDigits);
  // The result's own names, which may repeat: the statement reads its columns by place
  // under names of its own.
  std::vector<QByteArray> list, aliases;
  std::vector<TPgValueReader::Kind> kinds;
  for (int i = 0; i < fields; ++i) {
    TDriverColumn& column = columns[static_cast<std::size_t>(i)];
    column.name = QString::fromUtf8(PQfname(d, i));
    // A computed text is a label or a code far more often than a memo: it shows as text.
    if (PQftable(d, i) == 0 && column.type == ftMemo &&
        column.declaredType == QLatin1String("text"))
      column.type = ftString;
    const QByteArray alias = 'c' + QByteArray::number(i + 1);
    aliases.push_back(alias);
    // The expression made by DescribeColumns was built from an empty name, so only its cast is
    // used, behind the alias.
    list.push_back(alias + selected[static_cast<std::size_t>(i)].cast);
    kinds.push_back(selected[static_cast<std::size_t>(i)].kind);
  }
  // The query's text stands alone on its lines, so that a comment at its end ends there.
  QByteArray body = text.trimmed();
  while (body.endsWith(';')) body = body.chopped(1).trimmed();
  // A semicolon inside the parentheses would be a syntax error, which is why those at the end were
  // cut. "select 1;" becomes a subquery of "select 1" whose single column is called c1.
  auto cursor = std::make_unique<TPgRowCursor>(
      connection,
      "SELECT " + Joined(list) + " FROM (\n" + body + "\n) AS q(" + Joined(aliases) + ")",
      std::move(bound), std::move(kinds), moneyDigits, what, reading);
  try {
    // Declaring now rather than at the first read makes a refusal show while the query is being
    // opened.
    cursor->Declare();
  } catch (const EDatabaseError&) {
    // The server prepared the text as one statement, so what it will not take as a
    // cursor's query is a statement that writes (alone or in a WITH) or that is no query.
    TDriverConnection::RaiseNotAQuery();
  }
  return std::make_unique<TPositionalTable>(
      QString(), std::move(columns), std::move(cursor),
      QStringLiteral("a query's records are not written back"));
}
