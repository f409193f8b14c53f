#include "ProgramIcon.h"

#include <QDir>

QIcon ProgramIcon() {
  // Every size the build rendered; each file's own size says which it is.
  const QDir icons(QStringLiteral(":/icons"));
  QIcon icon;
  for (const QString& name : icons.entryList(QDir::Files)) icon.addFile(icons.filePath(name));
  return icon;
}
