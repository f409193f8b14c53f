#pragma once
// The files the program ships beside itself, read from the source tree.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace apptest {

inline QString SourceRoot() {
  // This file is tests/app/ShippedResources.h under the source root.
  return QFileInfo(QStringLiteral(__FILE__))
      .absoluteDir()
      .absoluteFilePath(QStringLiteral("../.."));
}

// The content of app/resources/<name>; empty when it cannot be read.
inline QByteArray ReadResource(const char* name) {
  QFile file(SourceRoot() + QStringLiteral("/app/resources/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace apptest
