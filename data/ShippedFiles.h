#pragma once
#include <QString>

// Where the files that ship with the programs lie (demo.db, tips.txt,
// tessera-help.html, driver modules): beside the executable in the build tree, and in the shared
// data folder of the installed tree (../share/tessera from the executable's folder under the usual
// layout; the install rules and this lookup take that path from one place).
namespace ShippedFiles {

// The folder that holds `fileName` for a program in `programDir`, ending in "/":
// `programDir` itself when the file is there, else the installed data folder when the
// file is there, else `programDir` (so that a missing file is looked for, and reported,
// beside the program).
QString Directory(const QString& programDir, const QString& fileName);

// The folder of the running program, whether or not a QCoreApplication exists yet.
QString ProgramDirectory();

// The same as Directory for a driver module: beside the program in the build tree, in the installed
// module folder (../lib/tessera/modules under the usual layout) when installed.
QString ModuleDirectory(const QString& programDir, const QString& fileName);

}  // namespace ShippedFiles
