#include "TDateTimeText.h"

#include "TCivilCalendar.h"

#include <cmath>
#include <iterator>

// Both directions are on the export's path for every date-time cell, so they work on
// characters directly rather than through regular expressions and QString formatting.

namespace {

constexpr qint64 kMsPerDay = 86400000;

double Compose(qint64 days, qint64 ms) {
  const double fraction = static_cast<double>(ms) / kMsPerDay;
  // Before the base day the fraction still counts forward into the day.
  return days < 0 ? days - fraction : days + fraction;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads exactly `count` digits at `pos`, advancing it.
bool Digits(QStringView text, qsizetype& pos, int count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    const QChar c = text[pos + i];
    if (!IsDigit(c)) return false;
    value = value * 10 + (c.unicode() - u'0');
  }
  pos += count;
  return true;
}

// "H:MM", "HH:MM", optionally ":SS" and ".f" to ".fffffffff", up to the end of `text`.
bool ParseTime(QStringView text, qint64& ms) {
  qsizetype pos = 0;
  int hour = 0, minute = 0, second = 0;
  const int hourDigits = text.size() > 1 && IsDigit(text[1]) ? 2 : 1;
  if (!Digits(text, pos, hourDigits, hour)) return false;
  if (pos >= text.size() || text[pos] != u':') return false;
  ++pos;
  if (!Digits(text, pos, 2, minute)) return false;
  double fraction = 0;
  if (pos < text.size()) {
    if (text[pos] != u':') return false;
    ++pos;
    if (!Digits(text, pos, 2, second)) return false;
    if (pos < text.size()) {
      if (text[pos] != u'.') return false;
      ++pos;
      const qsizetype start = pos;
      double scale = 0.1;
      while (pos < text.size() && IsDigit(text[pos])) {
        fraction += (text[pos].unicode() - u'0') * scale;
        scale /= 10;
        ++pos;
      }
      const qsizetype length = pos - start;
      if (length < 1 || length > 9 || pos != text.size()) return false;
    }
  }
  if (hour > 23 || minute > 59 || second > 59) return false;
  ms = ((hour * 60LL + minute) * 60 + second) * 1000 + std::llround(fraction * 1000);
  return true;
}

void Put(char*& out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = char('0' + value % 10);
    value /= 10;
  }
  out += width;
}

std::optional<double> ParseView(QStringView text, TDateTimeText::Kind kind);

}  // namespace

std::optional<double> TDateTimeText::Parse(const QString& text, Kind kind) {
  return ParseView(text, kind);
}

std::optional<double> TDateTimeText::ParseUtf8(QByteArrayView utf8, Kind kind) {
  // ASCII bytes are their own UTF-16 code units; widening them on the stack reads
  // exactly what QString::fromUtf8 would give, without allocating.
  char16_t wide[64];
  if (utf8.size() <= qsizetype(std::size(wide))) {
    bool ascii = true;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
      const auto c = static_cast<unsigned char>(utf8[i]);
      if (c >= 0x80) {
        ascii = false;
        break;
      }
      wide[i] = c;
    }
    if (ascii) return ParseView(QStringView(wide, utf8.size()), kind);
  }
  return ParseView(QString::fromUtf8(utf8), kind);
}

namespace {

std::optional<double> ParseView(QStringView text, TDateTimeText::Kind kind) {
  using namespace TDateTimeText;
  const QStringView all = text.trimmed();
  if (all.isEmpty()) return std::nullopt;

  qint64 days = 0, ms = 0;
  QStringView rest = all;
  // A date is four digits and a dash; anything else must be a time alone.
  if (all.size() >= 10 && all.size() > 4 && all[4] == u'-') {
    qsizetype pos = 0;
    int year = 0, month = 0, day = 0;
    if (!Digits(all, pos, 4, year) || all[pos++] != u'-' || !Digits(all, pos, 2, month) ||
        pos >= all.size() || all[pos++] != u'-' || !Digits(all, pos, 2, day))
      return std::nullopt;
    if (!TCivilCalendar::IsValid(year, month, day)) return std::nullopt;
    days = TCivilCalendar::DaysFromDate(year, month, day);
    rest = all.mid(pos);
    if (!rest.isEmpty()) {
      // The time follows a "T" or blanks.
      qsizetype skip = 0;
      if (rest[0] == u'T') {
        skip = 1;
      } else {
        while (skip < rest.size() && rest[skip] == u' ') ++skip;
      }
      if (skip == 0 || skip == rest.size()) return std::nullopt;
      if (!ParseTime(rest.mid(skip), ms)) return std::nullopt;
    }
  } else if (!ParseTime(all, ms)) {
    return std::nullopt;
  }
  if (kind == Date) ms = 0;
  if (kind == Time) days = 0;
  return Compose(days, ms);
}

}  // namespace

QString TDateTimeText::Format(double value, Kind kind) {
  return QString::fromLatin1(FormatUtf8(value, kind));
}

QByteArray TDateTimeText::FormatUtf8(double value, Kind kind) {
  if (!std::isfinite(value)) return QByteArray();
  const double whole = std::trunc(value);
  qint64 days = static_cast<qint64>(whole);
  qint64 ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounding reached midnight of the following day
    ms -= kMsPerDay;
    ++days;
  }
  char buffer[40];
  char* out = buffer;
  if (kind != Time) {
    const TCivilCalendar::Date date = TCivilCalendar::DateFromDays(days);
    int y = date.year;
    const int m = date.month, d = date.day;
    if (y < 0) {
      *out++ = '-';
      y = -y;
    }
    Put(out, y, y > 9999 ? 5 : 4);
    *out++ = '-';
    Put(out, m, 2);
    *out++ = '-';
    Put(out, d, 2);
    if (kind == Date) return QByteArray(buffer, int(out - buffer));
    *out++ = ' ';
  }
  Put(out, int(ms / 3600000), 2);
  *out++ = ':';
  Put(out, int(ms / 60000 % 60), 2);
  *out++ = ':';
  Put(out, int(ms / 1000 % 60), 2);
  if (const int z = int(ms % 1000)) {
    *out++ = '.';
    Put(out, z, 3);
  }
  return QByteArray(buffer, int(out - buffer));
}
