#pragma once
#include "TServerWait.h"

#include <QPointer>
#include <memory>

class QProgressDialog;
class QWidget;

// The program's part in a wait for a database server: after a second, a window says that
// the program waits and offers Cancel (Escape too), which asks the server to stop. While
// it is up, the program answers its events, so the main window is held still (no input,
// no painting) until the wait is over.
class TServerWaitDialog : public TServerWait {
public:
  static constexpr qint64 kDelayMs = 1000;

  // `window`: the main window, the dialog's parent and what is held still.
  explicit TServerWaitDialog(QWidget* window);
  ~TServerWaitDialog() override;
  TServerWaitDialog(const TServerWaitDialog&) = delete;
  TServerWaitDialog& operator=(const TServerWaitDialog&) = delete;

  bool Waiting(qint64 waitedMs) override;
  void Ended() override;

private:
  QPointer<QWidget> m_window;
  std::unique_ptr<QProgressDialog> m_dialog;
  bool m_froze = false;  // this wait held the window, so it lets it go
  bool m_cancelled = false;
};
