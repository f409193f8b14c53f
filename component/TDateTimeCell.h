#pragma once
#include "TDataCell.h"

// Date, time and date-time fields: the platform's painting; in the export the value as
// a day number (null as 0, 30 December 1899) formatted by the field's DisplayFormat.
class TDateTimeCell : public TDataCell {
public:
  TCellKind Kind() const override { return ckDateTime; }
  std::unique_ptr<THTMLCellWriter> Writer(const TField& field,
                                          THTMLCellContext& context) const override;
};
