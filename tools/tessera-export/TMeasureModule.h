#pragma once
class TMeasure;

// Measuring as the program does (TQtMeasure), built as a module of its own
// (tessera-measure.so) so that only an export that needs it (TExportCommand::
// NeedsMeasuring) loads Qt Gui, a platform and fonts. Its entry, `tessera_measure`, makes
// the process's GUI application, of which none may exist yet (argv[0] names the program),
// and gives the measure; both live until the process ends.
using TMeasureModuleEntry = const TMeasure* (*)(char** argv);
