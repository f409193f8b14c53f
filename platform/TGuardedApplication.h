#pragma once
#include <QApplication>

// The program's QApplication: an exception that escapes anything Qt delivers (an event
// handler not run through TApplication::Guard) is shown in the error box instead of
// ending the program, and that event's handling ends there.
class TGuardedApplication : public QApplication {
  Q_OBJECT
public:
  TGuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
