#include "TDateTimeText.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr qint64 kMsPerDay = 86400000;

qint64 BaseJulianDay() { return QDate(1899, 12, 30).toJulianDay(); }

// Milliseconds of the time of day from the matched parts, or -1 when impossible.
qint64 TimeMs(const QString& h, const QString& m, const QString& s, const QString& frac) {
  const int hour = h.toInt(), minute = m.toInt(), second = s.isEmpty() ? 0 : s.toInt();
  if (hour > 23 || minute > 59 || second > 59) return -1;
  int ms = 0;
  if (!frac.isEmpty()) ms = static_cast<int>(std::lround((QStringLiteral("0.") + frac).toDouble() * 1000));
  return ((hour * 60 + minute) * 60 + second) * 1000LL + ms;
}

double Compose(qint64 days, qint64 ms) {
  const double fraction = static_cast<double>(ms) / kMsPerDay;
  // Before the base day the fraction still counts forward into the day.
  return days < 0 ? days - fraction : days + fraction;
}

}  // namespace

std::optional<double> TDateTimeText::Parse(const QString& text, Kind kind) {
  static const QRegularExpression form(QStringLiteral(
      R"(^(?:(\d{4})-(\d{2})-(\d{2}))?(?:(?:(?<=\d)(?:T| +)|(?<!\d))(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?$)"));
  const QString trimmed = text.trimmed();
  const auto m = form.match(trimmed);
  if (trimmed.isEmpty() || !m.hasMatch()) return std::nullopt;
  const bool hasDate = m.capturedLength(1) > 0;
  const bool hasTime = m.capturedLength(4) > 0;

  qint64 days = 0;
  if (hasDate) {
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    days = date.toJulianDay() - BaseJulianDay();
  }
  qint64 ms = 0;
  if (hasTime) {
    ms = TimeMs(m.captured(4), m.captured(5), m.captured(6), m.captured(7));
    if (ms < 0) return std::nullopt;
  }
  if (kind == Date) ms = 0;
  if (kind == Time) days = 0;
  return Compose(days, ms);
}

QString TDateTimeText::Format(double value, Kind kind) {
  double whole = std::trunc(value);
  qint64 days = static_cast<qint64>(whole);
  qint64 ms = std::llround(std::fabs(value - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounding reached the next day
    ms -= kMsPerDay;
    days += value < 0 ? -1 : 1;
  }
  const QDate date = QDate::fromJulianDay(BaseJulianDay() + days);
  const QString dateText = date.toString(QStringLiteral("yyyy-MM-dd"));
  const int h = static_cast<int>(ms / 3600000), mi = static_cast<int>(ms / 60000 % 60),
            s = static_cast<int>(ms / 1000 % 60), z = static_cast<int>(ms % 1000);
  QString timeText = QStringLiteral("%1:%2:%3")
                         .arg(h, 2, 10, QLatin1Char('0'))
                         .arg(mi, 2, 10, QLatin1Char('0'))
                         .arg(s, 2, 10, QLatin1Char('0'));
  if (z) timeText += QStringLiteral(".%1").arg(z, 3, 10, QLatin1Char('0'));
  switch (kind) {
    case Date: return dateText;
    case Time: return timeText;
    case DateTime: break;
  }
  return dateText + u' ' + timeText;
}
