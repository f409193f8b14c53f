// The stored date-time reader: the text reader and the byte reader must agree, and a
// value read back from its own text must be the value (to the millisecond).
#include "TDateTimeText.h"

#include <QByteArray>
#include <QString>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString text = QString::fromUtf8(bytes);
  for (const auto kind : {TDateTimeText::Date, TDateTimeText::Time, TDateTimeText::DateTime}) {
    const auto fromText = TDateTimeText::Parse(text, kind);
    // The byte reader is given the bytes the text reader saw (invalid UTF-8 replaced).
    const auto fromBytes = TDateTimeText::ParseUtf8(text.toUtf8(), kind);
    if (fromText.has_value() != fromBytes.has_value()) __builtin_trap();
    if (!fromText) continue;
    if (*fromText != *fromBytes) __builtin_trap();
    if (!TDateTimeText::InRange(*fromText)) continue;
    const auto back = TDateTimeText::Parse(TDateTimeText::Format(*fromText, kind), kind);
    if (!back || std::fabs(*back - *fromText) > 1.0 / 86400000) __builtin_trap();
  }
  return 0;
}
