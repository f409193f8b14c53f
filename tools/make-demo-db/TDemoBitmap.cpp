/*
 * Holds a picture as one colour number per pixel and turns it into BMP bytes on request. Drawing
 * changes only the pixel array, and Bmp reads it without altering it, so a picture can be written,
 * drawn on and written again. BmpWithGraphicHeader puts its prefix in front of what Bmp returns.
 */
#include "TDemoBitmap.h"

#include <algorithm>

namespace {

// Low byte first whatever the machine's own byte order: 0x0100 goes out as 00 01.
void Put16(QByteArray& out, quint16 v) {
  out.append(char(v & 0xff));
  out.append(char(v >> 8));
}

void Put32(QByteArray& out, quint32 v) {
  for (int shift = 0; shift < 32; shift += 8) out.append(char((v >> shift) & 0xff));
}

}  // namespace

// Sizes below 1 become 1, so the array holds at least one pixel.
TDemoBitmap::TDemoBitmap(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)),
      m_pixels(size_t(m_width) * size_t(m_height), 0) {}

void TDemoBitmap::SetPixel(int x, int y, quint32 rgb) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_pixels[size_t(y) * m_width + x] = rgb;
}

// The loop bounds do the clipping, so the write needs no test: x = -2 with width 5 paints columns
// 0 to 2.
void TDemoBitmap::FillRect(int x, int y, int width, int height, quint32 rgb) {
  for (int row = std::max(0, y); row < std::min(m_height, y + height); ++row)
    for (int col = std::max(0, x); col < std::min(m_width, x + width); ++col)
      m_pixels[size_t(row) * m_width + col] = rgb;
}

QByteArray TDemoBitmap::Bmp() const {
  // Rounds a row's bytes up to a multiple of four: 5 pixels take 15 bytes and a stride of 16, 48
  // pixels take exactly 144.
  const int stride = (m_width * 3 + 3) & ~3;
  const quint32 pixelBytes = quint32(stride) * quint32(m_height);
  const quint32 offset = 14 + 40;
  QByteArray out;
  out.reserve(int(offset + pixelBytes));
  out.append("BM", 2);
  Put32(out, offset + pixelBytes);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, quint32(m_width));
  Put32(out, quint32(m_height));  // positive: the last row comes first in the file
  Put16(out, 1);                  // planes
  Put16(out, 24);                 // bits per pixel
  Put32(out, 0);                  // no compression
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dots per inch, in dots per metre
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = m_height - 1; y >= 0; --y) {
    const quint32* row = &m_pixels[size_t(y) * m_width];
    for (int x = 0; x < m_width; ++x) {
      out.append(char(row[x] & 0xff));          // blue
      out.append(char((row[x] >> 8) & 0xff));   // green
      out.append(char((row[x] >> 16) & 0xff));  // red
    }
    for (int pad = m_width * 3; pad < stride; ++pad) out.append('\0');
  }
  return out;
}

QByteArray TDemoBitmap::BmpWithGraphicHeader() const {
  const QByteArray bmp = Bmp();
  QByteArray out;
  Put16(out, 1);
  Put16(out, 0x0100);
  Put32(out, quint32(bmp.size()));
  return out + bmp;
}
