#pragma once
#include "TGridSettings.h"
#include "tessera.h"

// The program's grid's settings: the property inspector's rows and the help's topics.
using TTesseraSettings = TGridSettings<TTessera>;

// The help file numbers its topics by the inspector's rows.
static_assert([] {
  for (std::size_t i = 0; i < TTesseraSettings::kTable.size(); ++i)
    if (TTesseraSettings::kTable[i].helpTopic != static_cast<int>(i)) return false;
  return true;
}());
