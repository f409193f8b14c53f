// tessera-export: writes a table as an HTML document without showing a window, through
// the same grid and export code the program uses.
#include "TExportCommand.h"
#include "TInterruption.h"
#include "TProgressLine.h"

#include "EExportStopped.h"
#include "EReturnToRecordError.h"
#include "Exception.h"
#include "ProgramOptions.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "THTMLExport.h"
#include "TTable.h"
#include "tessera.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <memory>
#include <unistd.h>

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

int main(int argc, char** argv) {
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
  QStringList arguments{QString::fromLocal8Bit(argv[0])};
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  TExportCommand command;
  try {
    command = TExportCommand::Parse(arguments);
  } catch (const Exception& e) {
    ProgramOptions::Print(stderr, e.Message());
    return TExportCommand::kError;
  }
  if (command.help) {
    ProgramOptions::Print(stdout, TExportCommand::Help());
    return TExportCommand::kWritten;
  }
  if (command.version) {
    ProgramOptions::Print(stdout, TExportCommand::Version());
    return TExportCommand::kWritten;
  }

  // Messages the grid would show in a box go to standard error instead.
  QStringList messages;
  TApplication::SetMessageHook([&](const TMessageBoxRequest& request) {
    messages << request.Text;
    ProgramOptions::Print(stderr, request.Text);
  });

  // The line is drawn only for a person watching standard error, and not over a
  // document that goes to the same terminal.
  const bool watched =
      isatty(STDERR_FILENO) && !command.quiet && !(command.standardOutput && isatty(STDOUT_FILENO));
  TProgressLine progress(stderr, watched);
  try {
    TTable table;
    table.SetDatabaseName(command.database);
    table.SetTableName(command.table);
    TDataSource source(&table);
    TTessera grid;
    grid.SetHeadless(true);
    grid.SetDataSource(&source);
    table.Open();
    for (const QString& warning : command.Apply(grid)) ProgramOptions::Print(stderr, warning);
    const QString path = THTMLExport::ResolvePath(grid.HTMLFileName(), QDir::currentPath());
    bool written = false;
    {
      const TInterruption interruption;
      try {
        written = grid.GenerateHTML(&progress, command.standardOutput ? STDOUT_FILENO : -1);
      } catch (const EExportStopped& e) {
        progress.Clear();
        ProgramOptions::Print(stderr, e.Message());
        return TExportCommand::kSignalBase + TInterruption::Signal();
      } catch (const EReturnToRecordError& e) {
        // The document is complete: a warning, not a failure.
        progress.Clear();
        ProgramOptions::Print(stderr, e.Message());
        written = true;
      }
    }
    progress.Clear();
    if (!written) {
      if (messages.isEmpty())
        ProgramOptions::Print(stderr, QStringLiteral("Nothing written: the table is not open"));
      return TExportCommand::kNotWritten;
    }
    if (!command.standardOutput) ProgramOptions::Print(stdout, path);
    return TExportCommand::kWritten;
  } catch (const std::exception& e) {
    progress.Clear();
    ProgramOptions::Print(stderr, QString::fromUtf8(e.what()));
    return TExportCommand::kError;
  }
}
