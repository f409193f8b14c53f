/*
 * Maps a cell kind to the one shared object that handles it. The objects are made on the first
 * call and live until the program ends, so callers may keep the reference.
 */
#include "TDataCell.h"

#include "TBooleanCell.h"
#include "TDateTimeCell.h"
#include "TDecimalCell.h"
#include "TIntegerCell.h"
#include "TMemoCell.h"
#include "TPictureCell.h"
#include "TTextCell.h"

const TDataCell& TDataCell::Of(TCellKind kind) {
  static const TPictureCell picture;
  static const TDecimalCell decimal;
  static const TIntegerCell integer;
  static const TDateTimeCell dateTime;
  static const TMemoCell memo;
  static const TBooleanCell boolean;
  static const TTextCell text;
  switch (kind) {
    case ckPicture: return picture;
    case ckDecimal: return decimal;
    case ckInteger: return integer;
    case ckDateTime: return dateTime;
    case ckMemo: return memo;
    case ckBoolean: return boolean;
    case ckText: break;
  }
  // Reached for ckText and for a value outside the enumeration, so there is always an object to
  // return.
  return text;
}
