#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// Decimal digits written straight into a caller's buffer, two at a time from a table:
// the export writes several numbers in every row, and a general conversion costs more
// than the digits themselves. The caller provides the room (20 bytes hold any value).
namespace DigitText {

// "00" to "99": the two digits of a number below 100, looked up rather than divided.
inline constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// 10^k for every k an unsigned 64-bit value reaches: the 20-digit ones start at 10^19.
inline constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                                 10ULL,
                                                 100ULL,
                                                 1000ULL,
                                                 10000ULL,
                                                 100000ULL,
                                                 1000000ULL,
                                                 10000000ULL,
                                                 100000000ULL,
                                                 1000000000ULL,
                                                 10000000000ULL,
                                                 100000000000ULL,
                                                 1000000000000ULL,
                                                 10000000000000ULL,
                                                 100000000000000ULL,
                                                 1000000000000000ULL,
                                                 10000000000000000ULL,
                                                 100000000000000000ULL,
                                                 1000000000000000000ULL,
                                                 10000000000000000000ULL};

// How many digits value has (1 for 0): the bit length gives the count or one less, and
// one comparison with a power of ten settles which. No loop, no division. value | 1
// counts 0 as 1 and lies on the same side of every power of ten (those are even).
inline int Count(std::uint64_t value) {
  const std::uint64_t v = value | 1;
  // 1233 / 4096 is just above log10(2): the digits of the largest value of that length.
  const int guess = (std::bit_width(v) * 1233) >> 12;
  return guess + (v >= kPowersOfTen[guess] ? 1 : 0);
}

// Exactly `width` digits of value at p, leading zeros included (value < 10^width);
// gives the end.
inline char* PutFixed(char* p, std::uint64_t value, int width) {
  char* end = p + width;
  char* at = end;
  while (at - p >= 2) {
    at -= 2;
    std::memcpy(at, kTwoDigits + 2 * (value % 100), 2);
    value /= 100;
  }
  if (at > p) *--at = static_cast<char>('0' + value % 10);
  return end;
}

// The digits of value at p, without leading zeros; gives the end.
inline char* Put(char* p, std::uint64_t value) {
  if (value < 10) {
    *p = static_cast<char>('0' + value);
    return p + 1;
  }
  if (value < 100) {
    std::memcpy(p, kTwoDigits + 2 * value, 2);
    return p + 2;
  }
  return PutFixed(p, value, Count(value));
}

// A signed value: a minus sign, then its magnitude's digits.
inline char* PutSigned(char* p, std::int64_t value) {
  if (value < 0) {
    *p++ = '-';
    return Put(p, 0 - static_cast<std::uint64_t>(value));
  }
  return Put(p, static_cast<std::uint64_t>(value));
}

}  // namespace DigitText
