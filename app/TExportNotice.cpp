/*
 * Builds a non-blocking box about a finished export and asks the desktop to open the document or
 * its folder. The constructor makes the path absolute once, and both button handlers use that
 * copy, so a later change of working directory does not affect them.
 */
#include "TExportNotice.h"

#include "TApplication.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

TExportNotice::TExportNotice(QWidget* parent, const QString& path, long long written,
                             const QStringList& warnings)
    : QMessageBox(QMessageBox::Information, TApplication::Title(), Text(path, written),
                  QMessageBox::Close, parent),
      m_path(QFileInfo(path).absoluteFilePath()) {
  setObjectName(QStringLiteral("ExportNotice"));
  if (!warnings.isEmpty()) setInformativeText(warnings.join(QLatin1Char('\n')));
  setWindowModality(Qt::NonModal);
  // The program ends with its main window, a notice still open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  m_open = addButton(QStringLiteral("&Open"), QMessageBox::ActionRole);
  m_showFolder = addButton(QStringLiteral("Show &Folder"), QMessageBox::ActionRole);
  setDefaultButton(QMessageBox::Close);
  connect(m_open, &QPushButton::clicked, this, &TExportNotice::Open);
  connect(m_showFolder, &QPushButton::clicked, this, &TExportNotice::ShowFolder);
}

QString TExportNotice::Text(const QString& path, long long written) {
  // The path is filled in last, so a "%1" in a file name is not taken for a placeholder. A count
  // of 1 gives "1 record written to", 0 gives "0 records".
  return QStringLiteral("%1 %2 written to %3")
      .arg(written)
      .arg(written == 1 ? QStringLiteral("record") : QStringLiteral("records"))
      .arg(QFileInfo(path).absoluteFilePath());
}

void TExportNotice::Open() {
  // fromLocalFile escapes the path, so a "#" in a file name does not start a URL fragment.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_path)))
    TApplication::ShowError(QStringLiteral("The desktop could not open %1.").arg(m_path));
}

void TExportNotice::ShowFolder() {
  const QString folder = QFileInfo(m_path).absolutePath();
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
    TApplication::ShowError(
        QStringLiteral("The desktop could not show the folder %1.").arg(folder));
}
