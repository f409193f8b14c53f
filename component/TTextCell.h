#pragma once
#include "TDataCell.h"

// Strings and every type without a kind of its own (bytes fields show their type's
// name): the platform's painting, and the field's text value in the export.
class TTextCell : public TDataCell {
public:
  TCellKind Kind() const override { return ckText; }
};
