#pragma once
// Answers the next modal dialog of a type once it is up, as a user would; the answer
// must end the dialog (accept or reject). For tests whose code under test runs the
// dialog's own modal loop.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace testsupport {

template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer) {
  // A timer that looks for the dialog until it is up, then goes. It belongs to the
  // application, so one whose dialog never came goes with it rather than leaking.
  auto* poll = new QTimer(QCoreApplication::instance());
  poll->setInterval(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      poll->setInterval(10);
      return;
    }
    poll->stop();
    poll->deleteLater();
    answer(*dialog);
  });
  poll->start();
}

}  // namespace testsupport
