// bench-display [ROUNDS]            repaint timings, "key value" lines
// bench-display --screenshot FILE   the countries table in the grid, as a PNG
//
// Writes the demo database's countries table (about forty rows, a flag picture and a
// memo each) to a temporary file and shows it in a TTessera offscreen, tall enough for
// 40 data rows. Times full repaints (median of ROUNDS rounds of 20 paints, default 15)
// with the picture and memo cells drawn, and of the same screen with ShowImages and
// ShowMemoText off (the placeholder texts instead); prints both and their ratio, and
// the share of one repaint spent reading and decoding the pictures, and the time the
// canvas spends laying out (measuring only) and drawing the visible memos, both on the
// lines a memo cell shows. Last, full
// repaints of a grid of short texts and memos against the same grid with one 10 MB and
// one 100 MB text and memo in view, and their ratios (target: within 2).
#include "BenchFigures.h"
#include "PaintedGrid.h"
#include "TCanvas.h"
#include "TDataSource.h"
#include "TDemoDatabase.h"
#include "TField.h"
#include "TPictureCell.h"
#include "TTable.h"
#include "tessera.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <algorithm>
#include <iterator>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr int kPaintsPerRound = 20;

// Milliseconds per full repaint.
double TimeRepaints(TTessera& grid, int rounds) {
  bench::PaintedGrid(grid);  // warm caches of fonts and glyphs
  std::vector<double> perPaint;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPaintsPerRound; ++i) bench::PaintedGrid(grid);
    perPaint.push_back(timer.nsecsElapsed() / 1e6 / kPaintsPerRound);
  }
  return bench::Median(perPaint);
}

// Milliseconds to read and decode the visible rows' pictures once, as a repaint does.
double TimeDecodes(TTable& table, int rows, int rounds) {
  TField* flag = table.FieldByName(QStringLiteral("flag"));
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    table.First();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rows && !table.Eof(); ++i, table.Next()) {
      try {
        (void)TPictureCell::Decode(*flag);
      } catch (...) {
      }
    }
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  table.First();
  return bench::Median(times);
}

// The start of `text` that TCanvas::TextRect lays out when it draws into `cell`: the
// lines that begin above the cell's bottom (the rest is clipped away, and drawing stops
// there). Found by halving on the measured line counts of prefixes: the longest prefix
// that takes no more lines, which lays out as those lines (but that the start of the
// next line's first word may join the last, where it fits).
QString ShownPart(TCanvas& canvas, const TRect& cell, const QString& text, TTextFormats format) {
  TRect one = cell;
  canvas.TextRect(one, QStringLiteral("x"), format | tfCalcRect);
  const int lineHeight = one.Height();
  if (lineHeight <= 0) return text;
  const int shown = (cell.Height() + lineHeight - 1) / lineHeight;
  const auto lines = [&](qsizetype length) {
    TRect area = cell;
    canvas.TextRect(area, text.left(length), format | tfCalcRect);
    return area.Height() / lineHeight;
  };
  if (lines(text.size()) <= shown) return text;
  qsizetype fits = 0, over = text.size();
  while (over - fits > 1) {
    const qsizetype middle = fits + (over - fits) / 2;
    (lines(middle) <= shown ? fits : over) = middle;
  }
  return text.left(fits);
}

// Milliseconds to lay out (measure only) and to lay out and draw the visible rows'
// memos into areas of the memo cells' size, on an image. Both do the same layout: the
// draw stops at the cell's last visible line, so the layout is timed on the part of
// each memo those lines hold; `cut` tells how many memos go on below their cell.
void TimeMemoText(TTable& table, int rows, int rounds, const TRect& cell, double& layout,
                  double& draw, int& cut) {
  const TTextFormats format = TTextFormats(tfWordBreak) | tfNoPrefix;
  TField* notes = table.FieldByName(QStringLiteral("notes"));
  QStringList texts;
  table.First();
  for (int i = 0; i < rows && !table.Eof(); ++i, table.Next()) texts << notes->AsString();
  table.First();
  QImage image(cell.Right + 1, cell.Bottom + 1, QImage::Format_RGB32);
  TCanvas canvas(&image);
  QStringList shown;
  cut = 0;
  for (const QString& text : texts) {
    shown << ShownPart(canvas, cell, text, format);
    if (shown.back().size() < text.size()) ++cut;
  }
  std::vector<double> layouts, draws;
  for (int r = 0; r < rounds; ++r) {
    QElapsedTimer timer;
    timer.start();
    for (const QString& text : shown) {
      TRect area = cell;
      canvas.TextRect(area, text, format | tfCalcRect);
    }
    layouts.push_back(timer.nsecsElapsed() / 1e6);
    timer.restart();
    for (const QString& text : texts) {
      TRect area = cell;
      canvas.TextRect(area, text, format);
    }
    draws.push_back(timer.nsecsElapsed() / 1e6);
  }
  layout = bench::Median(layouts);
  draw = bench::Median(draws);
}

// Milliseconds per full repaint of a grid of short texts and memos, then of the same
// grid with one record's text and memo `megabytes` long (words of eight letters and a
// blank, no line break), for each size asked for. The texts lie in the first visible
// record, so every repaint shows them.
std::vector<double> TimeHugeCells(const QString& directory, const std::vector<int>& megabytes,
                                  int rounds) {
  const QString path = directory + QStringLiteral("/cells.db");
  {
    sqlite3* db = nullptr;
    QString sql = QStringLiteral(
        "CREATE TABLE cells (id INTEGER PRIMARY KEY, name VARCHAR(60), notes MEMO);");
    for (int i = 1; i <= kRows; ++i)
      sql += QStringLiteral("INSERT INTO cells VALUES (%1, 'name %1', 'a short note %1');").arg(i);
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    sqlite3_close(db);
  }
  TTable table;
  table.SetDatabaseName(path);
  table.SetTableName(QStringLiteral("cells"));
  TDataSource source(&table);
  TTessera grid;
  grid.SetBorderStyle(bsNone);
  grid.SetDataSource(&source);
  table.Open();
  grid.Columns().Items(1)->SetWidth(200);
  grid.Columns().Items(2)->SetWidth(300);
  const int lineAndRow = grid.DefaultRowHeight() + grid.CellSpacing();
  grid.resize(800, grid.RowHeights(0) + grid.CellSpacing() + kRows * lineAndRow + 4);
  grid.show();
  QApplication::processEvents();
  std::vector<double> times{TimeRepaints(grid, rounds)};
  for (int mb : megabytes) {
    const QString text = QStringLiteral("abcdefgh ").repeated(mb * (1 << 20) / 9);
    table.First();
    table.Edit();
    table.FieldByName(QStringLiteral("name"))->SetAsString(text);
    table.FieldByName(QStringLiteral("notes"))->SetAsString(text);
    table.Post();
    table.First();
    times.push_back(TimeRepaints(grid, rounds));
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool screenshot = argc > 2 && QByteArray(argv[1]) == "--screenshot";
  const int rounds = !screenshot && argc > 1 ? std::max(1, atoi(argv[1])) : 15;

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("demo.db"));
  try {
    TDemoDatabase demo(path);
    demo.WriteCountries();
    demo.Finish();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot write the demo database: %s\n", e.what());
    return 1;
  }

  TTable table;
  table.SetDatabaseName(path);
  table.SetTableName(QStringLiteral("countries"));
  TDataSource source(&table);
  TTessera grid;
  grid.setObjectName(QStringLiteral("Tessera1"));
  grid.SetBorderStyle(bsNone);
  grid.SetDataSource(&source);
  table.Open();

  if (screenshot) {
    grid.SetCellstyle(csRaised);
    grid.SetDefaultRowHeight(48);
    const int widths[] = {28, 86, 86, 64, 70, 84, 86, 66, 74, 70, 300};
    int total = TDBGrid::kIndicatorWidth + grid.CellSpacing();
    for (int i = 0; i < grid.Columns().Count() && i < int(std::size(widths)); ++i) {
      grid.Columns().Items(i)->SetWidth(widths[i]);
      total += widths[i] + grid.CellSpacing();
    }
    grid.resize(total, grid.RowHeights(0) + 1 + 9 * 49);
    grid.show();
    QApplication::processEvents();
    if (!bench::PaintedGrid(grid).save(QString::fromLocal8Bit(argv[2]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }

  const int lineAndRow = grid.DefaultRowHeight() + grid.CellSpacing();
  grid.resize(1400, grid.RowHeights(0) + grid.CellSpacing() + kRows * lineAndRow + 4);
  grid.show();
  QApplication::processEvents();
  const int visible = grid.RowCount() - 1;

  grid.SetCellstyle(csNone);
  const double drawn = TimeRepaints(grid, rounds);
  grid.SetShowImages(false);
  grid.SetShowMemoText(false);
  const double placeholders = TimeRepaints(grid, rounds);
  grid.SetShowImages(true);
  const double picturesOnly = TimeRepaints(grid, rounds);
  grid.SetShowImages(false);
  grid.SetShowMemoText(true);
  const double memosOnly = TimeRepaints(grid, rounds);
  grid.SetShowImages(true);
  grid.SetCellstyle(csRaised);
  const double framed = TimeRepaints(grid, rounds);
  const double decodes = TimeDecodes(table, visible, rounds);
  int notesCol = -1;
  for (int i = 0; i < grid.Columns().Count(); ++i)
    if (grid.Columns().Items(i)->FieldName() == QLatin1String("notes")) notesCol = i + 1;
  double memoLayout = 0, memoDraw = 0;
  int memosCut = 0;
  if (notesCol > 0)
    TimeMemoText(table, visible, rounds, grid.CellRect(notesCol, 1), memoLayout, memoDraw,
                 memosCut);

  std::printf("visible_rows %d\n", visible);
  std::printf("repaint_with_pictures_and_memos_ms %.3f\n", drawn);
  std::printf("repaint_with_placeholders_ms %.3f\n", placeholders);
  std::printf("ratio %.2f\n", placeholders > 0 ? drawn / placeholders : 0.0);
  std::printf("repaint_pictures_only_ms %.3f\n", picturesOnly);
  std::printf("repaint_memos_only_ms %.3f\n", memosOnly);
  std::printf("repaint_raised_frames_ms %.3f\n", framed);
  std::printf("picture_read_and_decode_ms %.3f\n", decodes);
  std::printf("decode_share %.2f\n", drawn > 0 ? decodes / drawn : 0.0);
  std::printf("memos_longer_than_their_cell %d\n", memosCut);
  std::printf("memo_text_layout_only_ms %.3f\n", memoLayout);
  std::printf("memo_text_layout_and_draw_ms %.3f\n", memoDraw);
  std::fflush(stdout);

  // One huge text and memo against short ones: a cell costs what it shows.
  const std::vector<double> huge = TimeHugeCells(dir.path(), {10, 100}, rounds);
  std::printf("repaint_short_cells_ms %.3f\n", huge[0]);
  std::printf("repaint_10mb_cell_ms %.3f\n", huge[1]);
  std::printf("repaint_100mb_cell_ms %.3f\n", huge[2]);
  std::printf("huge_cell_ratio_10mb %.2f\n", huge[0] > 0 ? huge[1] / huge[0] : 0.0);
  std::printf("huge_cell_ratio_100mb %.2f\n", huge[0] > 0 ? huge[2] / huge[0] : 0.0);
  return 0;
}
