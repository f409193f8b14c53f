#pragma once
// Splitting one fuzz input into the parts a target needs.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

namespace fuzzinput {

// The input as a pattern (up to the first line feed, UTF-8) and a double (the next
// eight bytes, as they lie; zeros when the input is shorter).
struct PatternAndValue {
  QString pattern;
  double value = 0;
};

inline PatternAndValue SplitPatternAndValue(const uint8_t* data, size_t size) {
  PatternAndValue out;
  const auto* bytes = reinterpret_cast<const char*>(data);
  const void* newline = std::memchr(bytes, '\n', size);
  const size_t patternSize =
      newline ? static_cast<size_t>(static_cast<const char*>(newline) - bytes) : size;
  out.pattern = QString::fromUtf8(bytes, static_cast<qsizetype>(patternSize));
  const size_t rest = newline ? size - patternSize - 1 : 0;
  unsigned char raw[8] = {};
  std::memcpy(raw, bytes + size - rest, rest < 8 ? rest : 8);
  std::memcpy(&out.value, raw, 8);
  return out;
}

}  // namespace fuzzinput
