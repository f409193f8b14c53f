#include "TFloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

QString TFloatText::General(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (value == 0) return QStringLiteral("0");  // also -0

  // Rounding to 15 significant digits first is what makes 0.1 + 0.2 read "0.3".
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  const char* p = buffer;
  QString text;
  if (*p == '-') {
    text += u'-';
    ++p;
  }
  QString digits;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += QChar::fromLatin1(*p);
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);

  if (exponent < -5 || exponent >= 15) {
    text += digits.left(1);
    if (digits.size() > 1) text += u'.' + digits.mid(1);
    text += u'E' + QString::number(exponent);
  } else if (exponent >= 0) {
    if (digits.size() <= exponent + 1) {
      text += digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
      text += digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    }
  } else {
    text += QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
  }
  return text;
}
