#include "TPgWaiter.h"

#include <QElapsedTimer>
#include <libpq-fe.h>
#include <poll.h>

int TPgWaiter::PollSlice(PGconn* conn, short events, int ms) {
  pollfd socket{PQsocket(conn), events, 0};
  if (socket.fd < 0) return -1;
  // A signal ends the slice early (poll is never restarted), which is what lets the
  // watch hear of it at once.
  return ::poll(&socket, 1, ms);
}

// Tells the watch that a wait it was asked about is over, however the wait ends.
class TPgWaiter::EndTold {
public:
  explicit EndTold(TServerWait* watch) : m_watch(watch) {}
  ~EndTold() {
    if (asked && m_watch) m_watch->Ended();
  }
  bool asked = false;

private:
  TServerWait* m_watch;
};

TPgWaiter::Outcome TPgWaiter::ForAnswer(PGconn* conn) const {
  QElapsedTimer clock;
  clock.start();
  qint64 asked = 0;
  EndTold end(m_watch.get());
  while (PQisBusy(conn)) {
    const int ready = PollSlice(conn, POLLIN, kSliceMs);
    // Whatever came is taken in; a connection that broke has its error as its answer.
    if (ready != 0 && !PQconsumeInput(conn)) return Ready;
    const qint64 waited = clock.elapsed();
    if (m_watch && (ready <= 0 || waited - asked >= kSliceMs)) {
      asked = waited;
      end.asked = true;
      if (!m_watch->Ask(waited)) return GivenUp;
    }
  }
  return Ready;
}

TPgWaiter::Outcome TPgWaiter::ForConnection(PGconn* conn, int timeoutSeconds, bool reset) const {
  QElapsedTimer clock;
  clock.start();
  qint64 asked = 0;
  EndTold end(m_watch.get());
  // Just after the start, as if the last poll had asked to write.
  PostgresPollingStatusType status = PGRES_POLLING_WRITING;
  while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
    const int ready = PollSlice(conn, status == PGRES_POLLING_READING ? POLLIN : POLLOUT, kSliceMs);
    if (ready != 0) status = reset ? PQresetPoll(conn) : PQconnectPoll(conn);
    const qint64 waited = clock.elapsed();
    if (status == PGRES_POLLING_OK || status == PGRES_POLLING_FAILED) break;
    if (timeoutSeconds > 0 && waited >= timeoutSeconds * 1000LL) return TimedOut;
    if (m_watch && (ready <= 0 || waited - asked >= kSliceMs)) {
      asked = waited;
      end.asked = true;
      if (!m_watch->Ask(waited)) return GivenUp;
    }
  }
  return Ready;
}

void TPgWaiter::TakeIn(PGconn* conn) {
  // The server's last message comes before the end of the connection: read on to that.
  while (PQstatus(conn) == CONNECTION_OK && PollSlice(conn, POLLIN, 0) > 0 &&
         PQconsumeInput(conn)) {
  }
}

bool TPgWaiter::Cancel(PGconn* conn) {
  if (PGcancel* cancel = PQgetCancel(conn)) {
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
  }
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    while (!PQisBusy(conn)) {
      PGresult* result = PQgetResult(conn);
      if (!result) return true;
      PQclear(result);
    }
    const qint64 left = kCancelGraceMs - clock.elapsed();
    if (left <= 0) return false;
    const int ready = PollSlice(conn, POLLIN, static_cast<int>(left));
    if (ready < 0 && PQsocket(conn) < 0) return false;
    if (ready > 0 && !PQconsumeInput(conn)) return false;
  }
}
