// Number display patterns: any pattern with any value; the text writer and the byte
// writer must give the same text.
#include "FormatSettings.h"
#include "FuzzInput.h"
#include "NumberFormat.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto settings = FormatSettings::Current();
  const auto input = fuzzinput::SplitPatternAndValue(data, size);
  const NumberFormat format(input.pattern, settings);
  const QString text = format.Format(input.value);
  std::string bytes;
  format.AppendUtf8(bytes, input.value);
  if (QString::fromStdString(bytes) != text) __builtin_trap();
  (void)FormatCurrency(input.value, *settings);
  return 0;
}
