#pragma once
#include "TDataCell.h"

// Boolean fields: the platform's painting, and in the export the field's DisplayValues
// word for its value.
class TBooleanCell : public TDataCell {
public:
  TCellKind Kind() const override { return ckBoolean; }
};
