// The module that measures as the program does (see TMeasureModule.h).
#include "TMeasureModule.h"

#include "TQtMeasure.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <memory>

namespace {

// Without XDG_RUNTIME_DIR (cron, a root shell, a container) Qt warns on every start and
// falls back to a shared folder in /tmp. A folder of this run's own, made private by
// QTemporaryDir and removed at the end, is what the variable would have named.
std::unique_ptr<QTemporaryDir> PrivateRuntimeDir() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return nullptr;
  auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                             QStringLiteral("/tessera-export-runtime-XXXXXX"));
  if (!dir->isValid()) return nullptr;
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir->path()));
  return dir;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const TMeasure* tessera_measure(char** argv) {
  // No display is needed: nothing is shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Removed when the process ends, as its variable then names nothing any more.
  static const std::unique_ptr<QTemporaryDir> runtimeDir = PrivateRuntimeDir();
  // Qt is given the program's name alone: its own options (-platform, -reverse, ...)
  // would otherwise take arguments that may well be table names.
  static int qtArgc = 1;
  // The application is never taken down: destroying the offscreen platform makes Qt load
  // fontconfig's whole configuration only to free it.
  static const QGuiApplication* const application = new QGuiApplication(qtArgc, argv);
  Q_UNUSED(application);
  static const TQtMeasure measure;
  return &measure;
}
