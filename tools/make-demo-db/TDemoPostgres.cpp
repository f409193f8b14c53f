#include "TDemoPostgres.h"

#include <QLocale>
#include <libpq-fe.h>

namespace {

// Hands PQresult back to libpq whatever happens to the caller.
struct Result {
  explicit Result(PGresult* r) : result(r) {}
  ~Result() { PQclear(result); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ExecStatusType Status() const { return PQresultStatus(result); }
  PGresult* result;
};

constexpr qsizetype kCopyChunk = 256 * 1024;

// A value in COPY's text format: the delimiter, line ends and the escape character
// itself are escaped; everything else is taken as written.
void AppendCopyText(QByteArray& out, const QByteArray& text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
}

}  // namespace

TDemoPostgres::TDemoPostgres(const QString& conninfo) {
  m_conn = PQconnectdb(conninfo.toUtf8().constData());
  try {
    Prepare();
  } catch (...) {
    // No destructor runs for an object whose constructor failed.
    PQfinish(m_conn);
    throw;
  }
}

void TDemoPostgres::Prepare() {
  if (m_conn == nullptr || PQstatus(m_conn) != CONNECTION_OK) Fail(QStringLiteral("connecting"));
  // Notices ("table does not exist, skipping") are not the user's concern here.
  Exec("SET client_min_messages = warning");
  // Text in UTF-8 and dates in ISO order whatever the server's defaults are.
  Exec("SET client_encoding = 'UTF8'");
  Exec("SET datestyle = 'ISO, YMD'");
  Exec("BEGIN");
  // Created only when missing: another database's demo (or the user) may own them.
  Exec(
      "DO $$ BEGIN CREATE DOMAIN graphic AS bytea; "
      "EXCEPTION WHEN duplicate_object THEN NULL; END $$");
  Exec(
      "DO $$ BEGIN CREATE DOMAIN memo AS text; "
      "EXCEPTION WHEN duplicate_object THEN NULL; END $$");
}

TDemoPostgres::~TDemoPostgres() { PQfinish(m_conn); }

void TDemoPostgres::Fail(const QString& what) const {
  const QString reason = m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()
                                : QStringLiteral("out of memory");
  throw std::runtime_error(QStringLiteral("%1: %2").arg(what, reason).toStdString());
}

void TDemoPostgres::Exec(const QByteArray& sql) {
  Result result(PQexec(m_conn, sql.constData()));
  if (result.Status() != PGRES_COMMAND_OK && result.Status() != PGRES_TUPLES_OK)
    Fail(QStringLiteral("running \"%1\"").arg(QString::fromUtf8(sql)));
}

QByteArray TDemoPostgres::Quoted(const char* identifier) const {
  char* quoted = PQescapeIdentifier(m_conn, identifier, qstrlen(identifier));
  if (quoted == nullptr) Fail(QStringLiteral("quoting %1").arg(QString::fromUtf8(identifier)));
  QByteArray out(quoted);
  PQfreemem(quoted);
  return out;
}

void TDemoPostgres::BeginTable(const TDemoTable& table) {
  m_table = Quoted(table.name);
  QByteArray create = "CREATE TABLE " + m_table + " (";
  QByteArray copy = "COPY " + m_table + " (";
  bool firstCopied = true;
  for (const TDemoColumn& column : table.columns) {
    if (column.postgresql == nullptr)
      throw std::runtime_error(
          QStringLiteral("the table %1 has no PostgreSQL form").arg(table.name).toStdString());
    if (!create.endsWith('(')) create += ", ";
    create += Quoted(column.name) + ' ' + column.postgresql;
    if (column.generated) continue;
    if (!firstCopied) copy += ", ";
    copy += Quoted(column.name);
    firstCopied = false;
  }
  Exec("DROP TABLE IF EXISTS " + m_table);
  Exec(create + ')');
  Result result(PQexec(m_conn, (copy + ") FROM STDIN").constData()));
  if (result.Status() != PGRES_COPY_IN) Fail(QStringLiteral("copying into %1").arg(table.name));
}

void TDemoPostgres::WriteRow(const std::vector<TDemoValue>& row) {
  bool first = true;
  for (const TDemoValue& value : row) {
    if (!first) m_buffer += '\t';
    first = false;
    switch (value.kind) {
      case TDemoValue::TKind::Null: m_buffer += "\\N"; break;
      case TDemoValue::TKind::Integer: m_buffer += QByteArray::number(value.integer); break;
      case TDemoValue::TKind::Boolean: m_buffer += value.integer ? 't' : 'f'; break;
      // The shortest text that reads back as the same double (money and numeric round
      // it no further than their scale).
      case TDemoValue::TKind::Real:
        m_buffer += QByteArray::number(value.real, 'g', QLocale::FloatingPointShortest);
        break;
      case TDemoValue::TKind::Text: AppendCopyText(m_buffer, value.bytes); break;
      // bytea's hex form, its backslash escaped for COPY.
      case TDemoValue::TKind::Blob: m_buffer += "\\\\x" + value.bytes.toHex(); break;
    }
  }
  m_buffer += '\n';
  if (m_buffer.size() >= kCopyChunk) Flush();
}

void TDemoPostgres::Flush() {
  if (m_buffer.isEmpty()) return;
  if (PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1)
    Fail(QStringLiteral("copying rows"));
  m_buffer.resize(0);  // keeps its capacity for the next chunk
}

void TDemoPostgres::EndTable() {
  Flush();
  if (PQputCopyEnd(m_conn, nullptr) != 1) Fail(QStringLiteral("ending the copy"));
  Result result(PQgetResult(m_conn));
  if (result.Status() != PGRES_COMMAND_OK)
    Fail(QStringLiteral("copying rows into %1").arg(QString::fromUtf8(m_table)));
  // The COPY's results end with a null one.
  while (PGresult* rest = PQgetResult(m_conn)) PQclear(rest);
}

void TDemoPostgres::Finish() { Exec("COMMIT"); }
