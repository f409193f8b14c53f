#include "TPgConnection.h"

#include "../EDatabaseError.h"
#include "TPgTable.h"

#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <libpq-fe.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The keywords this libpq accepts, asked of libpq itself.
const QSet<QString>& ConnectionKeywords() {
  static const QSet<QString> keywords = [] {
    QSet<QString> set;
    PQconninfoOption* options = PQconndefaults();
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
      set.insert(QString::fromUtf8(o->keyword));
    PQconninfoFree(options);
    return set;
  }();
  return keywords;
}

// libpq lays its messages out for a terminal: a hint on a line of its own indented by a
// tab ("\tIs the server running on that host ..."), two blanks after "FATAL:". A message
// box or a log line shows them as they come, so each line is taken without its margins
// and with single blanks, and blank lines go.
QString ServerMessage(PGconn* conn) {
  QStringList lines;
  for (const QString& line : QString::fromUtf8(PQerrorMessage(conn)).split(u'\n')) {
    const QString text = line.simplified();
    if (!text.isEmpty()) lines << text;
  }
  return lines.join(u'\n');
}

// Keyword/value pairs for PQconnectdbParams, kept alive together.
class ConnectionParams {
public:
  void Add(const QByteArray& keyword, const QByteArray& value) {
    m_keywords.push_back(keyword);
    m_values.push_back(value);
  }
  // Begins connecting; TPgWaiter drives it on.
  PGconn* Start() const {
    std::vector<const char*> k, v;
    for (size_t i = 0; i < m_keywords.size(); ++i) {
      k.push_back(m_keywords[i].constData());
      v.push_back(m_values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // expand_dbname: a conninfo= value, passed first as dbname, is a whole string.
    return PQconnectStartParams(k.data(), v.data(), 1);
  }
  ~ConnectionParams() {
    // A typed password goes no further than the connection.
    for (QByteArray& value : m_values) value.fill('\0');
  }

private:
  std::vector<QByteArray> m_keywords;
  std::vector<QByteArray> m_values;
};

// libpq builds each result in blocks of its own and frees them all at once. A walk
// frees one chunk's rows just before the next chunk comes, so glibc, left to itself,
// hands that free top of the heap back to the system and faults the same pages in
// again for the next chunk: a page fault for every 4 KB of rows read, which cost a walk
// as much time as everything else it does. The top of the heap is kept while it is
// below kKeptHeap; a process holds no more than it has used at once.
void KeepHeapBetweenChunks() {
#ifdef __GLIBC__
  constexpr int kKeptHeap = 8 * 1024 * 1024;
  static const bool kept = mallopt(M_TRIM_THRESHOLD, kKeptHeap) == 1;
  (void)kept;
#endif
}

// The seconds connect_timeout gives a connection, as libpq reads it (the alias, its
// conninfo, PGCONNECT_TIMEOUT); 0 for none. libpq waits at least 2 seconds.
int ConnectTimeout(PGconn* conn) {
  int seconds = 0;
  PQconninfoOption* options = PQconninfo(conn);
  for (PQconninfoOption* o = options; o && o->keyword; ++o)
    if (o->val && qstrcmp(o->keyword, "connect_timeout") == 0) seconds = QByteArray(o->val).toInt();
  PQconninfoFree(options);
  return seconds > 0 ? std::max(seconds, 2) : 0;
}

}  // namespace

void TPgConnection::Reach(PGconn* started) {
  m_conn = started;
  if (!m_conn || PQstatus(m_conn) == CONNECTION_BAD) return;
  // The time limit counts for the whole connection, every host of a list together.
  const TPgWaiter::Outcome outcome = m_waiter.ForConnection(m_conn, ConnectTimeout(m_conn));
  if (outcome == TPgWaiter::Ready) return;
  PQfinish(m_conn);
  m_conn = nullptr;
  throw EDatabaseError(
      QStringLiteral("Cannot connect to database '%1': %2")
          .arg(m_name, outcome == TPgWaiter::TimedOut
                           ? QStringLiteral("timeout expired")
                           : QStringLiteral("cancelled while waiting for the server")));
}

TPgConnection::TPgConnection(const TDatabaseParams& params, const TLoginPrompt& prompt,
                             const TServerWaitPtr& wait)
    : m_name(params.name), m_waiter(wait) {
  KeepHeapBetweenChunks();
  ConnectionParams connection;
  // A server that takes the connection and never answers would hold the program for
  // ever: without a time of the user's own (the alias, its conninfo, PGCONNECT_TIMEOUT),
  // connecting gives up after kConnectTimeout seconds. Later keywords win, so the
  // alias's own comes after this one.
  if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
    connection.Add("connect_timeout", QByteArray::number(kConnectTimeout));
  const QString conninfo = params.settings.value(QStringLiteral("conninfo"));
  if (!conninfo.isEmpty()) connection.Add("dbname", conninfo.toUtf8());
  for (auto it = params.settings.cbegin(); it != params.settings.cend(); ++it) {
    if (it.key() == QLatin1String("driver") || it.key() == QLatin1String("conninfo")) continue;
    if (!ConnectionKeywords().contains(it.key()))
      throw EDatabaseError(
          QStringLiteral("Alias '%1' has a setting that PostgreSQL does not know: '%2'")
              .arg(m_name, it.key()));
    connection.Add(it.key().toUtf8(), it.value().toUtf8());
  }
  // Every text the data layer holds is UTF-8.
  connection.Add("client_encoding", "UTF8");

  Reach(connection.Start());
  if (PQstatus(m_conn) != CONNECTION_OK && PQconnectionNeedsPassword(m_conn) && prompt) {
    TLoginRequest request{m_name, QString::fromUtf8(PQuser(m_conn)), QString()};
    const QString refusal = ServerMessage(m_conn);
    PQfinish(m_conn);
    m_conn = nullptr;
    const bool ok = prompt(request);
    QByteArray password = request.password.toUtf8();
    request.password.fill(u'\0');
    if (!ok) {
      password.fill('\0');
      throw EDatabaseError(
          QStringLiteral("Cannot connect to database '%1': %2").arg(m_name, refusal));
    }
    // Later keywords override earlier ones: what was typed wins over the alias.
    connection.Add("user", request.userName.toUtf8());
    connection.Add("password", password);
    password.fill('\0');
    Reach(connection.Start());
  }
  if (PQstatus(m_conn) != CONNECTION_OK) {
    const QString reason = m_conn ? ServerMessage(m_conn) : QStringLiteral("out of memory");
    PQfinish(m_conn);
    m_conn = nullptr;
    throw EDatabaseError(QStringLiteral("Cannot connect to database '%1': %2").arg(m_name, reason));
  }
  try {
    SetUpSession();
  } catch (...) {
    PQfinish(m_conn);  // the destructor of an object not made does not run
    m_conn = nullptr;
    throw;
  }
}

void TPgConnection::SetUpSession() {
  // Timestamps with a time zone are shown in the local one, so the server reads the ones
  // written in it too. A zone the server does not know leaves its own setting.
  TPgParams zone;
  zone.AddText(QTimeZone::systemTimeZoneId());
  const QString what = QStringLiteral("Database '%1'").arg(m_name);
  if (!PQsendQueryParams(m_conn, "SELECT set_config('TimeZone', $1, false)", zone.Count(), nullptr,
                         zone.Values(), zone.Lengths(), zone.Formats(), 0))
    Fail(nullptr, what);
  PGresult* answer = nullptr;
  const bool answered = Collect(answer);
  PQclear(answer);  // a refusal leaves the server's zone
  if (!answered) GivenUp(what);
}

TPgConnection::~TPgConnection() { PQfinish(m_conn); }

QByteArray TPgConnection::QuoteIdentifier(const QString& name) const {
  const QByteArray utf8 = name.toUtf8();
  char* quoted = PQescapeIdentifier(m_conn, utf8.constData(), static_cast<size_t>(utf8.size()));
  if (!quoted)
    throw EDatabaseError(QStringLiteral("Database '%1': %2").arg(m_name, ServerMessage(m_conn)));
  QByteArray result(quoted);
  PQfreemem(quoted);
  return result;
}

QByteArray TPgConnection::NewName(const char* prefix) {
  return QByteArray(prefix) + QByteArray::number(++m_names);
}

int TPgConnection::MoneyDigits() {
  if (m_moneyDigits < 0) {
    // The cast to numeric divides by the unit it keeps as many places of.
    const TPgResult r = Exec("SELECT scale('0'::money::numeric)", TPgParams(), false,
                             QStringLiteral("Database '%1'").arg(m_name));
    m_moneyDigits = QByteArray(PQgetvalue(r.get(), 0, 0)).toInt();
  }
  return m_moneyDigits;
}

void TPgConnection::Fail(const PGresult* result, const QString& what) const {
  if (PQstatus(m_conn) == CONNECTION_BAD)
    throw EDatabaseError(QStringLiteral("Connection to database '%1' was lost: %2")
                             .arg(m_name, ServerMessage(m_conn)));
  const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  const QString message = primary ? QString::fromUtf8(primary) : ServerMessage(m_conn);
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const QByteArray sqlState = state ? QByteArray(state) : QByteArray();
  if (sqlState.startsWith("23"))
    throw EDatabaseError(QStringLiteral("%1 rejected the change: %2").arg(what, message));
  if (sqlState == "40001" || sqlState == "40P01" || sqlState == "55P03")
    throw EDatabaseError(QStringLiteral("%1: another user's change is in the way, try again: %2")
                             .arg(what, message));
  // Where a statement's text is at fault, the server says at which character.
  const char* position = result ? PQresultErrorField(result, PG_DIAG_STATEMENT_POSITION) : nullptr;
  if (position)
    throw EDatabaseError(QStringLiteral("%1: %2 (at character %3)")
                             .arg(what, message, QString::fromLatin1(position)));
  throw EDatabaseError(QStringLiteral("%1: %2").arg(what, message));
}

TPgResult TPgConnection::Check(PGresult* raw, const QString& what) const {
  TPgResult result(raw);
  const ExecStatusType status = PQresultStatus(raw);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(raw, what);
  return result;
}

bool TPgConnection::Collect(PGresult*& last) {
  last = nullptr;
  // A statement's answer ends with a null result; only its last result counts.
  for (;;) {
    if (m_waiter.ForAnswer(m_conn) == TPgWaiter::GivenUp) {
      PQclear(last);
      last = nullptr;
      if (!TPgWaiter::Cancel(m_conn)) m_abandoned = true;
      return false;
    }
    PGresult* r = PQgetResult(m_conn);
    if (!r) return true;
    PQclear(last);
    last = r;
  }
}

void TPgConnection::GivenUp(const QString& what) const {
  throw EDatabaseError(QStringLiteral("%1: cancelled while waiting for the server").arg(what));
}

void TPgConnection::CheckUsable(const QString& what) const {
  if (m_abandoned)
    throw EDatabaseError(
        QStringLiteral("%1: the connection to database '%2' was given up when the server did "
                       "not answer; open it again")
            .arg(what, m_name));
}

TPgResult TPgConnection::Await(const QString& what) {
  PGresult* last = nullptr;
  if (!Collect(last)) GivenUp(what);
  return Check(last, what);
}

bool TPgConnection::Settle() {
  if (!m_aheadSlot) return true;
  TPgResult* slot = m_aheadSlot;
  m_aheadSlot = nullptr;
  PGresult* last = nullptr;
  const bool answered = Collect(last);
  slot->reset(last);
  return answered;
}

void TPgConnection::SendAhead(const QByteArray& sql, TPgResult* slot, const QString& what) {
  Ready(what);
  if (!PQsendQueryParams(m_conn, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 1))
    Fail(nullptr, what);
  m_aheadSlot = slot;
}

void TPgConnection::Ready(const QString& what) {
  CheckUsable(what);
  if (!Settle()) GivenUp(what);
  Revive(what);
}

void TPgConnection::Revive(const QString& what) {
  if (!m_aheadSlot && PQstatus(m_conn) == CONNECTION_OK) TPgWaiter::TakeIn(m_conn);
  if (PQstatus(m_conn) != CONNECTION_BAD) return;
  // Whatever was on its way went with the old connection.
  if (m_aheadSlot) m_aheadSlot->reset();
  m_aheadSlot = nullptr;
  const auto lost = [&] {
    return EDatabaseError(
        QStringLiteral("Connection to database '%1' was lost and could not be made again: %2")
            .arg(m_name, ServerMessage(m_conn)));
  };
  if (!PQresetStart(m_conn)) throw lost();
  const TPgWaiter::Outcome outcome = m_waiter.ForConnection(m_conn, ConnectTimeout(m_conn), true);
  if (outcome == TPgWaiter::GivenUp) GivenUp(what);
  if (outcome == TPgWaiter::TimedOut || PQstatus(m_conn) != CONNECTION_OK) throw lost();
  ++m_generation;
  SetUpSession();
}

TPgResult TPgConnection::Receive(TPgResult* slot, const QString& what) {
  // The answer of the connection it was sent on, whatever it is.
  CheckUsable(what);
  if (m_aheadSlot == slot && !Settle()) GivenUp(what);
  return Check(slot->release(), what);
}

void TPgConnection::Forget(TPgResult* slot) noexcept {
  if (m_aheadSlot == slot) Settle();
  slot->reset();
}

void TPgConnection::Rollback() noexcept {
  // A server given up on is not waited for again.
  if (!Settle() || m_abandoned || PQstatus(m_conn) != CONNECTION_OK) return;
  if (!PQsendQuery(m_conn, "ROLLBACK")) return;
  PGresult* last = nullptr;
  Collect(last);
  PQclear(last);
}

TPgResult TPgConnection::Exec(const QByteArray& sql, const TPgParams& params, bool binary,
                              const QString& what) {
  Ready(what);
  if (!PQsendQueryParams(m_conn, sql.constData(), params.Count(), nullptr, params.Values(),
                         params.Lengths(), params.Formats(), binary ? 1 : 0))
    Fail(nullptr, what);
  return Await(what);
}

QByteArray TPgConnection::Prepare(const QByteArray& sql, const QString& what) {
  const QByteArray name = NewName("s");
  Ready(what);
  if (!PQsendPrepare(m_conn, name.constData(), sql.constData(), 0, nullptr)) Fail(nullptr, what);
  Await(what);
  return name;
}

TPgResult TPgConnection::ExecPrepared(const QByteArray& name, const TPgParams& params, bool binary,
                                      const QString& what) {
  Ready(what);
  if (!PQsendQueryPrepared(m_conn, name.constData(), params.Count(), params.Values(),
                           params.Lengths(), params.Formats(), binary ? 1 : 0))
    Fail(nullptr, what);
  return Await(what);
}

QStringList TPgConnection::TableNames(bool systemTables) {
  static const QByteArray sql =
      "WITH path AS (SELECT s, i FROM unnest(current_schemas(false)) WITH ORDINALITY AS p(s, i)) "
      "SELECT n.nspname, c.relname, p.i FROM pg_class c "
      "JOIN pg_namespace n ON n.oid = c.relnamespace LEFT JOIN path p ON p.s = n.nspname "
      "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') "
      "AND CASE WHEN n.nspname IN ('pg_catalog', 'information_schema') THEN $1::boolean "
      "ELSE p.i IS NOT NULL END "
      "AND has_table_privilege(c.oid, 'SELECT') "
      // Schema by schema, the search path's in its order, then the system schemas.
      "ORDER BY p.i NULLS LAST, n.nspname, lower(c.relname), c.relname";
  TPgParams params;
  params.AddText(systemTables ? "true" : "false");
  const TPgResult result = Exec(sql, params, false, QStringLiteral("Database '%1'").arg(m_name));
  const int rows = PQntuples(result.get());
  QHash<QString, int> seen;  // relation name -> how many listed schemas hold one
  for (int r = 0; r < rows; ++r) ++seen[QString::fromUtf8(PQgetvalue(result.get(), r, 1))];
  QStringList names;
  for (int r = 0; r < rows; ++r) {
    const QString schema = QString::fromUtf8(PQgetvalue(result.get(), r, 0));
    const QString table = QString::fromUtf8(PQgetvalue(result.get(), r, 1));
    const bool first =
        !PQgetisnull(result.get(), r, 2) && QByteArray(PQgetvalue(result.get(), r, 2)) == "1";
    names << (first && seen.value(table) == 1 ? table : schema + u'.' + table);
  }
  return names;
}

std::unique_ptr<TDriverTable> TPgConnection::OpenTable(const QString& tableName, TReading reading,
                                                       const TRecordView& view) {
  return TPgTable::Open(this, tableName, reading, view);
}

std::unique_ptr<TDriverTable> TPgConnection::OpenQuery(const QString& sql,
                                                       const TQueryParams& params,
                                                       TReading reading) {
  return TPgTable::OpenQuery(this, sql, params, reading);
}

QString TPgConnection::ReadOnlyReason() {
  if (!m_readOnly) {
    const TPgResult r =
        Exec("SELECT pg_is_in_recovery(), current_setting('default_transaction_read_only')",
             TPgParams(), false, QStringLiteral("Database '%1'").arg(m_name));
    if (PQgetvalue(r.get(), 0, 0)[0] == 't')
      m_readOnly = QStringLiteral("the server is a read-only standby");
    else if (QByteArray(PQgetvalue(r.get(), 0, 1)) == "on")
      m_readOnly = QStringLiteral("the server's transactions are read-only");
    else m_readOnly = QString();
  }
  return *m_readOnly;
}

TPgResult TPgConnection::DescribePrepared(const QByteArray& name, const QString& what) {
  Ready(what);
  if (!PQsendDescribePrepared(m_conn, name.constData())) Fail(nullptr, what);
  return Await(what);
}
