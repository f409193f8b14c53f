#include "TSqliteStatement.h"

#include "TSqliteConnection.h"

#include <cstring>
#include <sqlite3.h>

TSqliteStatement::TSqliteStatement(TSqliteConnection* connection, const QString& sql,
                                   const QString& what, bool persistent)
    : m_connection(connection), m_what(what) {
  const QByteArray text = sql.toUtf8();
  const int rc =
      sqlite3_prepare_v3(connection->Handle(), text.constData(), static_cast<int>(text.size()),
                         persistent ? SQLITE_PREPARE_PERSISTENT : 0, &m_stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    connection->Fail(rc, what);
  }
}

TSqliteStatement::~TSqliteStatement() { sqlite3_finalize(m_stmt); }

void TSqliteStatement::Reset() {
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
}

void TSqliteStatement::Rewind() { sqlite3_reset(m_stmt); }

void TSqliteStatement::Bind(int index, const TFieldValue& value) {
  switch (value.kind) {
    case TFieldValue::Null: sqlite3_bind_null(m_stmt, index); break;
    case TFieldValue::Integer: sqlite3_bind_int64(m_stmt, index, value.integer); break;
    case TFieldValue::Float: sqlite3_bind_double(m_stmt, index, value.real); break;
    case TFieldValue::Text:
      sqlite3_bind_text64(m_stmt, index, value.bytes.constData(),
                          static_cast<sqlite3_uint64>(value.bytes.size()), SQLITE_TRANSIENT,
                          SQLITE_UTF8);
      break;
    case TFieldValue::Blob:
      // A null pointer would bind NULL, and an empty blob is not a null one.
      if (value.bytes.isEmpty()) sqlite3_bind_zeroblob(m_stmt, index, 0);
      else
        sqlite3_bind_blob64(m_stmt, index, value.bytes.constData(),
                            static_cast<sqlite3_uint64>(value.bytes.size()), SQLITE_TRANSIENT);
      break;
  }
}

void TSqliteStatement::BindInt(int index, qint64 value) {
  sqlite3_bind_int64(m_stmt, index, value);
}

bool TSqliteStatement::Step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Reset before raising so that the statement holds no lock and can be run again.
  sqlite3_reset(m_stmt);
  m_connection->Fail(rc, m_what);
}

int TSqliteStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

TFieldValue TSqliteStatement::Column(int index) const {
  switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return TFieldValue::FromInteger(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT: return TFieldValue::FromFloat(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
      return TFieldValue::FromText(QByteArray(p, sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
      return TFieldValue::FromBlob(QByteArray(p, sqlite3_column_bytes(m_stmt, index)));
    }
    default: return TFieldValue();
  }
}

namespace {

// Same value as QByteArray(p, n), in `bytes`' own buffer when that is safe to write.
void AssignBytes(QByteArray& bytes, const char* p, int n) {
  if (n > 0 && bytes.isDetached() && n <= bytes.capacity()) {
    // A column's values often have one length (dates, codes): no resize then.
    if (n != bytes.size()) bytes.resize(n);
    std::memcpy(bytes.data(), p, static_cast<size_t>(n));
  } else {
    bytes = QByteArray(p, n);  // keeps an empty blob's null-ness exactly as Column does
  }
}

}  // namespace

// Each column is looked up once and its value read directly: every sqlite3_column_*
// call looks the column up again. The value is unprotected, which only matters to a
// connection shared between threads, and ours are opened without mutexes for one. The
// loop holds the whole read, with no call per column: a walk runs it for every row.
void TSqliteStatement::ReadColumns(int first, int count, TFieldValue* into) const {
  for (int i = 0; i < count; ++i) {
    TFieldValue& to = into[i];
    to.integer = 0;
    to.real = 0;
    sqlite3_value* value = sqlite3_column_value(m_stmt, first + i);
    switch (sqlite3_value_type(value)) {
      case SQLITE_INTEGER:
        to.kind = TFieldValue::Integer;
        to.integer = sqlite3_value_int64(value);
        break;
      case SQLITE_FLOAT:
        to.kind = TFieldValue::Float;
        to.real = sqlite3_value_double(value);
        break;
      case SQLITE_TEXT: {
        to.kind = TFieldValue::Text;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        AssignBytes(to.bytes, p, sqlite3_value_bytes(value));
        continue;
      }
      case SQLITE_BLOB: {
        to.kind = TFieldValue::Blob;
        const auto* p = static_cast<const char*>(sqlite3_value_blob(value));
        AssignBytes(to.bytes, p, sqlite3_value_bytes(value));
        continue;
      }
      default: to.kind = TFieldValue::Null; break;
    }
    // Numbers and nulls carry no bytes, as a value made by Column carries none.
    if (!to.bytes.isNull()) to.bytes = QByteArray();
  }
}

qint64 TSqliteStatement::ColumnInt(int index) const { return sqlite3_column_int64(m_stmt, index); }

QByteArray TSqliteStatement::ColumnText(int index) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
  return QByteArray(p, sqlite3_column_bytes(m_stmt, index));
}
