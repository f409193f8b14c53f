#pragma once
#include "TFieldType.h"
#include <QString>

// How a column's declared type becomes a field type, and the names of the types.
namespace TFieldTypes {

// The declared type decides by its first word, ignoring letter case:
//   CHAR VARCHAR STRING ALPHA CHARACTER -> ftString;  SMALLINT SHORT -> ftSmallint;
//   INTEGER INT BIGINT LONG -> ftInteger;  WORD -> ftWord;  BOOLEAN BOOL LOGICAL ->
//   ftBoolean;  REAL FLOAT DOUBLE -> ftFloat;  MONEY CURRENCY -> ftCurrency;
//   NUMERIC DECIMAL BCD -> ftBCD;  DATE -> ftDate;  TIME -> ftTime;  DATETIME
//   TIMESTAMP -> ftDateTime;  BYTES BINARY -> ftBytes;  VARBYTES VARBINARY ->
//   ftVarBytes;  AUTOINC -> ftAutoInc;  BLOB -> ftBlob;  GRAPHIC IMAGE PICTURE ->
//   ftGraphic;  TEXT MEMO CLOB -> ftMemo;  FMTMEMO -> ftFmtMemo;  OLE -> ftParadoxOle;
//   DBASEOLE -> ftDBaseOle;  TYPEDBINARY -> ftTypedBinary;  anything else -> ftUnknown.
// An integer column that is the table's AUTOINCREMENT rowid alias is ftAutoInc.
// The first number in parentheses ("VARCHAR(40)", "BYTES(16)") becomes `size`; for
// NUMERIC/DECIMAL/BCD `size` is the second number (digits after the point), 0 if none.
TFieldType FromDeclaredType(const QString& declaredType, bool autoIncrement, int* size);

// "ftString", "ftInteger", ... (the enumerator's own name).
QString Name(TFieldType type);

}  // namespace TFieldTypes
