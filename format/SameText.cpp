/*
 * Compares two texts unit by unit after folding only ASCII capitals; one template serves both
 * overloads, and texts of different length are unequal before a character is read.
 */
#include "SameText.h"

namespace {

char16_t AsciiLower(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

template <typename Text>
bool Same(QStringView a, Text b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i].unicode()) != AsciiLower(QChar(b[i]).unicode())) return false;
  return true;
}

}  // namespace

bool SameText(QStringView a, QStringView b) { return Same(a, b); }
bool SameText(QStringView a, QLatin1StringView b) { return Same(a, b); }
