// The export formats every cell of a table, a million values and more, so the
// formatting services must cost about what Qt's own formatting costs. Prints, per
// service, the time per value and the ratio to the nearest thing Qt offers (below 1
// is faster than Qt). Run by hand: format-bench [values], a Release build on an idle
// machine.
#include "DateTimeFormat.h"
#include "NumberFormat.h"

#include <QDate>
#include <QTime>
#include <QLocale>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

double Value(int i) { return i * 1.37 - 50000.5; }

// Nanoseconds per value, the best of three runs; `sink` keeps the work observable.
double Measure(int count, const std::function<qsizetype(int)>& work, qsizetype& sink) {
  double best = 1e300;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) sink += work(i);
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count() / count);
  }
  return best;
}

void Report(const char* what, double ours, double qt) {
  std::printf("%-44s %8.1f ns  Qt %8.1f ns  ratio %.2f\n", what, ours, qt, ours / qt);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  QLocale::setDefault(QLocale(QStringLiteral("en_US")));
  const QLocale locale;
  qsizetype sink = 0;
  QString out;

  const NumberFormat pattern(QStringLiteral("#,##0.00"));
  Report("NumberFormat #,##0.00 (compiled)",
         Measure(
             count,
             [&](int i) {
               out.truncate(0);
               pattern.AppendTo(out, Value(i));
               return out.size();
             },
             sink),
         Measure(
             count, [&](int i) { return locale.toString(Value(i), 'f', 2).size(); }, sink));
  Report("FormatFloat #,##0.00 (parsed per call)",
         Measure(
             count / 10,
             [&](int i) { return FormatFloat(QStringLiteral("#,##0.00"), Value(i)).size(); }, sink),
         Measure(
             count / 10, [&](int i) { return locale.toString(Value(i), 'f', 2).size(); }, sink));
  Report("FloatToStr (general format)",
         Measure(
             count, [&](int i) { return FloatToStr(Value(i) / 7.0).size(); }, sink),
         Measure(
             count, [&](int i) { return locale.toString(Value(i) / 7.0, 'g', 15).size(); }, sink));
  Report("FormatCurrency",
         Measure(
             count, [&](int i) { return FormatCurrency(Value(i)).size(); }, sink),
         Measure(
             count,
             [&](int i) {
               return locale.toCurrencyString(Value(i), locale.currencySymbol(), 2).size();
             },
             sink));
  const DateTimeFormat dates(QString{});
  // Qt's side formats the same date and time with the locale's short date and long time
  // formats, from QDate and QTime, without the time zone (looking it up costs Qt far
  // more than the formatting, and a stored date-time has none).
  const qint64 epochDay = QDate(1899, 12, 30).toJulianDay();
  const QString longTime = locale.timeFormat(QLocale::LongFormat).remove(QStringLiteral(" t"));
  Report("DateTimeFormat c (compiled)",
         Measure(
             count,
             [&](int i) {
               out.truncate(0);
               dates.AppendTo(out, 30000 + i * 0.013);
               return out.size();
             },
             sink),
         Measure(
             count,
             [&](int i) {
               const double v = 30000 + i * 0.013;
               const QDate date = QDate::fromJulianDay(epochDay + qint64(v));
               const QTime time =
                   QTime::fromMSecsSinceStartOfDay(int((v - qint64(v)) * 86400000.0));
               return (locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') +
                       locale.toString(time, longTime))
                   .size();
             },
             sink));
  std::printf("(%d values; checksum %lld)\n", count, static_cast<long long>(sink));
  return 0;
}
