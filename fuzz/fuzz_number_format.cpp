// A display-format pattern and a value, both from the input: the QString writer and the
// UTF-8 byte writer give the same text.
#include "NumberFormat.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data) + sizeof value,
                                            static_cast<qsizetype>(size - sizeof value));
  const NumberFormat format(pattern);
  const QString text = format.Format(value);
  std::string bytes;
  format.AppendUtf8(bytes, value);
  if (QString::fromStdString(bytes) != text) std::abort();
  if (FormatFloat(pattern, value) != text) std::abort();
  return 0;
}
