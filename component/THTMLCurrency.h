#pragma once
#include "FormatSettings.h"
#include "PaddedText.h"

#include <memory>
#include <optional>
#include <string>

// Currency text for a million cells without going through QLocale for each one. The
// regional currency format is learnt once from FormatCurrency (symbol, its place, the
// form of negative amounts) and then applied by hand: the value rounded half away from
// zero on its 15-significant-digit decimal form to two decimals, grouped by thousands.
//
// Learn() checks the learnt form against FormatCurrency on a set of awkward values
// (ties, negatives that round to zero, large amounts) and gives nothing when any of
// them differs, so a locale this does not model simply keeps the slow, exact path.
class THTMLCurrency {
public:
  static std::optional<THTMLCurrency> Learn(std::shared_ptr<const FormatSettings> settings);

  // Appends the text of value as UTF-8.
  void AppendTo(std::string& out, double value) const;

private:
  static constexpr size_t kBufferSize = 256;
  // The amount written from the digits of a short decimal (TDecimal::ShortOf) into a
  // buffer on the stack; false when the value is not one.
  bool AppendShort(std::string& out, double value) const;

  std::shared_ptr<const FormatSettings> m_settings;
  bool m_short = false;  // the form's texts leave room for any amount in the buffer
  PaddedText m_group;
  PaddedText m_decimal;
  PaddedText m_positivePrefix, m_positiveSuffix;
  PaddedText m_negativePrefix, m_negativeSuffix;
};
