// The export formats every cell of a table, a million values and more, so the
// formatting services must cost about what Qt's own formatting costs. Prints, per
// service, the time per value and the ratio to the nearest thing Qt offers (below 1
// is faster than Qt): the QString paths, the UTF-8 paths the export writes through, and
// the grid's per-cell pattern (a column's compiled pattern looked up for every painted
// cell) against parsing the pattern for every cell. Run by hand: format-bench [values],
// a Release build on an idle machine.
#include "BenchFigures.h"
#include "DateTimeFormat.h"
#include "DisplayPatterns.h"
#include "NumberFormat.h"

#include <QDate>
#include <QTime>
#include <QLocale>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

double Value(int i) { return i * 1.37 - 50000.5; }
double Stamp(int i) { return 30000 + i * 0.013; }

// Nanoseconds per value, the median of five runs; `sink` keeps the work observable.
double Measure(int count, const std::function<qsizetype(int)>& work, qsizetype& sink) {
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) sink += work(i);
    const auto end = std::chrono::steady_clock::now();
    runs.push_back(std::chrono::duration<double, std::nano>(end - start).count() / count);
  }
  return bench::Median(runs);
}

void Report(const char* what, double ours, double other, const char* against = "Qt") {
  std::printf("%-48s %8.1f ns  %-6s %8.1f ns  ratio %.2f\n", what, ours, against, other,
              ours / other);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
  QLocale::setDefault(QLocale(QStringLiteral("en_US")));
  const QLocale locale;
  qsizetype sink = 0;
  QString out;
  std::string bytes;

  const auto qtFixed = [&](int i) { return locale.toString(Value(i), 'f', 2).size(); };
  const auto qtFixedUtf8 = [&](int i) { return locale.toString(Value(i), 'f', 2).toUtf8().size(); };
  // Qt's side of a date-time formats the same date and time with the locale's short date
  // and long time formats, from QDate and QTime, without the time zone (looking it up
  // costs Qt far more than the formatting, and a stored date-time has none).
  const qint64 epochDay = QDate(1899, 12, 30).toJulianDay();
  const QString longTime = locale.timeFormat(QLocale::LongFormat).remove(QStringLiteral(" t"));
  const auto qtDateTime = [&](int i) {
    const double v = Stamp(i);
    const QDate date = QDate::fromJulianDay(epochDay + qint64(v));
    const QTime time = QTime::fromMSecsSinceStartOfDay(int((v - qint64(v)) * 86400000.0));
    return locale.toString(date, QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time, longTime);
  };

  // The QString paths.
  const QString fixed = QStringLiteral("#,##0.00");
  const NumberFormat pattern(fixed);
  Report("NumberFormat #,##0.00 (compiled)",
         Measure(
             count,
             [&](int i) {
               out.truncate(0);
               pattern.AppendTo(out, Value(i));
               return out.size();
             },
             sink),
         Measure(count, qtFixed, sink));
  Report("FormatFloat #,##0.00 (parsed per call)",
         Measure(
             count / 10, [&](int i) { return FormatFloat(fixed, Value(i)).size(); }, sink),
         Measure(count / 10, qtFixed, sink));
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
  Report("DateTimeFormat c (compiled)",
         Measure(
             count,
             [&](int i) {
               out.truncate(0);
               dates.AppendTo(out, Stamp(i));
               return out.size();
             },
             sink),
         Measure(
             count, [&](int i) { return qtDateTime(i).size(); }, sink));

  // The UTF-8 paths the export writes its cells through; Qt's side converts its text.
  Report("NumberFormat #,##0.00 UTF-8 (export)",
         Measure(
             count,
             [&](int i) {
               bytes.clear();
               pattern.AppendUtf8(bytes, Value(i));
               return qsizetype(bytes.size());
             },
             sink),
         Measure(count, qtFixedUtf8, sink));
  Report("DateTimeFormat c UTF-8 (export)",
         Measure(
             count,
             [&](int i) {
               bytes.clear();
               dates.AppendUtf8(bytes, Stamp(i));
               return qsizetype(bytes.size());
             },
             sink),
         Measure(
             count, [&](int i) { return qtDateTime(i).toUtf8().size(); }, sink));

  // The grid's per-cell pattern: every painted cell asks its column's patterns for the
  // field's pattern and formats one value to a text, against parsing the pattern for
  // every cell as FormatFloat and FormatDateTime do.
  DisplayPatterns column;
  Report("grid's per-cell pattern #,##0.00",
         Measure(
             count, [&](int i) { return column.Number(fixed).Format(Value(i)).size(); }, sink),
         Measure(
             count / 10, [&](int i) { return FormatFloat(fixed, Value(i)).size(); }, sink),
         "parsed");
  Report("grid's per-cell pattern c (a date-time field's)",
         Measure(
             count,
             [&](int i) { return column.DateTime(QStringLiteral("c")).Format(Stamp(i)).size(); },
             sink),
         Measure(
             count / 10,
             [&](int i) { return FormatDateTime(QStringLiteral("c"), Stamp(i)).size(); }, sink),
         "parsed");
  std::printf("(%d values; checksum %lld)\n", count, static_cast<long long>(sink));
  return 0;
}
