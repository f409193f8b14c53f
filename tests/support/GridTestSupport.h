#pragma once
// What the grid tests share.
#include "TColor.h"
#include "QtConversions.h"
#include "TCustomGrid.h"

#include <QApplication>
#include <QColor>
#include <QImage>

// Shows a grid whose client area is exactly width x height (no border, no scroll bars).
inline void Place(TCustomGrid& grid, int width, int height) {
  grid.SetBorderStyle(bsNone);
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.resize(width, height);
  grid.show();
  QApplication::processEvents();
}

// A colour as painted pixels have it.
inline QRgb Rgb(TColor color) { return ToQColor(color).rgb(); }

// The grid's client area as it paints it on screen, rendered by Qt into an image filled
// with black first; child widgets (the in-place editor) are left out.
inline QImage PaintedImage(TCustomGrid& grid) {
  QImage image(grid.viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  grid.viewport()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}
