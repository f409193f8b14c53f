#pragma once
// A grid's client area painted as on screen, into an image: what the display benchmarks
// time and what bench-display writes out.
#include <QAbstractScrollArea>
#include <QImage>

namespace bench {

inline QImage PaintedGrid(QAbstractScrollArea& grid) {
  QImage image(grid.viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  grid.viewport()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

}  // namespace bench
