#pragma once

// A double as the decimal digits the user sees: 0.d1 d2 ... dn x 10^pointPos, at most
// 15 significant digits, no trailing zeros; count 0 means zero. Rounding works on these
// digits, which is what makes "half away from zero" apply to the decimal value, not to
// the binary double underneath (2.675 to two decimals is 2.68).
struct TDecimal {
  static constexpr int kSignificantDigits = 15;

  char digits[kSignificantDigits + 1] = {};
  int count = 0;
  int pointPos = 0;
  bool negative = false;

  // The value rounded to 15 significant digits; a finite value only.
  static TDecimal Of(double value);
  // Most stored numbers are short decimals: when a normal magnitude reads back from
  // m / 10^k with m below 10^15 and k at most 8, gives those m and k (no trailing zero
  // among the k decimals), which are its 15-digit rounding; false otherwise. Writers
  // that only need the digits take them from m without a conversion.
  static bool ShortOf(double magnitude, long long& m, int& k);

  int Count() const { return count; }
  const char* Digits() const { return digits; }
  char DigitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
  // Keeps the first `keep` digits, rounding half away from zero on the next one.
  void RoundAt(int keep);
  void StripTrailingZeros();
};
