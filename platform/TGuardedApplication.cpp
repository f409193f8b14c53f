#include "TGuardedApplication.h"

#include "TApplication.h"

TGuardedApplication::TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  // Qt's own frames are not exception-safe; Guard inside handlers is the first line,
  // this catch only keeps an unguarded handler from ending the program.
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    TApplication::ShowException(std::current_exception());
    return false;
  }
}
