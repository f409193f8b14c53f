#pragma once
#include "TAlignment.h"

#include <QString>

class TField;

// The text a data-aware control shows for a field in the dataset's active record: the
// field's grid text (TField::GridText) with the display settings applied where the kind
// has them. Float, currency and BCD fields: the currency format when Currency is set,
// else the DisplayFormat pattern, else the general number format, all in the regional
// settings. Date, time and date-time fields: TField::DateTimePattern. A null value shows
// nothing, whatever the kind (bytes fields included), but for the blob kinds, whose
// grid text names the kind rather than a value. Other kinds show their grid text
// unchanged. The HTML export follows the same rules with its own run-long formatters.
namespace FieldText {
QString DisplayText(const TField& field);
// Where a column shows the field unless told otherwise: numeric kinds to the right.
TAlignment Alignment(const TField& field);
}  // namespace FieldText
