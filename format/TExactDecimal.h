#pragma once
#include <optional>
#include <string>
#include <string_view>

// A decimal number held as all of its digits: a value a database keeps exactly as decimal
// text (a numeric or an amount of money with more digits than a double's 15, or beyond a
// double's range). Formatting it works on these digits, so nothing is rounded but what a
// display pattern asks to round, and nothing turns into 0 or infinity. The same shape as
// TDecimal (0.d1 d2 ... dn x 10^pointPos); the formatters take either.
struct TExactDecimal {
  std::string digits;  // no leading or trailing zeros; empty for zero
  int pointPos = 0;
  bool negative = false;

  // A plain decimal text, the whole of it: an optional "-" or "+", digits with at most one
  // "." among them and at least one digit. Nothing for any other text (blanks, an
  // exponent, letters), which is shown as it is stored rather than as a number.
  static std::optional<TExactDecimal> Parse(std::string_view text);

  int Count() const { return static_cast<int>(digits.size()); }
  const char* Digits() const { return digits.data(); }
  char DigitAt(int index) const { return index >= 0 && index < Count() ? digits[index] : '0'; }
  // Keeps the first `keep` digits, rounding half away from zero on the next one.
  void RoundAt(int keep);
  // The nearest double (an infinity beyond a double's range), for sums.
  double ToDouble() const;
};
