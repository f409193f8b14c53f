// The picture reader: the header rules on any bytes, then Qt's decoding of whatever the
// reader accepts (kept to sizes a cell could show, as the grid's painting would).
#include "Exception.h"
#include "QtConversions.h"
#include "TBitmapReader.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    const TBitmapReader reader(content);
    const QByteArray file = reader.FileBytes();
    if (!reader.IsEmpty() && file.size() > content.size()) __builtin_trap();
    if (reader.HasPicture() && qint64{reader.Width()} * reader.Height() <= 1 << 20)
      (void)ToQImage(reader);
  } catch (const Exception&) {
  }
  return 0;
}
