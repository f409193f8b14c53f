#pragma once
#include "TExportApply.h"
#include "TExportCommand.h"
#include "TInterruption.h"
#include "TProgressLine.h"

#include "EExportStopped.h"
#include "EReturnToRecordError.h"
#include "ProgramOptions.h"
#include "THTMLExport.h"

#include <QStringList>
#include <cstdio>
#include <exception>
#include <functional>
#include <unistd.h>

// The run of a parsed command on a grid, whichever grid it is: the program's (in the
// module that links it) or TExportGrid. `open` opens the table and gives it to the grid;
// `messages` are those the grid said while it ran (its message boxes), already printed.
// Applies the assignments, writes the document and says what the tool says; gives the
// exit code.
template <typename TGrid>
int RunExport(const TExportCommand& command, TGrid& grid, const std::function<void()>& open,
              const QStringList& messages) {
  // The line is drawn only for a person watching standard error, and not over a
  // document that goes to the same terminal.
  const bool watched =
      isatty(STDERR_FILENO) && !command.quiet && !(command.standardOutput && isatty(STDOUT_FILENO));
  TProgressLine progress(stderr, watched, command.standardOutput);
  try {
    open();
    for (const QString& warning : command.Apply(grid)) ProgramOptions::Print(stderr, warning);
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
    // The path the run resolved and wrote to, as it told its watcher.
    if (!command.standardOutput) ProgramOptions::Print(stdout, progress.Path());
    return TExportCommand::kWritten;
  } catch (const std::exception& e) {
    progress.Clear();
    ProgramOptions::Print(stderr, QString::fromUtf8(e.what()));
    return TExportCommand::kError;
  }
}
