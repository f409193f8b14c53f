// The windows' icon: the mosaic of dist/tessera.svg as the build rendered it into the
// program's resources, at both sizes, with its tiles, grout and clear corners where the
// drawing puts them.
#include "ProgramIcon.h"
#include "TestApplication.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ProgramIconTest, HasBothRenderedSizes) {
  testsupport::TestApp();
  const QList<QSize> sizes = ProgramIcon().availableSizes();
  EXPECT_EQ(sizes.size(), 2);
  EXPECT_TRUE(sizes.contains(QSize(48, 48)));
  EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

TEST(ProgramIconTest, ShowsTheMosaicAtEachSize) {
  testsupport::TestApp();
  // Points of the 256 unit drawing, each inside one colour at both sizes: the middles of
  // three tiles, the grout along the left edge, and a corner that the rounded background
  // leaves clear.
  struct Point {
    const char* what;
    double x, y;
    QColor colour;
  } const points[] = {
      {"header tile", 41, 41, QColor(0x3a, 0x6e, 0xa5)},
      {"teal tile", 99, 99, QColor(0x2a, 0x9d, 0x8f)},
      {"light tile", 41, 99, QColor(0xf2, 0xe8, 0xcf)},
      {"grout", 8, 128, QColor(0x2f, 0x3b, 0x45)},
      {"corner", 1, 1, QColor(0, 0, 0, 0)},
  };
  for (const int size : {48, 256}) {
    const QImage image =
        ProgramIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(size, size));
    for (const Point& p : points) {
      const QPoint at(int(p.x * size / 256), int(p.y * size / 256));
      EXPECT_EQ(image.pixelColor(at).name(QColor::HexArgb).toStdString(),
                p.colour.name(QColor::HexArgb).toStdString())
          << p.what << " at " << size << " pixels";
    }
  }
}

}  // namespace
