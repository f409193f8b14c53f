// The picture reader on any bytes: the header rules either accept the content or raise
// one of their two errors, and an accepted picture's sizes are what its header can
// honestly describe within the content.
#include "EInvalidGraphic.h"
#include "EReadError.h"
#include "TBitmapReader.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    const TBitmapReader reader(content);
    if (reader.Width() < 0 || reader.Height() < 0) std::abort();
    if (reader.FileBytes().size() > content.size()) std::abort();
    // Decoding is Qt's; it runs only on what the rules let through, and only where the
    // pixels are few enough that the test stays quick.
    if (reader.HasPicture() && qint64(reader.Width()) * reader.Height() <= 1 << 16)
      (void)reader.ToImage();
  } catch (const EReadError&) {
  } catch (const EInvalidGraphic&) {
  }
  return 0;
}
