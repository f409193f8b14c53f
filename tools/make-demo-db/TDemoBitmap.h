#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <vector>

// A small true-colour picture that writes itself as a Windows BMP file (24 bits per
// pixel, bottom-up rows padded to four bytes, no compression), the format the grid
// and the export read back.
class TDemoBitmap {
public:
  TDemoBitmap(int width, int height);  // filled with black

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // `rgb` as 0xRRGGBB; points outside the picture are ignored.
  void SetPixel(int x, int y, quint32 rgb);
  void FillRect(int x, int y, int width, int height, quint32 rgb);

  // The whole file: the 14-byte file header, the 40-byte information header, pixels.
  QByteArray Bmp() const;
  // The same file behind the 8-byte graphic header some databases store pictures
  // with: 16-bit 1, 16-bit 0x0100, 32-bit length of the rest, little-endian.
  QByteArray BmpWithGraphicHeader() const;

private:
  int m_width;
  int m_height;
  std::vector<quint32> m_pixels;  // top row first
};
