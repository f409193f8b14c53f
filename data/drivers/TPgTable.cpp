#include "TPgTable.h"

#include "../EDatabaseError.h"
#include "../TFieldTypes.h"
#include "TPgConnection.h"

#include <cmath>
#include <libpq-fe.h>

namespace {

// Slots of the prepared statements.
enum Slot {
  kFetchAfter,
  kFetchAtOrAfter,
  kFetchBefore,
  kFetchAtOrBefore,
  kFetchFirst,
  kFetchLast,
  kCountAll,
  kCountBefore,
  kEstimate,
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

TPgTable::TPgTable(TPgConnection* connection, const QString& tableName) : m_connection(connection) {
  const QString database = connection->DatabaseName();
  auto missing = [&] {
    return EDatabaseError(
        QStringLiteral("Table '%1' does not exist in database '%2'").arg(tableName, database));
  };
  if (tableName.isEmpty() || tableName.contains(QChar(0))) throw missing();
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
  if (PQntuples(found.get()) == 0) throw missing();
  m_oid = QByteArray(PQgetvalue(found.get(), 0, 0)).toUInt();
  const QString schema = Text(found.get(), 0, 1);
  const QString relation = Text(found.get(), 0, 2);
  const char relkind = PQgetvalue(found.get(), 0, 3)[0];
  const bool bare = PQgetvalue(found.get(), 0, 4)[0] == 't';
  m_name = bare ? relation : schema + u'.' + relation;
  m_quotedName = connection->QuoteIdentifier(schema) + '.' + connection->QuoteIdentifier(relation);
  m_canEstimate = relkind == 'r' || relkind == 'm';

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
  for (int r = 0; r < PQntuples(info.get()); ++r) {
    TDriverColumn column;
    column.name = Text(info.get(), r, 0);
    column.notNull = PQgetvalue(info.get(), r, 1)[0] == 't';
    column.readOnly = PQgetvalue(info.get(), r, 2)[0] == 't';
    const bool autoIncrement = PQgetvalue(info.get(), r, 3)[0] == 't';
    const bool domain = PQgetvalue(info.get(), r, 5)[0] == 't';
    const QString domainName = Text(info.get(), r, 6);
    const unsigned baseOid = QByteArray(PQgetvalue(info.get(), r, 7)).toUInt();
    const QString baseDeclared = Text(info.get(), r, 8);

    const char* cast = nullptr;
    const TPgValueReader::Kind kind = TPgValueReader::ForType(baseOid, &cast);
    // A domain's own name decides first (a domain "graphic" over bytea gives pictures),
    // then the base type's name; types read as text are strings whatever they are called.
    column.type =
        domain ? TFieldTypes::FromDeclaredType(domainName, autoIncrement, &column.size) : ftUnknown;
    column.declaredType = domain && column.type != ftUnknown ? domainName : baseDeclared;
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
    if (kind == TPgValueReader::Money) m_moneyDigits = connection->MoneyDigits();
    m_values.push_back({cast ? quoted + cast : quoted, kind});
    m_columns.push_back(std::move(column));
  }
  if (m_columns.empty()) throw missing();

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
  for (int k = 0; k < PQntuples(keys.get()); ++k) {
    const QByteArray attnum = PQgetvalue(keys.get(), k, 0);
    for (int c = 0; c < PQntuples(numbers.get()); ++c) {
      if (attnum != PQgetvalue(numbers.get(), c, 0)) continue;
      const QByteArray quoted = connection->QuoteIdentifier(m_columns[c].name);
      // Whole numbers travel as numbers, and are then the column's value itself; any
      // other key as its text, which reads back exactly as the same value when bound
      // again.
      const TPgValueReader::Kind kind = m_values[c].kind;
      if (IsInteger(kind)) m_keys.push_back({quoted, kind, c});
      else m_keys.push_back({quoted + "::text", TPgValueReader::Text});
      m_keyOrder.push_back(quoted);
    }
  }
  m_hasPrimaryKey = !m_keys.empty();
  if (!m_hasPrimaryKey && (relkind == 'r' || relkind == 'm' || relkind == 'p')) {
    m_keys.push_back({"ctid::text", TPgValueReader::Text});
    m_keyOrder.push_back("ctid");
  } else if (!m_hasPrimaryKey) {
    // No row address either: the whole row's text orders it (identical rows then
    // count as one for paging).
    for (const TDriverColumn& column : m_columns) {
      const QByteArray text =
          "coalesce(" + connection->QuoteIdentifier(column.name) + "::text, '')";
      m_keys.push_back({text, TPgValueReader::Text});
      m_keyOrder.push_back(text);
    }
  }

  // Only a table's rows have versions; views and foreign tables name none.
  m_hasVersion = m_hasPrimaryKey && (relkind == 'r' || relkind == 'p');
  std::vector<QByteArray> list;
  for (const Selected& s : m_keys) {
    if (s.column >= 0) continue;
    list.push_back(s.expression);
    ++m_keysSelected;
  }
  if (m_hasVersion) list.push_back("xmin");
  for (const Selected& s : m_values) list.push_back(s.expression);
  m_selectList = Joined(list);
  m_prepared.resize(kSlotCount);
}

TPgTable::~TPgTable() { CloseCursor(); }

QString TPgTable::What() const { return QStringLiteral("Table '%1'").arg(m_name); }

QByteArray TPgTable::KeyList() const { return '(' + Joined(m_keyOrder) + ')'; }

QByteArray TPgTable::KeyParams(int first) const {
  std::vector<QByteArray> params;
  for (size_t i = 0; i < m_keys.size(); ++i)
    params.push_back('$' + QByteArray::number(first + int(i)));
  return '(' + Joined(params) + ')';
}

QByteArray TPgTable::KeyOrder(bool descending) const {
  std::vector<QByteArray> parts;
  for (const QByteArray& k : m_keyOrder) parts.push_back(descending ? k + " DESC" : k);
  return Joined(parts);
}

const QByteArray& TPgTable::Prepared(int slot, const QByteArray& sql) {
  QByteArray& name = m_prepared[static_cast<size_t>(slot)];
  if (name.isEmpty()) name = m_connection->Prepare(sql, What());
  return name;
}

void TPgTable::CheckKey(const TRecordKey& key) const {
  if (key.size() != m_keys.size())
    throw EDatabaseError(QStringLiteral("Record not found in table '%1'").arg(m_name));
}

void TPgTable::CheckWritableKey() const {
  if (!m_hasPrimaryKey)
    throw EDatabaseError(
        QStringLiteral("Table '%1' has no primary key: its records cannot be changed or deleted")
            .arg(m_name));
}

void TPgTable::AddKey(TPgParams& params, const TRecordKey& key) const {
  CheckKey(key);
  for (const TFieldValue& v : key) params.Add(v);
}

void TPgTable::ReadRecord(const PGresult* result, int row, TRecord& record) const {
  const int first = m_keysSelected + (m_hasVersion ? 1 : 0);
  record.key.resize(m_keys.size());
  record.values.resize(m_values.size());
  auto read = [&](const Selected& s, int column, TFieldValue& into) {
    if (PQgetisnull(result, row, column)) {
      into.kind = TFieldValue::Null;
      into.integer = 0;
      into.real = 0;
      if (!into.bytes.isNull()) into.bytes = QByteArray();
      return;
    }
    TPgValueReader::Read(s.kind, PQgetvalue(result, row, column), PQgetlength(result, row, column),
                         m_moneyDigits, into);
  };
  int selected = 0;
  for (size_t i = 0; i < m_keys.size(); ++i)
    if (m_keys[i].column < 0) read(m_keys[i], selected++, record.key[i]);
  if (m_hasVersion) read({QByteArray(), TPgValueReader::Xid}, m_keysSelected, record.version);
  for (size_t i = 0; i < m_values.size(); ++i) read(m_values[i], first + int(i), record.values[i]);
  for (size_t i = 0; i < m_keys.size(); ++i)
    if (m_keys[i].column >= 0) record.key[i] = record.values[static_cast<size_t>(m_keys[i].column)];
  record.inserted = false;
}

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
    m_connection->Rollback();
    throw;
  }
  m_cursor = name;
  m_cursorDone = false;
  m_ahead = false;
  m_chunk.reset();
  m_chunkRow = 0;
}

bool TPgTable::Step(TRecord& record) {
  if (m_cursor.isEmpty()) return false;
  if (!m_chunk || m_chunkRow >= PQntuples(m_chunk.get())) {
    m_chunk.reset();  // the chunk read goes before the next one comes
    if (!m_cursorDone) {
      const QByteArray fetch =
          "FETCH FORWARD " + QByteArray::number(kWalkChunk) + " FROM " + m_cursor;
      try {
        m_chunk = m_ahead ? m_connection->Receive(&m_next, What())
                          : m_connection->Exec(fetch, TPgParams(), true, What());
        m_ahead = false;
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
  m_connection->Forget(&m_next);
  m_ahead = false;
  // Ending the transaction closes the cursor.
  m_connection->Rollback();
}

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
    // The planner's own reckoning: rows per page as last counted, times pages now.
    const QByteArray& name =
        Prepared(kEstimate,
                 "SELECT CASE WHEN c.reltuples < 0 THEN -1 WHEN c.relpages > 0 THEN c.reltuples / "
                 "c.relpages * (pg_relation_size(c.oid) / current_setting('block_size')::float8) "
                 "ELSE c.reltuples END FROM pg_class c WHERE c.oid = $1");
    params.AddText(QByteArray::number(m_oid));
    const TPgResult r = m_connection->ExecPrepared(name, params, false, What());
    const double estimate = QByteArray(PQgetvalue(r.get(), 0, 0)).toDouble();
    if (estimate >= kEstimateFrom) return std::llround(estimate);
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
  CloseCursor();
  std::vector<QByteArray> keys;
  for (const Selected& s : m_keys) keys.push_back(s.expression);
  QByteArray sql;
  TPgParams params;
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
  const TPgResult result = m_connection->Exec(sql, params, true, What());
  TRecordKey key = ReturnedKey(result.get());
  if (key.empty()) RaiseInsertDropped();
  return key;
}

QByteArray TPgTable::VersionCondition(TPgParams& params, const TFieldValue& version,
                                      int n) const {
  if (!m_hasVersion || version.kind == TFieldValue::Null) return QByteArray();
  params.Add(version);
  return " AND xmin = $" + QByteArray::number(n) + "::xid";
}

void TPgTable::NotFound(const TRecordKey& key, const TFieldValue& version) {
  if (m_hasVersion && version.kind != TFieldValue::Null && Exists(key)) {
    TPgParams params;
    AddKey(params, key);
    const QByteArray sql = "SELECT 1 FROM " + m_quotedName + " WHERE " + KeyList() + " = " +
                           KeyParams(1) + VersionCondition(params, version, int(key.size()) + 1);
    if (PQntuples(m_connection->Exec(sql, params, false, What()).get()) == 0)
      throw EDatabaseError(
          QStringLiteral("Record in table '%1' was changed by another user since it was read")
              .arg(m_name));
  }
  // Still at the version read: a trigger dropped the write; or gone altogether.
  RaiseUpdateDropped(key);
}

TRecordKey TPgTable::Update(const TRecordKey& key, const TFieldValue& version,
                            const std::vector<int>& columns,
                            const std::vector<TFieldValue>& values) {
  CheckWritableKey();
  CheckKey(key);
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
  const int next = int(columns.size() + key.size()) + 1;
  const QByteArray sql = "UPDATE " + m_quotedName + " SET " + Joined(sets) + " WHERE " + KeyList() +
                         " = " + KeyParams(int(columns.size()) + 1) +
                         VersionCondition(params, version, next) + Returning(keys);
  const TPgResult result = m_connection->Exec(sql, params, true, What());
  TRecordKey newKey = ReturnedKey(result.get());
  if (newKey.empty()) NotFound(key, version);
  return newKey;
}

void TPgTable::Delete(const TRecordKey& key, const TFieldValue& version) {
  CheckWritableKey();
  CloseCursor();
  TPgParams params;
  AddKey(params, key);
  const QByteArray sql = "DELETE FROM " + m_quotedName + " WHERE " + KeyList() + " = " +
                         KeyParams(1) + VersionCondition(params, version, int(key.size()) + 1);
  const TPgResult result = m_connection->Exec(sql, params, false, What());
  if (QByteArray(PQcmdTuples(result.get())) == "0") NotFound(key, version);
}
