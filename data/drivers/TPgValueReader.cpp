#include "TPgValueReader.h"

#include "../TDateTimeText.h"
#include "CivilCalendar.h"

#include <charconv>
#include <libpq-fe.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <ctime>
#include <limits>

namespace {

// Type OIDs fixed in PostgreSQL's catalog.
enum : unsigned {
  kBool = 16,
  kBytea = 17,
  kName = 19,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kText = 25,
  kFloat4 = 700,
  kFloat8 = 701,
  kMoney = 790,
  kBpchar = 1042,
  kVarchar = 1043,
  kDate = 1082,
  kTime = 1083,
  kTimestamp = 1114,
  kTimestampTz = 1184,
  kXid = 28,
  kNumeric = 1700
};

// PostgreSQL counts days from 2000-01-01, the data layer from 1899-12-30.
constexpr qint64 kPgEpochDay = 36526;
constexpr qint64 kUsPerDay = 86400000000LL;
constexpr qint64 kUnixToPgSeconds = 946684800;

quint16 U16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<quint16>((b[0] << 8) | b[1]);
}
quint32 U32(const char* p) { return (quint32(U16(p)) << 16) | U16(p + 2); }
quint64 U64(const char* p) { return (quint64(U32(p)) << 32) | U32(p + 4); }

void SetBytes(TFieldValue& into, TFieldValue::Kind kind, const char* p, int n) {
  into.kind = kind;
  into.integer = 0;
  into.real = 0;
  // The buffer a walk handed back is written in place when it is ours and large enough.
  if (n > 0 && into.bytes.isDetached() && n <= into.bytes.capacity()) {
    into.bytes.resize(n);
    std::memcpy(into.bytes.data(), p, static_cast<size_t>(n));
  } else {
    into.bytes = QByteArray(p, n);
  }
}

void SetInteger(TFieldValue& into, qint64 v) {
  into.kind = TFieldValue::Integer;
  into.integer = v;
  into.real = 0;
  if (!into.bytes.isNull()) into.bytes = QByteArray();
}

void SetFloat(TFieldValue& into, double v) {
  into.kind = TFieldValue::Float;
  into.integer = 0;
  into.real = v;
  if (!into.bytes.isNull()) into.bytes = QByteArray();
}

// A microsecond count from the start of a day number, as the data layer's number.
double DayNumber(qint64 day, qint64 usOfDay) {
  return TDateTimeText::Compose(day, (usOfDay + 500) / 1000);
}

// The day numbers of the years the data layer's date-times may have.
const qint64 kFirstDay = CivilCalendar::DaysFromDate(TDateTimeText::kFirstYear, 1, 1);
const qint64 kLastDay = CivilCalendar::DaysFromDate(TDateTimeText::kLastYear, 12, 31);

// A date (and time of day, unless usOfDay is negative) outside those years, as
// PostgreSQL writes it: the year in four digits or more, and "BC" after a year before 1
// ("5874897-12-31", "0044-03-15 12:00:00 BC"). A day number would read as a number of
// days, not as the date it is.
void SetDateText(TFieldValue& into, qint64 day, qint64 usOfDay) {
  const CivilCalendar::Date date = CivilCalendar::DateFromDays(day);
  char text[64];
  int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year < 0 ? -date.year : date.year,
                        date.month, date.day);
  if (usOfDay >= 0) {
    const qint64 seconds = usOfDay / 1000000;
    n += std::snprintf(text + n, sizeof text - n, " %02d:%02d:%02d", int(seconds / 3600),
                       int(seconds / 60 % 60), int(seconds % 60));
    if (const int fraction = int(usOfDay % 1000000)) {
      int end = n + std::snprintf(text + n, sizeof text - n, ".%06d", fraction);
      while (text[end - 1] == '0') --end;
      n = end;
    }
  }
  if (date.year < 0) n += std::snprintf(text + n, sizeof text - n, " BC");
  SetBytes(into, TFieldValue::Text, text, n);
}

void ReadTimestamp(qint64 us, TFieldValue& into) {
  qint64 day = us / kUsPerDay;
  qint64 rest = us % kUsPerDay;
  if (rest < 0) {
    rest += kUsPerDay;
    --day;
  }
  day += kPgEpochDay;
  if (day < kFirstDay || day > kLastDay) return SetDateText(into, day, rest);
  SetFloat(into, DayNumber(day, rest));
}

// A double keeps at most 15 significant digits of a decimal (beyond them, its binary
// form's); a decimal with more, or beyond a double's range, is kept as its exact text.
constexpr int kDoubleDigits = 15;

// The significant digits of a decimal text's digits (sign and point aside).
int SignificantDigits(const char* text, int n) {
  int first = -1, last = -1, at = 0;
  for (int i = 0; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    if (text[i] != '0') {
      if (first < 0) first = at;
      last = at;
    }
    ++at;
  }
  return first < 0 ? 0 : last - first + 1;
}

// A decimal text (sign, digits, point) as the stored value: the double a decimal
// literal gives, as SQLite's reading of the same text would, while a double holds it;
// else the text itself.
void SetDecimal(TFieldValue& into, const char* text, int n) {
  if (SignificantDigits(text, n) <= kDoubleDigits) {
    double d = 0;
    const auto result = std::from_chars(text, text + n, d);
    if (result.ec == std::errc()) return SetFloat(into, d);
  }
  SetBytes(into, TFieldValue::Text, text, n);
}

// numeric: digit count, weight of the first base-10000 digit, sign, display scale,
// then the digits. Whole and of at most 15 digits: the integer itself; else read
// through its decimal text (SetDecimal). The text has no leading zeros, and no point
// nor trailing zeros when there is no fraction: "-0.05", "12345678901234.56", "1" and
// 309 zeros.
void ReadNumeric(const char* p, int length, TFieldValue& into) {
  if (length < 8) return SetFloat(into, 0);
  const int ndigits = U16(p);
  const int weight = static_cast<qint16>(U16(p + 2));
  const quint16 sign = U16(p + 4);
  if (sign == 0xC000) return SetFloat(into, std::numeric_limits<double>::quiet_NaN());
  if (sign == 0xD000) return SetFloat(into, std::numeric_limits<double>::infinity());
  if (sign == 0xF000) return SetFloat(into, -std::numeric_limits<double>::infinity());
  if (length < 8 + 2 * ndigits) return SetFloat(into, 0);
  const char* digits = p + 8;
  // Whole and small enough: the integer itself.
  bool whole = true;
  for (int i = 0; i < ndigits; ++i)
    if (i > weight && U16(digits + 2 * i) != 0) whole = false;
  constexpr qint64 kDoubleWholeBelow = 1000000000000000LL;  // 10^15
  if (whole && weight < 4) {
    qint64 v = 0;
    for (int i = 0; i <= weight; ++i) v = v * 10000 + (i < ndigits ? U16(digits + 2 * i) : 0);
    char t[24];
    if (v < kDoubleWholeBelow ||
        SignificantDigits(t, static_cast<int>(std::to_chars(t, t + sizeof t, v).ptr - t)) <=
            kDoubleDigits)
      return SetInteger(into, sign == 0x4000 ? -v : v);
  }
  // Four decimal digits per base-10000 digit, a sign, "0." and room to spare; on the
  // stack for any numeric a double could hold.
  const int integerGroups = weight >= 0 ? weight + 1 : 0;
  const int fractionGroups = ndigits > weight + 1 ? ndigits - weight - 1 : 0;
  const size_t size = 4 * static_cast<size_t>(integerGroups + fractionGroups) + 8;
  char stack[1100];
  std::string heap;
  if (size > sizeof stack) heap.resize(size);
  char* text = heap.empty() ? stack : heap.data();
  int n = 0;
  if (sign == 0x4000) text[n++] = '-';
  // Integer part, then fraction.
  for (int i = 0; i <= weight; ++i) {
    const int d = i < ndigits ? U16(digits + 2 * i) : 0;
    n += std::snprintf(text + n, 8, i == 0 ? "%d" : "%04d", d);
  }
  if (weight < 0) text[n++] = '0';
  const int point = n;
  text[n++] = '.';
  for (int i = weight + 1; i < ndigits; ++i) {
    const int d = i < 0 ? 0 : U16(digits + 2 * i);
    n += std::snprintf(text + n, 8, "%04d", d);
  }
  while (n > point + 1 && text[n - 1] == '0') --n;
  if (n == point + 1) n = point;
  SetDecimal(into, text, n);
}

// money: `units` of 10^-digits. The value is what ReadNumeric makes of the numeric the
// server casts it to: an integer when whole, below 10^16 and of at most 15 digits, the
// double nearest to the decimal when a double holds it, else its exact text.
void ReadMoney(qint64 units, int digits, TFieldValue& into) {
  qint64 scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  const qint64 whole = units / scale;
  // Fewer than 16 digits: a double holds the amount, and as both operands are exact
  // doubles one correctly rounded division gives the double nearest to the decimal.
  constexpr qint64 kDoubleUnitsBelow = 1000000000000000LL;  // 10^15
  if (units > -kDoubleUnitsBelow && units < kDoubleUnitsBelow) {
    if (units % scale == 0) return SetInteger(into, whole);
    return SetFloat(into, static_cast<double>(units) / static_cast<double>(scale));
  }
  const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : quint64(units);
  char digitsText[24];
  const int n =
      static_cast<int>(std::to_chars(digitsText, digitsText + 24, magnitude).ptr - digitsText);
  char text[48];
  int t = 0;
  if (units < 0) text[t++] = '-';
  const int integerDigits = n - digits;
  for (int i = 0; i < integerDigits; ++i) text[t++] = digitsText[i];
  if (integerDigits <= 0) text[t++] = '0';
  const int point = t;
  text[t++] = '.';
  for (int i = integerDigits; i < n; ++i) text[t++] = i < 0 ? '0' : digitsText[i];
  while (t > point + 1 && text[t - 1] == '0') --t;
  if (t == point + 1) t = point;
  constexpr qint64 kWholeBelow = 10000000000000000LL;  // numeric's weight below 4
  if (units % scale == 0 && whole > -kWholeBelow && whole < kWholeBelow &&
      SignificantDigits(text, t) <= kDoubleDigits)
    return SetInteger(into, whole);
  SetDecimal(into, text, t);
}

}  // namespace

TPgValueReader::Kind TPgValueReader::ForType(unsigned typeOid, const char** cast) {
  *cast = nullptr;
  switch (typeOid) {
    case kBool: return Boolean;
    case kInt2: return Int2;
    case kInt4: return Int4;
    case kInt8: return Int8;
    case kFloat4: return Float4;
    case kFloat8: return Float8;
    case kNumeric: return Numeric;
    // money's own text follows the server's locale; its binary form is a count of the
    // minor unit.
    case kMoney: return Money;
    case kXid: return Xid;
    case kText:
    case kVarchar:
    case kBpchar:
    case kName: return Text;
    case kBytea: return Bytea;
    case kDate: return Date;
    case kTime: return Time;
    case kTimestamp: return Timestamp;
    case kTimestampTz: return TimestampTz;
    default: *cast = "::text"; return Text;
  }
}

void TPgValueReader::Read(Kind kind, const char* p, int length, int moneyDigits,
                          TFieldValue& into) {
  switch (kind) {
    case Boolean: return SetInteger(into, length > 0 && p[0] != 0 ? 1 : 0);
    case Int2: return SetInteger(into, static_cast<qint16>(U16(p)));
    case Int4: return SetInteger(into, static_cast<qint32>(U32(p)));
    case Int8: return SetInteger(into, static_cast<qint64>(U64(p)));
    case Float4: {
      float f;
      const quint32 bits = U32(p);
      std::memcpy(&f, &bits, sizeof f);
      // The double that prints as the float does: 1.1 stays 1.1, not 1.100000023841858.
      char text[32];
      const auto end = std::to_chars(text, text + sizeof text, f).ptr;
      double d = f;
      std::from_chars(text, end, d);
      return SetFloat(into, d);
    }
    case Float8: {
      double d;
      const quint64 bits = U64(p);
      std::memcpy(&d, &bits, sizeof d);
      return SetFloat(into, d);
    }
    case Numeric: return ReadNumeric(p, length, into);
    case Money: return ReadMoney(static_cast<qint64>(U64(p)), moneyDigits, into);
    case Xid: return SetInteger(into, U32(p));
    case Text: return SetBytes(into, TFieldValue::Text, p, length);
    case Bytea: return SetBytes(into, TFieldValue::Blob, p, length);
    case Date: {
      const qint32 days = static_cast<qint32>(U32(p));
      // infinity and -infinity: no day at all.
      if (days == std::numeric_limits<qint32>::max() || days == std::numeric_limits<qint32>::min())
        return SetBytes(into, TFieldValue::Text, days > 0 ? "infinity" : "-infinity",
                        days > 0 ? 8 : 9);
      const qint64 day = days + kPgEpochDay;
      if (day < kFirstDay || day > kLastDay) return SetDateText(into, day, -1);
      return SetInteger(into, day);
    }
    case Time: {
      const qint64 us = static_cast<qint64>(U64(p));
      // The end of the day is a time of its own, not the next day's start.
      if (us >= kUsPerDay) return SetBytes(into, TFieldValue::Text, "24:00:00", 8);
      return SetFloat(into, DayNumber(0, us));
    }
    case Timestamp:
    case TimestampTz: {
      qint64 us = static_cast<qint64>(U64(p));
      if (us == std::numeric_limits<qint64>::max() || us == std::numeric_limits<qint64>::min())
        return SetBytes(into, TFieldValue::Text, us > 0 ? "infinity" : "-infinity", us > 0 ? 8 : 9);
      if (kind == TimestampTz) {
        // Stored in UTC; shown in the local time zone as of that instant.
        const qint64 seconds = us / 1000000 - (us % 1000000 < 0 ? 1 : 0);
        const time_t unixSeconds = static_cast<time_t>(seconds + kUnixToPgSeconds);
        struct tm local {};
        localtime_r(&unixSeconds, &local);
        us += static_cast<qint64>(local.tm_gmtoff) * 1000000;
      }
      return ReadTimestamp(us, into);
    }
  }
}

void TPgValueReader::ReadField(const PGresult* result, int row, int column, Kind kind,
                               int moneyDigits, TFieldValue& into) {
  if (PQgetisnull(result, row, column)) {
    into.kind = TFieldValue::Null;
    into.integer = 0;
    into.real = 0;
    if (!into.bytes.isNull()) into.bytes = QByteArray();
    return;
  }
  Read(kind, PQgetvalue(result, row, column), PQgetlength(result, row, column), moneyDigits, into);
}
