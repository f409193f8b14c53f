/*
 * Builds the message of a stopped export, adding for a file what stands at its path when the
 * exception is made.
 */
#include "EExportStopped.h"

#include <QFileInfo>

namespace {

QString Outcome(const QString& path) {
  // exists follows symbolic links, so a link whose target is gone counts as no document.
  return QFileInfo::exists(path) ? QStringLiteral("previous document kept (%1)").arg(path)
                                 : QStringLiteral("no document written (%1)").arg(path);
}

}  // namespace

EExportStopped EExportStopped::Cancelled(const QString& path) {
  return EExportStopped(QStringLiteral("Export cancelled, ") + Outcome(path));
}

EExportStopped EExportStopped::Interrupted(const QString& path) {
  return EExportStopped(QStringLiteral("Export interrupted, ") + Outcome(path));
}

EExportStopped EExportStopped::InterruptedStream() {
  return EExportStopped(QStringLiteral("Export interrupted, output incomplete (standard output)"));
}
