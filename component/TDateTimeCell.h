#pragma once
#include "TDataCell.h"

// Date, time and date-time fields: the platform's painting; in the export the value as
// a day number formatted by the pattern the grid shows it with (TField's
// DateTimePattern: the DisplayFormat, else the short date, the long time or both). A
// null value is an empty cell.
class TDateTimeCell : public TDataCell {
public:
  TCellKind Kind() const override { return ckDateTime; }
};
