#pragma once
#include "TDriverConnection.h"
#include "../TServerWait.h"
#include "TPgResult.h"
#include "TPgWaiter.h"
#include <optional>

struct pg_conn;
typedef struct pg_conn PGconn;

// A connection to a PostgreSQL server through libpq. The alias's keys other than
// driver are libpq connection keywords, checked against the ones libpq knows
// (PQconndefaults); conninfo= is a whole connection string or URI. Text goes both ways
// as UTF-8, whatever the alias says. When the server wants a password it was not
// given and a login prompt is set, the prompt is asked once and what it returns tried
// once; the password stays in this process's memory only while connecting.
class TPgConnection : public TDriverConnection {
public:
  // Seconds to wait for a server to answer while connecting, when nothing else says.
  static constexpr int kConnectTimeout = 10;

  TPgConnection(const TDatabaseParams& params, const TLoginPrompt& prompt,
                const TServerWaitPtr& wait);
  ~TPgConnection() override;

  QString DatabaseName() const override { return m_name; }
  // The relations the user may read (tables, views, materialized views, foreign
  // tables) in the schemas of the search path; one in the path's first schema whose
  // name no other listed schema repeats goes by its bare name, every other one as
  // "schema.table". pg_catalog and information_schema only with `systemTables`.
  QStringList TableNames(bool systemTables) override;
  // Opens a name as TableNames gives it, either form, letter case ignored when nothing
  // matches exactly; a bare name is looked up along the search path.
  std::unique_ptr<TDriverTable> OpenTable(const QString& tableName, TReading reading,
                                          const TRecordView& view = {}) override;
  // Parameters are numbered: $1 is named "1" (or "$1").
  std::unique_ptr<TDriverTable> OpenQuery(const QString& sql, const TQueryParams& params,
                                          TReading reading) override;
  // Why the server takes no writes ("the server is a read-only standby"), asked once;
  // empty when it takes them.
  QString ReadOnlyReason();

  PGconn* Handle() const { return m_conn; }
  // The one way names reach SQL: the identifier quoted by libpq.
  QByteArray QuoteIdentifier(const QString& name) const;
  // Runs `sql` with `params` bound (never spliced), rows in binary or text form.
  // Raises EDatabaseError naming `what` when the server refuses.
  TPgResult Exec(const QByteArray& sql, const TPgParams& params, bool binary, const QString& what);
  // Prepares `sql` once under a name of this connection's own; returns the name.
  QByteArray Prepare(const QByteArray& sql, const QString& what);
  // The parameters and result columns of a prepared statement.
  TPgResult DescribePrepared(const QByteArray& name, const QString& what);
  TPgResult ExecPrepared(const QByteArray& name, const TPgParams& params, bool binary,
                         const QString& what);
  // Sends `sql` (rows in binary form) without waiting for the answer, so the server
  // works while the caller does: a walk asks for its next rows before it writes the ones
  // it has. The answer goes into `*slot` when Receive(slot) or any other command on this
  // connection waits for it. One answer is awaited at a time.
  void SendAhead(const QByteArray& sql, TPgResult* slot, const QString& what);
  // The answer to what SendAhead sent into `slot`; raises the server's refusal.
  TPgResult Receive(TPgResult* slot, const QString& what);
  // Drops the answer into `slot`, awaited or not.
  void Forget(TPgResult* slot) noexcept;
  // Ends the open transaction, if the connection still stands.
  void Rollback() noexcept;
  // Raises the error `result` (or the connection) reports, for `what`.
  [[noreturn]] void Fail(const PGresult* result, const QString& what) const;
  // A connection the server dropped (a restart, a terminated backend) is made again, by
  // libpq's reset, before anything else is sent; raises when it cannot be. What lived on
  // the server with the old one (prepared statements, cursors, the transaction) is gone:
  // Generation tells its holders.
  void Revive(const QString& what);
  // How many times the connection was made again.
  int Generation() const { return m_generation; }
  // A name for a statement or cursor that no other on this connection has.
  QByteArray NewName(const char* prefix);
  // The decimal places of money's minor unit in this session (lc_monetary's), asked of
  // the server the first time.
  int MoneyDigits();

private:
  // Drives the connection `started` (PQconnectStartParams) on into m_conn, whose status
  // tells how it went; raises when the time limit or the program's wait gave up first.
  void Reach(PGconn* started);
  TPgResult Check(PGresult* result, const QString& what) const;
  // Waits for the whole answer to what was sent, into `last` (null when the connection
  // broke). false when the wait was given up: the server was asked to stop, and when it
  // did not answer the connection is abandoned.
  bool Collect(PGresult*& last);
  // The answer to what was just sent; raises the server's refusal or the given-up wait.
  TPgResult Await(const QString& what);
  // Waits for an answer sent ahead and puts it into its slot; false when given up.
  bool Settle();
  // Before a statement is sent: the connection usable, an answer on its way settled.
  void Ready(const QString& what);
  [[noreturn]] void GivenUp(const QString& what) const;
  void CheckUsable(const QString& what) const;
  QString m_name;
  TPgWaiter m_waiter;
  bool m_abandoned = false;  // a cancelled wait the server never answered
  int m_generation = 0;
  // What every session on the server is set to first.
  void SetUpSession();
  PGconn* m_conn = nullptr;
  int m_names = 0;
  int m_moneyDigits = -1;             // not asked yet
  std::optional<QString> m_readOnly;  // not asked yet
  TPgResult* m_aheadSlot = nullptr;   // where the answer sent ahead goes
};
