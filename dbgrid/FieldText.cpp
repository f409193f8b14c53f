/*
 * Picks a field's display text by its data type, falling back on the grid text, and its alignment
 * by whether it is numeric.
 */
#include "FieldText.h"

#include "DateTimeFormat.h"
#include "NumberFormat.h"
#include "TField.h"

namespace FieldText {

QString DisplayText(const TField& field) {
  // Tested before the switch so that no null reaches the number or date formats; a null blob goes
  // on to the default case.
  if (field.IsNull() && !field.IsBlob()) return QString();
  switch (field.DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      if (field.Currency()) return FormatCurrency(field.AsFloat());
      if (!field.DisplayFormat().isEmpty())
        return FormatFloat(field.DisplayFormat(), field.AsFloat());
      return FloatToStr(field.AsFloat());
    case ftDate:
    case ftTime:
    case ftDateTime: return FormatDateTime(field.DateTimePattern(), field.AsDateTime());
    default: return field.GridText();
  }
}

TAlignment Alignment(const TField& field) {
  return field.IsNumeric() ? taRightJustify : taLeftJustify;
}

}  // namespace FieldText
