#pragma once
// The grid the data-aware grid's benchmarks drive: shown offscreen with a client area of
// `rows` rows, keys pressed as a user presses them.
#include "QtConversions.h"
#include "TDBGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>

class BenchGrid : public TDBGrid {
public:
  explicit BenchGrid(int rows) {
    SetBorderStyle(bsNone);
    const int rowHeight = QFontMetrics(ToQFont(Font())).height() + 3 + 1;
    const int titleHeight = QFontMetrics(ToQFont(TitleFont())).height() + 4 + 1;
    resize(1000, titleHeight + rows * rowHeight + horizontalScrollBar()->sizeHint().height());
    show();
    QApplication::processEvents();
  }
  void Key(int key) { KeyDown(key, {}); }
};
