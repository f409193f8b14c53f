#pragma once
// The files the program ships beside itself, read from the source tree.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace apptest {

// The source tree's root, as the build gives it.
inline QString SourceRoot() { return QStringLiteral(TESSERA_SOURCE_ROOT); }

// The content of app/resources/<name>; empty when it cannot be read.
inline QByteArray ReadResource(const char* name) {
  QFile file(SourceRoot() + QStringLiteral("/app/resources/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace apptest
