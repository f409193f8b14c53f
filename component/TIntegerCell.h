#pragma once
#include "TDataCell.h"

// Whole-number fields: the platform's painting; in the export the plain decimal digits
// (no display format; null is an empty cell), summed under baSum.
class TIntegerCell : public TDataCell {
public:
  TCellKind Kind() const override { return ckInteger; }
};
