#pragma once
#include "DisplayPatterns.h"
#include "TAlignment.h"
#include "TField.h"

#include <QString>

// The text a data-aware control shows for a field in the dataset's active record: the
// field's grid text (TField::GridText) with the display settings applied where the kind
// has them. Float, currency and BCD fields: the currency format when Currency is set,
// else the DisplayFormat pattern, else the general number format, all in the regional
// settings; a decimal kept exactly as text (TField::ExactDecimal) from all of its digits,
// and a stored text that is no number as it is. Date, time and date-time fields:
// TField::DateTimePattern, and a value that is no date-time in the years 1..9999 as it
// is stored. A null value shows
// nothing, whatever the kind (bytes fields included), but for the blob kinds, whose
// grid text names the kind rather than a value. Other kinds show their grid text
// unchanged. The HTML export follows the same rules with its own run-long formatters.
namespace FieldText {
QString DisplayText(const TField& field);
// The same text, with the display pattern taken from (and compiled into) `patterns`:
// a control that shows the field record after record keeps one and passes it each time.
QString DisplayText(const TField& field, DisplayPatterns& patterns);
// DisplayText for a cell that can show at most maxChars characters, aligned as given:
// a long text is cut to the part such a cell shows (its start, middle or end) before
// it is even converted, so painting costs what the cell shows, not what the value
// holds.
QString DisplayText(const TField& field, TAlignment alignment, qsizetype maxChars,
                    DisplayPatterns& patterns);
// The text part a cell aligned so shows of a text too long for it.
TTextPart PartShown(TAlignment alignment);
// Where a column shows the field unless told otherwise: numeric kinds to the right.
TAlignment Alignment(const TField& field);
}  // namespace FieldText
