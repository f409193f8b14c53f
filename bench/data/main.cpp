// bench-data DATABASE TABLE [ROUNDS]
//
// Measures, for one table: opening it and reading a first window of 40 records the way
// a grid does (median of ROUNDS fresh opens, default 15); then, on one open table,
// walking First..Eof reading every field, with the forward cursors that took and the
// resident memory before and after; then Last, RecNo after a bookmark near the end,
// the record count, and MoveBy from the first record to the middle.
// Prints one "key value" line per figure for run.sh to compare.
#include "BenchFigures.h"
#include "TDataLink.h"
#include "TDataSource.h"
#include "TField.h"
#include "TTable.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWindow = 40;

// Reads every field of every window row through the link, as painting does.
qint64 ReadWindow(TDataLink& link, TTable& table) {
  qint64 bytes = 0;
  const int saved = link.ActiveRecord();
  for (int row = 0; row < link.RecordCount(); ++row) {
    link.SetActiveRecord(row);
    for (const auto& field : table.Fields()) bytes += field->GridText().size();
  }
  link.SetActiveRecord(saved);
  return bytes;
}

// A table opened with a link that wants a grid's window of records.
// Counts the forward cursors a walk opens, which should be one.
class TCountingTable : public TTable {
public:
  int CursorsOpened() const { return m_cursorsOpened; }

protected:
  void DoOpenCursor(const TRecordKey* key) override {
    TTable::DoOpenCursor(key);
    ++m_cursorsOpened;
  }

private:
  int m_cursorsOpened = 0;
};

struct LinkedTable {
  TCountingTable table;
  TDataSource source{&table};
  TDataLink link;

  LinkedTable(const QString& database, const QString& tableName) {
    link.SetDataSource(&source);
    link.SetBufferCount(kWindow);
    table.SetDatabaseName(database);
    table.SetTableName(tableName);
    table.Open();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench-data DATABASE TABLE [ROUNDS]\n");
    return 2;
  }
  const QString database = QString::fromLocal8Bit(argv[1]);
  const QString tableName = QString::fromLocal8Bit(argv[2]);
  const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 15;

  try {
    std::vector<double> openMs;
    qint64 shown = 0;
    for (int i = 0; i < rounds; ++i) {
      QElapsedTimer timer;
      timer.start();
      LinkedTable opened(database, tableName);
      shown = ReadWindow(opened.link, opened.table);
      openMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("open_first_window_ms %.3f\n", bench::Median(openMs));
    std::printf("first_window_chars %lld\n", static_cast<long long>(shown));

    LinkedTable opened(database, tableName);
    TCountingTable& table = opened.table;
    TDataLink& link = opened.link;
    const long rssBefore = bench::StatusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    qint64 rows = 0, bytes = 0;
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next(), ++rows)
      for (const auto& field : table.Fields()) bytes += field->AsUtf8().size();
    table.EnableControls();
    const double walkMs = timer.nsecsElapsed() / 1e6;
    std::printf("walk_rows %lld\n", static_cast<long long>(rows));
    std::printf("walk_ms %.1f\n", walkMs);
    std::printf("walk_rows_per_s %.0f\n", rows / std::max(walkMs / 1000, 1e-9));
    std::printf("walk_cursors %d\n", table.CursorsOpened());
    std::printf("window_records %d\n", table.WindowSize());
    std::printf("rss_before_walk_kb %ld\n", rssBefore);
    std::printf("rss_after_walk_kb %ld\n", bench::StatusKb("VmRSS:"));
    std::printf("rss_peak_kb %ld\n", bench::StatusKb("VmHWM:"));

    timer.restart();
    table.Last();
    ReadWindow(link, table);
    std::printf("last_ms %.3f\n", timer.nsecsElapsed() / 1e6);
    table.MoveBy(-kWindow / 2);
    const TBookmark mark = table.GetBookmark();
    table.First();
    timer.restart();
    table.GotoBookmark(mark);
    ReadWindow(link, table);
    std::printf("goto_bookmark_ms %.3f\n", timer.nsecsElapsed() / 1e6);
    timer.restart();
    const int recNo = table.RecNo();
    std::printf("recno_after_bookmark_ms %.3f\n", timer.nsecsElapsed() / 1e6);
    timer.restart();
    const int count = table.RecordCount();
    std::printf("record_count_ms %.3f\n", timer.nsecsElapsed() / 1e6);
    std::printf("record_count %d\n", count);
    std::printf("recno_after_bookmark %d\n", recNo);
    table.First();
    timer.restart();
    table.MoveBy(count / 2);
    ReadWindow(link, table);
    std::printf("moveby_half_ms %.3f\n", timer.nsecsElapsed() / 1e6);
    std::printf("moveby_half_recno %d\n", table.RecNo());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-data: %s\n", e.what());
    return 1;
  }
  return 0;
}
