// bench-dbgrid DATABASE TABLE [ROUNDS]
// bench-dbgrid DATABASE --query SQL [ROUNDS]
//
// Measures the data-aware grid on one table (or the rows of one query), offscreen, with a client
// area of about 40 rows, each figure the median of ROUNDS (default 9): opening the table under the
// grid and painting it once (fresh opens); the record count that the scroll bar takes after that
// paint, alone (the grid's deferred call, without the paint still queued); then, on one open table,
// the walk from the first record to the last by Page Down through the grid (with a paint every 100
// pages, so it measures moving through the records and the memory they hold, not painting), the
// resident memory before and after it and the records the dataset holds; last, one page's paint at
// the end of the table. Prints one "key value" line per figure for run.sh.
#include "BenchFigures.h"
#include "BenchGrid.h"
#include "PaintedGrid.h"
#include "Events.h"
#include "TDataSource.h"
#include "TField.h"
#include "TGridDataLink.h"
#include "TTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kRows = 40;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool query = argc > 2 && std::strcmp(argv[2], "--query") == 0;
  const int roundsArg = query ? 4 : 3;
  if (argc < roundsArg) {
    std::fprintf(stderr, "usage: bench-dbgrid DATABASE (TABLE | --query SQL) [ROUNDS]\n");
    return 2;
  }
  const QString database = QString::fromLocal8Bit(argv[1]);
  const QString source = QString::fromLocal8Bit(argv[roundsArg - 1]);
  const int rounds = argc > roundsArg ? std::max(1, atoi(argv[roundsArg])) : 9;
  const auto setUp = [&](TTable& table) {
    table.SetDatabaseName(database);
    if (query) {
      table.SetSQL(source);
    } else {
      table.SetTableName(source);
    }
  };

  try {
    BenchGrid grid(kRows);

    std::vector<double> openPaint, count;
    int scrollBarMaximum = 0;
    for (int round = 0; round < rounds; ++round) {
      TTable table;
      setUp(table);
      TDataSource dataSource(&table);
      grid.SetDataSource(&dataSource);
      QElapsedTimer timer;
      timer.start();
      table.Open();
      bench::PaintedGrid(grid);
      openPaint.push_back(timer.nsecsElapsed() / 1e6);
      // The scroll bar's record count runs once the event that opened the table is done,
      // as a call posted to the grid; the repaint the open asked for waits, untimed.
      timer.restart();
      QCoreApplication::sendPostedEvents(&grid, QEvent::MetaCall);
      count.push_back(timer.nsecsElapsed() / 1e6);
      scrollBarMaximum = grid.verticalScrollBar()->maximum();
      QApplication::processEvents();
      grid.SetDataSource(nullptr);
    }
    std::printf("open_first_paint_ms %.3f\n", bench::Median(openPaint));
    std::printf("scroll_bar_count_ms %.3f\n", bench::Median(count));
    // The last record's position: the count was taken in the timed call.
    std::printf("scroll_bar_maximum %d\n", scrollBarMaximum);
    std::fflush(stdout);

    TTable table;
    setUp(table);
    TDataSource dataSource(&table);
    grid.SetDataSource(&dataSource);
    table.Open();
    bench::PaintedGrid(grid);
    QApplication::processEvents();
    std::printf("visible_rows %d\n", grid.DataLink()->BufferCount());
    const long rssBefore = bench::StatusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    long pages = 0;
    for (int lastRecNo = -1;;) {
      grid.Key(VK_NEXT);
      if (++pages % 100 == 0) bench::PaintedGrid(grid);
      const int recNo = table.RecNo();
      if (recNo == lastRecNo || table.Eof()) break;
      lastRecNo = recNo;
    }
    bench::PaintedGrid(grid);
    const double walkMs = timer.nsecsElapsed() / 1e6;
    QApplication::processEvents();
    std::vector<double> pagePaint;
    for (int round = 0; round < rounds; ++round) {
      timer.restart();
      bench::PaintedGrid(grid);
      pagePaint.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("pages %ld\n", pages);
    std::printf("page_walk_to_end_ms %.3f\n", walkMs);
    std::printf("one_page_paint_ms %.3f\n", bench::Median(pagePaint));
    std::printf("last_record_no %d\n", table.RecNo());
    std::printf("dataset_window_records %d\n", table.WindowSize());
    std::printf("rss_before_scroll_kb %ld\n", rssBefore);
    std::printf("rss_after_scroll_kb %ld\n", bench::StatusKb("VmRSS:"));
    std::printf("rss_peak_kb %ld\n", bench::StatusKb("VmHWM:"));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench-dbgrid: %s\n", error.what());
    return 1;
  }
  return 0;
}
