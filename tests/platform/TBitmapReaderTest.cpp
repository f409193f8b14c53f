/*
 * Builds small bitmap files byte by byte and checks what the reader makes of them: the sizes, the
 * kept file bytes, the decoded pixels and the kind of error raised. Many damaged inputs are a good
 * file with a few fields overwritten or its end cut off. The rule behind the errors is that
 * contradictory or unknown values make the graphic invalid, whereas plausible values with too few
 * bytes behind them are a read error.
 */
#include "EInvalidGraphic.h"
#include "EReadError.h"
#include "QtConversions.h"
#include "TBitmapReader.h"

#include <gtest/gtest.h>

#include <QColor>
#include <cstdint>
#include <functional>

namespace {

// Stores the low byte first, as the format asks: 0x0100 becomes 00 01. The two bytes must already
// exist in the array; nothing here grows it.
void Put16(QByteArray& b, int at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

void Put32(QByteArray& b, int at, std::uint32_t v) {
  Put16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A 24-bit BMP with BITMAPINFOHEADER. Row 0 of `rows` is the top row on screen; the
// file stores it last unless topDown. Each pixel is 0xRRGGBB.
QByteArray Bmp24(int width, const std::vector<std::vector<std::uint32_t>>& rows,
                 bool topDown = false) {
  const int height = static_cast<int>(rows.size());
  // Rows are padded to a multiple of four bytes. Width 3 is 72 bits: (72 + 31) / 32 = 3 words, or
  // 12 bytes, 9 of them pixels.
  const int stride = (width * 24 + 31) / 32 * 4;
  const int offset = 14 + 40;
  QByteArray b(offset + stride * height, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, offset);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  // A negative height marks rows stored from the top down; the cast keeps its two's complement
  // bits.
  Put32(b, 22, static_cast<std::uint32_t>(topDown ? -height : height));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  for (int y = 0; y < height; ++y) {
    // With two rows stored bottom-up, screen row 0 goes to file row 1.
    const int fileRow = topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = rows[y][x];
      const int at = offset + fileRow * stride + x * 3;
      // Pixels are stored blue, green, red.
      b[at] = static_cast<char>(rgb & 0xFF);
      b[at + 1] = static_cast<char>((rgb >> 8) & 0xFF);
      b[at + 2] = static_cast<char>((rgb >> 16) & 0xFF);
    }
  }
  return b;
}

// A 1-bit BMP with the old BITMAPCOREHEADER (3-byte palette entries).
QByteArray CoreBmp1(int width, int height) {
  const int stride = (width + 31) / 32 * 4;
  const int offset = 14 + 12 + 2 * 3;
  QByteArray b(offset + stride * height, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, offset);
  Put32(b, 14, 12);
  // The old header holds its sizes in 16 bits, not 32.
  Put16(b, 18, static_cast<std::uint16_t>(width));
  Put16(b, 20, static_cast<std::uint16_t>(height));
  Put16(b, 22, 1);
  Put16(b, 24, 1);
  // Pixel bits and colour 0 stay zero from the initial fill, so the whole picture is black.
  b[26 + 3] = b[26 + 4] = b[26 + 5] = static_cast<char>(0xFF);  // colour 1 white
  return b;
}

QByteArray WithGraphicHeader(const QByteArray& bmp, std::uint16_t count = 1,
                             std::uint16_t type = 0x0100, qint64 sizeDelta = 0) {
  QByteArray h(8, '\0');
  Put16(h, 0, count);
  Put16(h, 2, type);
  // The size counts the bitmap alone, without these 8 bytes. A sizeDelta of 1 makes it disagree,
  // so the header is no longer recognised.
  Put32(h, 4, static_cast<std::uint32_t>(bmp.size() + sizeDelta));
  return h + bmp;
}

QByteArray SmallBmp() {
  return Bmp24(3, {{0xFF0000, 0x00FF00, 0x0000FF}, {0x000000, 0xFFFFFF, 0x808080}});
}

TEST(TBitmapReaderTest, ReadsSizesAndKeepsTheFileBytes) {
  const QByteArray bmp = SmallBmp();
  struct Case {
    const char* name;
    QByteArray content;
    bool headerSkipped;
  };
  const Case cases[] = {
      {"plain BMP", bmp, false},
      {"graphic header skipped", WithGraphicHeader(bmp), true},
  };
  for (const auto& c : cases) {
    const TBitmapReader reader(c.content);
    EXPECT_EQ(TBitmapReader::HasGraphicHeader(c.content), c.headerSkipped) << c.name;
    EXPECT_FALSE(reader.IsEmpty()) << c.name;
    EXPECT_TRUE(reader.HasPicture()) << c.name;
    EXPECT_EQ(reader.Width(), 3) << c.name;
    EXPECT_EQ(reader.Height(), 2) << c.name;
    EXPECT_EQ(reader.FileBytes(), bmp) << c.name;
  }
}

TEST(TBitmapReaderTest, EmptyContentIsNoPicture) {
  // A header announcing 0 bytes is recognised and skipped, leaving the same nothing as empty
  // content.
  const QByteArray headerOnly = WithGraphicHeader(QByteArray());
  for (const QByteArray& content : {QByteArray(), headerOnly}) {
    const TBitmapReader reader(content);
    EXPECT_TRUE(reader.IsEmpty());
    EXPECT_FALSE(reader.HasPicture());
    EXPECT_TRUE(reader.FileBytes().isEmpty());
    EXPECT_TRUE(ToQImage(reader).isNull());
  }
}

TEST(TBitmapReaderTest, ErrorsCarryThePlatformTexts) {
  const QByteArray bmp = SmallBmp();
  QByteArray unknownHeader = bmp;
  Put32(unknownHeader, 14, 20);
  QByteArray jpegInside = bmp;
  Put32(jpegInside, 30, 4);
  QByteArray badBitCount = bmp;
  Put16(badBitCount, 28, 7);
  QByteArray tallestTopDown = bmp;
  // As a signed number this is -2^31, whose positive value does not fit 32 bits. At 12 bytes a row
  // the 2^31 rows still fit 64 bits, so the data is merely missing.
  Put32(tallestTopDown, 22, 0x80000000u);
  QByteArray hugePalette = bmp;
  Put16(hugePalette, 28, 8);
  Put32(hugePalette, 46, 0x7FFFFFFF);
  // 2147483647 x 2147483647 at 24 bits: the row stride times the rows passes 2^63.
  QByteArray overflowingSize = bmp;
  Put32(overflowingSize, 18, 0x7FFFFFFF);
  Put32(overflowingSize, 22, 0x7FFFFFFF);
  QByteArray overflowingTopDown = overflowingSize;
  Put32(overflowingTopDown, 22, 0x80000000u);
  QByteArray wideButPossible = bmp;
  // A row takes 6442450944 bytes and two rows 12884901888, which fits 64 bits, so this is a read
  // error and not an invalid graphic.
  Put32(wideButPossible, 18, 0x7FFFFFFF);
  QByteArray negativeWidth = bmp;
  Put32(negativeWidth, 18, static_cast<std::uint32_t>(-3));
  struct Case {
    const char* name;
    QByteArray content;
    bool invalid;  // else read error
  };
  // The 14-byte file header is read before its signature is checked: hello is too short and gives
  // a read error, the longer GIF text gives an invalid graphic. A graphic header that is not
  // skipped leaves 01 00 or 02 00 where BM should stand.
  const Case cases[] = {
      {"not BM", QByteArray("GIF89a-not-a-bitmap-at-all"), true},
      {"BM but short of a file header", QByteArray("BM\x10\0\0\0\0", 7), false},
      {"short and not BM: header read first", QByteArray("hello"), false},
      {"file header without info header size", bmp.left(16), false},
      {"info header cut", bmp.left(30), false},
      {"pixel rows cut", bmp.left(bmp.size() - 1), false},
      {"unknown info header size", unknownHeader, true},
      {"embedded JPEG", jpegInside, true},
      {"impossible bit count", badBitCount, true},
      {"colour table larger than the content", hugePalette, false},
      {"top-down height -2^31 announces more rows than there are", tallestTopDown, false},
      {"wrong size in graphic header: not skipped", WithGraphicHeader(bmp, 1, 0x0100, 1), true},
      {"count 2: not skipped", WithGraphicHeader(bmp, 2), true},
      {"type 0x0200: not skipped", WithGraphicHeader(bmp, 1, 0x0200), true},
      {"graphic header then cut BMP", WithGraphicHeader(bmp.left(10)), false},
      {"pixel bytes beyond 64 bits", overflowingSize, true},
      {"pixel bytes beyond 64 bits, top-down", overflowingTopDown, true},
      {"wide rows that merely are not there", wideButPossible, false},
      {"negative width", negativeWidth, true},
  };
  for (const auto& c : cases) {
    try {
      TBitmapReader reader(c.content);
      ADD_FAILURE() << c.name << ": no error raised";
    } catch (const EInvalidGraphic& e) {
      EXPECT_TRUE(c.invalid) << c.name << ": " << e.what();
      EXPECT_EQ(e.Message().toStdString(), "Bitmap image is not valid") << c.name;
    } catch (const EReadError& e) {
      EXPECT_FALSE(c.invalid) << c.name << ": " << e.what();
      EXPECT_EQ(e.Message().toStdString(), "Stream read error") << c.name;
    }
  }
}

TEST(TBitmapReaderTest, ZeroSizedBitmapReadsWithoutPicture) {
  QByteArray bmp = SmallBmp();
  Put32(bmp, 18, 0);
  // Width 0 is a valid file: content is present, so IsEmpty is false, but there is nothing to
  // show.
  const TBitmapReader reader(bmp);
  EXPECT_FALSE(reader.IsEmpty());
  EXPECT_FALSE(reader.HasPicture());
  EXPECT_EQ(reader.Width(), 0);
  EXPECT_TRUE(ToQImage(reader).isNull());
}

TEST(TBitmapReaderTest, CoreHeaderGivesSizes) {
  const TBitmapReader reader(CoreBmp1(10, 3));
  EXPECT_EQ(reader.Width(), 10);
  EXPECT_EQ(reader.Height(), 3);
  const QImage image = ToQImage(reader);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(10, 3));
  EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(Qt::black));
  // Only 2 of the 6 palette bytes remain.
  EXPECT_THROW(TBitmapReader(CoreBmp1(10, 3).left(14 + 12 + 2)), EReadError) << "palette cut";
}

TEST(TBitmapReaderTest, DecodesPixelsInScreenOrderForBothRowOrders) {
  const std::vector<std::vector<std::uint32_t>> rows = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFF00}};
  for (bool topDown : {false, true}) {
    const TBitmapReader reader(WithGraphicHeader(Bmp24(2, rows, topDown)));
    EXPECT_EQ(reader.Height(), 2);
    const QImage image = ToQImage(reader);
    ASSERT_EQ(image.size(), QSize(2, 2)) << topDown;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        // The mask removes the alpha byte, which the expected 0xRRGGBB values lack.
        EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, rows[y][x])
            << "topDown " << topDown << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
