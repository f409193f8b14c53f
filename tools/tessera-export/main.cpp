// tessera-export: writes a table as an HTML document without showing a window. An export
// whose columns all have widths, and whose settings size no rows, runs on Qt Core alone
// through a look alone (TGridLook); any other goes through the program's grid, in a module loaded
// for it (TGridModule.h), so that it measures its fonts as the program does.
#include "TExportCommand.h"
#include "TExportRun.h"
#include "TGridModule.h"

#include "Exception.h"
#include "ProgramOptions.h"
#include "ShippedFiles.h"
#include "TDataSetRows.h"
#include "TGridLook.h"
#include "THTMLExport.h"
#include "TTable.h"

#include <QCoreApplication>
#include <QLibrary>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr char kGridModule[] = "tessera-export-grid.so";

// The module's entry; raises when it cannot be loaded.
TGridModuleEntry GridModule() {
  // Never unloaded: Qt's platform and the libraries it links leave exit handlers behind.
  QLibrary library(ShippedFiles::ModuleDirectory(ShippedFiles::ProgramDirectory(), kGridModule) +
                   kGridModule);
  if (auto entry = reinterpret_cast<TGridModuleEntry>(library.resolve("tessera_export_grid")))
    return entry;
  throw Exception(QStringLiteral("tessera-export: the grid's module is not available: %1")
                      .arg(library.errorString()));
}

}  // namespace

int main(int argc, char** argv) {
  // The application object names the program in --help and tells the data layer where
  // the program lives (the demo database beside it). Qt is given the program's name
  // alone: its own options would otherwise take arguments that may well be table names.
  // The grid's module makes a GUI application instead, once this one is gone.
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

  TTable table;
  command.SetSource(table);
  try {
    table.Open();
    if (command.NeedsTheGrid(table)) {
      table.Close();
      const TGridModuleEntry throughTheGrid = GridModule();
      application.reset();
      return throughTheGrid(command, argc, argv);
    }
  } catch (const std::exception& e) {
    ProgramOptions::Print(stderr, QString::fromUtf8(e.what()));
    return TExportCommand::kError;
  }

  // Messages the grid would show in a box go to standard error instead.
  QStringList messages;
  auto say = [&](const QString& text) {
    messages << text;
    ProgramOptions::Print(stderr, text);
  };
  TGridLook look;
  const TExportCommand::TLookAccess access{
      [&]() -> const TGridLook& { return look; },
      [&](const std::function<void(TGridLook&)>& change) { change(look); }, look.Columns()};
  return RunExport(
      command, access, [&] { look.Open(table); },
      [&](TExportProgress* progress, int descriptor) {
        if (!table.Active()) return false;
        // Nothing shows the table: its records are read as they come, and nothing goes
        // back to a record afterwards.
        TDataSetRows rows(table);
        return THTMLExport::WriteDocument(rows, look, look.Columns(), ClassicColorToRGB, say,
                                          progress, descriptor);
      },
      messages);
}
