#include "DateTimeFormat.h"

#include "PatternQuote.h"
#include "CivilCalendar.h"
#include "DigitText.h"
#include "PaddedText.h"
#include "TextSink.h"

#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr qint64 kMsecsPerDay = 86400000;
constexpr double kMaxDays = 1e8;
// Locale formats never contain "c" or "t" (their letters are quoted when translated),
// so nesting is one level deep; the limit only guards against a future mistake.
constexpr int kMaxDepth = 2;

enum NestedFormat { kShortDate = 0, kLongDate = 1, kShortTime = 2, kLongTime = 3 };

template <typename Sink>
void AppendNumber(Sink& out, int value, int minDigits) {
  // Nearly every field (day, month, year, time) has at most four digits: written
  // without a general conversion.
  if (value >= 0 && value < 10000 && minDigits <= 4) {
    char digits[4];
    int n = 0;
    do {
      digits[3 - n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (n < minDigits) digits[3 - n++] = '0';
    out.Ascii(digits + 4 - n, n);
    return;
  }
  char buf[16];
  const bool negative = value < 0;
  const auto res =
      std::to_chars(buf, buf + sizeof buf, negative ? -static_cast<qint64>(value) : value);
  const int digits = static_cast<int>(res.ptr - buf);
  if (negative) out.Char('-');
  for (int k = digits; k < minDigits; ++k) out.Char('0');
  out.Ascii(buf, digits);
}

bool StartsWithNoCase(QStringView text, qsizetype at, QLatin1StringView word) {
  return text.mid(at).startsWith(word, Qt::CaseInsensitive);
}

}  // namespace

struct DateTimeFormat::Token {
  enum class Kind {
    Literal,
    Day,
    Day2,
    DayShort,
    DayLong,
    Month,
    Month2,
    MonthShort,
    MonthLong,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    Milli,
    Milli3,
    AmPmWritten,
    AmPmLocale,
    DateSep,
    TimeSep,
    DateAndTime,
    ShortDate,
    LongDate,
    ShortTime,
    LongTime
  };
  Kind kind = Kind::Literal;
  QString text;    // Literal; AmPmWritten: the "am" half
  QString pmText;  // AmPmWritten: the "pm" half
};

// A pattern as steps over the decoded parts. Each step writes a text of its own (a number,
// a name picked by a part, am/pm, a long literal), then its tail: literal bytes with
// two-digit fields laid into them, kept as one block. A run such as " hh:nn:ss" is thus
// one copy and a digit pair per field, not a step per piece. "c" leaves out its blank and
// time at midnight: a step that writes them in its tail and jumps over the steps after
// it that write the rest.
//
// A cell's text is written into a buffer on the stack and handed to the string in one
// piece; the program knows the most bytes it can write, so no step checks for room.
struct DateTimeFormat::Utf8Program {
  enum class Op : quint8 {
    Tail,           // the tail alone
    Bytes,          // text[a] as it is
    OneOrTwo,       // field `field`, below 100, with as many digits as it has
    Number,         // field `field` (the milliseconds), at least `digits` digits
    Pick,           // text[a + field value - 1]: a name by the day of the week or month
    AmPm,           // text[a] before noon, text[a + 1] after
    SkipAtMidnight  // when hours, minutes and seconds are all 0, jump over its own tail
                    // and the next a steps
  };
  // The numbers a step may write, worked out once per value (see Fields).
  enum Field : quint8 {
    kDay,
    kMonth,
    kYear2,    // also the last two digits of a four-digit year
    kCentury,  // the first two digits of a four-digit year
    kHour,
    kHour12,
    kMinute,
    kSecond,
    kMsec,
    kDayOfWeek,
    kFieldCount
  };
  // A tail is copied as a whole block of kTail bytes, padding and all; the fields laid
  // into it are those whose decoded value is always below 100, written with two digits.
  static constexpr size_t kTail = 16;
  static constexpr int kTailFields = 4;
  struct Step {
    Op op = Op::Tail;
    quint8 digits = 0;      // Number: at least this many
    quint8 field = 0;       // Number, Pick
    quint8 tailSize = 0;    // bytes of the tail written
    quint8 tailFields = 0;  // two-digit fields laid into it
    bool joins = true;      // later bytes and fields may be added to the tail
    quint8 tailField[kTailFields] = {};
    quint8 tailAt[kTailFields] = {};
    quint32 a = 0;
    char tail[kTail] = {};
  };
  // Room for a number of any int value, sign and padding included.
  static constexpr size_t kNumberRoom = 16;
  // The stack buffer; patterns whose text may be longer take the token walk.
  static constexpr size_t kBufferSize = 256;
  std::vector<Step> steps;
  std::vector<PaddedText> texts;  // names and am/pm: short, copied as padded blocks
  size_t maxBytes = 0;
  // The fields worked out from others that the steps use (1 << Field): only a pattern
  // that prints a day name needs the day of the week.
  quint32 derived = 0;
  // A four-digit year is written as two two-digit fields, which holds for years 0..9999
  // (the years a stored date-time has); a program with one writes no other year.
  bool fourDigitYear = false;

  quint32 AddText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    texts.emplace_back(std::string(utf8.constData(), static_cast<size_t>(utf8.size())));
    return static_cast<quint32>(texts.size() - 1);
  }
  Step& Add(Op op) {
    Step step;
    step.op = op;
    steps.push_back(step);
    return steps.back();
  }
  // The step whose tail takes `bytes` more bytes and `fields` more fields: the last one
  // when it has room and may join, else a new one.
  Step& TailFor(size_t bytes, int fields) {
    if (!steps.empty()) {
      Step& last = steps.back();
      if (last.joins && last.tailSize + bytes <= kTail && last.tailFields + fields <= kTailFields)
        return last;
    }
    return Add(Op::Tail);
  }
  // Bytes written as they stand.
  void AddBytes(const QString& text) {
    if (text.isEmpty()) return;
    const QByteArray utf8 = text.toUtf8();
    const auto size = static_cast<size_t>(utf8.size());
    if (size > kTail) {
      Add(Op::Bytes).a = AddText(text);
      return;
    }
    Step& step = TailFor(size, 0);
    std::memcpy(step.tail + step.tailSize, utf8.constData(), size);
    step.tailSize = static_cast<quint8>(step.tailSize + size);
  }
  // A field below 100 with two digits.
  void AddTwoDigits(quint8 field) {
    if (field == kYear2 || field == kCentury || field == kHour12) derived |= 1u << field;
    Step& step = TailFor(2, 1);
    step.tailField[step.tailFields] = field;
    step.tailAt[step.tailFields] = step.tailSize;
    ++step.tailFields;
    step.tailSize = static_cast<quint8>(step.tailSize + 2);
  }
  // What follows starts a step of its own.
  void EndBytes() {
    if (!steps.empty()) steps.back().joins = false;
  }
  template <typename Names>
  quint32 AddNames(const Names& names) {
    const quint32 first = static_cast<quint32>(texts.size());
    for (const QString& name : names) AddText(name);
    return first;
  }
  void Finish() {
    maxBytes = 0;
    for (const Step& s : steps) {
      maxBytes += kTail;
      switch (s.op) {
        case Op::Tail: break;
        case Op::Bytes: maxBytes += texts[s.a].Room(); break;
        case Op::OneOrTwo: maxBytes += 2; break;
        case Op::Number: maxBytes += kNumberRoom; break;
        case Op::Pick:
        case Op::AmPm: {
          const size_t count = s.op == Op::AmPm ? 2 : s.field == kMonth ? 12 : 7;
          size_t longest = 0;
          for (size_t k = 0; k < count; ++k) longest = std::max(longest, texts[s.a + k].Room());
          maxBytes += longest;
          break;
        }
        case Op::SkipAtMidnight: break;
      }
    }
  }
  // Whether the program writes the text of these parts (else the token walk does).
  bool Writes(const Parts& p) const {
    return maxBytes <= kBufferSize && (!fourDigitYear || static_cast<unsigned>(p.year) <= 9999u);
  }

  void Fields(const Parts& p, int (&f)[kFieldCount]) const {
    f[kDay] = p.day;
    f[kMonth] = p.month;
    f[kHour] = p.hour;
    f[kMinute] = p.minute;
    f[kSecond] = p.second;
    f[kMsec] = p.msec;
    if (derived & (1u << kYear2 | 1u << kCentury)) {
      const int year = std::abs(p.year);
      f[kYear2] = year % 100;
      f[kCentury] = year / 100;
    }
    if (derived & 1u << kHour12) f[kHour12] = p.hour % 12 == 0 ? 12 : p.hour % 12;
    if (derived & 1u << kDayOfWeek) f[kDayOfWeek] = p.DayOfWeek();
  }

  void Run(std::string& out, const Parts& p) const;
};

namespace {

using DigitText::kTwoDigits;

// Writes value with at least minDigits digits at p; gives the end.
char* PutNumber(char* p, int value, int minDigits) {
  if (value >= 0 && value < 100 && minDigits <= 2) {
    if (value >= 10 || minDigits == 2) {
      p[0] = kTwoDigits[2 * value];
      p[1] = kTwoDigits[2 * value + 1];
      return p + 2;
    }
    *p = static_cast<char>('0' + value);
    return p + 1;
  }
  if (value >= 100 && value < 10000 && minDigits <= 4) {
    const int high = value / 100;
    const int low = value % 100;
    if (high >= 10 || minDigits == 4) *p++ = kTwoDigits[2 * high];
    p[0] = kTwoDigits[2 * high + 1];
    p[1] = kTwoDigits[2 * low];
    p[2] = kTwoDigits[2 * low + 1];
    return p + 3;
  }
  if (value < 0) *p++ = '-';
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
  return DigitText::PutFixed(p, magnitude, std::max(DigitText::Count(magnitude), minDigits));
}

}  // namespace

void DateTimeFormat::Utf8Program::Run(std::string& out, const Parts& parts) const {
  int f[kFieldCount];
  Fields(parts, f);
  char buffer[kBufferSize];
  char* p = buffer;
  const Step* const first = steps.data();
  const Step* const end = first + steps.size();
  for (const Step* s = first; s != end; ++s) {
    switch (s->op) {
      case Op::Tail: break;
      case Op::Bytes: p = texts[s->a].CopyTo(p); break;
      case Op::OneOrTwo: {
        // Both digits written; a number below 10 keeps only the second, in the first place.
        const int value = f[s->field];
        const bool one = value < 10;
        p[0] = kTwoDigits[2 * value + one];
        p[1] = kTwoDigits[2 * value + 1];
        p += 2 - one;
        break;
      }
      case Op::Number: p = PutNumber(p, f[s->field], s->digits); break;
      case Op::Pick: p = texts[s->a + static_cast<quint32>(f[s->field] - 1)].CopyTo(p); break;
      case Op::AmPm: p = texts[s->a + (parts.hour >= 12 ? 1 : 0)].CopyTo(p); break;
      case Op::SkipAtMidnight:
        if (parts.hour == 0 && parts.minute == 0 && parts.second == 0) {
          s += s->a;
          continue;
        }
        break;
    }
    std::memcpy(p, s->tail, kTail);
    const auto pair = [p, s, &f](int k) {
      std::memcpy(p + s->tailAt[k], kTwoDigits + 2 * f[s->tailField[k]], 2);
    };
    // One case per count of fields, each falling through to the next: no loop to keep.
    switch (s->tailFields) {
      case 4: pair(3); [[fallthrough]];
      case 3: pair(2); [[fallthrough]];
      case 2: pair(1); [[fallthrough]];
      case 1: pair(0); break;
      default: break;
    }
    p += s->tailSize;
  }
  out.append(buffer, static_cast<size_t>(p - buffer));
}

void DateTimeFormat::CompileUtf8() const {
  m_utf8 = std::make_unique<Utf8Program>();
  Utf8Program& program = *m_utf8;
  using Op = Utf8Program::Op;
  using Kind = Token::Kind;
  // Appends the steps of `format`, its nested formats flattened in place.
  auto compile = [&program](const DateTimeFormat& format, auto& self) -> void {
    const FormatSettings& s = *format.m_settings;
    // Every field but the milliseconds is below 100: written with two digits it goes
    // into a tail.
    auto number = [&program](quint8 field, int digits) {
      if (digits == 2) {
        program.AddTwoDigits(field);
        return;
      }
      if (field != Utf8Program::kMsec) {
        if (field == Utf8Program::kHour12) program.derived |= 1u << field;
        auto& step = program.Add(Op::OneOrTwo);
        step.field = field;
        return;
      }
      auto& step = program.Add(Op::Number);
      step.digits = static_cast<quint8>(digits);
      step.field = field;
    };
    auto pick = [&program](quint8 field, const auto& names) {
      if (field == Utf8Program::kDayOfWeek) program.derived |= 1u << field;
      auto& step = program.Add(Op::Pick);
      step.field = field;
      step.a = program.AddNames(names);
    };
    auto nested = [&](int which) {
      if (format.m_nested[which]) self(*format.m_nested[which], self);
    };
    const quint8 hour = format.m_twelveHour ? Utf8Program::kHour12 : Utf8Program::kHour;
    for (const Token& t : format.m_tokens) {
      switch (t.kind) {
        case Kind::Literal: program.AddBytes(t.text); break;
        case Kind::Day: number(Utf8Program::kDay, 1); break;
        case Kind::Day2: number(Utf8Program::kDay, 2); break;
        case Kind::DayShort: pick(Utf8Program::kDayOfWeek, s.shortDayNames); break;
        case Kind::DayLong: pick(Utf8Program::kDayOfWeek, s.longDayNames); break;
        case Kind::Month: number(Utf8Program::kMonth, 1); break;
        case Kind::Month2: number(Utf8Program::kMonth, 2); break;
        case Kind::MonthShort: pick(Utf8Program::kMonth, s.shortMonthNames); break;
        case Kind::MonthLong: pick(Utf8Program::kMonth, s.longMonthNames); break;
        case Kind::Year2: number(Utf8Program::kYear2, 2); break;
        case Kind::Year4:
          program.fourDigitYear = true;
          program.AddTwoDigits(Utf8Program::kCentury);
          program.AddTwoDigits(Utf8Program::kYear2);
          break;
        case Kind::Hour: number(hour, 1); break;
        case Kind::Hour2: number(hour, 2); break;
        case Kind::Minute: number(Utf8Program::kMinute, 1); break;
        case Kind::Minute2: number(Utf8Program::kMinute, 2); break;
        case Kind::Second: number(Utf8Program::kSecond, 1); break;
        case Kind::Second2: number(Utf8Program::kSecond, 2); break;
        case Kind::Milli: number(Utf8Program::kMsec, 1); break;
        case Kind::Milli3: number(Utf8Program::kMsec, 3); break;
        case Kind::AmPmWritten:
        case Kind::AmPmLocale: {
          const bool written = t.kind == Kind::AmPmWritten;
          const quint32 am = program.AddText(written ? t.text : s.amText);
          program.AddText(written ? t.pmText : s.pmText);
          program.Add(Op::AmPm).a = am;
          break;
        }
        case Kind::DateSep: program.AddBytes(s.dateSeparator); break;
        case Kind::TimeSep: program.AddBytes(s.timeSeparator); break;
        case Kind::DateAndTime: {
          if (!format.m_nested[kShortDate]) break;
          nested(kShortDate);
          const size_t skip = program.steps.size();
          program.Add(Op::SkipAtMidnight);
          // The blank and the time are skipped together: neither joins what lies
          // outside the jump.
          program.AddBytes(QStringLiteral(" "));
          nested(kLongTime);
          program.EndBytes();
          program.steps[skip].a = static_cast<quint32>(program.steps.size() - skip - 1);
          break;
        }
        case Kind::ShortDate: nested(kShortDate); break;
        case Kind::LongDate: nested(kLongDate); break;
        case Kind::ShortTime: nested(kShortTime); break;
        case Kind::LongTime: nested(kLongTime); break;
      }
    }
  };
  compile(*this, compile);
  program.Finish();
}

int DateTimeFormat::Parts::DayOfWeek() const {
  return CivilCalendar::DayOfWeek(CivilCalendar::DaysFromDate(year, month, day));
}

bool DateTimeFormat::Decode(double value, Parts& parts) {
  if (!std::isfinite(value) || std::fabs(value) > kMaxDays) return false;
  qint64 days = static_cast<qint64>(std::trunc(value));
  // Rounded half away from zero as llround does, without its call: the product is below
  // a day's milliseconds, so its whole part and the remaining fraction are exact.
  const double exact = std::fabs(value - static_cast<double>(days)) * kMsecsPerDay;
  qint64 msecs = static_cast<qint64>(exact);
  if (exact - static_cast<double>(msecs) >= 0.5) ++msecs;
  if (msecs >= kMsecsPerDay) {
    ++days;
    msecs -= kMsecsPerDay;
  }
  const CivilCalendar::Date date = CivilCalendar::DateFromDays(days);
  parts.year = date.year;
  parts.month = date.month;
  parts.day = date.day;
  parts.hour = static_cast<int>(msecs / 3600000);
  parts.minute = static_cast<int>(msecs / 60000 % 60);
  parts.second = static_cast<int>(msecs / 1000 % 60);
  parts.msec = static_cast<int>(msecs % 1000);
  return true;
}

namespace {

// Eight bytes of the stored form checked at once: `form` holds 'd' where a digit stands
// and any other character where that character stands.
struct IsoForm {
  std::uint64_t mask = 0;     // 0xF0 over a digit, 0xFF over another character
  std::uint64_t want = 0;     // '0' over a digit (its high half), the character elsewhere
  std::uint64_t plusSix = 0;  // 6 over a digit: 0x3A..0x3F then leave the 0x30 block
  std::uint64_t digits = 0;   // 0xF0 over a digit

  constexpr explicit IsoForm(const char (&form)[9]) {
    for (int k = 0; k < 8; ++k) {
      const int shift = 8 * k;
      const bool digit = form[k] == 'd';
      mask |= std::uint64_t{digit ? 0xF0u : 0xFFu} << shift;
      want |= std::uint64_t{digit ? 0x30u : static_cast<unsigned char>(form[k])} << shift;
      if (digit) plusSix |= std::uint64_t{6} << shift;
      if (digit) digits |= std::uint64_t{0xF0} << shift;
    }
  }
  // The bytes (the first in the lowest) match the form. A byte from 0xFA up may carry
  // into the next when 6 is added, but fails the first test itself.
  bool Matches(std::uint64_t bytes) const {
    return (((bytes & mask) ^ want) | (((bytes + plusSix) & digits) ^ (want & digits))) == 0;
  }
  // Byte k of the result is the number the digits at k and k + 1 make.
  static std::uint64_t Pairs(std::uint64_t bytes) {
    const std::uint64_t values = bytes & 0x0F0F0F0F0F0F0F0Fu;  // at most 15 a byte: no carry
    return values * 10 + (values >> 8);
  }
};

constexpr IsoForm kIsoDate("dddd-dd-");  // bytes 0..7
constexpr IsoForm kIsoDay("dd dd:dd");   // bytes 8..15
constexpr IsoForm kIsoTime("dd:dd:dd");  // bytes 11..18

int PairAt(std::uint64_t pairs, int k) { return static_cast<int>(pairs >> (8 * k) & 0xFF); }

}  // namespace

bool DateTimeFormat::DecodeIso(std::string_view text, Parts& parts) {
  constexpr size_t kDate = 10;      // "YYYY-MM-DD"
  constexpr size_t kDateTime = 19;  // "YYYY-MM-DD HH:MM:SS"
  const char* s = text.data();
  char atMidnight[kDateTime];
  if (text.size() == kDate) {
    // A date alone is read as that date at midnight.
    std::memcpy(atMidnight, s, kDate);
    std::memcpy(atMidnight + kDate, " 00:00:00", kDateTime - kDate);
    s = atMidnight;
  } else if (text.size() != kDateTime) {
    return false;
  }
  // Three eight-byte words that overlap cover the text: each is checked against its form
  // and turned into its digit pairs at once.
  const auto date = qFromLittleEndian<std::uint64_t>(s);
  const auto day = qFromLittleEndian<std::uint64_t>(s + 8);
  const auto time = qFromLittleEndian<std::uint64_t>(s + 11);
  if (!kIsoDate.Matches(date) || !kIsoDay.Matches(day) || !kIsoTime.Matches(time)) return false;
  const std::uint64_t datePairs = IsoForm::Pairs(date);
  const std::uint64_t dayPairs = IsoForm::Pairs(day);
  Parts read;
  read.year = PairAt(datePairs, 0) * 100 + PairAt(datePairs, 2);
  read.month = PairAt(datePairs, 5);
  read.day = PairAt(dayPairs, 0);
  read.hour = PairAt(dayPairs, 3);
  read.minute = PairAt(dayPairs, 6);
  read.second = PairAt(IsoForm::Pairs(time), 6);
  if (!CivilCalendar::IsValid(read.year, read.month, read.day) || read.hour > 23 ||
      read.minute > 59 || read.second > 59)
    return false;
  parts = read;
  return true;
}

DateTimeFormat::DateTimeFormat(const QString& pattern,
                               std::shared_ptr<const FormatSettings> settings)
    : DateTimeFormat(pattern, std::move(settings), 0) {}

DateTimeFormat::DateTimeFormat(const QString& pattern,
                               std::shared_ptr<const FormatSettings> settings, int depth)
    : m_pattern(pattern), m_settings(std::move(settings)) {
  if (!m_settings) m_settings = FormatSettings::Current();
  Parse(depth);
}

DateTimeFormat::~DateTimeFormat() = default;
DateTimeFormat::DateTimeFormat(DateTimeFormat&&) noexcept = default;
DateTimeFormat& DateTimeFormat::operator=(DateTimeFormat&&) noexcept = default;

void DateTimeFormat::Parse(int depth) {
  using Kind = Token::Kind;
  const QStringView text = m_pattern.isEmpty() ? QStringView(u"c") : QStringView(m_pattern);
  Kind lastField = Kind::Literal;
  auto add = [this, &lastField](Kind kind) {
    Token t;
    t.kind = kind;
    m_tokens.push_back(std::move(t));
    if (kind != Kind::DateSep && kind != Kind::TimeSep) lastField = kind;
  };
  auto addLiteral = [this](QStringView piece) {
    if (!m_tokens.empty() && m_tokens.back().kind == Kind::Literal) {
      m_tokens.back().text += piece;
    } else {
      Token t;
      t.text = piece.toString();
      m_tokens.push_back(std::move(t));
    }
  };

  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    if (const auto quoted = QuotedLiteral(text, i)) {
      addLiteral(*quoted);
      continue;
    }
    const QChar ch = text[i];
    if (StartsWithNoCase(text, i, QLatin1StringView("am/pm")) ||
        StartsWithNoCase(text, i, QLatin1StringView("a/p"))) {
      const qsizetype half = text[i + 1] == u'/' ? 1 : 2;
      Token t;
      t.kind = Kind::AmPmWritten;
      t.text = text.mid(i, half).toString();
      t.pmText = text.mid(i + half + 1, half).toString();
      m_tokens.push_back(std::move(t));
      lastField = Kind::AmPmWritten;
      m_twelveHour = true;
      i += 2 * half + 1;
      continue;
    }
    if (StartsWithNoCase(text, i, QLatin1StringView("ampm"))) {
      add(Kind::AmPmLocale);
      m_twelveHour = true;
      i += 4;
      continue;
    }
    const QChar lower = ch.toLower();
    qsizetype end = i;
    while (end < n && text[end].toLower() == lower) ++end;
    const int run = static_cast<int>(end - i);
    switch (lower.unicode()) {
      case u'd': {
        static constexpr Kind byCount[] = {Kind::Day,     Kind::Day2,      Kind::DayShort,
                                           Kind::DayLong, Kind::ShortDate, Kind::LongDate};
        add(byCount[qMin(run, 6) - 1]);
        break;
      }
      case u'm':
        if (run >= 3) {
          add(run == 3 ? Kind::MonthShort : Kind::MonthLong);
        } else if (lastField == Kind::Hour || lastField == Kind::Hour2) {
          add(run == 1 ? Kind::Minute : Kind::Minute2);
        } else {
          add(run == 1 ? Kind::Month : Kind::Month2);
        }
        break;
      case u'y': add(run <= 2 ? Kind::Year2 : Kind::Year4); break;
      case u'h': add(run == 1 ? Kind::Hour : Kind::Hour2); break;
      case u'n': add(run == 1 ? Kind::Minute : Kind::Minute2); break;
      case u's': add(run == 1 ? Kind::Second : Kind::Second2); break;
      case u'z': add(run < 3 ? Kind::Milli : Kind::Milli3); break;
      case u't': add(run == 1 ? Kind::ShortTime : Kind::LongTime); break;
      case u'c':
        for (int k = 0; k < run; ++k) add(Kind::DateAndTime);
        break;
      case u'/':
        for (int k = 0; k < run; ++k) add(Kind::DateSep);
        break;
      case u':':
        for (int k = 0; k < run; ++k) add(Kind::TimeSep);
        break;
      default: addLiteral(text.mid(i, run)); break;
    }
    i = end;
  }

  if (depth >= kMaxDepth) return;
  auto need = [this, depth](int which, const QString& format) {
    if (!m_nested[which]) {
      m_nested[which].reset(new DateTimeFormat(format, m_settings, depth + 1));
    }
  };
  for (const Token& t : m_tokens) {
    switch (t.kind) {
      case Kind::DateAndTime:
        need(kShortDate, m_settings->shortDateFormat);
        need(kLongTime, m_settings->longTimeFormat);
        break;
      case Kind::ShortDate: need(kShortDate, m_settings->shortDateFormat); break;
      case Kind::LongDate: need(kLongDate, m_settings->longDateFormat); break;
      case Kind::ShortTime: need(kShortTime, m_settings->shortTimeFormat); break;
      case Kind::LongTime: need(kLongTime, m_settings->longTimeFormat); break;
      default: break;
    }
  }
}

const DateTimeFormat& DateTimeFormat::Nested(int which) const { return *m_nested[which]; }

template <typename Sink>
void DateTimeFormat::AppendParts(Sink& out, const Parts& p) const {
  using Kind = Token::Kind;
  const FormatSettings& s = *m_settings;
  const bool pm = p.hour >= 12;
  for (const Token& t : m_tokens) {
    switch (t.kind) {
      case Kind::Literal: out.Text(t.text); break;
      case Kind::Day: AppendNumber(out, p.day, 1); break;
      case Kind::Day2: AppendNumber(out, p.day, 2); break;
      case Kind::DayShort: out.Text(s.shortDayNames[p.DayOfWeek() - 1]); break;
      case Kind::DayLong: out.Text(s.longDayNames[p.DayOfWeek() - 1]); break;
      case Kind::Month: AppendNumber(out, p.month, 1); break;
      case Kind::Month2: AppendNumber(out, p.month, 2); break;
      case Kind::MonthShort: out.Text(s.shortMonthNames[p.month - 1]); break;
      case Kind::MonthLong: out.Text(s.longMonthNames[p.month - 1]); break;
      case Kind::Year2: AppendNumber(out, std::abs(p.year) % 100, 2); break;
      case Kind::Year4: AppendNumber(out, p.year, 4); break;
      case Kind::Hour:
      case Kind::Hour2: {
        int hour = p.hour;
        if (m_twelveHour) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        AppendNumber(out, hour, t.kind == Kind::Hour2 ? 2 : 1);
        break;
      }
      case Kind::Minute: AppendNumber(out, p.minute, 1); break;
      case Kind::Minute2: AppendNumber(out, p.minute, 2); break;
      case Kind::Second: AppendNumber(out, p.second, 1); break;
      case Kind::Second2: AppendNumber(out, p.second, 2); break;
      case Kind::Milli: AppendNumber(out, p.msec, 1); break;
      case Kind::Milli3: AppendNumber(out, p.msec, 3); break;
      case Kind::AmPmWritten: out.Text(pm ? t.pmText : t.text); break;
      case Kind::AmPmLocale: out.Text(pm ? s.pmText : s.amText); break;
      case Kind::DateSep: out.Text(s.dateSeparator); break;
      case Kind::TimeSep: out.Text(s.timeSeparator); break;
      case Kind::DateAndTime:
        if (!m_nested[kShortDate]) break;
        Nested(kShortDate).AppendParts(out, p);
        if (p.hour != 0 || p.minute != 0 || p.second != 0) {
          out.Char(' ');
          Nested(kLongTime).AppendParts(out, p);
        }
        break;
      case Kind::ShortDate:
        if (m_nested[kShortDate]) Nested(kShortDate).AppendParts(out, p);
        break;
      case Kind::LongDate:
        if (m_nested[kLongDate]) Nested(kLongDate).AppendParts(out, p);
        break;
      case Kind::ShortTime:
        if (m_nested[kShortTime]) Nested(kShortTime).AppendParts(out, p);
        break;
      case Kind::LongTime:
        if (m_nested[kLongTime]) Nested(kLongTime).AppendParts(out, p);
        break;
    }
  }
}

void DateTimeFormat::AppendTo(QString& out, double value) const {
  Parts parts;
  if (!Decode(value, parts)) return;
  QStringSink sink{out};
  AppendParts(sink, parts);
}

void DateTimeFormat::AppendUtf8(std::string& out, double value) const {
  Parts parts;
  if (!Decode(value, parts)) return;
  AppendUtf8(out, parts);
}

void DateTimeFormat::AppendUtf8(std::string& out, const Parts& parts) const {
  // Compiled at the first UTF-8 text, not with the pattern: the grid makes patterns
  // that only ever write QStrings.
  if (!m_utf8) CompileUtf8();
  if (m_utf8->Writes(parts)) {
    m_utf8->Run(out, parts);
    return;
  }
  // Literals or names too long for the program's buffer, or a year it does not write:
  // the token walk.
  Utf8Sink sink{out};
  AppendParts(sink, parts);
}

QString DateTimeFormat::Format(double value) const {
  QString out;
  out.reserve(m_pattern.size() + 24);
  AppendTo(out, value);
  return out;
}

QString FormatDateTime(const QString& pattern, double value) {
  return DateTimeFormat(pattern).Format(value);
}

// --- reading ------------------------------------------------------------------------

struct DateTimeFormat::Reading {
  int year = 1899;  // the epoch's date when the pattern holds no date
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int msec = 0;
  int pm = -1;  // -1: no am/pm text read; 0: am; 1: pm
};

namespace {

qsizetype SkipBlanks(QStringView text, qsizetype pos) {
  while (pos < text.size() && text[pos].isSpace()) ++pos;
  return pos;
}

// Where `literal` ends when it stands at `pos`, a blank in it matching any run of blanks;
// -1 when it does not stand there.
qsizetype MatchLiteral(QStringView text, qsizetype pos, QStringView literal) {
  for (const QChar ch : literal) {
    if (ch.isSpace()) {
      const qsizetype after = SkipBlanks(text, pos);
      if (after == pos) return -1;
      pos = after;
    } else {
      if (pos >= text.size() || text[pos].toCaseFolded() != ch.toCaseFolded()) return -1;
      ++pos;
    }
  }
  return pos;
}

}  // namespace

// Tries the tokens from `token` on against the text at `pos`, then `then` with where the
// tokens ended; alternatives (names that share a start, an optional time) are tried in turn.
bool DateTimeFormat::Match(size_t token, QStringView text, qsizetype pos, Reading r,
                           const ReadOn& then) const {
  using Kind = Token::Kind;
  if (token == m_tokens.size()) return then(pos, r);
  const Token& t = m_tokens[token];
  const FormatSettings& s = *m_settings;
  const ReadOn next = [&](qsizetype p, Reading& rr) { return Match(token + 1, text, p, rr, then); };
  const auto number = [&](int minDigits, int maxDigits, int& field) {
    qsizetype p = pos;
    int value = 0;
    while (p < text.size() && p - pos < maxDigits && text[p].isDigit())
      value = value * 10 + text[p++].digitValue();
    if (p - pos < minDigits) return false;
    field = value;
    return next(p, r);
  };
  const auto literal = [&](QStringView word) {
    const qsizetype end = word.isEmpty() ? -1 : MatchLiteral(text, pos, word);
    return end >= 0 && next(end, r);
  };
  const auto names = [&](const auto& longNames, const auto& shortNames, bool isMonth) {
    for (size_t k = 0; k < longNames.size(); ++k) {
      for (const QString* name : {&longNames[k], &shortNames[k]}) {
        if (name->isEmpty() || !text.mid(pos).startsWith(*name, Qt::CaseInsensitive)) continue;
        Reading rr = r;
        if (isMonth) rr.month = static_cast<int>(k) + 1;
        if (next(pos + name->size(), rr)) return true;
      }
    }
    return false;
  };
  const auto nested = [&](int which, const ReadOn& after) {
    return m_nested[which] && Nested(which).Match(0, text, pos, r, after);
  };
  switch (t.kind) {
    case Kind::Literal: return literal(t.text);
    case Kind::Day:
    case Kind::Day2: return number(1, 2, r.day);
    case Kind::Month:
    case Kind::Month2: return number(1, 2, r.month);
    case Kind::MonthShort:
    case Kind::MonthLong: return names(s.longMonthNames, s.shortMonthNames, true);
    case Kind::DayShort:
    case Kind::DayLong: return names(s.longDayNames, s.shortDayNames, false);
    case Kind::Year2: {
      int year = 0;
      const ReadOn century = [&](qsizetype p, Reading& rr) {
        rr.year = year < 50 ? 2000 + year : 1900 + year;
        return next(p, rr);
      };
      qsizetype p = pos;
      while (p < text.size() && p - pos < 2 && text[p].isDigit())
        year = year * 10 + text[p++].digitValue();
      return p - pos == 2 && century(p, r);
    }
    case Kind::Year4: return number(1, 4, r.year);
    case Kind::Hour:
    case Kind::Hour2: return number(1, 2, r.hour);
    case Kind::Minute:
    case Kind::Minute2: return number(1, 2, r.minute);
    case Kind::Second:
    case Kind::Second2: return number(1, 2, r.second);
    case Kind::Milli:
    case Kind::Milli3: return number(1, 3, r.msec);
    case Kind::AmPmWritten:
    case Kind::AmPmLocale: {
      const QString& am = t.kind == Kind::AmPmWritten ? t.text : s.amText;
      const QString& pm = t.kind == Kind::AmPmWritten ? t.pmText : s.pmText;
      for (int half : {0, 1}) {
        const QString& word = half ? pm : am;
        const qsizetype end = word.isEmpty() ? -1 : MatchLiteral(text, pos, word);
        if (end < 0) continue;
        Reading rr = r;
        rr.pm = half;
        if (next(end, rr)) return true;
      }
      return false;
    }
    case Kind::DateSep: return literal(s.dateSeparator);
    case Kind::TimeSep: return literal(s.timeSeparator);
    case Kind::DateAndTime:
      return nested(kShortDate, [&](qsizetype p, Reading& rr) {
        const qsizetype time = SkipBlanks(text, p);
        if (time > p && m_nested[kLongTime] && Nested(kLongTime).Match(0, text, time, rr, next))
          return true;
        return next(p, rr);
      });
    case Kind::ShortDate: return nested(kShortDate, next);
    case Kind::LongDate: return nested(kLongDate, next);
    case Kind::ShortTime: return nested(kShortTime, next);
    case Kind::LongTime: return nested(kLongTime, next);
  }
  return false;
}

std::optional<double> DateTimeFormat::Read(QStringView text) const {
  text = text.trimmed();
  Reading read;
  const bool matched = Match(0, text, 0, Reading(), [&](qsizetype end, Reading& r) {
    if (end != text.size()) return false;
    read = r;
    return true;
  });
  if (!matched) return std::nullopt;
  if (read.pm >= 0) {
    if (read.hour < 1 || read.hour > 12) return std::nullopt;
    read.hour = read.hour % 12 + (read.pm ? 12 : 0);
  }
  if (!CivilCalendar::IsValid(read.year, read.month, read.day) || read.hour > 23 ||
      read.minute > 59 || read.second > 59)
    return std::nullopt;
  const qint64 days = CivilCalendar::DaysFromDate(read.year, read.month, read.day);
  const qint64 ms = ((read.hour * 60 + read.minute) * 60 + read.second) * 1000LL + read.msec;
  return CivilCalendar::Compose(days, ms);
}
