#pragma once
#include "../TServerWait.h"

struct pg_conn;
typedef struct pg_conn PGconn;

// Waits for a PostgreSQL server through libpq's non-blocking calls, so that a wait can
// end before the server answers: the socket is polled a slice at a time, and between
// slices (and at once after a signal, which interrupts poll) the program's TServerWait
// is asked whether to go on.
class TPgWaiter {
public:
  static constexpr int kSliceMs = 100;
  // How long a cancelled statement's answer is waited for: a server that does not answer
  // a cancel request in this time (its process stopped) is not answering at all.
  static constexpr int kCancelGraceMs = 500;

  enum Outcome { Ready, TimedOut, GivenUp };

  explicit TPgWaiter(TServerWaitPtr watch) : m_watch(std::move(watch)) {}

  // Until a whole answer is in (PQisBusy false). GivenUp when the watch gave the wait up;
  // the statement still runs then (see Cancel).
  Outcome ForAnswer(PGconn* conn) const;
  // Drives a connection begun by PQconnectStartParams (or made again by PQresetStart, with
  // `reset`) to its end (PQstatus tells which), giving up after `timeoutSeconds` when it is
  // above 0.
  Outcome ForConnection(PGconn* conn, int timeoutSeconds, bool reset = false) const;
  // Asks the server to stop the running statement and reads its answer, for at most
  // kCancelGraceMs; false when it did not come, and the connection is of no further use.
  static bool Cancel(PGconn* conn);
  // Reads, without waiting, what the server sent a connection at rest: that it closed the
  // connection (a restart, a terminated backend) shows in PQstatus afterwards.
  static void TakeIn(PGconn* conn);

private:
  // Polls the connection's socket for `events` for one slice; false when the socket is
  // gone.
  static int PollSlice(PGconn* conn, short events, int ms);
  class EndTold;
  TServerWaitPtr m_watch;
};
