#pragma once
#include "TColor.h"
#include "THTMLBreakAction.h"

#include <QString>

// The export's settings, each with the value a new grid has. The grid holds one of
// these as its own settings; an export run gets a copy when it starts, with rowHeight
// and gridColor taken from the grid's DefaultRowHeight and Color at that moment (the
// two give a new grid its row height and colour). The run writes to the path resolved
// from fileName, which it is handed separately.
struct THTMLExportSettings {
  QString fileName = QStringLiteral("tessera.htm");
  QString title;
  int tableWidth = 100;
  bool relativeWidth = true;
  int border = 1;
  int cellSpacing = 0;
  int cellPadding = 0;
  QString breakText;
  THTMLBreakAction breakAction = baNone;
  // Field values go into the document as they are, so that markup stored in the data
  // takes effect; off, they are escaped and read as stored.
  bool rawValues = false;
  bool showImages = true;
  bool showMemoText = true;
  int rowHeight = 17;
  TColor gridColor = clBtnFace;
  // How the document's system colours are resolved: the grid's through its palette.
  TColorToRGB colorToRGB = ClassicColorToRGB;
};
