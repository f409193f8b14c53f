/*
 * Writes currency amounts with two decimals in a form taken once from FormatCurrency. The
 * constructor runs Learn, which cuts the texts around a probe amount and tests the result; later
 * calls only read what it stored. A double goes through AppendShort when its digits and the buffer
 * allow, else through TDecimal and AppendRounded, while a TExactDecimal goes straight to
 * AppendRounded.
 */
#include "CurrencyFormat.h"

#include "DigitText.h"
#include "NumberFormat.h"
#include "TDecimal.h"
#include "TExactDecimal.h"
#include "TextSink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Returns false before anything is appended, so the caller can go on with another path. Call it
// only while m_short holds: nothing here checks the room in buf.
bool CurrencyFormat::AppendShort(std::string& out, double value) const {
  // The amount in cents, rounded half away from zero on the decimal digits m / 10^k:
  // five added at the first digit dropped carries exactly when that digit is 5 or more.
  std::uint64_t cents = 0;
  if (value != 0) {
    long long m = 0;
    int k = 0;
    if (!TDecimal::ShortOf(std::fabs(value), m, k)) return false;
    const auto digits = static_cast<std::uint64_t>(m);
    const auto* powers = DigitText::kPowersOfTen;
    // Up to two decimals nothing is dropped and the digits are scaled up: m = 125, k = 1 gives
    // 1250 cents. Beyond that, m = 2675, k = 3 gives (2675 + 5) / 10 = 268.
    cents = k <= 2 ? digits * powers[2 - k] : (digits + 5 * powers[k - 3]) / powers[k - 2];
  }
  // -0.004 comes to 0 cents and so takes the positive form's texts.
  const bool negative = value < 0 && cents > 0;
  char buf[kBufferSize];
  char* p = (negative ? m_negativePrefix : m_positivePrefix).CopyTo(buf);
  const std::uint64_t whole = cents / 100;
  const int count = DigitText::Count(whole);
  if (m_group.Empty() || count <= 3) {
    p = DigitText::PutFixed(p, whole, count);
  } else {
    char digits[20];
    DigitText::PutFixed(digits, whole, count);
    int lead = count % 3 == 0 ? 3 : count % 3;
    // Copies three bytes whatever lead is; p moves on by lead alone and what follows overwrites
    // the surplus. For 1234567 lead is 1, then 234 and 567 follow.
    std::memcpy(p, digits, 3);
    p += lead;
    for (int at = lead; at < count; at += 3) {
      p = m_group.CopyTo(p);
      std::memcpy(p, digits + at, 3);
      p += 3;
    }
  }
  p = m_decimal.CopyTo(p);
  p = DigitText::PutFixed(p, cents % 100, 2);
  p = (negative ? m_negativeSuffix : m_positiveSuffix).CopyTo(p);
  out.append(buf, static_cast<size_t>(p - buf));
  return true;
}

CurrencyFormat::CurrencyFormat(std::shared_ptr<const FormatSettings> settings)
    : m_settings(std::move(settings)) {
  // Learn reads m_settings at once, so the pointer must be set by now and not null.
  m_learnt = Learn();
}

void CurrencyFormat::AppendUtf8(std::string& out, double value) const {
  if (m_learnt) AppendLearnt(out, value);
  else Utf8Sink::AppendUtf8(out, FormatCurrency(value, *m_settings));
}

QString CurrencyFormat::Format(double value) const {
  if (!m_learnt) return FormatCurrency(value, *m_settings);
  std::string text;
  AppendLearnt(text, value);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void CurrencyFormat::AppendLearnt(std::string& out, double value) const {
  // From 2^53 on a double's own digits run past the 15 this path keeps, and
  // FormatCurrency prints them: such amounts take that one conversion.
  constexpr double kDigitsKeptBelow = 1e15;
  // Infinities and NaN have no digits to lay out. The bound also keeps amounts within the group
  // count that Learn allows for in m_short.
  if (!std::isfinite(value) || std::fabs(value) >= kDigitsKeptBelow) {
    Utf8Sink::AppendUtf8(out, FormatCurrency(value, *m_settings));
    return;
  }
  if (m_short && AppendShort(out, value)) return;
  TDecimal d = TDecimal::Of(value);
  // Keeps the whole digits and two more: 1234.567, with pointPos 4, is rounded at 6 to 123457.
  d.RoundAt(d.pointPos + 2);
  AppendRounded(out, d);
}

void CurrencyFormat::AppendUtf8(std::string& out, const TExactDecimal& value) const {
  // A form not learnt is QLocale's, which takes a double: the amount to 15 digits.
  if (!m_learnt) {
    Utf8Sink::AppendUtf8(out, FormatCurrency(value.ToDouble(), *m_settings));
    return;
  }
  TExactDecimal d = value;
  d.RoundAt(d.pointPos + 2);
  AppendRounded(out, d);
}

QString CurrencyFormat::Format(const TExactDecimal& value) const {
  std::string text;
  AppendUtf8(text, value);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename Decimal>
void CurrencyFormat::AppendRounded(std::string& out, const Decimal& d) const {
  // No digits left after rounding means zero, which takes the positive form as in AppendShort.
  const bool negative = d.negative && d.Count() > 0;
  const PaddedText& prefix = negative ? m_negativePrefix : m_positivePrefix;
  const PaddedText& suffix = negative ? m_negativeSuffix : m_positiveSuffix;
  out.append(prefix.Bytes());
  if (d.pointPos <= 0) {
    out.push_back('0');
  } else {
    for (int i = 0; i < d.pointPos; ++i) {
      // A separator stands where a multiple of three whole digits is still to come: with pointPos
      // 7, before i = 1 and i = 4.
      if (i > 0 && (d.pointPos - i) % 3 == 0) out.append(m_group.Bytes());
      out.push_back(d.DigitAt(i));
    }
  }
  out.append(m_decimal.Bytes());
  // These places may lie outside the stored digits (a pointPos of -1 starts at index -1), so this
  // relies on DigitAt giving '0' there.
  out.push_back(d.DigitAt(d.pointPos));
  out.push_back(d.DigitAt(d.pointPos + 1));
  out.append(suffix.Bytes());
}

bool CurrencyFormat::Learn() {
  const FormatSettings& settings = *m_settings;
  const QByteArray group = settings.thousandSeparator.toUtf8();
  const QByteArray decimal = settings.decimalSeparator.toUtf8();
  const double probe = 1234567.5;
  const QByteArray number = group.isEmpty() ? "1234567" + decimal + "50"
                                            : "1" + group + "234" + group + "567" + decimal + "50";
  const QByteArray positive = FormatCurrency(probe, settings).toUtf8();
  const QByteArray negative = FormatCurrency(-probe, settings).toUtf8();
  const qsizetype p = positive.indexOf(number);
  const qsizetype n = negative.indexOf(number);
  // A locale that groups otherwise, as in 12,34,567.50, or uses other digits does not contain the
  // expected number, and no form is learnt.
  if (p < 0 || n < 0) return false;
  m_group = PaddedText(group.toStdString());
  m_decimal = PaddedText(decimal.toStdString());
  // What stands before and after the number becomes the texts: "-$1,234,567.50" would give the
  // negative prefix "-$" and an empty suffix.
  m_positivePrefix = PaddedText(positive.left(p).toStdString());
  m_positiveSuffix = PaddedText(positive.mid(p + number.size()).toStdString());
  m_negativePrefix = PaddedText(negative.left(n).toStdString());
  m_negativeSuffix = PaddedText(negative.mid(n + number.size()).toStdString());
  // Amounts below 10^15 have at most five groups; each text may take a whole block.
  m_short = std::max(m_positivePrefix.Room() + m_positiveSuffix.Room(),
                     m_negativePrefix.Room() + m_negativeSuffix.Room()) +
                5 * m_group.Room() + m_decimal.Room() + 24 <=
            kBufferSize;
  const double checks[] = {0.0,
                           -0.0,
                           0.004,
                           -0.004,
                           0.005,
                           -0.005,
                           1.005,
                           2.675,
                           -2.675,
                           0.125,
                           9.995,
                           99.995,
                           999.995,
                           1000,
                           -1000,
                           1234.5,
                           -5,
                           12345678.9,
                           1e12,
                           -1e12,
                           123456789012345.0,
                           0.01,
                           -0.01,
                           3.14159,
                           1e-9,
                           999999.995,
                           0.05,
                           -0.05,
                           std::numeric_limits<double>::infinity()};
  // AppendLearnt is called directly because m_learnt is still false: AppendUtf8 would only compare
  // FormatCurrency with itself. The texts and m_short must be set before this loop, as it uses
  // them.
  for (double v : checks) {
    std::string mine;
    AppendLearnt(mine, v);
    if (QByteArray::fromStdString(mine) != FormatCurrency(v, settings).toUtf8()) return false;
  }
  return true;
}
