/*
 * Turns numbers into text by a pattern of up to three sections (positive, negative, zero) or,
 * without a usable section, in the general format. The constructor splits the pattern and
 * Section::Parse turns each piece into tokens; formatting then picks a section in AppendSections,
 * rounds the decimal digits and walks the tokens. The work is templated on the sink, so QString
 * and UTF-8 output follow the same path, and partly on the decimal type, so doubles and exact
 * decimals share the section rules. Rounding is done on decimal digits, not on the binary value.
 */
#include "NumberFormat.h"

#include "DigitText.h"
#include "PatternQuote.h"
#include "TDecimal.h"
#include "TExactDecimal.h"
#include "TextSink.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr int kSignificantDigits = TDecimal::kSignificantDigits;
constexpr int kMaxExponentDigits = 4;
using Decimal = TDecimal;

template <typename Sink>
void AppendInt(Sink& out, int value) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room
  // and its error code is not checked.
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.Ascii(buf, res.ptr - buf);
}

// Writes nothing when it returns false, so the caller can go on with the digits. NAN gets no sign,
// negative infinity gives "-INF".
template <typename Sink>
bool AppendNonFinite(Sink& out, double value) {
  if (std::isnan(value)) {
    out.Ascii("NAN", 3);
    return true;
  }
  if (std::isinf(value)) {
    if (value < 0) out.Char('-');
    out.Ascii("INF", 3);
    return true;
  }
  return false;
}

// The general format of a short decimal (TDecimal::ShortOf) in plain form, its digits
// taken from m / 10^k without a conversion; false when the value needs the long way
// (not short, or a scientific form).
template <typename Sink>
bool AppendShortGeneral(Sink& out, double value, const FormatSettings& settings) {
  long long m = 0;
  int k = 0;
  // The magnitude is passed so that the digits can be held unsigned; the sign is written
  // separately further down.
  if (!Decimal::ShortOf(std::fabs(value), m, k)) return false;
  const auto digits = static_cast<std::uint64_t>(m);
  const int pointPos = DigitText::Count(digits) - k;
  // The same range as in AppendGeneral, so both routes agree on when a value is scientific. With m
  // = 5 and k = 2 (0.05), pointPos is 1 - 2 = -1 and the exponent -2, which is plain.
  if (pointPos - 1 < -5 || pointPos - 1 >= kSignificantDigits) return false;
  const QString& separator = settings.decimalSeparator;
  // One piece for the sink when the separator is one ASCII character, as it nearly
  // always is; else the separator goes between the two pieces.
  const bool asciiSeparator = separator.size() == 1 && separator.front().unicode() < 0x80;
  char buf[48];
  char* p = buf;
  // Negative zero is not below 0, so it gets no minus.
  if (value < 0) *p++ = '-';
  if (k == 0) {
    p = DigitText::Put(p, digits);
    out.Ascii(buf, p - buf);
    return true;
  }
  if (pointPos <= 0) {
    *p++ = '0';
  } else {
    p = DigitText::Put(p, digits / DigitText::kPowersOfTen[k]);
  }
  if (asciiSeparator) {
    *p++ = static_cast<char>(separator.front().unicode());
  } else {
    // The buffer is handed over before the separator and then filled from its start again, which
    // keeps the three pieces in order.
    out.Ascii(buf, p - buf);
    out.Text(separator);
    p = buf;
  }
  // The fixed width keeps zeros right after the point: 12.05 as m = 1205, k = 2 has the remainder
  // 5, written as "05".
  p = DigitText::PutFixed(p, digits % DigitText::kPowersOfTen[k], k);
  out.Ascii(buf, p - buf);
  return true;
}

// A decimal's digits without its sign in plain form: "0", the separator and the zeros
// before the digits of a value below 1; else the whole part (the digits, then the zeros
// they stop short of) and the decimals after the separator when there are any.
template <typename Sink, typename Decimal>
void AppendPlain(Sink& out, const Decimal& d, const FormatSettings& settings) {
  const int count = d.Count();
  if (d.pointPos <= 0) {
    out.Char('0');
    out.Text(settings.decimalSeparator);
    // The digits stand for 0.ddd times 10^pointPos, so digits 5 with pointPos -1 need one zero
    // here: "0.05".
    for (int i = d.pointPos; i < 0; ++i) out.Char('0');
    out.Ascii(d.Digits(), count);
    return;
  }
  // Digits 12 with pointPos 4 write "12" and then two zeros, 1200; digits 125 with pointPos 2
  // write "12", the separator and "5".
  const int whole = count < d.pointPos ? count : d.pointPos;
  out.Ascii(d.Digits(), whole);
  for (int i = whole; i < d.pointPos; ++i) out.Char('0');
  if (count > d.pointPos) {
    out.Text(settings.decimalSeparator);
    out.Ascii(d.Digits() + d.pointPos, count - d.pointPos);
  }
}

// Tries the cheap route first and falls back to the full decimal digits. The order matters: NaN
// and infinities must be gone before any digits are asked for.
template <typename Sink>
void AppendGeneral(Sink& out, double value, const FormatSettings& settings) {
  if (AppendNonFinite(out, value)) return;
  if (AppendShortGeneral(out, value, settings)) return;
  const Decimal d = Decimal::Of(value);
  if (d.count == 0) {
    out.Char('0');
    return;
  }
  if (d.negative) out.Char('-');
  const int exponent = d.pointPos - 1;
  // Digits 1 with pointPos -5 have exponent -6, below the plain range, and give "1E-6"; exponent
  // -5 still gives "0.00001".
  if (exponent < -5 || exponent >= kSignificantDigits) {
    out.Char(d.digits[0]);
    if (d.count > 1) {
      out.Text(settings.decimalSeparator);
      out.Ascii(d.digits + 1, d.count - 1);
    }
    out.Char('E');
    AppendInt(out, exponent);
    return;
  }
  AppendPlain(out, d, settings);
}

// The general format of a value kept exactly: every digit it has, in plain form however
// large or small, since none of them is the noise of a binary double.
template <typename Sink>
void AppendExactGeneral(Sink& out, const TExactDecimal& d, const FormatSettings& settings) {
  // Zero has no digits; with pointPos 0, AppendPlain would write "0" followed by a bare separator.
  if (d.Count() == 0) {
    out.Char('0');
    return;
  }
  if (d.negative) out.Char('-');
  AppendPlain(out, d, settings);
}

}  // namespace

// One parsed section: the tokens in written order plus the counts that Append needs before it can
// place the first digit. Placeholder indexes run from the left, separately for integer digits and
// decimals.
struct NumberFormat::Section {
  enum class Kind { Literal, IntDigit, FracDigit, Point, Exponent };
  struct Token {
    Kind kind = Kind::Literal;
    QString literal;       // Literal
    int index = 0;         // IntDigit, FracDigit: position among its placeholders
    char expChar = 'E';    // Exponent: 'E' or 'e' as written
    bool expPlus = false;  // Exponent: sign always written
    int expMinDigits = 1;  // Exponent

    static Token Of(Kind kind, int index = 0) {
      Token t;
      t.kind = kind;
      t.index = index;
      return t;
    }
  };

  std::vector<Token> tokens;
  // True when the section has no text at all, which sends the value elsewhere; a section of
  // literals alone is not empty and writes just its text.
  bool empty = true;
  int intCount = 0;
  int fracCount = 0;
  int minInt = 0;   // integer digits always written ("0" placeholders from the first one on)
  int minFrac = 0;  // decimals always written (up to the last "0")
  bool thousands = false;
  bool scientific = false;

  static Section Parse(QStringView text);
  // For a TDecimal or a TExactDecimal.
  template <typename D>
  bool RoundsToZero(D d) const;
  template <typename Sink, typename D>
  void Append(Sink& out, D d, const FormatSettings& settings) const;
};

NumberFormat::Section NumberFormat::Section::Parse(QStringView text) {
  Section s;
  s.empty = text.isEmpty();
  bool afterPoint = false;
  int firstIntZero = -1;
  auto addLiteral = [&s](QStringView piece) {
    if (!s.tokens.empty() && s.tokens.back().kind == Kind::Literal) {
      s.tokens.back().literal += piece;
    } else {
      Token t = Token::Of(Kind::Literal);
      t.literal = piece.toString();
      s.tokens.push_back(std::move(t));
    }
  };
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    // QuotedLiteral has to move i past the quoted text itself, since the loop continues here
    // without a step.
    if (const auto quoted = QuotedLiteral(text, i)) {
      addLiteral(*quoted);
      continue;
    }
    const QChar ch = text[i];
    // After an exponent these characters are no longer placeholders and fall through to the
    // literals at the end of the loop.
    if ((ch == u'0' || ch == u'#') && !s.scientific) {
      if (afterPoint) {
        // Overwritten by later zeros, so the last one decides: "0.0#0" has minFrac 3.
        if (ch == u'0') s.minFrac = s.fracCount + 1;
        s.tokens.push_back(Token::Of(Kind::FracDigit, s.fracCount++));
      } else {
        if (ch == u'0' && firstIntZero < 0) firstIntZero = s.intCount;
        s.tokens.push_back(Token::Of(Kind::IntDigit, s.intCount++));
      }
      ++i;
      continue;
    }
    // Only the first point counts; later ones are dropped, so "0.0.0" is a pattern with two
    // decimals.
    if (ch == u'.' && !s.scientific) {
      if (!afterPoint) {
        afterPoint = true;
        s.tokens.push_back(Token::Of(Kind::Point));
      }
      ++i;
      continue;
    }
    // A comma is not written where it stands. Before the point it turns on grouping for the whole
    // integer part, after it there is no effect.
    if (ch == u',' && !s.scientific) {
      if (!afterPoint) s.thousands = true;
      ++i;
      continue;
    }
    // Without a sign after it, the letter is ordinary text.
    if ((ch == u'E' || ch == u'e') && !s.scientific && i + 1 < n &&
        (text[i + 1] == u'+' || text[i + 1] == u'-')) {
      Token t = Token::Of(Kind::Exponent);
      t.expChar = static_cast<char>(ch.unicode());
      t.expPlus = text[i + 1] == u'+';
      i += 2;
      int zeros = 0;
      // Zeros past the fourth are left for the literal branch and appear as text.
      while (i < n && text[i] == u'0' && zeros < kMaxExponentDigits) {
        ++zeros;
        ++i;
      }
      t.expMinDigits = qMax(zeros, 1);
      s.tokens.push_back(t);
      s.scientific = true;
      continue;
    }
    addLiteral(text.mid(i, 1));
    ++i;
  }
  // In "#,##0" the first zero is placeholder 3 of 4, so one digit is always written; in "0##" it
  // is placeholder 0, so three are.
  s.minInt = firstIntZero < 0 ? 0 : s.intCount - firstIntZero;
  return s;
}

// Works on its own copy, so the caller's digits stay unrounded. For 0.004 under "0.00" (digits 4,
// pointPos -2) it keeps -2 + 2 = 0 digits. A scientific section shows the leading digits, so a
// nonzero value does not vanish there.
template <typename D>
bool NumberFormat::Section::RoundsToZero(D d) const {
  if (d.Count() == 0) return true;
  if (scientific) return false;
  d.RoundAt(d.pointPos + fracCount);
  return d.Count() == 0;
}

// Writes the magnitude; the sign is the business of AppendSections. A scientific example: 12345
// under "0.00E+00" keeps 1 + 2 digits, 123, with exponent 5 - 1 = 4, and gives "1.23E+04".
template <typename Sink, typename D>
void NumberFormat::Section::Append(Sink& out, D d, const FormatSettings& settings) const {
  // Integer digits and decimals as text first; the walk over the tokens below then
  // only places them between the literals.
  std::string intDigits;
  int exponent = 0;
  int firstFrac = 0;  // index among d's digits of the first decimal
  if (scientific) {
    const int mantissaInt = qMax(intCount, 1);
    d.RoundAt(mantissaInt + fracCount);
    if (d.Count() > 0) {
      // Taken after RoundAt, because a carry, as from 9.999 to 10, moves the point.
      exponent = d.pointPos - mantissaInt;
      for (int k = 0; k < mantissaInt; ++k) intDigits += d.DigitAt(k);
    }
    firstFrac = mantissaInt;
  } else {
    d.RoundAt(d.pointPos + fracCount);
    for (int k = 0; k < d.pointPos; ++k) intDigits += d.DigitAt(k);
    // Can be negative: for 0.05 (digits 5, pointPos -1) the first decimal is index -1, a zero in
    // front of the stored digits, and the second is index 0. DigitAt must therefore answer outside
    // the stored range.
    firstFrac = d.pointPos;
  }
  // Pads on the left: 7 under "000" becomes "007". Under "#.0" nothing is required, so 0.5 is
  // written without a leading zero.
  if (static_cast<int>(intDigits.size()) < minInt) {
    intDigits.insert(0, minInt - intDigits.size(), '0');
  }
  char frac[64];
  // Placeholders beyond the 64th decimal write nothing.
  const int fracWanted = qMin(fracCount, static_cast<int>(sizeof frac));
  // Trailing zeros are dropped down to minFrac: 1.5 under "0.0##" starts with "500" and ends with
  // shown = 1.
  int shown = fracWanted;
  for (int j = 0; j < fracWanted; ++j) frac[j] = d.Count() > 0 ? d.DigitAt(firstFrac + j) : '0';
  while (shown > minFrac && frac[shown - 1] == '0') --shown;

  const int len = static_cast<int>(intDigits.size());
  bool intWritten = false;
  auto emitDigit = [&](int idx) {
    out.Char(intDigits[idx]);
    // A separator follows a digit when a multiple of three digits remains: in 1234567 after the 1
    // (six left) and after the 4 (three left).
    const int fromRight = len - 1 - idx;
    if (thousands && fromRight > 0 && fromRight % 3 == 0) out.Text(settings.thousandSeparator);
  };
  // For sections without integer placeholders: ".00" still writes 12.5 as "12.50". The flag stops
  // the exponent from writing the digits again after the point did.
  auto emitAllInt = [&]() {
    if (intWritten) return;
    for (int idx = 0; idx < len; ++idx) emitDigit(idx);
    intWritten = true;
  };

  for (const Token& t : tokens) {
    switch (t.kind) {
      case Kind::Literal: out.Text(t.literal); break;
      case Kind::IntDigit: {
        // Digits are matched to placeholders from the right, and the first placeholder also takes
        // the surplus on the left. 1234567 under "(000) 000" has last = 7 - 6 + 0 = 1, so it
        // writes "12" and the text is "(1234) 567". With fewer digits than placeholders, last is
        // negative for the leading ones and they write nothing.
        const int last = len - intCount + t.index;
        const int first = t.index == 0 ? 0 : last;
        for (int idx = qMax(first, 0); idx <= last; ++idx) emitDigit(idx);
        intWritten = true;
        break;
      }
      case Kind::Point:
        if (intCount == 0) emitAllInt();
        // With no decimals left the separator goes too: 5 under "0.##" is "5".
        if (shown > 0) out.Text(settings.decimalSeparator);
        break;
      case Kind::FracDigit:
        if (t.index < shown) out.Char(frac[t.index]);
        break;
      case Kind::Exponent: {
        if (intCount == 0) emitAllInt();
        out.Char(t.expChar);
        // A negative exponent shows its sign under both "E+" and "E-"; the plus needs "E+".
        if (exponent < 0) {
          out.Char('-');
        } else if (t.expPlus) {
          out.Char('+');
        }
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
        const int digits = static_cast<int>(res.ptr - buf);
        for (int k = digits; k < t.expMinDigits; ++k) out.Char('0');
        out.Ascii(buf, digits);
        break;
      }
    }
  }
}

namespace {

// The section a value takes and its text; false when that section is empty (or there
// is none), which leaves the value to the general format.
template <typename Sink, typename D>
bool AppendSections(Sink& out, const std::vector<NumberFormat::Section>& sections, D d,
                    const FormatSettings& settings) {
  if (sections.empty()) return false;
  const bool negative = d.negative;
  // Cleared on the copy because the sign is expressed by the negative section or by the minus
  // below: -3.5 gives "(3.50)" under "0.00;(0.00)" and "-3.50" under "0.00".
  d.negative = false;
  const NumberFormat::Section* section = &sections[0];
  bool minus = false;
  if (negative) {
    if (sections.size() >= 2 && !sections[1].empty) {
      section = &sections[1];
    } else {
      minus = true;
    }
  }
  if (section->empty) return false;
  // Decided with the decimals of the section already chosen, so -0.004 under "0.00" loses its
  // minus. The zero section, if present, gets a fresh zero, so that its own extra decimals cannot
  // bring digits back.
  if (section->RoundsToZero(d)) {
    minus = false;
    if (sections.size() >= 3 && !sections[2].empty) {
      section = &sections[2];
      d = D{};
    }
  }
  // Comes before the section's literals: -5 under "$0" is "-$5".
  if (minus) out.Char('-');
  section->Append(out, d, settings);
  return true;
}

}  // namespace

NumberFormat::NumberFormat(const QString& pattern, std::shared_ptr<const FormatSettings> settings)
    : m_pattern(pattern), m_settings(std::move(settings)) {
  if (!m_settings) m_settings = FormatSettings::Current();
  if (pattern.isEmpty()) return;
  // Split at ";" outside quotes; a fourth section and beyond are ignored.
  qsizetype start = 0;
  // Holds the quote character that is open, so the other kind and ";" are plain text until it
  // closes.
  QChar quote;
  // Runs one step past the last character so that the end closes the final section, even inside an
  // open quote. "0;" therefore yields a second, empty section.
  for (qsizetype i = 0; i <= pattern.size() && m_sections.size() < 3; ++i) {
    if (i < pattern.size()) {
      const QChar ch = pattern.at(i);
      if (!quote.isNull()) {
        if (ch == quote) quote = QChar();
        continue;
      }
      if (ch == u'"' || ch == u'\'') {
        quote = ch;
        continue;
      }
      if (ch != u';') continue;
    }
    m_sections.push_back(Section::Parse(QStringView(pattern).mid(start, i - start)));
    start = i + 1;
  }
}

// Defaulted here because destroying or moving the vector of sections needs the complete Section
// type.
NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

template <typename Sink>
void NumberFormat::AppendToSink(Sink& out, double value) const {
  // NaN and infinities ignore the pattern, since they have no digits to place.
  if (m_sections.empty() || !std::isfinite(value)) {
    AppendGeneral(out, value, *m_settings);
    return;
  }
  if (!AppendSections(out, m_sections, Decimal::Of(value), *m_settings))
    AppendGeneral(out, value, *m_settings);
}

template <typename Sink>
void NumberFormat::AppendExactToSink(Sink& out, const TExactDecimal& value) const {
  // A format without sections needs no test here: AppendSections returns false for it before
  // writing anything.
  if (!AppendSections(out, m_sections, value, *m_settings))
    AppendExactGeneral(out, value, *m_settings);
}

void NumberFormat::AppendTo(QString& out, double value) const {
  QStringSink sink{out};
  AppendToSink(sink, value);
}

void NumberFormat::AppendUtf8(std::string& out, double value) const {
  Utf8Sink sink{out};
  AppendToSink(sink, value);
}

void NumberFormat::AppendTo(QString& out, const TExactDecimal& value) const {
  QStringSink sink{out};
  AppendExactToSink(sink, value);
}

void NumberFormat::AppendUtf8(std::string& out, const TExactDecimal& value) const {
  Utf8Sink sink{out};
  AppendExactToSink(sink, value);
}

QString NumberFormat::Format(const TExactDecimal& value) const {
  QString out;
  AppendTo(out, value);
  return out;
}

QString NumberFormat::Format(double value) const {
  QString out;
  // Room for the literals and a usual number, to spare regrowth; longer text still fits.
  out.reserve(m_pattern.size() + 24);
  AppendTo(out, value);
  return out;
}

QString FloatToStr(double value, const FormatSettings& settings) {
  QString out;
  QStringSink sink{out};
  AppendGeneral(sink, value, settings);
  return out;
}

QString FloatToStr(double value) { return FloatToStr(value, *FormatSettings::Current()); }

// Parses the pattern on each call; code that formats many values with one pattern should keep a
// NumberFormat.
QString FormatFloat(const QString& pattern, double value) {
  return NumberFormat(pattern).Format(value);
}

QString FormatCurrency(double value, const FormatSettings& settings) {
  if (!std::isfinite(value)) return FloatToStr(value, settings);
  // Round on the decimal digits first; QLocale would round the binary value, and
  // 2.675 would become 2.67.
  Decimal d = Decimal::Of(value);
  d.RoundAt(d.pointPos + 2);
  // Stays 0 when rounding leaves no digits, so -0.001 is formatted as plain zero without a sign.
  double rounded = 0.0;
  if (d.count > 0) {
    char buf[48];
    char* p = buf;
    *p++ = '0';
    *p++ = '.';
    for (int i = 0; i < d.count; ++i) *p++ = d.digits[i];
    *p++ = 'e';
    // The text is 0.digits times 10^pointPos: 2.68 is read back from "0.268e1". from_chars ignores
    // the locale, so the point is right whatever the regional settings.
    p = std::to_chars(p, buf + sizeof buf, d.pointPos).ptr;
    std::from_chars(buf, p, rounded);
    if (d.negative) rounded = -rounded;
  }
  return settings.locale.toCurrencyString(rounded, settings.currencySymbol, 2);
}

QString FormatCurrency(double value) { return FormatCurrency(value, *FormatSettings::Current()); }
