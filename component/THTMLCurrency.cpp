/*
 * Builds currency text from a double's decimal digits, using separators and sign texts taken once
 * from the regional format. Learn() fills these in and returns an object after its output has
 * matched FormatCurrency on every check value. AppendTo() then picks the texts that stand around
 * the amount, while AppendAmount() rounds, groups and lays out the digits it gets from
 * DecimalDigits().
 */
#include "THTMLCurrency.h"

#include "NumberFormat.h"

#include <charconv>
#include <cmath>

namespace {

// Digits D and point position P with |value| = 0.D x 10^P, D of 15 significant digits.
void DecimalDigits(double magnitude, std::string& digits, int& point) {
  char buf[40];
  // 1234.5 prints as 1.23450000000000e+03, which gives the digits 123450000000000 and point 4.
  const auto result = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
  const std::string_view text(buf, static_cast<size_t>(result.ptr - buf));
  const size_t e = text.find('e');
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits.push_back(text[i]);
  int exponent = 0;
  const char* first = text.data() + e + 1;
  // std::from_chars accepts a minus sign but no plus.
  if (*first == '+') ++first;
  std::from_chars(first, text.data() + text.size(), exponent);
  point = exponent + 1;
}

}  // namespace

void THTMLCurrency::AppendAmount(std::string& out, double magnitude, bool& isZero) const {
  std::string d;
  int point = 0;
  DecimalDigits(magnitude, d, point);
  // The number of digits that reach the second decimal. 2.675 has point 1, so three stay and the
  // fourth, a 5, rounds them up to 2.68.
  const int keep = point + 2;
  if (keep < 0) {
    // Below 0.001 even the first digit lies past the rounding place, so the amount is zero.
    d.clear();
  } else if (keep < static_cast<int>(d.size())) {
    const bool up = d[static_cast<size_t>(keep)] >= '5';
    d.resize(static_cast<size_t>(keep));
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && d[static_cast<size_t>(i)] == '9'; --i) d[static_cast<size_t>(i)] = '0';
      if (i >= 0) {
        ++d[static_cast<size_t>(i)];
      } else {
        // The carry ran off the front: 9.995 becomes 1000 with point 2, and 0.005, which keeps no
        // digit, becomes 1 with point -1, laid out as 0.01.
        d.insert(d.begin(), '1');
        ++point;
      }
    }
  }
  isZero = d.find_first_not_of('0') == std::string::npos;
  if (isZero) {
    d.clear();
    point = 1;
  }
  // Lay the digits out as integer part and two decimals.
  std::string integer, fraction;
  if (point > 0) {
    integer = d.substr(0, std::min(d.size(), static_cast<size_t>(point)));
    integer.resize(static_cast<size_t>(point), '0');
    fraction = d.size() > static_cast<size_t>(point) ? d.substr(static_cast<size_t>(point)) : std::string();
  } else {
    integer = "0";
    fraction = std::string(static_cast<size_t>(-point), '0') + d;
  }
  fraction.resize(2, '0');
  const size_t skip = integer.find_first_not_of('0');
  integer = skip == std::string::npos ? std::string("0") : integer.substr(skip);
  for (size_t i = 0; i < integer.size(); ++i) {
    // A separator goes where a multiple of three digits remains: 1234567 gets one before the 2 and
    // one before the 5.
    if (i > 0 && (integer.size() - i) % 3 == 0) out.append(m_group.constData(), m_group.size());
    out.push_back(integer[i]);
  }
  out.append(m_decimal.constData(), m_decimal.size());
  out.append(fraction);
}

void THTMLCurrency::AppendTo(std::string& out, double value) const {
  std::string amount;
  bool zero = false;
  AppendAmount(amount, std::fabs(value), zero);
  // An amount that rounds to zero takes the positive form, so -0.004 reads like 0.004.
  const bool negative = value < 0 && !zero;
  const QByteArray& prefix = negative ? m_negativePrefix : m_positivePrefix;
  const QByteArray& suffix = negative ? m_negativeSuffix : m_positiveSuffix;
  out.append(prefix.constData(), prefix.size());
  out.append(amount);
  out.append(suffix.constData(), suffix.size());
}

std::optional<THTMLCurrency> THTMLCurrency::Learn(std::shared_ptr<const FormatSettings> settings) {
  THTMLCurrency c;
  c.m_group = settings->thousandSeparator.toUtf8();
  c.m_decimal = settings->decimalSeparator.toUtf8();
  const double probe = 1234567.5;
  std::string amount;
  bool zero = false;
  // This works before the sign texts are known, because AppendAmount() uses just the two
  // separators.
  c.AppendAmount(amount, probe, zero);
  const QByteArray number = QByteArray::fromStdString(amount);
  const QByteArray positive = FormatCurrency(probe, *settings).toUtf8();
  const QByteArray negative = FormatCurrency(-probe, *settings).toUtf8();
  const qsizetype p = positive.indexOf(number);
  const qsizetype n = negative.indexOf(number);
  // A regional format that groups or rounds differently does not contain this amount, which leaves
  // nothing to cut the sign texts from.
  if (p < 0 || n < 0) return std::nullopt;
  c.m_positivePrefix = positive.left(p);
  c.m_positiveSuffix = positive.mid(p + number.size());
  c.m_negativePrefix = negative.left(n);
  c.m_negativeSuffix = negative.mid(n + number.size());
  const double checks[] = {0.0,      -0.0,      0.004,     -0.004,     0.005,    -0.005,
                           1.005,    2.675,     -2.675,    0.125,      9.995,    99.995,
                           999.995,  1000,      -1000,     1234.5,     -5,       12345678.9,
                           1e12,     -1e12,     123456789012345.0,       0.01,     -0.01,
                           3.14159,  1e-9,      999999.995};
  for (double v : checks) {
    std::string mine;
    c.AppendTo(mine, v);
    if (QByteArray::fromStdString(mine) != FormatCurrency(v, *settings).toUtf8()) return std::nullopt;
  }
  return c;
}
