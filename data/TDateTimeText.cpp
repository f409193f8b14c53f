#include "TDateTimeText.h"

#include "CivilCalendar.h"
#include "DateTimeFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

// Both directions are on the export's path for every date-time cell, so they work on
// characters directly rather than through regular expressions and QString formatting.

namespace {

constexpr qint64 kMsPerDay = 86400000;

}  // namespace

double TDateTimeText::Compose(qint64 days, qint64 ms) { return CivilCalendar::Compose(days, ms); }

double TDateTimeText::Keep(double value, Kind kind) {
  if (kind == Date) return std::trunc(value);
  if (kind == Time) return std::fabs(value - std::trunc(value));
  return value;
}

namespace {

// The parser reads UTF-16 text (QString) and ASCII bytes (stored values) alike.
template <typename Char>
using Text = std::basic_string_view<Char>;

template <typename Char>
bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

// Reads exactly `count` digits at `pos`, advancing it.
template <typename Char>
bool Digits(Text<Char> text, size_t& pos, int count, int& value) {
  if (pos + static_cast<size_t>(count) > text.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    const Char c = text[pos + static_cast<size_t>(i)];
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  pos += static_cast<size_t>(count);
  return true;
}

// "H:MM", "HH:MM", optionally ":SS" and ".f" to ".fffffffff", up to the end of `text`.
template <typename Char>
bool ParseTime(Text<Char> text, qint64& ms) {
  size_t pos = 0;
  int hour = 0, minute = 0, second = 0;
  const int hourDigits = text.size() > 1 && IsDigit(text[1]) ? 2 : 1;
  if (!Digits(text, pos, hourDigits, hour)) return false;
  if (pos >= text.size() || text[pos] != ':') return false;
  ++pos;
  if (!Digits(text, pos, 2, minute)) return false;
  double fraction = 0;
  if (pos < text.size()) {
    if (text[pos] != ':') return false;
    ++pos;
    if (!Digits(text, pos, 2, second)) return false;
    if (pos < text.size()) {
      if (text[pos] != '.') return false;
      ++pos;
      const size_t start = pos;
      double scale = 0.1;
      while (pos < text.size() && IsDigit(text[pos])) {
        fraction += (text[pos] - '0') * scale;
        scale /= 10;
        ++pos;
      }
      const size_t length = pos - start;
      if (length < 1 || length > 9 || pos != text.size()) return false;
    }
  }
  if (hour > 23 || minute > 59 || second > 59) return false;
  ms = ((hour * 60LL + minute) * 60 + second) * 1000;
  if (fraction != 0) ms += std::llround(fraction * 1000);
  // A time just short of midnight rounds to its last millisecond, not to a whole day.
  ms = std::min(ms, kMsPerDay - 1);
  return true;
}

// Surrounding white space as QString::trimmed sees it.
template <typename Char>
Text<Char> Trimmed(Text<Char> text) {
  auto space = [](Char c) { return QChar::isSpace(static_cast<char32_t>(c)); };
  size_t first = 0, end = text.size();
  while (first < end && space(text[first])) ++first;
  while (end > first && space(text[end - 1])) --end;
  return text.substr(first, end - first);
}

template <typename Char>
std::optional<double> ParseChars(Text<Char> text, TDateTimeText::Kind kind) {
  using namespace TDateTimeText;
  const Text<Char> all = Trimmed(text);
  if (all.empty()) return std::nullopt;

  qint64 days = 0, ms = 0;
  // A date is a year of four digits or more, perhaps after a minus sign, and a dash;
  // anything else must be a time alone. Years beyond 1..9999 are read so that the
  // caller can tell such a value from one that is no date-time at all.
  const bool negative = all[0] == '-';
  size_t yearDigits = 0;
  while (negative + yearDigits < all.size() && IsDigit(all[negative + yearDigits])) ++yearDigits;
  const size_t dash = negative + yearDigits;
  if (yearDigits >= 4 && dash < all.size() && all[dash] == '-') {
    // Nine digits keep the year and its day number far inside their types.
    if (yearDigits > 9) return std::nullopt;
    size_t pos = negative;
    int year = 0, month = 0, day = 0;
    if (!Digits(all, pos, static_cast<int>(yearDigits), year) || all[pos++] != '-' ||
        !Digits(all, pos, 2, month) || pos >= all.size() || all[pos++] != '-' ||
        !Digits(all, pos, 2, day))
      return std::nullopt;
    if (negative) year = -year;
    if (!CivilCalendar::IsValid(year, month, day)) return std::nullopt;
    days = CivilCalendar::DaysFromDate(year, month, day);
    const Text<Char> rest = all.substr(pos);
    if (!rest.empty()) {
      // The time follows a "T" or blanks.
      size_t skip = 0;
      if (rest[0] == 'T') {
        skip = 1;
      } else {
        while (skip < rest.size() && rest[skip] == ' ') ++skip;
      }
      if (skip == 0 || skip == rest.size()) return std::nullopt;
      if (!ParseTime(rest.substr(skip), ms)) return std::nullopt;
    }
  } else if (negative || !ParseTime(all, ms)) {
    return std::nullopt;
  }
  if (kind == Date) ms = 0;
  if (kind == Time) days = 0;
  return TDateTimeText::Compose(days, ms);
}

std::optional<double> ParseUtf16(QStringView text, TDateTimeText::Kind kind) {
  return ParseChars(Text<char16_t>(text.utf16(), static_cast<size_t>(text.size())), kind);
}

void Put(char*& out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = char('0' + value % 10);
    value /= 10;
  }
  out += width;
}

}  // namespace

std::optional<double> TDateTimeText::Parse(const QString& text, Kind kind) {
  return ParseUtf16(text, kind);
}

std::optional<double> TDateTimeText::ParseUtf8(QByteArrayView utf8, Kind kind) {
  // ASCII bytes are read as they are, exactly as their UTF-16 code units would be;
  // anything else goes the long way.
  // Eight bytes at a time: a stored date-time is nearly always ASCII.
  const char* data = utf8.data();
  const qsizetype size = utf8.size();
  std::uint64_t high = 0;
  qsizetype i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    high |= word;
  }
  for (; i < size; ++i) high |= static_cast<unsigned char>(data[i]);
  if (high & 0x8080808080808080ULL) return ParseUtf16(QString::fromUtf8(utf8), kind);
  return ParseChars(Text<char>(utf8.data(), static_cast<size_t>(utf8.size())), kind);
}

QString TDateTimeText::Format(double value, Kind kind) {
  return QString::fromLatin1(FormatUtf8(value, kind));
}

bool TDateTimeText::InRange(double value) {
  DateTimeFormat::Parts parts;
  return DateTimeFormat::Decode(value, parts) && parts.year >= kFirstYear &&
         parts.year <= kLastYear;
}

QByteArray TDateTimeText::FormatUtf8(double value, Kind kind) {
  DateTimeFormat::Parts parts;
  if (!DateTimeFormat::Decode(value, parts)) return QByteArray();
  char buffer[40];
  char* out = buffer;
  if (kind != Time) {
    int y = parts.year;
    if (y < 0) {
      *out++ = '-';
      y = -y;
    }
    int width = 4;
    for (int rest = y / 10000; rest > 0; rest /= 10) ++width;
    Put(out, y, width);
    *out++ = '-';
    Put(out, parts.month, 2);
    *out++ = '-';
    Put(out, parts.day, 2);
    if (kind == Date) return QByteArray(buffer, int(out - buffer));
    *out++ = ' ';
  }
  Put(out, parts.hour, 2);
  *out++ = ':';
  Put(out, parts.minute, 2);
  *out++ = ':';
  Put(out, parts.second, 2);
  if (parts.msec) {
    *out++ = '.';
    Put(out, parts.msec, 3);
  }
  return QByteArray(buffer, int(out - buffer));
}
