#pragma once
#include "TDataCell.h"

// Float, currency and BCD fields: the platform's painting; in the export the numeric
// value in the regional currency format when the field's Currency flag is set, else by
// its DisplayFormat, summed under baSum (a null value is an empty cell and adds 0). The
// column dialog edits the field's DisplayFormat for this kind only.
class TDecimalCell : public TDataCell {
public:
  TCellKind Kind() const override { return ckDecimal; }
  bool EditsDisplayFormat() const override { return true; }
};
