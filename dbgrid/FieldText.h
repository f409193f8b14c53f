#pragma once
#include "TAlignment.h"

#include <QString>

class TField;

// The text a data-aware control shows for a field in the dataset's active record: the
// field's grid text (TField::GridText) with the display settings applied where the kind
// has them. Float, currency and BCD fields: the currency format when Currency is set,
// else the DisplayFormat pattern, else the general number format, all in the regional
// settings. Date, time and date-time fields: the DisplayFormat pattern, else the short
// date, the long time, or both (the time left out at midnight). A null value of these
// kinds shows nothing. Other kinds show their grid text unchanged.
namespace FieldText {
QString DisplayText(const TField& field);
// Where a column shows the field unless told otherwise: numeric kinds to the right.
TAlignment Alignment(const TField& field);
}  // namespace FieldText
