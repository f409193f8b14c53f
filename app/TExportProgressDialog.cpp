#include "TExportProgressDialog.h"

#include "EExportStopped.h"
#include "TApplication.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

namespace {

// How often events are answered once the dialog is up: often enough that Cancel feels
// immediate, seldom enough that the export keeps its speed.
constexpr qint64 kAnswerEveryMs = 50;
// The clock is read every this many records only.
constexpr long long kClockEvery = 64;

QString LabelText(const QString& path, long long written) {
  return QStringLiteral("Writing %1\n%2 records written").arg(path).arg(written);
}

}  // namespace

TExportProgressDialog::TExportProgressDialog(QWidget* parent, QWidget* frozen)
    : m_parent(parent), m_frozen(frozen) {}

TExportProgressDialog::~TExportProgressDialog() {
  m_dialog.reset();
  if (m_frozen) m_frozen->setUpdatesEnabled(true);
}

void TExportProgressDialog::Started(const QString& path, const TRowSource&) {
  m_path = path;
  m_clock.start();
}

void TExportProgressDialog::Advanced(long long written) {
  m_written = written;
  if (written % kClockEvery != 0) return;
  const qint64 now = m_clock.elapsed();
  if (!m_dialog) {
    if (now < kDelayMs) return;
    Show();
  } else if (now - m_answeredAt < kAnswerEveryMs) {
    return;
  }
  m_answeredAt = now;
  m_dialog->setLabelText(LabelText(m_path, written));
  QCoreApplication::processEvents();
  if (m_dialog->wasCanceled()) throw EExportStopped::Cancelled(m_path);
}

void TExportProgressDialog::Warned(const QString& warning) { m_warnings << warning; }

void TExportProgressDialog::Show() {
  if (m_frozen) m_frozen->setUpdatesEnabled(false);
  m_dialog = std::make_unique<QProgressDialog>(m_parent);
  m_dialog->setObjectName(QStringLiteral("ExportProgress"));
  m_dialog->setWindowTitle(TApplication::Title());
  m_dialog->setWindowModality(Qt::ApplicationModal);
  // The total is not counted (a count of a large table costs seconds): a busy bar.
  m_dialog->setRange(0, 0);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumDuration(0);
  m_dialog->setLabelText(LabelText(m_path, 0));
  m_dialog->show();
}
