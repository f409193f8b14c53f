#pragma once
#include <QString>
#include <QStringView>
#include <optional>

// The integer rule for typed numbers (inspector cells, the break start and length):
// - optional leading blanks (spaces);
// - then either an optional "+" or "-" followed by decimal digits, whose value must
//   fit a signed 32-bit integer (-2147483648 .. 2147483647);
// - or "$", "0x" or "0X" followed by hexadecimal digits of either case, read as a
//   32-bit pattern ("$FFFFFFFF" is -1); leading zeros do not count toward the eight
//   digits that fit; no sign may come before the "$";
// - nothing may follow the digits, not even a blank.
// "12abc", "7 ", "", "+", "$", "-$1F", "2147483648" and "$100000000" are not
// integers; " 7" is 7, "$1F" is 31, "0x1f" is 31, "-0" is 0.
std::optional<int> TryStrToInt(QStringView text);
int StrToIntDef(QStringView text, int defaultValue);
