#pragma once
#include "FormatSettings.h"
#include <QString>
#include <memory>
#include <string>
#include <vector>

struct TExactDecimal;

// Number formatting with the regional settings (FormatSettings), in three forms:
//
// General format (FloatToStr): the shortest text that shows the value to at most 15
// significant digits, no trailing zeros, the locale's decimal separator only when
// there is a fraction, no grouping. With E the decimal exponent of the value
// (1234.5 has E = 3), the plain form is used while -5 <= E < 15; outside that range
// the scientific form "1E15", "1.5E-7", "-2.25E20" (capital E, no plus sign, no
// leading zeros). So 123456789012345 stays plain digits, 0.00001 is "0.00001" and
// 0.000001 is "1E-6". Not-a-number and infinities give "NAN", "INF" and "-INF".
//
// Display-format patterns (NumberFormat / FormatFloat):
// - up to three sections separated by ";": positive;negative;zero. The negative
//   section is written without a minus sign of its own; when it is missing or empty,
//   negative values use the positive section with "-" in front. The zero section is
//   used when the value, rounded as the chosen section rounds it, is zero (a value
//   that rounds to zero never gets a minus sign). An empty pattern, or an empty
//   chosen section, gives the general format.
// - "0" a digit, always written; "#" a digit, written only when significant. Before
//   the decimal point the first placeholder takes every extra leading digit;
//   after it the number of placeholders is the number of decimals, and trailing
//   zeros are dropped down to the last "0". A zero integer part under "#" only is
//   not written: "#.##" gives ".5" for 0.5 and an empty text for 0.
// - "." the decimal point (the first one; later ones are ignored); written as the
//   locale's separator, and only when a decimal digit follows.
// - "," anywhere before the decimal point switches on the locale's thousands
//   separator (every three digits); a "," after the point is ignored.
// - "E+", "E-", "e+", "e-" followed by up to four "0" switch to scientific form: the
//   digit placeholders before the point give the mantissa's integer digits, the
//   zeros the least number of exponent digits (at least one); "+" writes the sign
//   of the exponent always, "-" only when it is negative.
// - text in '...' or "..." and every other character are written as they stand.
// - rounding is half away from zero on the value's 15-significant-digit decimal
//   form, so 2.675 with "0.00" gives "2.68" although the binary double lies below.
// - not-a-number and infinities give their general-format text.
//
// A value kept exactly (TExactDecimal) is formatted from all of its digits: a pattern
// rounds it where its placeholders ask to, and the general format writes every digit in
// plain form, however many there are (1E309 kept exactly is "1" and 309 zeros).
//
// Currency (FormatCurrency): the value rounded half away from zero to two decimals,
// written by the locale's currency rules (symbol and its place, grouping, decimal
// separator, form of negative amounts): en_US 1234.5 -> "$1,234.50", -5 -> "($5.00)";
// de_DE 1234.5 -> "1.234,50 €".

QString FloatToStr(double value);
QString FloatToStr(double value, const FormatSettings& settings);
QString FormatFloat(const QString& pattern, double value);
QString FormatCurrency(double value);
QString FormatCurrency(double value, const FormatSettings& settings);

// A display-format pattern parsed once, for formatting many values (the export
// formats every cell of a column with the same pattern). Holds the settings it was
// made with; it does not follow later changes of the default locale.
class NumberFormat {
public:
  explicit NumberFormat(const QString& pattern,
                        std::shared_ptr<const FormatSettings> settings = FormatSettings::Current());
  ~NumberFormat();
  NumberFormat(NumberFormat&&) noexcept;
  NumberFormat& operator=(NumberFormat&&) noexcept;

  QString Format(double value) const;
  // Appends the text to out, sparing a temporary string in loops.
  void AppendTo(QString& out, double value) const;
  // The same text appended as UTF-8 bytes.
  void AppendUtf8(std::string& out, double value) const;
  // The same for a value kept exactly.
  QString Format(const TExactDecimal& value) const;
  void AppendTo(QString& out, const TExactDecimal& value) const;
  void AppendUtf8(std::string& out, const TExactDecimal& value) const;

  const QString& Pattern() const { return m_pattern; }

  struct Section;

private:
  template <typename Sink>
  void AppendToSink(Sink& out, double value) const;
  template <typename Sink>
  void AppendExactToSink(Sink& out, const TExactDecimal& value) const;
  QString m_pattern;
  std::shared_ptr<const FormatSettings> m_settings;
  std::vector<Section> m_sections;  // empty for the general format
};
