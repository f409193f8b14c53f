// Any alias file: listing the aliases and resolving each of them either works or raises
// the data layer's error; nothing else happens.
#include "EDatabaseError.h"
#include "TSession.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The file the session reads, in a folder of this process's own.
const QString& AliasFile() {
  static const QString path = [] {
    const QString dir = QDir::tempPath() + QStringLiteral("/tessera-fuzz-aliases-") +
                        QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    const QString file = dir + QStringLiteral("/aliases.ini");
    qputenv("TESSERA_ALIASES", QFile::encodeName(file));
    return file;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile file(AliasFile());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();
  const TSession session(QDir::tempPath());
  for (const QString& name : session.DatabaseNames()) {
    try {
      (void)session.Resolve(name);
    } catch (const EDatabaseError&) {
    }
  }
  return 0;
}
