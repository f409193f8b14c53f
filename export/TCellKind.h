#pragma once
#include "TFieldType.h"

// How a column's cells are rendered, chosen by the data type of the column's field.
// The export, the grid's painting and the column properties dialog all go by it.
enum TCellKind { ckPicture, ckDecimal, ckInteger, ckDateTime, ckMemo, ckBoolean, ckText };

// The kind of a field type: pictures for the blob-like types, decimal for float,
// currency and BCD, integer for the whole-number types, date-time for date, time and
// date-time, memo for the memo types, Boolean, and text for every other type.
constexpr TCellKind CellKindOf(TFieldType type) {
  switch (type) {
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary: return ckPicture;
    case ftFloat:
    case ftCurrency:
    case ftBCD: return ckDecimal;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return ckInteger;
    case ftDate:
    case ftTime:
    case ftDateTime: return ckDateTime;
    case ftMemo:
    case ftFmtMemo: return ckMemo;
    case ftBoolean: return ckBoolean;
    default: return ckText;
  }
}
