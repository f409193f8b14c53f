// The module that exports through the program's grid (see TGridModule.h).
#include "TGridModule.h"
#include "TExportRun.h"

#include "TApplication.h"
#include "TDataSource.h"
#include "TTable.h"
#include "tessera.h"

#include <QApplication>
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

extern "C" __attribute__((visibility("default"))) int tessera_export_grid(
    const TExportCommand& command, int argc, char** argv) {
  Q_UNUSED(argc);
  // No display is needed: the grid is never shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::unique_ptr<QTemporaryDir> runtimeDir = PrivateRuntimeDir();
  // Qt is given the program's name alone: its own options (-platform, -reverse, ...)
  // would otherwise take arguments that may well be table names.
  static int qtArgc = 1;
  // The application lives until the process ends and is never taken down: destroying
  // the offscreen platform makes Qt load fontconfig's whole configuration only to free
  // it, which would cost an export that needs no font more than all its other work.
  static const QApplication* const application = new QApplication(qtArgc, argv);
  Q_UNUSED(application);

  // Messages the grid would show in a box go to standard error instead.
  QStringList messages;
  TApplication::SetMessageHook([&](const TMessageBoxRequest& request) {
    messages << request.Text;
    ProgramOptions::Print(stderr, request.Text);
  });
  TTable table;
  command.SetSource(table);
  TDataSource source(&table);
  TTessera grid;
  grid.SetHeadless(true);
  grid.SetDataSource(&source);
  const TExportCommand::TLookAccess access{
      [&]() -> const TGridLook& { return grid.Look(); },
      [&](const std::function<void(TGridLook&)>& change) { grid.ChangeLook(change); },
      grid.Columns()};
  return RunExport(
      command, access, [&] { table.Open(); },
      [&](TExportProgress* progress, int descriptor) {
        return grid.GenerateHTML(progress, descriptor);
      },
      messages);
}
