#pragma once
#include "TCellKind.h"

#include <functional>

class QWidget;
class TColumn;
class TField;
class TTessera;

// Makes the column properties window for one column of a grid. The grid cannot know
// the program's window class (the program stands above the component), so the window
// that owns the grid hands it a factory (TTessera::SetColumnDialogFactory).
//
// Contract: the factory creates the window with `owner` as its owner and parent (so it
// goes with the grid), hands it the column, the column's field and the field's cell
// kind, and returns it neither positioned nor shown; the grid places, shows and later
// destroys it. Returning nullptr opens nothing.
using TColumnDialogFactory =
    std::function<QWidget*(TTessera* owner, TColumn* column, TField* field, TCellKind kind)>;
