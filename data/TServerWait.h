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

  // What a driver calls: Waiting, with Answering true meanwhile. Whatever Waiting raises
  // gives the wait up.
  bool Ask(qint64 waitedMs) noexcept {
    m_answering = true;
    bool goOn = false;
    try {
      goOn = Waiting(waitedMs);
    } catch (...) {
    }
    m_answering = false;
    return goOn;
  }
  // Whether the program is inside Waiting now, answering its own events while a
  // statement is on its way: nothing may start another read then.
  bool Answering() const { return m_answering; }

private:
  bool m_answering = false;
};

using TServerWaitPtr = std::shared_ptr<TServerWait>;
