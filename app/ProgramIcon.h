#pragma once
#include <QIcon>

// The program's icon, the mosaic drawn in dist/tessera.svg, at the sizes the build
// rendered it (48 and 256 pixels), from the program's resources: the windows' icon.
QIcon ProgramIcon();
