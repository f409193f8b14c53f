#include "TDecimal.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
constexpr double kFifteenDigits = 1e15;

bool FromShortDecimal(double magnitude, TDecimal& d) {
  long long m = 0;
  int k = 0;
  if (!TDecimal::ShortOf(magnitude, m, k)) return false;
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, m);
  d.count = static_cast<int>(res.ptr - buf);
  std::memcpy(d.digits, buf, static_cast<size_t>(d.count));
  d.pointPos = d.count - k;
  d.StripTrailingZeros();
  return true;
}

}  // namespace

// Most stored numbers are short decimals: m / 10^k for a whole m and a few decimals k.
// When such a decimal reads back as exactly this double (m and 10^k are exact doubles
// and the division rounds to nearest) and has at most 15 digits, it is the 15-digit
// rounding: it lies within half a unit in the last place of the double, and for a
// normal double half a unit in the 15th decimal digit is always wider than that.
// Finding it costs a few multiplications instead of a conversion to text. (Subnormals
// have wider units and are not tried.) The whole number m is the scaled value rounded:
// the product itself is often a little off (0.07 * 100 is 7.000000000000001), and the
// division that reads m back is what decides.
bool TDecimal::ShortOf(double magnitude, long long& m, int& k) {
  if (!(magnitude >= std::numeric_limits<double>::min())) return false;
  for (k = 0; k < static_cast<int>(std::size(kPowersOfTen)); ++k) {
    const double scaled = magnitude * kPowersOfTen[k];
    if (scaled >= kFifteenDigits) return false;
    m = static_cast<long long>(scaled + 0.5);
    if (m == 0 || static_cast<double>(m) / kPowersOfTen[k] != magnitude) continue;
    // The smallest k that reads back leaves no trailing zero among the decimals; the
    // check keeps that a property of the result rather than of the arithmetic.
    while (k > 0 && m % 10 == 0) {
      m /= 10;
      --k;
    }
    return true;
  }
  return false;
}

TDecimal TDecimal::Of(double value) {
  TDecimal d;
  d.negative = std::signbit(value);
  if (value == 0.0) {
    d.negative = false;
    return d;
  }
  const double magnitude = std::fabs(value);
  if (FromShortDecimal(magnitude, d)) return d;
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                 kSignificantDigits - 1);
  // "d.ddde+XX"
  const char* p = buf;
  d.digits[d.count++] = *p++;
  if (*p == '.') ++p;
  while (p < res.ptr && *p != 'e') d.digits[d.count++] = *p++;
  int exponent = 0;
  if (p < res.ptr) {
    ++p;
    if (*p == '+') ++p;
    std::from_chars(p, res.ptr, exponent);
  }
  d.pointPos = exponent + 1;
  d.StripTrailingZeros();
  return d;
}

void TDecimal::StripTrailingZeros() {
  while (count > 0 && digits[count - 1] == '0') --count;
  if (count == 0) pointPos = 0;
}

void TDecimal::RoundAt(int keep) {
  if (count == 0 || keep >= count) return;
  if (keep < 0) {
    count = 0;
    pointPos = 0;
    return;
  }
  const bool up = digits[keep] >= '5';
  count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9') --i;
    if (i < 0) {
      digits[0] = '1';
      count = 1;
      pointPos += 1;
      return;
    }
    digits[i] += 1;
    count = i + 1;
  }
  StripTrailingZeros();
}
