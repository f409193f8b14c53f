/*
 * Reads plain decimal text into bare digits and a point position, rounds those digits in place,
 * and converts them to a double. Parse and RoundAt both drop trailing zeros and reset an empty
 * result, so zero has a single form without a sign.
 */
#include "TExactDecimal.h"

#include <charconv>
#include <cmath>
#include <limits>

std::optional<TExactDecimal> TExactDecimal::Parse(std::string_view text) {
  TExactDecimal d;
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) d.negative = text[pos++] == '-';
  bool point = false, anyDigit = false;
  int whole = 0;  // digits before the point, leading zeros dropped
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    anyDigit = true;
    if (d.digits.empty() && c == '0') {
      // A leading zero: before the point it only pads; after it, it moves the point.
      if (point) --d.pointPos;
      continue;
    }
    d.digits.push_back(c);
    if (!point) ++whole;
  }
  if (!anyDigit) return std::nullopt;
  // "12.5" has two whole digits and becomes 0.125 x 10^2; "0.05" has none and pointPos is already
  // -1, giving 0.5 x 10^-1.
  d.pointPos += whole;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d = TExactDecimal{};
  return d;
}

void TExactDecimal::RoundAt(int keep) {
  if (keep >= Count()) return;
  if (keep < 0) {
    *this = TExactDecimal{};
    return;
  }
  const bool up = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && digits[static_cast<size_t>(i)] == '9') --i;
    // The carry ran through all kept digits: 99.6 kept to two digits becomes 0.1 x 10^3, which is
    // 100.
    if (i < 0) {
      digits = "1";
      ++pointPos;
      return;
    }
    digits[static_cast<size_t>(i)] += 1;
    digits.resize(static_cast<size_t>(i) + 1);
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) *this = TExactDecimal{};
}

double TExactDecimal::ToDouble() const {
  if (digits.empty()) return 0;
  std::string text = "0." + digits + "e" + std::to_string(pointPos);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars leaves value untouched here, so the point position tells overflow from underflow.
  if (result.ec == std::errc::result_out_of_range)
    value = pointPos > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}
