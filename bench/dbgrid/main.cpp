// bench-dbgrid DATABASE TABLE [ROUNDS]
//
// Measures the data-aware grid on one table, offscreen, with a client area of about 40
// rows: opening the table under the grid and painting it once (median of ROUNDS fresh
// opens, default 9); the record count that the scroll bar asks for after that paint;
// then, on one open table, paging from the first record to the last (Page Down through
// the grid, a paint every 100 pages), with the resident memory before and after and the
// records the dataset holds. Prints one "key value" line per figure for run.sh.
#include "BenchFigures.h"
#include "Events.h"
#include "TDBGrid.h"
#include "TDataSource.h"
#include "TField.h"
#include "TGridDataLink.h"
#include "TTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 40;

class BenchGrid : public TDBGrid {
public:
  void Key(int key) { KeyDown(key, {}); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench-dbgrid DATABASE TABLE [ROUNDS]\n");
    return 2;
  }
  const QString database = QString::fromLocal8Bit(argv[1]);
  const QString tableName = QString::fromLocal8Bit(argv[2]);
  const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 9;

  try {
    BenchGrid grid;
    grid.SetBorderStyle(bsNone);
    const int rowHeight = QFontMetrics(grid.Font().ToQFont()).height() + 3 + 1;
    const int titleHeight = QFontMetrics(grid.TitleFont().ToQFont()).height() + 4 + 1;
    grid.resize(1000,
                titleHeight + kRows * rowHeight + grid.horizontalScrollBar()->sizeHint().height());
    grid.show();
    QApplication::processEvents();

    std::vector<double> openPaint;
    double countMs = 0;
    for (int round = 0; round < rounds; ++round) {
      TTable table;
      table.SetDatabaseName(database);
      table.SetTableName(tableName);
      TDataSource source(&table);
      grid.SetDataSource(&source);
      QElapsedTimer timer;
      timer.start();
      table.Open();
      grid.PaintToImage();
      openPaint.push_back(timer.nsecsElapsed() / 1e6);
      // The scroll bar's record count runs once the event that opened the table is done.
      timer.restart();
      QApplication::processEvents();
      countMs = timer.nsecsElapsed() / 1e6;
      grid.SetDataSource(nullptr);
    }
    std::printf("open_first_paint_ms %.3f\n", bench::Median(openPaint));
    std::printf("scroll_bar_count_ms %.3f\n", countMs);
    std::fflush(stdout);

    TTable table;
    table.SetDatabaseName(database);
    table.SetTableName(tableName);
    TDataSource source(&table);
    grid.SetDataSource(&source);
    table.Open();
    grid.PaintToImage();
    QApplication::processEvents();
    std::printf("visible_rows %d\n", grid.DataLink()->BufferCount());
    const long rssBefore = bench::StatusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    long pages = 0;
    for (int lastRecNo = -1;;) {
      grid.Key(VK_NEXT);
      if (++pages % 100 == 0) grid.PaintToImage();
      const int recNo = table.RecNo();
      if (recNo == lastRecNo || table.Eof()) break;
      lastRecNo = recNo;
    }
    grid.PaintToImage();
    const double pageMs = timer.nsecsElapsed() / 1e6;
    QApplication::processEvents();
    std::printf("pages %ld\n", pages);
    std::printf("page_to_end_ms %.3f\n", pageMs);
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
