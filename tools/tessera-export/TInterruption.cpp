#include "TInterruption.h"

#include <csignal>
#include <utility>

namespace {

volatile std::sig_atomic_t g_signal = 0;
struct sigaction g_previousInt;
struct sigaction g_previousTerm;

extern "C" void Note(int signal) { g_signal = signal; }

}  // namespace

TInterruption::TInterruption() {
  struct sigaction action = {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // Restarted calls: a write of the document goes on, and the export looks at the signal
  // between two records. A wait for a server's answer is a poll, which a signal ends
  // whatever the flags: the wait then asks the signal too (TSession::ServerWait).
  action.sa_flags = SA_RESTART;
  const std::pair<int, struct sigaction*> signals[] = {{SIGINT, &g_previousInt},
                                                       {SIGTERM, &g_previousTerm}};
  for (const auto& [signal, previous] : signals) {
    sigaction(signal, nullptr, previous);
    // A signal ignored when the tool started (a background job of a script, nohup) stays
    // ignored, as whoever started it meant.
    if (previous->sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
}

TInterruption::~TInterruption() {
  sigaction(SIGINT, &g_previousInt, nullptr);
  sigaction(SIGTERM, &g_previousTerm, nullptr);
}

int TInterruption::Signal() { return g_signal; }
