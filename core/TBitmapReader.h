#pragma once
#include <QByteArray>
#include <QString>

// The picture held in a graphic or blob field, read as a Windows bitmap (BMP file).
//
// Reading rules, in order:
// 1. Content of at least 8 bytes that begins with the graphic header (16-bit count 1,
//    16-bit type 0x0100, 32-bit size equal to the number of bytes after the header,
//    all little-endian) has those 8 bytes skipped.
// 2. Nothing left (empty content, or a header with nothing after it): no picture,
//    no error (IsEmpty()).
// 3. Fewer than 14 bytes (a BMP file header): EReadError "Stream read error". The
//    file header is read before its signature is looked at, so short content fails
//    this way whatever it begins with.
// 4. Not beginning with "BM": EInvalidGraphic "Bitmap image is not valid"; so is an
//    info header of a size no BMP writer uses (neither 12 nor 40..124), a bit count
//    or compression that a BMP cannot have, embedded JPEG/PNG data, a negative width,
//    or a size whose pixel bytes do not even fit in 64 bits.
// 5. Content ending before the info header, the colour table or the pixel rows it
//    announces: EReadError "Stream read error".
// Width and height come from the info header (BITMAPCOREHEADER or
// BITMAPINFOHEADER and its later versions); a negative height marks a top-down
// bitmap and Height() gives its magnitude. A bitmap whose width or height is 0 reads
// without error but HasPicture() is false.
class TBitmapReader {
public:
  // Throws EReadError or EInvalidGraphic by the rules above.
  explicit TBitmapReader(const QByteArray& content);

  static bool HasGraphicHeader(const QByteArray& content);

  bool IsEmpty() const { return m_fileSize == 0; }
  bool HasPicture() const { return m_width > 0 && m_height > 0; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // The BMP file: the content after the graphic header, unchanged. Empty when
  // IsEmpty().
  QByteArray FileBytes() const;

private:
  QByteArray m_content;
  qsizetype m_offset = 0;
  qsizetype m_fileSize = 0;
  int m_width = 0;
  int m_height = 0;
};
