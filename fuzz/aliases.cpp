// The alias file reader: any file as the alias file; every name it lists resolves or
// is refused with the data layer's error.
#include "EDatabaseError.h"
#include "TSession.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const QString path = dir.filePath(QStringLiteral("aliases.ini"));
  static const bool pointed = qputenv("TESSERA_ALIASES", path.toUtf8());
  (void)pointed;
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  const TSession session(dir.path());
  for (const QString& name : session.DatabaseNames()) {
    try {
      (void)session.Resolve(name);
    } catch (const EDatabaseError&) {
    }
  }
  return 0;
}
