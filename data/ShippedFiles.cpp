/*
 * Looks for a shipped file beside the program first, then in an installed folder. Directory and
 * ModuleDirectory share Find and differ only in the relative path built into the program.
 */
#include "ShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ShippedFiles {
namespace {

QString Find(const QString& programDir, const QString& installedFromProgram,
             const QString& fileName) {
  const QString beside =
      programDir.endsWith(QLatin1Char('/')) ? programDir : programDir + QLatin1Char('/');
  if (QFileInfo::exists(beside + fileName)) return beside;
  // cleanPath folds the ".." parts and drops a trailing slash, so one is put back for the file
  // name to follow.
  const QString installed = QDir::cleanPath(beside + installedFromProgram) + QLatin1Char('/');
  if (QFileInfo::exists(installed + fileName)) return installed;
  return beside;
}

}  // namespace

QString ProgramDirectory() {
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
}

QString Directory(const QString& programDir, const QString& fileName) {
  return Find(programDir, QStringLiteral(TESSERA_DATA_FROM_PROGRAM), fileName);
}

QString ModuleDirectory(const QString& programDir, const QString& fileName) {
  return Find(programDir, QStringLiteral(TESSERA_MODULES_FROM_PROGRAM), fileName);
}

}  // namespace ShippedFiles
