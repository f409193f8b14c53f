#include "TFloatText.h"

#include <charconv>
#include <cmath>
#include <cstring>

// On the export's path for every float cell: the digits come from std::to_chars (no
// locale, no printf) and the text is put together in a small buffer.
QByteArray TFloatText::GeneralUtf8(double value) {
  if (std::isnan(value)) return QByteArrayLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QByteArrayLiteral("-INF") : QByteArrayLiteral("INF");
  if (value == 0) return QByteArrayLiteral("0");  // also -0

  // Rounding to 15 significant digits first is what makes 0.1 + 0.2 read "0.3".
  char sci[48];
  const auto result =
      std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
  const char* end = result.ptr;
  const char* p = sci;
  char out[64];
  int n = 0;
  if (*p == '-') {
    out[n++] = '-';
    ++p;
  }
  char digits[20];
  int count = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') digits[count++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  if (exponent < -5 || exponent >= 15) {
    out[n++] = digits[0];
    if (count > 1) {
      out[n++] = '.';
      std::memcpy(out + n, digits + 1, count - 1);
      n += count - 1;
    }
    out[n++] = 'E';
    n = int(std::to_chars(out + n, out + sizeof out, exponent).ptr - out);
  } else if (exponent >= 0) {
    if (count <= exponent + 1) {
      std::memcpy(out + n, digits, count);
      n += count;
      for (int i = count; i <= exponent; ++i) out[n++] = '0';
    } else {
      std::memcpy(out + n, digits, exponent + 1);
      n += exponent + 1;
      out[n++] = '.';
      std::memcpy(out + n, digits + exponent + 1, count - exponent - 1);
      n += count - exponent - 1;
    }
  } else {
    out[n++] = '0';
    out[n++] = '.';
    for (int i = 1; i < -exponent; ++i) out[n++] = '0';
    std::memcpy(out + n, digits, count);
    n += count;
  }
  return QByteArray(out, n);
}

QString TFloatText::General(double value) { return QString::fromLatin1(GeneralUtf8(value)); }
