#include "TPgValueReader.h"

#include "../TDateTimeText.h"

#include <charconv>
#include <cmath>
#include <cstring>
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

double FromPgTimestamp(qint64 us) {
  qint64 day = us / kUsPerDay;
  qint64 rest = us % kUsPerDay;
  if (rest < 0) {
    rest += kUsPerDay;
    --day;
  }
  return DayNumber(day + kPgEpochDay, rest);
}

// numeric: digit count, weight of the first base-10000 digit, sign, display scale,
// then the digits. Read through its decimal text so that the double is the one a
// decimal literal gives, as SQLite's reading of the same text would.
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
  if (whole && weight < 4) {
    qint64 v = 0;
    for (int i = 0; i <= weight; ++i) v = v * 10000 + (i < ndigits ? U16(digits + 2 * i) : 0);
    return SetInteger(into, sign == 0x4000 ? -v : v);
  }
  char text[1100];
  int n = 0;
  if (sign == 0x4000) text[n++] = '-';
  // Integer part, then fraction, four decimal digits per base-10000 digit.
  for (int i = 0; i <= weight && n < 1000; ++i) {
    const int d = i < ndigits ? U16(digits + 2 * i) : 0;
    n += std::snprintf(text + n, 8, i == 0 ? "%d" : "%04d", d);
  }
  if (weight < 0) text[n++] = '0';
  text[n++] = '.';
  for (int i = weight + 1; i < ndigits && n < 1080; ++i) {
    const int d = i < 0 ? 0 : U16(digits + 2 * i);
    n += std::snprintf(text + n, 8, "%04d", d);
  }
  text[n] = '\0';
  double d = 0;
  std::from_chars(text, text + n, d);
  SetFloat(into, d);
}

// money: `units` of 10^-digits. The value is what ReadNumeric makes of the numeric the
// server casts it to: an integer when whole and below 10^16, else the double nearest
// to the decimal.
void ReadMoney(qint64 units, int digits, TFieldValue& into) {
  qint64 scale = 1;
  for (int i = 0; i < digits; ++i) scale *= 10;
  constexpr qint64 kWholeBelow = 10000000000000000LL;  // numeric's weight below 4
  const qint64 whole = units / scale;
  if (units % scale == 0 && whole > -kWholeBelow && whole < kWholeBelow)
    return SetInteger(into, whole);
  // Both operands exact doubles: one correctly rounded division gives the double
  // nearest to the decimal, as reading its text does.
  constexpr qint64 kExact = qint64(1) << 53;
  if (units > -kExact && units < kExact)
    return SetFloat(into, static_cast<double>(units) / static_cast<double>(scale));
  const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : quint64(units);
  char digitsText[24];
  const int n =
      static_cast<int>(std::to_chars(digitsText, digitsText + 24, magnitude).ptr - digitsText);
  char text[40];
  int t = 0;
  if (units < 0) text[t++] = '-';
  const int integerDigits = n - digits;
  for (int i = 0; i < integerDigits; ++i) text[t++] = digitsText[i];
  if (integerDigits <= 0) text[t++] = '0';
  text[t++] = '.';
  for (int i = integerDigits; i < n; ++i) text[t++] = i < 0 ? '0' : digitsText[i];
  double d = 0;
  std::from_chars(text, text + t, d);
  SetFloat(into, d);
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
      return SetInteger(into, days + kPgEpochDay);
    }
    case Time: return SetFloat(into, DayNumber(0, static_cast<qint64>(U64(p))));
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
      return SetFloat(into, FromPgTimestamp(us));
    }
  }
}
