#pragma once
#include "../TFieldValue.h"

// Turns PostgreSQL's binary form of a value into the data layer's stored value, as
// SQLite would hold the same value: integers and Booleans as integers, floats as
// floats (a real as the shortest double that prints like it), numeric and money as an
// integer when it is whole and fits, a float while a double holds all of its digits
// (15), else as its exact decimal text ("12345678901234.56", "1" and 309 zeros); dates,
// times and timestamps as their day numbers (timestamptz in the local time zone), but
// those outside the years 1..9999 as PostgreSQL's text of them ("5874897-12-31",
// "0044-03-15 BC"), infinity as "infinity" and "-infinity", and the time 24:00:00 as
// that text; text as its UTF-8 bytes, bytea as raw bytes; a row version (xid) as its
// number. Every other type is read as text (the query casts it).
struct pg_result;
typedef struct pg_result PGresult;

namespace TPgValueReader {

enum Kind {
  Boolean,
  Int2,
  Int4,
  Int8,
  Float4,
  Float8,
  Numeric,
  Money,
  Text,
  Bytea,
  Date,
  Time,
  Timestamp,
  TimestampTz,
  Xid
};

// The kind that reads a column whose base type has the given OID, or Text (after a
// cast to text in the query) for the types read as their text form. `cast` is then
// set to the cast the query applies ("::text"), else cleared.
Kind ForType(unsigned typeOid, const char** cast);

// Reads `length` bytes at `data` into `into`, reusing its byte buffer where it can.
// `moneyDigits` is the number of decimal places of money's minor unit on the
// server (lc_monetary's, see TPgConnection::MoneyDigits); money becomes the number it
// casts to as numeric, read as numeric is.
void Read(Kind kind, const char* data, int length, int moneyDigits, TFieldValue& into);
// The value at `row` and `column` of `result` (binary form), null included, read as Read
// reads it.
void ReadField(const PGresult* result, int row, int column, Kind kind, int moneyDigits,
               TFieldValue& into);

}  // namespace TPgValueReader
