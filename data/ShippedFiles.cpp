#include "ShippedFiles.h"

#include <QDir>
#include <QFileInfo>

namespace ShippedFiles {

QString Directory(const QString& programDir, const QString& fileName) {
  const QString beside =
      programDir.endsWith(QLatin1Char('/')) ? programDir : programDir + QLatin1Char('/');
  if (QFileInfo::exists(beside + fileName)) return beside;
  const QString installed =
      QDir::cleanPath(beside + QStringLiteral(TESSERA_DATA_FROM_PROGRAM)) + QLatin1Char('/');
  if (QFileInfo::exists(installed + fileName)) return installed;
  return beside;
}

}  // namespace ShippedFiles
