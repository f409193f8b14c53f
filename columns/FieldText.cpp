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
      // A stored text: the decimal it holds formatted from every digit it has, or, when
      // it is no number, the text as it is stored (never 0).
      if (field.Value().kind == TFieldValue::Text || field.Value().kind == TFieldValue::Blob) {
        const auto exact = field.ExactDecimal();
        if (!exact) return field.AsString();
        if (field.Currency()) return patterns.Currency().Format(*exact);
        return patterns.Number(field.DisplayFormat()).Format(*exact);
      }
      if (field.Currency()) return patterns.Currency().Format(field.AsFloat());
      if (!field.DisplayFormat().isEmpty())
        return patterns.Number(field.DisplayFormat()).Format(field.AsFloat());
      return FloatToStr(field.AsFloat());
    case ftDate:
    case ftTime:
    case ftDateTime: {
      // A value that is no date-time in the years a date-time may have shows as stored.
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
