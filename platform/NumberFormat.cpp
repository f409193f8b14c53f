/*
 * Writes doubles as text, either in a general form of up to 15 significant digits or by a pattern
 * of up to three sections. The constructor parses the pattern into tokens once. AppendTo then
 * turns each value into decimal digits, picks a section by sign and by whether the value rounds to
 * zero, and has Section::Append round and place the digits. FormatCurrency rounds on the same
 * digits before QLocale writes the amount.
 */
#include "NumberFormat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// A double holds 15 decimal digits reliably; cutting there hides binary noise, so 0.1 + 0.2 reads
// 0.3.
constexpr int kSignificantDigits = 15;
// Zeros after E+ or E- beyond this many become literal text.
constexpr int kMaxExponentDigits = 4;

// A non-negative value as decimal digits: 0.d1 d2 ... dn x 10^pointPos, no trailing
// zeros; count 0 means zero. Rounding works on these digits, which is what makes
// "half away from zero" apply to the decimal value the user sees, not to the binary
// double underneath.
struct Decimal {
  char digits[kSignificantDigits + 1] = {};
  int count = 0;
  // 12.5 is digits 125 with pointPos 2; 0.0012 is digits 12 with pointPos -2.
  int pointPos = 0;
  bool negative = false;

  // Reads '0' on either side of the stored digits, so callers can pad without checking the range.
  char DigitAt(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

void StripTrailingZeros(Decimal& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  // Zero has one form, which is why the other functions need to test only `count`.
  if (d.count == 0) d.pointPos = 0;
}

Decimal ToDecimal(double value) {
  Decimal d;
  d.negative = std::signbit(value);
  if (value == 0.0) {
    // Negative zero loses its sign, so it never prints as -0.
    d.negative = false;
    return d;
  }
  char buf[40];
  // The precision counts the digits after the point, hence one less than the total.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, kSignificantDigits - 1);
  // "d.dddddddddddddde+XX"
  const char* p = buf;
  d.digits[d.count++] = *p++;
  if (*p == '.') ++p;
  while (p < res.ptr && *p != 'e') d.digits[d.count++] = *p++;
  int exponent = 0;
  if (p < res.ptr) {
    ++p;
    // std::from_chars accepts a minus sign but not a plus sign.
    if (*p == '+') ++p;
    std::from_chars(p, res.ptr, exponent);
  }
  // The text has one digit before the point, Decimal none: 1.25e+01 becomes 0.125 x 10^2.
  d.pointPos = exponent + 1;
  StripTrailingZeros(d);
  return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundAt(Decimal& d, int keep) {
  if (d.count == 0 || keep >= d.count) return;
  // The first digit lies beyond the one that decides, so the value is under half a unit: 0.0009 at
  // two decimals has keep -1.
  if (keep < 0) {
    d.count = 0;
    d.pointPos = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    // Every kept digit was a nine, or none was kept: 9.99 at one decimal becomes 10, 0.006 at two
    // becomes 0.01.
    if (i < 0) {
      d.digits[0] = '1';
      d.count = 1;
      d.pointPos += 1;
      return;
    }
    d.digits[i] += 1;
    // The nines passed over are now zeros and are dropped: 1.299 at two decimals becomes 1.3.
    d.count = i + 1;
  }
  StripTrailingZeros(d);
}

void AppendInt(QString& out, int value) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(QLatin1StringView(buf, res.ptr - buf));
}

// Returns true when it has written the value, so that the caller stops there; ToDecimal could not
// read digits from these.
bool AppendNonFinite(QString& out, double value) {
  if (std::isnan(value)) {
    out += QLatin1StringView("NAN");
    return true;
  }
  if (std::isinf(value)) {
    out += value < 0 ? QLatin1StringView("-INF") : QLatin1StringView("INF");
    return true;
  }
  return false;
}

void AppendGeneral(QString& out, double value, const FormatSettings& settings) {
  if (AppendNonFinite(out, value)) return;
  const Decimal d = ToDecimal(value);
  if (d.count == 0) {
    out += u'0';
    return;
  }
  if (d.negative) out += u'-';
  const int exponent = d.pointPos - 1;
  // 0.00001 and 100000000000000 are still written out; 0.000001 becomes 1E-6 and 10 to the 15th
  // becomes 1E15.
  if (exponent < -5 || exponent >= kSignificantDigits) {
    out += QLatin1Char(d.digits[0]);
    if (d.count > 1) {
      out += settings.decimalSeparator;
      out.append(QLatin1StringView(d.digits + 1, d.count - 1));
    }
    out += u'E';
    AppendInt(out, exponent);
    return;
  }
  if (d.pointPos <= 0) {
    out += u'0';
    out += settings.decimalSeparator;
    // pointPos -2 with digits 12 puts two zeros after the separator: 0.0012.
    out.append(QString(-d.pointPos, u'0'));
    out.append(QLatin1StringView(d.digits, d.count));
    return;
  }
  // DigitAt supplies the zeros of a whole number: 1200 is stored as 12 with pointPos 4.
  for (int i = 0; i < d.pointPos; ++i) out += QLatin1Char(d.DigitAt(i));
  if (d.count > d.pointPos) {
    out += settings.decimalSeparator;
    out.append(QLatin1StringView(d.digits + d.pointPos, d.count - d.pointPos));
  }
}

}  // namespace

// One parsed section of a pattern: its tokens in written order, plus the counts that Append needs
// before it can place the first digit.
struct NumberFormat::Section {
  enum class Kind { Literal, IntDigit, FracDigit, Point, Exponent };
  struct Token {
    Kind kind = Kind::Literal;
    QString literal;       // Literal
    int index = 0;         // IntDigit, FracDigit: position among its placeholders
    QChar expChar;         // Exponent: 'E' or 'e' as written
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
  bool empty = true;
  int intCount = 0;
  int fracCount = 0;
  int minInt = 0;   // integer digits always written ("0" placeholders from the first one on)
  int minFrac = 0;  // decimals always written (up to the last "0")
  bool thousands = false;
  bool scientific = false;

  static Section Parse(QStringView text);
  bool RoundsToZero(Decimal d) const;
  void Append(QString& out, Decimal d, const FormatSettings& settings) const;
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
    const QChar ch = text[i];
    if (ch == u'"' || ch == u'\'') {
      // An unclosed quote runs to the end of the section; the quotes themselves are not written.
      qsizetype end = i + 1;
      while (end < n && text[end] != ch) ++end;
      addLiteral(text.mid(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    if ((ch == u'0' || ch == u'#') && !s.scientific) {
      if (afterPoint) {
        // The last "0" wins, so 0.0#0 always writes three decimals and 0.0## one.
        if (ch == u'0') s.minFrac = s.fracCount + 1;
        s.tokens.push_back(Token::Of(Kind::FracDigit, s.fracCount++));
      } else {
        if (ch == u'0' && firstIntZero < 0) firstIntZero = s.intCount;
        s.tokens.push_back(Token::Of(Kind::IntDigit, s.intCount++));
      }
      ++i;
      continue;
    }
    if (ch == u'.' && !s.scientific) {
      if (!afterPoint) {
        afterPoint = true;
        s.tokens.push_back(Token::Of(Kind::Point));
      }
      ++i;
      continue;
    }
    if (ch == u',' && !s.scientific) {
      // One comma anywhere before the point groups all the integer digits; its place does not
      // matter.
      if (!afterPoint) s.thousands = true;
      ++i;
      continue;
    }
    // Without a sign right after it, the letter is plain text.
    if ((ch == u'E' || ch == u'e') && !s.scientific && i + 1 < n &&
        (text[i + 1] == u'+' || text[i + 1] == u'-')) {
      Token t = Token::Of(Kind::Exponent);
      t.expChar = ch;
      t.expPlus = text[i + 1] == u'+';
      i += 2;
      int zeros = 0;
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
  // #0## has its first zero at index 1 of 4, so at least three digits are written.
  s.minInt = firstIntZero < 0 ? 0 : s.intCount - firstIntZero;
  return s;
}

bool NumberFormat::Section::RoundsToZero(Decimal d) const {
  if (d.count == 0) return true;
  // The mantissa keeps at least one digit, so a nonzero value never rounds away.
  if (scientific) return false;
  RoundAt(d, d.pointPos + fracCount);
  return d.count == 0;
}

void NumberFormat::Section::Append(QString& out, Decimal d, const FormatSettings& settings) const {
  // Integer digits and decimals as text first; the walk over the tokens below then
  // only places them between the literals.
  std::string intDigits;
  int exponent = 0;
  int firstFrac = 0;  // index in d.digits of the first decimal
  if (scientific) {
    // 1234.5 under 00.0E+0 keeps three digits and gives 12.3E+2.
    const int mantissaInt = qMax(intCount, 1);
    RoundAt(d, mantissaInt + fracCount);
    if (d.count > 0) {
      // Read after rounding, which can carry into a new digit: 9.99 under 0.0E+0 becomes 1.0E+1.
      exponent = d.pointPos - mantissaInt;
      for (int k = 0; k < mantissaInt; ++k) intDigits += d.DigitAt(k);
    }
    firstFrac = mantissaInt;
  } else {
    RoundAt(d, d.pointPos + fracCount);
    // Below 1 this adds nothing, so 0.5 under #.00 gives .50.
    for (int k = 0; k < d.pointPos; ++k) intDigits += d.DigitAt(k);
    firstFrac = d.pointPos;
  }
  if (static_cast<int>(intDigits.size()) < minInt) {
    intDigits.insert(0, minInt - intDigits.size(), '0');
  }
  char frac[64];
  // Decimal placeholders past the buffer's 64 write nothing.
  const int fracWanted = qMin(fracCount, static_cast<int>(sizeof frac));
  // Optional zeros at the end go, but never below minFrac: 2.5 under 0.0## shows one decimal.
  int shown = fracWanted;
  for (int j = 0; j < fracWanted; ++j) frac[j] = d.count > 0 ? d.DigitAt(firstFrac + j) : '0';
  while (shown > minFrac && frac[shown - 1] == '0') --shown;

  const int len = static_cast<int>(intDigits.size());
  bool intWritten = false;
  auto emitDigit = [&](int idx) {
    out += QLatin1Char(intDigits[idx]);
    const int fromRight = len - 1 - idx;
    // Padding zeros count as digits here: 12 under 0,000 gives 0,012.
    if (thousands && fromRight > 0 && fromRight % 3 == 0) out += settings.thousandSeparator;
  };
  auto emitAllInt = [&]() {
    if (intWritten) return;
    for (int idx = 0; idx < len; ++idx) emitDigit(idx);
    intWritten = true;
  };

  for (const Token& t : tokens) {
    switch (t.kind) {
      case Kind::Literal:
        out += t.literal;
        break;
      case Kind::IntDigit: {
        // Digits line up with the placeholders from the right, and the first placeholder also
        // takes the surplus: 12345 under #,##0 has 5 digits for 4 places, so it writes "12,". When
        // there are too few digits, `last` is negative and nothing is written.
        const int last = len - intCount + t.index;
        const int first = t.index == 0 ? 0 : last;
        for (int idx = qMax(first, 0); idx <= last; ++idx) emitDigit(idx);
        intWritten = true;
        break;
      }
      case Kind::Point:
        // With no integer placeholder the whole part goes before the point: 12.5 under .00 gives
        // 12.50.
        if (intCount == 0) emitAllInt();
        // The separator goes with the decimals: 3 under 0.## gives 3.
        if (shown > 0) out += settings.decimalSeparator;
        break;
      case Kind::FracDigit:
        if (t.index < shown) out += QLatin1Char(frac[t.index]);
        break;
      case Kind::Exponent: {
        if (intCount == 0) emitAllInt();
        out += t.expChar;
        if (exponent < 0) {
          out += u'-';
        } else if (t.expPlus) {
          out += u'+';
        }
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
        const int digits = static_cast<int>(res.ptr - buf);
        // Exponent 3 under E+00 is written E+03.
        for (int k = digits; k < t.expMinDigits; ++k) out += u'0';
        out.append(QLatin1StringView(buf, digits));
        break;
      }
    }
  }
}

NumberFormat::NumberFormat(const QString& pattern, std::shared_ptr<const FormatSettings> settings)
    : m_pattern(pattern), m_settings(std::move(settings)) {
  if (!m_settings) m_settings = FormatSettings::Current();
  // No sections at all makes AppendTo use the general form.
  if (pattern.isEmpty()) return;
  // Split at ";" outside quotes; a fourth section and beyond are ignored.
  qsizetype start = 0;
  QChar quote;
  // The extra pass at i == size closes the last section, which no ";" ends.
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

// Defaulted here, where Section is complete, as destroying and moving the sections requires.
NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

void NumberFormat::AppendTo(QString& out, double value) const {
  if (m_sections.empty() || !std::isfinite(value)) {
    AppendGeneral(out, value, *m_settings);
    return;
  }
  Decimal d = ToDecimal(value);
  const bool negative = d.negative;
  d.negative = false;
  const Section* section = &m_sections[0];
  bool minus = false;
  if (negative) {
    // A negative section gets the value without its sign and must write any sign itself; without
    // one, the first section is used with a minus in front.
    if (m_sections.size() >= 2 && !m_sections[1].empty) {
      section = &m_sections[1];
    } else {
      minus = true;
    }
  }
  if (section->empty) {
    // Takes the original value, because `d` has already lost its sign.
    AppendGeneral(out, value, *m_settings);
    return;
  }
  // Judged by the chosen section's decimals: -0.004 under 0.00 gives 0.00, without a minus.
  if (section->RoundsToZero(d)) {
    minus = false;
    if (m_sections.size() >= 3 && !m_sections[2].empty) {
      section = &m_sections[2];
      // The zero section may show more decimals than the one that rounded, so the remaining digits
      // must go.
      d = Decimal{};
    }
  }
  if (minus) out += u'-';
  section->Append(out, d, *m_settings);
}

QString NumberFormat::Format(double value) const {
  QString out;
  out.reserve(m_pattern.size() + 24);
  AppendTo(out, value);
  return out;
}

QString FloatToStr(double value, const FormatSettings& settings) {
  QString out;
  AppendGeneral(out, value, settings);
  return out;
}

QString FloatToStr(double value) { return FloatToStr(value, *FormatSettings::Current()); }

QString FormatFloat(const QString& pattern, double value) {
  // Parses the pattern on every call; keep a NumberFormat when many values share one.
  return NumberFormat(pattern).Format(value);
}

QString FormatCurrency(double value, const FormatSettings& settings) {
  if (!std::isfinite(value)) return FloatToStr(value, settings);
  // Round on the decimal digits first; QLocale would round the binary value, and
  // 2.675 would become 2.67.
  Decimal d = ToDecimal(value);
  // 2.675 has digits 2675; keeping three rounds up to 268.
  RoundAt(d, d.pointPos + 2);
  double rounded = 0.0;
  if (d.count > 0) {
    char buf[48];
    char* p = buf;
    *p++ = '0';
    *p++ = '.';
    // The rounded digits go back through text as 0.268e1, which from_chars reads as the double
    // nearest 2.68.
    for (int i = 0; i < d.count; ++i) *p++ = d.digits[i];
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, d.pointPos).ptr;
    std::from_chars(buf, p, rounded);
    if (d.negative) rounded = -rounded;
  }
  return settings.locale.toCurrencyString(rounded, settings.currencySymbol, 2);
}

QString FormatCurrency(double value) { return FormatCurrency(value, *FormatSettings::Current()); }
