#pragma once
#include <QtGlobal>
#include <memory>

// What a program does while a database server keeps it waiting. Unset, a wait lasts as
// long as the server takes (a connection's own time limit aside).
class TServerWait {
public:
  virtual ~TServerWait() = default;
  // Asked every tenth of a second or so, and at once when a signal arrives, with the
  // milliseconds waited so far. Returning false gives the wait up: the server is asked to
  // stop the statement, and the operation raises EDatabaseError "... cancelled while
  // waiting for the server".
  virtual bool Waiting(qint64 waitedMs) = 0;
  // The wait it was asked about is over, answered or given up: whatever was shown for it
  // goes.
  virtual void Ended() {}
};

using TServerWaitPtr = std::shared_ptr<TServerWait>;
