/*
 * Checks once, in the constructor, that a BMP is whole, and keeps only its place in the content
 * and its dimensions. The checks run front to back, and each length check precedes the reads that
 * depend on it, so their order must stay. Pixels are never decoded; the last step works out where
 * the colour table and the rows end and compares that with the bytes present. Since a failure
 * throws, the accessors of a finished object need no checks of their own.
 */
#include "TBitmapReader.h"

#include "EInvalidGraphic.h"
#include "EReadError.h"

#include <QtNumeric>
#include <cstdint>
#include <limits>

namespace {

constexpr qsizetype kGraphicHeaderSize = 8;
constexpr qsizetype kFileHeaderSize = 14;
constexpr qsizetype kCoreHeaderSize = 12;
constexpr qsizetype kInfoHeaderSize = 40;
constexpr qsizetype kLargestInfoHeader = 124;  // BITMAPV5HEADER

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitfields = 3,
  kJpeg = 4,
  kPng = 5,
  kAlphaBitfields = 6
};

[[noreturn]] void ThrowReadError() { throw EReadError(QStringLiteral("Stream read error")); }
[[noreturn]] void ThrowInvalid() {
  throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
}

std::uint16_t U16(const char* p) {
  // Going through unsigned char keeps bytes from 0x80 up from sign-extending: FF 00 reads as 255,
  // not 0xFFFF.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                    (static_cast<unsigned char>(p[1]) << 8));
}

std::uint32_t U32(const char* p) {
  return static_cast<std::uint32_t>(U16(p)) | (static_cast<std::uint32_t>(U16(p + 2)) << 16);
}

}  // namespace

bool TBitmapReader::HasGraphicHeader(const QByteArray& content) {
  if (content.size() < kGraphicHeaderSize) return false;
  const char* p = content.constData();
  // The size must match exactly: 108 bytes of content need 100 in this field. A bare BMP fails at
  // the count already, as "BM" reads as 0x4D42.
  return U16(p) == 1 && U16(p + 2) == 0x0100 &&
         static_cast<qint64>(U32(p + 4)) == content.size() - kGraphicHeaderSize;
}

TBitmapReader::TBitmapReader(const QByteArray& content) : m_content(content) {
  m_offset = HasGraphicHeader(content) ? kGraphicHeaderSize : 0;
  m_fileSize = content.size() - m_offset;
  if (m_fileSize == 0) return;
  if (m_fileSize < kFileHeaderSize) ThrowReadError();
  const char* bmp = content.constData() + m_offset;
  if (bmp[0] != 'B' || bmp[1] != 'M') ThrowInvalid();
  const std::uint32_t pixelOffset = U32(bmp + 10);

  // The info header's size field has to be present before it can say how many more bytes to
  // require.
  if (m_fileSize < kFileHeaderSize + 4) ThrowReadError();
  const std::uint32_t headerSize = U32(bmp + kFileHeaderSize);
  const bool core = headerSize == kCoreHeaderSize;
  if (!core && (headerSize < kInfoHeaderSize || headerSize > kLargestInfoHeader)) ThrowInvalid();
  if (m_fileSize < kFileHeaderSize + static_cast<qsizetype>(headerSize)) ThrowReadError();

  const char* info = bmp + kFileHeaderSize;
  qint64 width = 0;
  qint64 height = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t imageSize = 0;
  std::uint32_t colorsUsed = 0;
  int bitCount = 0;
  if (core) {
    width = U16(info + 4);
    height = U16(info + 6);
    bitCount = U16(info + 10);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) ThrowInvalid();
  } else {
    width = static_cast<std::int32_t>(U32(info + 4));
    height = static_cast<std::int32_t>(U32(info + 8));
    bitCount = U16(info + 14);
    compression = U32(info + 16);
    imageSize = U32(info + 20);
    colorsUsed = U32(info + 32);
    switch (bitCount) {
      case 1:
      case 4:
      case 8:
      case 16:
      case 24:
      case 32: break;
      default: ThrowInvalid();
    }
    const bool fits = compression == kRgb || (compression == kRle8 && bitCount == 8) ||
                      (compression == kRle4 && bitCount == 4) ||
                      ((compression == kBitfields || compression == kAlphaBitfields) &&
                       (bitCount == 16 || bitCount == 32));
    if (!fits) ThrowInvalid();  // kJpeg, kPng and unknown kinds included
  }
  if (width < 0) ThrowInvalid();
  // The true row count stays in 64 bits for the size arithmetic below, while the stored height is
  // capped at 2147483647.
  const qint64 rows = height < 0 ? -height : height;  // -2^31 has no 32-bit magnitude
  m_width = static_cast<int>(width);
  m_height = static_cast<int>(qMin<qint64>(rows, std::numeric_limits<int>::max()));

  // Where the colour table and the pixel rows end, in 64 bits. Header values that
  // overflow even those (a row stride times 2^31 rows) describe no bitmap at all.
  qint64 tableEnd = kFileHeaderSize + headerSize;
  // Only the 40-byte header is followed by separate colour masks, three or four of 4 bytes; longer
  // headers contain them.
  if (!core && headerSize == kInfoHeaderSize) {
    if (compression == kBitfields) tableEnd += 12;
    if (compression == kAlphaBitfields) tableEnd += 16;
  }
  if (bitCount <= 8) {
    // A count of 0 means a full table: at 8 bits, 256 entries of 4 bytes, or 1024 bytes. Core
    // headers leave colorsUsed at 0 and so take this path, with 3-byte entries.
    const qint64 colors = colorsUsed != 0 ? colorsUsed : (qint64{1} << bitCount);
    tableEnd += colors * (core ? 3 : 4);
  }
  // An offset pointing into the headers is ignored, and the pixels are taken to follow the table.
  const qint64 pixelsAt = pixelOffset >= kFileHeaderSize + headerSize ? pixelOffset : tableEnd;
  qint64 pixelBytes = 0;
  if (width > 0 && rows > 0) {
    if (compression == kRle8 || compression == kRle4) {
      // Run-length rows have no computable length, so the header's own figure is used; 0 asks for
      // no pixel bytes.
      pixelBytes = imageSize;
    } else {
      // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 words,
      // 32 bytes.
      const qint64 stride = (width * bitCount + 31) / 32 * 4;
      if (qMulOverflow(stride, rows, &pixelBytes)) ThrowInvalid();
    }
  }
  qint64 pixelsEnd = 0;
  if (qAddOverflow(pixelsAt, pixelBytes, &pixelsEnd)) ThrowInvalid();
  // Both ends are checked because an accepted pixel offset may lie before the table's end. Extra
  // bytes after the pixels are allowed.
  if (m_fileSize < tableEnd || m_fileSize < pixelsEnd) ThrowReadError();
}

QByteArray TBitmapReader::FileBytes() const {
  if (m_offset == 0) return m_content;
  return m_content.sliced(m_offset, m_fileSize);
}
