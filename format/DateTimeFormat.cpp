#include "DateTimeFormat.h"

#include "PatternQuote.h"
#include "CivilCalendar.h"
#include "TextSink.h"

#include <charconv>
#include <cmath>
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
struct DateTimeFormat::Utf8Program {
  enum class Op : quint8 {
    Bytes,       // text[a] as it is
    Number,      // field a, at least b digits
    Hour,        // the hour, at least b digits; 12-hour clock when a is 1
    Pick,        // text[a + index]: a name by the day of the week or month (field b)
    AmPm,        // text[a] before noon, text[a + 1] after
    SkipAtMidnight  // when hours, minutes and seconds are all 0, jump over the next a steps
  };
  enum Field : quint8 { kDay, kMonth, kYear, kYear2, kMinute, kSecond, kMsec, kDayOfWeek };
  struct Step {
    Op op;
    quint8 b;
    quint16 a;
  };
  std::vector<Step> steps;
  std::vector<std::string> texts;

  quint16 AddText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    texts.emplace_back(utf8.constData(), static_cast<size_t>(utf8.size()));
    return static_cast<quint16>(texts.size() - 1);
  }
  void AddBytes(const QString& text) {
    if (text.isEmpty()) return;
    if (!steps.empty() && steps.back().op == Op::Bytes) {
      texts[steps.back().a] += text.toUtf8().toStdString();
      return;
    }
    steps.push_back({Op::Bytes, 0, AddText(text)});
  }
  template <typename Names>
  quint16 AddNames(const Names& names) {
    const quint16 first = static_cast<quint16>(texts.size());
    for (const QString& name : names) AddText(name);
    return first;
  }

  static int FieldOf(const Parts& p, int field) {
    switch (field) {
      case kDay: return p.day;
      case kMonth: return p.month;
      case kYear: return p.year;
      case kYear2: return std::abs(p.year) % 100;
      case kMinute: return p.minute;
      case kSecond: return p.second;
      case kMsec: return p.msec;
      default: return p.dayOfWeek;
    }
  }

  void Run(std::string& out, const Parts& p) const;
};

namespace {

// "00" to "99": the two digits of a number below 100, looked up rather than divided.
constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes into a small buffer on the stack, handed to the string in one piece: a cell's
// date-time is a handful of short pieces, and appending each to the string costs more
// than writing it.
class ByteBuffer {
public:
  explicit ByteBuffer(std::string& out) : m_out(out) {}
  ~ByteBuffer() { Flush(); }
  void Bytes(const char* data, size_t size) {
    if (m_size + size > sizeof m_bytes) {
      Flush();
      if (size > sizeof m_bytes) {
        m_out.append(data, size);
        return;
      }
    }
    // Separators and blanks are single bytes: no call for those.
    if (size == 1) m_bytes[m_size] = *data;
    else std::memcpy(m_bytes + m_size, data, size);
    m_size += size;
  }
  void Number(int value, int minDigits) {
    char* p = Room(16);
    if (value >= 0 && value < 100 && minDigits <= 2) {
      if (value >= 10 || minDigits == 2) {
        p[0] = kTwoDigits[2 * value];
        p[1] = kTwoDigits[2 * value + 1];
        m_size += 2;
      } else {
        p[0] = static_cast<char>('0' + value);
        m_size += 1;
      }
      return;
    }
    if (value >= 100 && value < 10000 && minDigits <= 4) {
      const int high = value / 100;
      const int low = value % 100;
      if (high >= 10 || minDigits == 4) {
        *p++ = kTwoDigits[2 * high];
        ++m_size;
      }
      p[0] = kTwoDigits[2 * high + 1];
      p[1] = kTwoDigits[2 * low];
      p[2] = kTwoDigits[2 * low + 1];
      m_size += 3;
      return;
    }
    Flush();
    Utf8Sink sink{m_out};
    AppendNumber(sink, value, minDigits);
  }

private:
  char* Room(size_t size) {
    if (m_size + size > sizeof m_bytes) Flush();
    return m_bytes + m_size;
  }
  void Flush() {
    m_out.append(m_bytes, m_size);
    m_size = 0;
  }
  std::string& m_out;
  char m_bytes[96];
  size_t m_size = 0;
};

}  // namespace

void DateTimeFormat::Utf8Program::Run(std::string& out, const Parts& p) const {
  ByteBuffer buffer(out);
  const size_t n = steps.size();
  for (size_t i = 0; i < n; ++i) {
    const Step& s = steps[i];
    switch (s.op) {
      case Op::Bytes: {
        const std::string& text = texts[s.a];
        buffer.Bytes(text.data(), text.size());
        break;
      }
      case Op::Number: buffer.Number(FieldOf(p, s.a), s.b); break;
      case Op::Hour: {
        int hour = p.hour;
        if (s.a) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        buffer.Number(hour, s.b);
        break;
      }
      case Op::Pick: {
        const std::string& text = texts[s.a + FieldOf(p, s.b) - 1];
        buffer.Bytes(text.data(), text.size());
        break;
      }
      case Op::AmPm: {
        const std::string& text = texts[s.a + (p.hour >= 12 ? 1 : 0)];
        buffer.Bytes(text.data(), text.size());
        break;
      }
      case Op::SkipAtMidnight:
        if (p.hour == 0 && p.minute == 0 && p.second == 0) i += s.a;
        break;
    }
  }
}

void DateTimeFormat::CompileUtf8() const {
  m_utf8 = std::make_unique<Utf8Program>();
  Utf8Program& program = *m_utf8;
  using Op = Utf8Program::Op;
  using Kind = Token::Kind;
  // Appends the steps of `format`, its nested formats flattened in place.
  auto compile = [&program](const DateTimeFormat& format, auto& self) -> void {
    const FormatSettings& s = *format.m_settings;
    auto number = [&program](int field, int digits) {
      program.steps.push_back({Op::Number, static_cast<quint8>(digits), static_cast<quint16>(field)});
    };
    auto pick = [&program](quint8 field, const auto& names) {
      program.steps.push_back({Op::Pick, field, program.AddNames(names)});
    };
    auto nested = [&](int which) {
      if (format.m_nested[which]) self(*format.m_nested[which], self);
    };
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
        case Kind::Hour:
        case Kind::Hour2:
          program.steps.push_back({Op::Hour, static_cast<quint8>(t.kind == Kind::Hour2 ? 2 : 1),
                                   static_cast<quint16>(format.m_twelveHour ? 1 : 0)});
          break;
        case Kind::Minute: number(Utf8Program::kMinute, 1); break;
        case Kind::Minute2: number(Utf8Program::kMinute, 2); break;
        case Kind::Second: number(Utf8Program::kSecond, 1); break;
        case Kind::Second2: number(Utf8Program::kSecond, 2); break;
        case Kind::Milli: number(Utf8Program::kMsec, 1); break;
        case Kind::Milli3: number(Utf8Program::kMsec, 3); break;
        case Kind::AmPmWritten:
        case Kind::AmPmLocale: {
          const bool written = t.kind == Kind::AmPmWritten;
          const quint16 first = program.AddText(written ? t.text : s.amText);
          program.AddText(written ? t.pmText : s.pmText);
          program.steps.push_back({Op::AmPm, 0, first});
          break;
        }
        case Kind::DateSep: program.AddBytes(s.dateSeparator); break;
        case Kind::TimeSep: program.AddBytes(s.timeSeparator); break;
        case Kind::DateAndTime: {
          if (!format.m_nested[kShortDate]) break;
          nested(kShortDate);
          const size_t skip = program.steps.size();
          program.steps.push_back({Op::SkipAtMidnight, 0, 0});
          // The steps after the jump start afresh: the blank is not merged into the date.
          program.steps.push_back({Op::Bytes, 0, program.AddText(QStringLiteral(" "))});
          nested(kLongTime);
          program.steps[skip].a = static_cast<quint16>(program.steps.size() - skip - 1);
          // Bytes after the time must not be merged into the time's last run either.
          program.steps.push_back({Op::Bytes, 0, program.AddText(QString())});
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
  m_utf8->Run(out, parts);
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
