// Stored date-time text: the QString reader and the UTF-8 reader agree, and what they
// read writes back as text that reads as the same value.
#include "TDateTimeText.h"

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString text = QString::fromUtf8(bytes);
  for (const TDateTimeText::Kind kind :
       {TDateTimeText::Date, TDateTimeText::Time, TDateTimeText::DateTime}) {
    const std::optional<double> viaText = TDateTimeText::Parse(text, kind);
    // Bytes that are not UTF-8 reach the QString reader changed; compare valid text only.
    if (QString::fromUtf8(bytes).toUtf8() == bytes.toByteArray() &&
        viaText != TDateTimeText::ParseUtf8(bytes, kind))
      std::abort();
    if (!viaText) continue;
    const QString written = TDateTimeText::Format(*viaText, kind);
    if (TDateTimeText::FormatUtf8(*viaText, kind) != written.toUtf8()) std::abort();
    if (TDateTimeText::Parse(written, kind) != viaText) std::abort();
  }
  return 0;
}
