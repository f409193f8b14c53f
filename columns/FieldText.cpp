#include "FieldText.h"

#include "DateTimeFormat.h"
#include "NumberFormat.h"
#include "TField.h"

namespace FieldText {

QString DisplayText(const TField& field) {
  DisplayPatterns once;
  return DisplayText(field, once);
}

QString DisplayText(const TField& field, DisplayPatterns& patterns) {
  if (field.IsNull() && !field.IsBlob()) return QString();
  switch (field.DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      if (field.Currency()) return patterns.Currency().Format(field.AsFloat());
      if (!field.DisplayFormat().isEmpty())
        return patterns.Number(field.DisplayFormat()).Format(field.AsFloat());
      return FloatToStr(field.AsFloat());
    case ftDate:
    case ftTime:
    case ftDateTime: {
      // A value beyond the years a date-time may have shows as it is stored.
      const auto value = field.DateTimeValue();
      return value ? patterns.DateTime(field.DateTimePattern()).Format(*value) : field.AsString();
    }
    default: return field.GridText();
  }
}

TTextPart PartShown(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return TTextPart::Tail;
    case taCenter: return TTextPart::Middle;
    default: return TTextPart::Head;
  }
}

QString DisplayText(const TField& field, TAlignment alignment, qsizetype maxChars,
                    DisplayPatterns& patterns) {
  switch (field.DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime: return DisplayText(field, patterns);  // formatted: short whatever is stored
    default: return field.GridTextPart(PartShown(alignment), maxChars);
  }
}

TAlignment Alignment(const TField& field) {
  return field.IsNumeric() ? taRightJustify : taLeftJustify;
}

}  // namespace FieldText
