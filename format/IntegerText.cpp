/*
 * Reads typed integers without exceptions: TryStrToInt skips leading spaces, picks hexadecimal or
 * decimal by the prefix and passes on the rest, and the readers return nullopt for an empty or
 * unfit remainder.
 */
#include "IntegerText.h"

#include <cstdint>

namespace {

int HexValue(QChar ch) {
  const char16_t c = ch.unicode();
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::optional<int> ReadHex(QStringView digits) {
  if (digits.isEmpty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const QChar ch : digits) {
    const int d = HexValue(ch);
    // The top four bits must be free before the shift. "$FFFFFFFF" passes because seven digits
    // fill 28 bits; a ninth significant digit is refused, while leading zeros leave the value at
    // 0.
    if (d < 0 || (value >> 28) != 0) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  return static_cast<int>(value);
}

std::optional<int> ReadDecimal(QStringView digits, bool negative) {
  if (digits.isEmpty()) return std::nullopt;
  // Accumulated as a magnitude against the limit of the sign, so -2147483648 fits
  // and 2147483648 does not.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (const QChar ch : digits) {
    const char16_t c = ch.unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // Checking after each digit also keeps the 64-bit value near ten times the limit at most, so
    // long input cannot overflow it.
    if (value > limit) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::optional<int> TryStrToInt(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  const QStringView rest = text.mid(i);
  if (rest.startsWith(u'$')) return ReadHex(rest.mid(1));
  if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) return ReadHex(rest.mid(2));
  if (rest.startsWith(u'-')) return ReadDecimal(rest.mid(1), true);
  if (rest.startsWith(u'+')) return ReadDecimal(rest.mid(1), false);
  return ReadDecimal(rest, false);
}

int StrToIntDef(QStringView text, int defaultValue) {
  return TryStrToInt(text).value_or(defaultValue);
}
