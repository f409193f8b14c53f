/*
 * Builds the regional settings from a QLocale and keeps the set for the default locale ready for
 * reuse. FromLocale first finds the date and time separators in Qt's own format strings, then
 * passes them to TranslateQtFormat, which needs them to tell a separator from other punctuation.
 * Current holds one shared object and its locale in statics and swaps in a new object when the
 * default locale differs, so holders of the old one keep theirs unchanged.
 */
#include "FormatSettings.h"

namespace {

// The separator is taken from the format itself rather than guessed from the locale
// name: QLocale has no date-separator property, and the format is what the user sees.
QString FirstSeparator(const QString& qtFormat, const QString& fallback) {
  // Quoted text is skipped, so a literal cannot supply the separator. A doubled quote flips the
  // flag twice and leaves it as it was.
  bool quoted = false;
  for (const QChar ch : qtFormat) {
    if (ch == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted || ch.isLetter() || ch.isSpace()) continue;
    return QString(ch);
  }
  return fallback;
}

int RunLength(const QString& text, qsizetype at) {
  const QChar ch = text.at(at);
  qsizetype end = at;
  while (end < text.size() && text.at(end) == ch) ++end;
  return static_cast<int>(end - at);
}

void AppendQuoted(QString& out, const QString& literal) {
  if (literal.isEmpty()) return;
  // A literal containing a double quote is wrapped in single quotes, so that its own character
  // does not close it.
  const QChar quote = literal.contains(u'"') ? u'\'' : u'"';
  out += quote;
  out += literal;
  out += quote;
}

}  // namespace

// Walks the format run by run. With ":" as time separator, "h:mm:ss AP t" gives h, ":", nn, ":",
// ss, a blank, ampm and a blank; the t then removes that last blank, which leaves "h:nn:ss ampm".
QString FormatSettings::TranslateQtFormat(const QString& qtFormat, const QString& dateSeparator,
                                          const QString& timeSeparator, bool widenYear) {
  QString out;
  qsizetype i = 0;
  const qsizetype n = qtFormat.size();
  while (i < n) {
    const QChar ch = qtFormat.at(i);
    if (ch == u'\'') {
      // Qt quotes literals with ' and doubles it for a quote character.
      QString literal;
      ++i;
      while (i < n) {
        if (qtFormat.at(i) == u'\'') {
          if (i + 1 < n && qtFormat.at(i + 1) == u'\'') {
            literal += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        literal += qtFormat.at(i++);
      }
      // Two quotes side by side outside a literal end up here as an empty literal and stand for
      // one quote character.
      if (literal.isEmpty()) literal = QStringLiteral("'");
      AppendQuoted(out, literal);
      continue;
    }
    const int run = RunLength(qtFormat, i);
    switch (ch.unicode()) {
      case u'd': out += QString(qMin(run, 4), u'd'); break;
      // Months take m because minutes become n below; Qt's notation tells the two apart by case
      // alone.
      case u'M': out += QString(qMin(run, 4), u'm'); break;
      case u'y':
        // A run of two stays short unless widenYear is set; other runs give four digits. "M/d/yy"
        // thus becomes "m/d/yyyy" when widened.
        out += (run == 2 && !widenYear) ? QStringLiteral("yy") : QStringLiteral("yyyy");
        break;
      case u'h':
      case u'H': out += run >= 2 ? QStringLiteral("hh") : QStringLiteral("h"); break;
      case u'm': out += run >= 2 ? QStringLiteral("nn") : QStringLiteral("n"); break;
      case u's': out += run >= 2 ? QStringLiteral("ss") : QStringLiteral("s"); break;
      case u'z': out += run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z"); break;
      case u'A':
      case u'a': {
        out += QStringLiteral("ampm");
        const bool pairedWithP =
            i + 1 < n && (qtFormat.at(i + 1) == u'P' || qtFormat.at(i + 1) == u'p');
        i += pairedWithP ? 2 : 1;
        continue;
      }
      case u't':
        // Time zone: a stored date-time has none; drop it with the blank before it.
        while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
        break;
      default:
        // The date separator is tested first. If both separators are ".", a time format gets "/"
        // too, which still stands for the same character.
        if (QString(ch) == dateSeparator && !ch.isLetter()) {
          out += QString(run, u'/');
        } else if (QString(ch) == timeSeparator && !ch.isLetter()) {
          out += QString(run, u':');
        } else if (ch.isLetter() || ch == u'/' || ch == u':' || ch == u'"') {
          // These characters would mean something in the target notation, so they are quoted when
          // they are plain text, such as the letters between the fields of a Chinese date.
          AppendQuoted(out, QString(run, ch));
        } else {
          out += QString(run, ch);
        }
        break;
    }
    i += run;
  }
  while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
  return out;
}

FormatSettings FormatSettings::FromLocale(const QLocale& locale) {
  FormatSettings s;
  s.locale = locale;
  s.decimalSeparator = locale.decimalPoint();
  s.thousandSeparator = locale.groupSeparator();
  s.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
  const QString qtShortDate = locale.dateFormat(QLocale::ShortFormat);
  const QString qtLongTime = locale.timeFormat(QLocale::LongFormat);
  s.dateSeparator = FirstSeparator(qtShortDate, QStringLiteral("/"));
  s.timeSeparator = FirstSeparator(qtLongTime, QStringLiteral(":"));
  s.shortDateFormat = TranslateQtFormat(qtShortDate, s.dateSeparator, s.timeSeparator, true);
  s.longDateFormat = TranslateQtFormat(locale.dateFormat(QLocale::LongFormat), s.dateSeparator,
                                       s.timeSeparator, false);
  s.shortTimeFormat = TranslateQtFormat(locale.timeFormat(QLocale::ShortFormat), s.dateSeparator,
                                        s.timeSeparator, false);
  s.longTimeFormat = TranslateQtFormat(qtLongTime, s.dateSeparator, s.timeSeparator, false);
  s.amText = locale.amText();
  s.pmText = locale.pmText();
  for (int m = 0; m < 12; ++m) {
    s.shortMonthNames[m] = locale.monthName(m + 1, QLocale::ShortFormat);
    s.longMonthNames[m] = locale.monthName(m + 1, QLocale::LongFormat);
  }
  for (int d = 0; d < 7; ++d) {
    s.shortDayNames[d] = locale.dayName(d + 1, QLocale::ShortFormat);
    s.longDayNames[d] = locale.dayName(d + 1, QLocale::LongFormat);
  }
  return s;
}

std::shared_ptr<const FormatSettings> FormatSettings::Current() {
  // Everything runs on the GUI thread; the cache only spares rebuilding the name
  // tables on every call of the free formatting functions.
  static std::shared_ptr<const FormatSettings> cached;
  static QLocale cachedLocale;
  const QLocale now;
  // While the locale stays equal the same object is returned, so callers can detect a change by
  // comparing pointers.
  if (!cached || !(now == cachedLocale)) {
    cached = std::make_shared<const FormatSettings>(FromLocale(now));
    cachedLocale = now;
  }
  return cached;
}
