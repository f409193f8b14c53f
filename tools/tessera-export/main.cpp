// tessera-export: writes a table as an HTML document without showing a window, from a
// look of its own (TGridLook). An export whose columns all have widths, and whose
// settings measure no font and name no system colour, runs on Qt Core alone; any other
// loads the program's measuring, in a module (TMeasureModule.h), so that it measures as
// the program does.
#include "TExportApply.h"
#include "TExportCommand.h"
#include "TExportRun.h"
#include "TInterruption.h"
#include "TMeasureModule.h"

#include "Exception.h"
#include "ProgramOptions.h"
#include "ShippedFiles.h"
#include "TDataSetRows.h"
#include "TGridLook.h"
#include "TMeasure.h"
#include "THTMLExport.h"
#include "TSession.h"
#include "TSettingsFile.h"
#include "TTable.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr char kMeasureModule[] = "tessera-measure.so";

// The module's entry; raises when it cannot be loaded.
TMeasureModuleEntry MeasureModule() {
  // Never unloaded: Qt's platform and the libraries it links leave exit handlers behind.
  QLibrary library(ShippedFiles::ModuleDirectory(ShippedFiles::ProgramDirectory(), kMeasureModule) +
                   kMeasureModule);
  if (auto entry = reinterpret_cast<TMeasureModuleEntry>(library.resolve("tessera_measure")))
    return entry;
  throw Exception(
      QStringLiteral("the measuring module is not available: %1").arg(library.errorString()));
}

// --list: the tables and views of the command's database, or the aliases without one.
int List(const TExportCommand& command) {
  try {
    const QStringList names =
        command.database.isEmpty()
            ? TSession::Instance().DatabaseNames()
            : TSession::Instance().TableNames(command.database, QString(), false, false);
    for (const QString& name : names) ProgramOptions::Print(stdout, name);
    return TExportCommand::kWritten;
  } catch (const std::exception& e) {
    exportcommand::PrintError(QString::fromUtf8(e.what()));
    return TInterruption::Signal() ? TExportCommand::kSignalBase + TInterruption::Signal()
                                   : TExportCommand::kError;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The application object names the program in --help and tells the data layer where
  // the program lives (the demo database beside it). Qt is given the program's name
  // alone: its own options would otherwise take arguments that may well be table names.
  // The measuring module makes a GUI application instead, once this one is gone.
  static int qtArgc = 1;
  auto application = std::make_unique<QCoreApplication>(qtArgc, argv);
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

  // The settings are kept before the export, so that a failed export leaves them too.
  if (!command.saveSettings.isEmpty()) {
    try {
      TSettingsFile::Write(command.saveSettings, command.SettingsInForce());
    } catch (const Exception& e) {
      ProgramOptions::Print(stderr, QStringLiteral("tessera-export: %1").arg(e.Message()));
      return TExportCommand::kError;
    }
    if (command.saveOnly) {
      ProgramOptions::Print(stdout, command.saveSettings);
      return TExportCommand::kWritten;
    }
  }

  // From here a signal ends whatever waits, a server's answer included, and the run
  // ends through its clean-up.
  const TInterruption interruption;
  TSession::Instance().SetServerWait(std::make_shared<TInterruption::ServerWait>());
  if (command.list) return List(command);
  TTable table;
  command.SetSource(table);
  TGridLook look;
  try {
    table.Open();
    if (command.NeedsMeasuring(table)) {
      const TMeasureModuleEntry measuring = MeasureModule();
      application.reset();
      look.SetMeasure(measuring(argv));
    }
  } catch (const std::exception& e) {
    exportcommand::PrintError(QString::fromUtf8(e.what()));
    return TInterruption::Signal() ? TExportCommand::kSignalBase + TInterruption::Signal()
                                   : TExportCommand::kError;
  }

  // Messages the grid would show in a box go to standard error instead. The export says
  // only that the document's name leads nowhere, so the name is told with it.
  QStringList messages;
  auto say = [&](const QString& text) {
    messages << text;
    exportcommand::PrintError(QStringLiteral("%1: '%2'").arg(text, look.HTMLFileName()));
  };
  const TExportCommand::TLookAccess access{
      [&]() -> const TGridLook& { return look; },
      [&](const std::function<void(TGridLook&)>& change) { look.Change(change); }, look.Columns()};
  const TColorToRGB toRGB = look.Measure() ? look.Measure()->Palette() : ClassicColorToRGB;
  return RunExport(
      command, access, [&] { look.Open(table); },
      [&](TExportProgress* progress, int descriptor) {
        if (!table.Active()) return false;
        command.CheckPictureFolder(look, look.Columns());
        // Nothing shows the table: its records are read as they come, and nothing goes
        // back to a record afterwards.
        TDataSetRows rows(table);
        return THTMLExport::WriteDocument(rows, look, look.Columns(), toRGB, say, progress,
                                          descriptor, command.PictureLink());
      },
      messages);
}
