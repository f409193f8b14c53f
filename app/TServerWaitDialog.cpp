#include "TServerWaitDialog.h"

#include "TApplication.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

TServerWaitDialog::TServerWaitDialog(QWidget* window) : m_window(window) {}

TServerWaitDialog::~TServerWaitDialog() { Ended(); }

bool TServerWaitDialog::Waiting(qint64 waitedMs) {
  if (waitedMs < kDelayMs) return true;
  if (!m_dialog) {
    // An export's progress may hold the window already; only a hold of this wait's own is
    // let go after it.
    m_froze = m_window && m_window->updatesEnabled();
    if (m_froze) m_window->setUpdatesEnabled(false);
    m_dialog = std::make_unique<QProgressDialog>(m_window);
    m_dialog->setObjectName(QStringLiteral("ServerWait"));
    m_dialog->setWindowTitle(TApplication::Title());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setLabelText(QStringLiteral("Waiting for the database server..."));
    m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
    m_dialog->setRange(0, 0);  // no end to show: a busy bar
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    // Escape rejects the dialog without cancelling it: either way, the wait is given up.
    m_cancelled = false;
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, [this] { m_cancelled = true; });
    QObject::connect(m_dialog.get(), &QDialog::rejected, [this] { m_cancelled = true; });
    m_dialog->show();
  }
  QCoreApplication::processEvents();
  return !m_cancelled;
}

void TServerWaitDialog::Ended() {
  m_dialog.reset();
  if (m_froze && m_window) m_window->setUpdatesEnabled(true);
  m_froze = false;
}
