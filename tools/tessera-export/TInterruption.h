#pragma once
#include "TServerWait.h"

// SIGINT and SIGTERM while an object of this class lives: the signal is noted, not acted
// on, so that the export ends through its own clean-up at the next record; the handling
// that was there before comes back when the object goes. A signal that was ignored when
// the object came stays ignored. One lives at a time.
class TInterruption {
public:
  TInterruption();
  ~TInterruption();
  TInterruption(const TInterruption&) = delete;
  TInterruption& operator=(const TInterruption&) = delete;

  // The signal that arrived (SIGINT or SIGTERM); 0 while none has.
  static int Signal();

  // A wait on a server that a signal gives up.
  class ServerWait : public TServerWait {
  public:
    bool Waiting(qint64) override { return Signal() == 0; }
  };
};
