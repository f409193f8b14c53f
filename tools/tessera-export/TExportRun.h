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

// The run of a parsed command: `open` opens the table and gives the grid its columns;
// `grid` reaches the grid's look and columns; `generate` writes the document (to the
// descriptor when not -1) and says whether it did; `messages` are those the grid said
// while it ran (its message boxes), already printed. Applies the assignments, writes the
// document and says what the tool says; gives the exit code. The caller holds the
// TInterruption that the run listens to.
inline int RunExport(const TExportCommand& command, const TExportCommand::TLookAccess& grid,
                     const std::function<void()>& open,
                     const std::function<bool(TExportProgress*, int)>& generate,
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
    try {
      written = generate(&progress, command.standardOutput ? STDOUT_FILENO : -1);
    } catch (const EExportStopped& e) {
      progress.Clear();
      ProgramOptions::Print(stderr, e.Message());
      return TExportCommand::kSignalBase + TInterruption::Signal();
    } catch (const EReturnToRecordError& e) {
      // The document is complete: a warning, not a failure.
      progress.Clear();
      ProgramOptions::Print(stderr, e.Message());
      written = true;
    } catch (const std::exception& e) {
      // A wait on the server that the signal ended: what it broke off, then the document.
      if (!TInterruption::Signal()) throw;
      progress.Clear();
      ProgramOptions::Print(stderr, QString::fromUtf8(e.what()));
      ProgramOptions::Print(stderr, progress.Stopped().Message());
      return TExportCommand::kSignalBase + TInterruption::Signal();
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
