#pragma once
#include "TExportCommand.h"

// The export through the program's grid, built as a module of its own
// (tessera-export-grid.so) so that only a command that needs it (TExportCommand::
// NeedsTheGrid) loads Qt's widgets, fonts and platform. Its entry, `tessera_export_grid`,
// runs the whole export of `command` and gives the exit code; argv[0] names the program.
using TGridModuleEntry = int (*)(const TExportCommand& command, int argc, char** argv);
