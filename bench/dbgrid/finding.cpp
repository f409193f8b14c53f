// bench-finding DATABASE TABLE SORT_FIELD FILTER_FIELD FILTER_ABOVE FIND_FIELD FIND_TEXT [ROUNDS]
//
// Measures sorting, filtering and finding in the data-aware grid on one table, offscreen, with
// a client area of about 40 rows; each figure the median of ROUNDS (default 5), each round on a
// table freshly opened and painted:
//   sort_first_paint_ms    the records sorted by SORT_FIELD (which has no index) and painted;
//   filter_first_paint_ms  the records with FILTER_FIELD greater than FILTER_ABOVE, painted;
//   filter_count_ms        then the count of the records that pass (the title's figure);
//   find_near_end_ms       from the first record, Find of FIND_TEXT in FIND_FIELD, a record
//                          near the end;
// then, once, sorted by SORT_FIELD: the walk to the last record by Page Down and the resident
// memory before and after it. Prints one "key value" line per figure for run.sh.
#include "BenchFigures.h"
#include "BenchGrid.h"
#include "Events.h"
#include "PaintedGrid.h"
#include "TDataSource.h"
#include "TField.h"
#include "TTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRows = 40;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 8) {
    std::fprintf(stderr,
                 "usage: bench-finding DATABASE TABLE SORT_FIELD FILTER_FIELD "
                 "FILTER_ABOVE FIND_FIELD FIND_TEXT [ROUNDS]\n");
    return 2;
  }
  const QString database = QString::fromLocal8Bit(argv[1]);
  const QString tableName = QString::fromLocal8Bit(argv[2]);
  const TRecordView sorted{{{QString::fromLocal8Bit(argv[3]), false}}, {}};
  const TRecordView filtered{{},
                             {{QString::fromLocal8Bit(argv[4]), TFilterTest::GreaterThan,
                               QString::fromLocal8Bit(argv[5])}}};
  const TFindRequest find{QString::fromLocal8Bit(argv[7]), QString::fromLocal8Bit(argv[6]), true,
                          false};
  const int rounds = argc > 8 ? std::max(1, atoi(argv[8])) : 5;

  try {
    BenchGrid grid(kRows);

    // The table opened under the grid and painted.
    auto show = [&](TTable& table, TDataSource& dataSource) {
      table.SetDatabaseName(database);
      table.SetTableName(tableName);
      grid.SetDataSource(&dataSource);
      table.Open();
      bench::PaintedGrid(grid);
      QApplication::processEvents();
    };
    // One round: a table shown, then `step` timed.
    auto timed = [&](const std::function<void(TTable&)>& step) {
      TTable table;
      TDataSource dataSource(&table);
      show(table, dataSource);
      QElapsedTimer timer;
      timer.start();
      step(table);
      const double ms = timer.nsecsElapsed() / 1e6;
      QApplication::processEvents();
      grid.SetDataSource(nullptr);
      return ms;
    };
    std::vector<double> sort, filter, count, found;
    int passing = 0;
    bool foundOne = false;
    const auto filterAndPaint = [&](TTable& table) {
      table.SetView(filtered);
      bench::PaintedGrid(grid);
    };
    for (int round = 0; round < rounds; ++round) {
      sort.push_back(timed([&](TTable& table) {
        table.SetView(sorted);
        bench::PaintedGrid(grid);
      }));
      filter.push_back(timed(filterAndPaint));
      // The count alone, on a filter just painted: before the grid's own deferred count.
      double counting = 0;
      timed([&](TTable& table) {
        filterAndPaint(table);
        QElapsedTimer timer;
        timer.start();
        passing = table.RecordCount();
        counting = timer.nsecsElapsed() / 1e6;
      });
      count.push_back(counting);
      found.push_back(timed([&](TTable& table) {
        foundOne = table.Find(find);
        bench::PaintedGrid(grid);
      }));
    }
    std::printf("sort_first_paint_ms %.3f\n", bench::Median(sort));
    std::printf("filter_first_paint_ms %.3f\n", bench::Median(filter));
    std::printf("filter_count_ms %.3f\n", bench::Median(count));
    std::printf("filter_passing %d\n", passing);
    std::printf("find_near_end_ms %.3f\n", bench::Median(found));
    std::printf("find_found %d\n", foundOne ? 1 : 0);
    std::fflush(stdout);

    TTable table;
    TDataSource dataSource(&table);
    show(table, dataSource);
    table.SetView(sorted);
    bench::PaintedGrid(grid);
    QApplication::processEvents();
    const long rssBefore = bench::StatusKb("VmRSS:");
    for (int lastRecNo = -1;;) {
      grid.Key(VK_NEXT);
      const int recNo = table.RecNo();
      if (recNo == lastRecNo || table.Eof()) break;
      lastRecNo = recNo;
    }
    bench::PaintedGrid(grid);
    std::printf("sorted_last_record_no %d\n", table.RecNo());
    std::printf("sorted_rss_before_scroll_kb %ld\n", rssBefore);
    std::printf("sorted_rss_after_scroll_kb %ld\n", bench::StatusKb("VmRSS:"));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench-finding: %s\n", error.what());
    return 1;
  }
  return 0;
}
