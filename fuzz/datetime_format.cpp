// Date-time display patterns: any pattern with any value; the text writer and the byte
// writer must give the same text.
#include "DateTimeFormat.h"
#include "FormatSettings.h"
#include "FuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto settings = FormatSettings::Current();
  const auto input = fuzzinput::SplitPatternAndValue(data, size);
  const DateTimeFormat format(input.pattern, settings);
  const QString text = format.Format(input.value);
  std::string bytes;
  format.AppendUtf8(bytes, input.value);
  if (QString::fromStdString(bytes) != text) __builtin_trap();
  return 0;
}
