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
  // document that goes to the same terminal; a terminal that cannot move back over a line
  // (TERM=dumb, or no TERM) is given a plain line now and then.
  const bool watched =
      isatty(STDERR_FILENO) && !command.quiet && !(command.standardOutput && isatty(STDOUT_FILENO));
  const QByteArray terminal = qgetenv("TERM");
  const TProgressLine::Style style = !watched ? TProgressLine::Style::Hidden
                                     : terminal.isEmpty() || terminal == "dumb"
                                         ? TProgressLine::Style::Plain
                                         : TProgressLine::Style::Redrawn;
  TProgressLine progress(stderr, style, command.standardOutput);
  try {
    open();
    for (const QString& warning : command.Apply(grid)) ProgramOptions::Print(stderr, warning);
    bool written = false;
    try {
      written = generate(&progress, command.standardOutput ? STDOUT_FILENO : -1);
    } catch (const EExportStopped& e) {
      progress.Clear();
      exportcommand::PrintError(e.Message());
      return TExportCommand::kSignalBase + TInterruption::Signal();
    } catch (const EReturnToRecordError& e) {
      // The document is complete: a warning, not a failure.
      progress.Clear();
      exportcommand::PrintError(QStringLiteral("warning: ") + e.Message());
      written = true;
    } catch (const EUsageError&) {
      throw;
    } catch (const std::exception& e) {
      // A wait on the server that the signal ended: what it broke off, then the document.
      if (!TInterruption::Signal()) throw;
      progress.Clear();
      exportcommand::PrintError(QString::fromUtf8(e.what()));
      exportcommand::PrintError(progress.Stopped().Message());
      return TExportCommand::kSignalBase + TInterruption::Signal();
    }
    progress.Clear();
    if (!written) {
      if (messages.isEmpty())
        exportcommand::PrintError(
            command.table.isEmpty()
                ? QStringLiteral("Nothing written: the query is not open")
                : QStringLiteral("Nothing written: table '%1' is not open").arg(command.table));
      return TExportCommand::kNotWritten;
    }
    // The path the run resolved and wrote to, as it told its watcher.
    if (!command.standardOutput) ProgramOptions::Print(stdout, progress.Path());
    return TExportCommand::kWritten;
  } catch (const EUsageError& e) {
    progress.Clear();
    ProgramOptions::Print(stderr, e.Message());
    return TExportCommand::kError;
  } catch (const std::exception& e) {
    progress.Clear();
    exportcommand::PrintError(QString::fromUtf8(e.what()));
    return TExportCommand::kError;
  }
}
