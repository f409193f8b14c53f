#include "DateTimeFormat.h"

#include "PatternQuote.h"
#include "CivilCalendar.h"
#include "DigitText.h"
#include "TextSink.h"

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

// A pattern as steps over the decoded parts: runs of bytes, numbers, and texts picked
// from a table by a part (names, am/pm). "c" leaves out its blank and time at midnight:
// a step that jumps over the steps that write them.
//
// A cell's text is written into a buffer on the stack and handed to the string in one
// piece; the program knows the most bytes it can write, so no step checks for room.
struct DateTimeFormat::Utf8Program {
  enum class Op : quint8 {
    Short,          // `inline` bytes, `size` of them
    Bytes,          // text[a] as it is
    Number,         // field `field`, at least `size` digits
    Pick,           // text[a + field value - 1]: a name by the day of the week or month
    AmPm,           // text[a] before noon, text[a + 1] after
    SkipAtMidnight  // when hours, minutes and seconds are all 0, jump over the next a steps
  };
  // The numbers a step may write, worked out once per value (see Fields).
  enum Field : quint8 {
    kDay,
    kMonth,
    kYear,
    kYear2,
    kHour,
    kHour12,
    kMinute,
    kSecond,
    kMsec,
    kDayOfWeek,
    kFieldCount
  };
  static constexpr size_t kShort = 8;
  struct Step {
    Op op;
    quint8 size = 0;
    quint8 field = 0;
    bool joins = true;  // Short and Bytes: later bytes may be added to this step
    quint32 a = 0;
    char bytes[kShort] = {};
  };
  // Room for a number of any int value, sign and padding included.
  static constexpr size_t kNumberRoom = 16;
  // The stack buffer; patterns whose text may be longer take the token walk.
  static constexpr size_t kBufferSize = 256;
  // A text a step writes: names and am/pm are short, and one of kPiece bytes or fewer
  // is copied as a whole block, padding and all.
  static constexpr size_t kPiece = 16;
  struct Text {
    std::string bytes;
    char padded[kPiece] = {};

    explicit Text(std::string text) : bytes(std::move(text)) {
      if (bytes.size() <= kPiece) std::memcpy(padded, bytes.data(), bytes.size());
    }
    size_t Room() const { return std::max(bytes.size(), kPiece); }
    char* CopyTo(char* p) const {
      if (bytes.size() <= kPiece) std::memcpy(p, padded, kPiece);
      else std::memcpy(p, bytes.data(), bytes.size());
      return p + bytes.size();
    }
  };
  std::vector<Step> steps;
  std::vector<Text> texts;
  size_t maxBytes = 0;

  quint32 AddText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    texts.emplace_back(std::string(utf8.constData(), static_cast<size_t>(utf8.size())));
    return static_cast<quint32>(texts.size() - 1);
  }
  // Bytes written as they stand; joined to the step before when that writes bytes too.
  void AddBytes(const QString& text) {
    if (text.isEmpty()) return;
    const QByteArray utf8 = text.toUtf8();
    std::string bytes(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!steps.empty() && steps.back().joins &&
        (steps.back().op == Op::Short || steps.back().op == Op::Bytes)) {
      Step& last = steps.back();
      bytes.insert(0, last.op == Op::Short ? std::string(last.bytes, last.size)
                                           : texts[last.a].bytes);
      steps.pop_back();
    }
    Step step;
    if (bytes.size() <= kShort) {
      step.op = Op::Short;
      step.size = static_cast<quint8>(bytes.size());
      std::memcpy(step.bytes, bytes.data(), bytes.size());
    } else {
      step.op = Op::Bytes;
      texts.emplace_back(std::move(bytes));
      step.a = static_cast<quint32>(texts.size() - 1);
    }
    steps.push_back(step);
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
      switch (s.op) {
        case Op::Short: maxBytes += kShort; break;  // copied as a whole word
        case Op::Bytes: maxBytes += texts[s.a].Room(); break;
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
  bool Fits() const { return maxBytes <= kBufferSize; }

  static void Fields(const Parts& p, int (&f)[kFieldCount]) {
    f[kDay] = p.day;
    f[kMonth] = p.month;
    f[kYear] = p.year;
    f[kYear2] = std::abs(p.year) % 100;
    f[kHour] = p.hour;
    f[kHour12] = p.hour % 12 == 0 ? 12 : p.hour % 12;
    f[kMinute] = p.minute;
    f[kSecond] = p.second;
    f[kMsec] = p.msec;
    f[kDayOfWeek] = p.dayOfWeek;
  }

  void Run(std::string& out, const Parts& p) const;
};

namespace {

using DigitText::kTwoDigits;

// Writes value with at least minDigits digits at p; gives the end. Day, month, time
// and year fields take the first two branches.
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
      case Op::Short:
        std::memcpy(p, s->bytes, kShort);
        p += s->size;
        break;
      case Op::Bytes: p = texts[s->a].CopyTo(p); break;
      case Op::Number: p = PutNumber(p, f[s->field], s->size); break;
      case Op::Pick: p = texts[s->a + static_cast<quint32>(f[s->field] - 1)].CopyTo(p); break;
      case Op::AmPm: p = texts[s->a + (parts.hour >= 12 ? 1 : 0)].CopyTo(p); break;
      case Op::SkipAtMidnight:
        if (parts.hour == 0 && parts.minute == 0 && parts.second == 0) s += s->a;
        break;
    }
  }
  out.append(buffer, static_cast<size_t>(p - buffer));
}

void DateTimeFormat::CompileUtf8() const {
  m_utf8 = std::make_unique<Utf8Program>();
  Utf8Program& program = *m_utf8;
  using Op = Utf8Program::Op;
  using Kind = Token::Kind;
  using Step = Utf8Program::Step;
  // Appends the steps of `format`, its nested formats flattened in place.
  auto compile = [&program](const DateTimeFormat& format, auto& self) -> void {
    const FormatSettings& s = *format.m_settings;
    auto number = [&program](quint8 field, int digits) {
      Step step;
      step.op = Op::Number;
      step.size = static_cast<quint8>(digits);
      step.field = field;
      program.steps.push_back(step);
    };
    auto pick = [&program](quint8 field, const auto& names) {
      Step step;
      step.op = Op::Pick;
      step.field = field;
      step.a = program.AddNames(names);
      program.steps.push_back(step);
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
        case Kind::Year4: number(Utf8Program::kYear, 4); break;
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
          Step step;
          step.op = Op::AmPm;
          step.a = program.AddText(written ? t.text : s.amText);
          program.AddText(written ? t.pmText : s.pmText);
          program.steps.push_back(step);
          break;
        }
        case Kind::DateSep: program.AddBytes(s.dateSeparator); break;
        case Kind::TimeSep: program.AddBytes(s.timeSeparator); break;
        case Kind::DateAndTime: {
          if (!format.m_nested[kShortDate]) break;
          nested(kShortDate);
          const size_t skip = program.steps.size();
          Step jump;
          jump.op = Op::SkipAtMidnight;
          program.steps.push_back(jump);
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
  parts.dayOfWeek = CivilCalendar::DayOfWeek(days);
  parts.hour = static_cast<int>(msecs / 3600000);
  parts.minute = static_cast<int>(msecs / 60000 % 60);
  parts.second = static_cast<int>(msecs / 1000 % 60);
  parts.msec = static_cast<int>(msecs % 1000);
  return true;
}

namespace {

// Two decimal digits at text, or -1.
int TwoDigits(const char* text) {
  const unsigned high = static_cast<unsigned char>(text[0]) - unsigned{'0'};
  const unsigned low = static_cast<unsigned char>(text[1]) - unsigned{'0'};
  return high < 10 && low < 10 ? static_cast<int>(high * 10 + low) : -1;
}

}  // namespace

bool DateTimeFormat::DecodeIso(std::string_view text, Parts& parts) {
  constexpr size_t kDate = 10;      // "YYYY-MM-DD"
  constexpr size_t kDateTime = 19;  // "YYYY-MM-DD HH:MM:SS"
  if (text.size() != kDate && text.size() != kDateTime) return false;
  const char* s = text.data();
  const int century = TwoDigits(s);
  const int yearOfCentury = TwoDigits(s + 2);
  const int month = TwoDigits(s + 5);
  const int day = TwoDigits(s + 8);
  if ((century | yearOfCentury | month | day) < 0 || s[4] != '-' || s[7] != '-') return false;
  const int year = century * 100 + yearOfCentury;
  if (!CivilCalendar::IsValid(year, month, day)) return false;
  int hour = 0, minute = 0, second = 0;
  if (text.size() == kDateTime) {
    hour = TwoDigits(s + 11);
    minute = TwoDigits(s + 14);
    second = TwoDigits(s + 17);
    if (s[10] != ' ' || s[13] != ':' || s[16] != ':' || (hour | minute | second) < 0 ||
        hour > 23 || minute > 59 || second > 59)
      return false;
  }
  parts.year = year;
  parts.month = month;
  parts.day = day;
  parts.dayOfWeek = CivilCalendar::DayOfWeek(CivilCalendar::DaysFromDate(year, month, day));
  parts.hour = hour;
  parts.minute = minute;
  parts.second = second;
  parts.msec = 0;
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
      case Kind::DayShort: out.Text(s.shortDayNames[p.dayOfWeek - 1]); break;
      case Kind::DayLong: out.Text(s.longDayNames[p.dayOfWeek - 1]); break;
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
  if (m_utf8->Fits()) {
    m_utf8->Run(out, parts);
    return;
  }
  // Literals or names too long for the program's buffer: the token walk.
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
