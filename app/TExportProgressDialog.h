#pragma once
#include "TExportProgress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class QProgressDialog;
class QWidget;

// The program's watcher of an export. A run that lasts longer than kDelayMs gets a
// modal progress dialog with the records written and a Cancel button; Cancel (or
// Escape) stops the run with EExportStopped, through the export's clean-up like any
// error. While the dialog is up the program answers events between records; `frozen`
// (the grid) does not paint meanwhile, since the dataset under it is mid-walk.
class TExportProgressDialog : public TExportProgress {
public:
  static constexpr int kDelayMs = 500;

  TExportProgressDialog(QWidget* parent, QWidget* frozen);
  ~TExportProgressDialog() override;
  TExportProgressDialog(const TExportProgressDialog&) = delete;
  TExportProgressDialog& operator=(const TExportProgressDialog&) = delete;

  void Started(const QString& path, const TRowSource& rows) override;
  void Advanced(long long written) override;
  // Kept for the notice after the run (Warnings).
  void Warned(const QString& warning) override;
  const QStringList& Warnings() const { return m_warnings; }

  // Where the run writes its document, and the records it has written so far.
  const QString& Path() const { return m_path; }
  long long Written() const { return m_written; }

private:
  void Show();

  QWidget* m_parent;
  QPointer<QWidget> m_frozen;
  std::unique_ptr<QProgressDialog> m_dialog;
  QString m_path;
  QStringList m_warnings;
  long long m_written = 0;
  QElapsedTimer m_clock;
  qint64 m_answeredAt = 0;  // ms on m_clock when events were last answered
};
