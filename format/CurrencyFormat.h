#pragma once
#include "FormatSettings.h"
#include "PaddedText.h"

#include <memory>
#include <QString>
#include <string>

struct TExactDecimal;

// FormatCurrency's text for value after value (an export's million cells, a grid's
// visible ones) without going through QLocale for each one. The regional currency format
// is learnt once from FormatCurrency (symbol, its place, the form of negative amounts) and
// then applied by hand: the value rounded half away from zero on its 15-significant-digit
// decimal form to two decimals, grouped by thousands.
//
// The learnt form is checked against FormatCurrency on a set of awkward values (ties,
// negatives that round to zero, large amounts); when any of them differs, every value
// takes FormatCurrency itself, so a locale this does not model keeps the slow, exact
// path. Not shared between threads.
class CurrencyFormat {
public:
  explicit CurrencyFormat(std::shared_ptr<const FormatSettings> settings);

  // Appends the text of value as UTF-8.
  void AppendUtf8(std::string& out, double value) const;
  QString Format(double value) const;
  // An amount kept exactly, rounded to the cent from all of its digits (amounts from
  // 10^13 up keep their cents, which 15 digits do not hold).
  void AppendUtf8(std::string& out, const TExactDecimal& value) const;
  QString Format(const TExactDecimal& value) const;
  // Whether the form was learnt (else each value is FormatCurrency's own work).
  bool Learnt() const { return m_learnt; }

private:
  bool Learn();
  // The learnt form's text, or FormatCurrency's where the form keeps too few digits.
  void AppendLearnt(std::string& out, double value) const;
  // The text of an amount already rounded to the cent (a TDecimal or a TExactDecimal).
  template <typename Decimal>
  void AppendRounded(std::string& out, const Decimal& d) const;
  static constexpr size_t kBufferSize = 256;
  // The amount written from the digits of a short decimal (TDecimal::ShortOf) into a
  // buffer on the stack; false when the value is not one.
  bool AppendShort(std::string& out, double value) const;

  std::shared_ptr<const FormatSettings> m_settings;
  bool m_learnt = false;
  bool m_short = false;  // the form's texts leave room for any amount in the buffer
  PaddedText m_group;
  PaddedText m_decimal;
  PaddedText m_positivePrefix, m_positiveSuffix;
  PaddedText m_negativePrefix, m_negativeSuffix;
};
