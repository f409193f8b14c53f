/*
 * Reads a column's stored value as text, number, boolean or date-time, and turns typed or computed
 * input back into a value to store. Reading goes by the column's kind first and by the kind of the
 * stored value second, because the two may disagree. Date-time columns pass through one pair of
 * helpers that settles what counts as a date and which years are accepted. The setters convert,
 * hand over to one another where kinds differ, and end in SetValue, so bad input throws before the
 * dataset is touched. The display words and the date pattern serve both directions: changing them
 * also changes which typed text is understood.
 */
#include "TField.h"

#include "CivilCalendar.h"
#include "DateTimeFormat.h"
#include "EDatabaseError.h"
#include "TDataSet.h"
#include "TDateTimeText.h"
#include "TFloatText.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <limits>
#include <optional>

namespace {

bool IsIntegerKind(TFieldType t) {
  return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc;
}
bool IsFloatKind(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD; }
bool IsDateKind(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }
// ftUnknown counts as text, so its values read as stored and SetAsString keeps what was typed,
// outer blanks included.
bool IsTextKind(TFieldType t) {
  return t == ftString || t == ftMemo || t == ftFmtMemo || t == ftUnknown;
}

// What a grid shows for the kinds it does not show the value of; null for the others.
const char* ShownByName(TFieldType t) {
  // ftBytes and ftVarBytes are absent because AsString already gives their names in place of a
  // value.
  switch (t) {
    case ftBlob: return "(Blob)";
    case ftMemo: return "(Memo)";
    case ftGraphic: return "(Graphic)";
    case ftFmtMemo: return "(FmtMemo)";
    case ftParadoxOle: return "(ParadoxOle)";
    case ftDBaseOle: return "(DBaseOle)";
    case ftTypedBinary: return "(TypedBinary)";
    default: return nullptr;
  }
}

// Any type other than ftDate and ftTime comes out as DateTime, so callers ask IsDateKind first.
TDateTimeText::Kind DateKind(TFieldType t) {
  return t == ftDate   ? TDateTimeText::Date
         : t == ftTime ? TDateTimeText::Time
                       : TDateTimeText::DateTime;
}

// A stored value's own text, whatever the column's kind.
QString PlainText(const TFieldValue& v) {
  switch (v.kind) {
    case TFieldValue::Null: return QString();
    case TFieldValue::Integer: return QString::number(v.integer);
    case TFieldValue::Float: return TFloatText::General(v.real);
    // Text and Blob both land here: a blob is decoded as UTF-8 like any text.
    default: return QString::fromUtf8(v.bytes);
  }
}

// A whole text that is one number (blanks aside), read without regional settings.
std::optional<double> TextNumber(const QByteArray& text) {
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

// Gives nothing for null, for a blob and for a text outside the two lists, which leaves the
// fallback to the caller: AsString shows the stored text, AsBoolean says false. Numbers are looser
// than texts: a stored number 2 is true, but the text "2" is on neither list. Blanks and letter
// case do not matter, so " Yes " is true.
std::optional<bool> StoredBoolean(const TFieldValue& v) {
  switch (v.kind) {
    case TFieldValue::Integer: return v.integer != 0;
    case TFieldValue::Float: return v.real != 0;
    case TFieldValue::Text: {
      const QByteArray t = v.bytes.trimmed().toLower();
      if (t == "true" || t == "t" || t == "yes" || t == "y" || t == "1") return true;
      if (t == "false" || t == "f" || t == "no" || t == "n" || t == "0") return false;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

// Only these can be written as four-digit years and read back.
QString OutsideDates(const QString& text) {
  return QStringLiteral("'%1' is outside the dates 0001-01-01 to 9999-12-31").arg(text);
}

// The bounds are tested before the cast because converting a double that does not fit a qint64 is
// undefined in C++. The limit is 2^63, the first value too large, so such numbers stop at the
// nearest end of the range. Inside it the fraction is cut toward zero: -2.9 gives -2.
qint64 TruncateToInt64(double d) {
  if (std::isnan(d)) return 0;
  if (d >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
  if (d <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(d);
}

}  // namespace

// The dataset is kept as a plain pointer and is not owned. A field made without one must be read
// through the forms that take a value; the setters need the dataset, since SetValue writes through
// it.
TField::TField(TDataSet* dataSet, int index, QString fieldName, TFieldType type, int size)
    : m_dataSet(dataSet), m_index(index), m_fieldName(std::move(fieldName)), m_dataType(type),
      m_size(size), m_currency(type == ftCurrency) {}

QString TField::DisplayName() const {
  return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel;
}

namespace {

// A stored date-time as its number, whatever its year; nothing when it is null or no
// date-time at all.
std::optional<double> AnyDateValue(const TFieldValue& v, TFieldType type) {
  // In a date column the number 36526.75 becomes 36526, in a time column 0.75. The year is not
  // checked here, so callers must do that themselves or go through DateValue.
  switch (v.kind) {
    case TFieldValue::Integer:
    case TFieldValue::Float: {
      // A number in a date-time column is taken as the day number itself.
      const double d = v.kind == TFieldValue::Integer ? double(v.integer) : v.real;
      // Infinity and not-a-number name no day, so they count as no date-time and AsString shows
      // them as stored.
      if (!std::isfinite(d)) return std::nullopt;
      return TDateTimeText::Keep(d, DateKind(type));
    }
    case TFieldValue::Text: return TDateTimeText::ParseUtf8(v.bytes, DateKind(type));
    default: return std::nullopt;
  }
}

// The stored date-time's number when it lies in the years a date-time may have.
std::optional<double> DateValue(const TFieldValue& v, TFieldType type) {
  // Null, unreadable and out-of-range values all come back as nothing. A caller that must tell
  // null from the rest has to test the stored value itself, as AsString does before it gets here.
  const auto d = AnyDateValue(v, type);
  if (d && !TDateTimeText::InRange(*d)) return std::nullopt;
  return d;
}

}  // namespace

// SetAsString reads typed dates with this pattern too, so a new DisplayFormat changes the accepted
// input as well as the display.
QString TField::DateTimePattern() const {
  if (!m_displayFormat.isEmpty()) return m_displayFormat;
  return m_dataType == ftDate   ? QStringLiteral("ddddd")
         : m_dataType == ftTime ? QStringLiteral("tt")
                                : QStringLiteral("c");
}

bool TField::IsNull() const { return Value().IsNull(); }

QString TField::TrueWord() const {
  if (m_displayValues.isEmpty()) return QStringLiteral("True");
  // With "Yes;No" the separator is at 3: the true word is the first 3 characters, "Yes", and
  // FalseWord takes everything from position 4, "No".
  const int semi = m_displayValues.indexOf(u';');
  return semi < 0 ? m_displayValues : m_displayValues.left(semi);
}

QString TField::FalseWord() const {
  if (m_displayValues.isEmpty()) return QStringLiteral("False");
  const int semi = m_displayValues.indexOf(u';');
  // Without a separator there is no false word, so a stored false reads as an empty text although
  // it is not null.
  return semi < 0 ? QString() : m_displayValues.mid(semi + 1);
}

QString TField::AsString() const { return AsString(Value()); }

QString TField::AsString(const TFieldValue& v) const {
  // The bytes kinds are answered before the null test, which is why a null in them still reads as
  // "(Bytes)" or "(VarBytes)".
  if (m_dataType == ftBytes) return QStringLiteral("(Bytes)");
  if (m_dataType == ftVarBytes) return QStringLiteral("(VarBytes)");
  if (v.IsNull()) return QString();
  if (m_dataType == ftBoolean) {
    if (const auto b = StoredBoolean(v)) return *b ? TrueWord() : FalseWord();
    return PlainText(v);
  }
  if (IsDateKind(m_dataType)) {
    // A value that is no date-time in the accepted years drops out of this block to PlainText and
    // shows as stored. The number 36526 in a date column is one and reads "2000-01-01".
    if (const auto d = DateValue(v, m_dataType))
      return TDateTimeText::Format(*d, DateKind(m_dataType));
  }
  return PlainText(v);
}

QByteArray TField::AsUtf8() const { return AsUtf8(Value()); }

// Must give the same text as AsString for every value, so a rule changed in one has to change in
// the other. Kinds shown by a fixed name or a display word simply go through AsString.
QByteArray TField::AsUtf8(const TFieldValue& v) const {
  if (m_dataType == ftBytes || m_dataType == ftVarBytes || m_dataType == ftBoolean)
    return AsString(v).toUtf8();
  if (v.IsNull()) return QByteArray();
  if (IsDateKind(m_dataType)) {
    if (const auto d = DateValue(v, m_dataType))
      return TDateTimeText::FormatUtf8(*d, DateKind(m_dataType));
  }
  // Every other value shows as it is stored; text is already UTF-8.
  switch (v.kind) {
    case TFieldValue::Integer: return QByteArray::number(v.integer);
    case TFieldValue::Float: return TFloatText::GeneralUtf8(v.real);
    default: return v.bytes;
  }
}

double TField::AsFloat() const { return AsFloat(Value()); }

double TField::AsFloat(const TFieldValue& v) const {
  if (m_dataType == ftBytes || m_dataType == ftVarBytes) return 0;
  if (m_dataType == ftBoolean) return AsBoolean(v) ? 1 : 0;
  // AsDateTime sends the other kinds back to AsFloat. The two test IsDateKind in opposite senses,
  // so the calls cannot go round in a circle.
  if (IsDateKind(m_dataType)) return AsDateTime(v);
  switch (v.kind) {
    case TFieldValue::Integer: return double(v.integer);
    case TFieldValue::Float: return v.real;
    case TFieldValue::Text: return TextNumber(v.bytes).value_or(0);
    default: return 0;
  }
}

qint64 TField::AsLargeInt() const {
  const TFieldValue& v = Value();
  if (m_dataType == ftBytes || m_dataType == ftVarBytes) return 0;
  if (m_dataType == ftBoolean) return AsBoolean() ? 1 : 0;
  if (IsDateKind(m_dataType)) return TruncateToInt64(AsDateTime());
  switch (v.kind) {
    case TFieldValue::Integer: return v.integer;
    case TFieldValue::Float: return TruncateToInt64(v.real);
    case TFieldValue::Text: {
      bool ok = false;
      // Whole numbers are tried as integers first because a double holds them exactly only up to
      // 2^53: "9007199254740993" would come back ending in 2. A text such as "12.7" fails here and
      // goes through the double below, giving 12.
      const qint64 n = v.bytes.trimmed().toLongLong(&ok);
      if (ok) return n;
      return TruncateToInt64(TextNumber(v.bytes).value_or(0));
    }
    default: return 0;
  }
}

bool TField::AsBoolean() const { return AsBoolean(Value()); }

bool TField::AsBoolean(const TFieldValue& v) const {
  // Boolean and text columns go by the word lists, so the text "7" is false there. In the other
  // kinds the numeric value decides, and the same text in an integer column is true.
  if (m_dataType == ftBoolean || IsTextKind(m_dataType)) return StoredBoolean(v).value_or(false);
  return AsFloat(v) != 0;
}

double TField::AsDateTime() const { return AsDateTime(Value()); }

double TField::AsDateTime(const TFieldValue& v) const {
  if (!IsDateKind(m_dataType)) return AsFloat(v);
  // The 0 given for a missing date is also the number of 1899-12-30 at midnight. Use DateTimeValue
  // where the two must be told apart.
  return DateValue(v, m_dataType).value_or(0);
}

std::optional<TExactDecimal> TField::ExactDecimal() const { return ExactDecimal(Value()); }

std::optional<TExactDecimal> TField::ExactDecimal(const TFieldValue& v) const {
  if (!IsFloatKind(m_dataType)) return std::nullopt;
  // Null and stored numbers stop here: a double has already lost whatever digits it could not
  // hold, so only a stored text can still give them all.
  if (v.kind != TFieldValue::Text) return std::nullopt;
  return TExactDecimal::Parse(std::string_view(v.bytes.constData(), size_t(v.bytes.size())));
}

std::optional<double> TField::DateTimeValue() const {
  if (!IsDateKind(m_dataType)) return std::nullopt;
  return DateValue(Value(), m_dataType);
}

std::optional<DateTimeFormat::Parts> TField::DateTimeParts() const {
  return DateTimeParts(Value());
}

std::optional<DateTimeFormat::Parts> TField::DateTimeParts(const TFieldValue& stored) const {
  if (!IsDateKind(m_dataType)) return std::nullopt;
  DateTimeFormat::Parts parts;
  // A date-time in the form it is stored in, nearly every one, is read straight into its
  // parts, without its day number in between.
  if (m_dataType == ftDateTime && stored.kind == TFieldValue::Text &&
      DateTimeFormat::DecodeIso(
          std::string_view(stored.bytes.constData(), static_cast<size_t>(stored.bytes.size())),
          parts))
    return parts;
  // Uses AnyDateValue rather than DateValue because InRange would decode the number once just for
  // the year, and the test below decodes it anyway.
  const auto d = AnyDateValue(stored, m_dataType);
  // The range test of DateValue, on the same decoding.
  if (!d || !DateTimeFormat::Decode(*d, parts) || parts.year < TDateTimeText::kFirstYear ||
      parts.year > TDateTimeText::kLastYear)
    return std::nullopt;
  return parts;
}

QByteArray TField::AsBytes() const { return AsBytes(Value()); }

QByteArray TField::AsBytes(const TFieldValue& v) const {
  // Goes by the stored value alone and ignores the column's kind. A bytes column therefore gives
  // its real content here, and a day number in a date column gives its digits, not a date.
  switch (v.kind) {
    case TFieldValue::Null: return QByteArray();
    case TFieldValue::Text:
    case TFieldValue::Blob: return v.bytes;
    default: return PlainText(v).toUtf8();
  }
}

QString TField::GridText() const {
  if (const char* name = ShownByName(m_dataType)) return QString::fromLatin1(name);
  return AsString();
}

QString TField::GridTextPart(TTextPart part, qsizetype maxChars) const {
  if (const char* name = ShownByName(m_dataType)) return QString::fromLatin1(name);
  return AsStringPart(part, maxChars);
}

QString TField::AsStringPart(TTextPart part, qsizetype maxChars) const {
  // A negative length counts as 0, which also keeps maxBytes a valid length for the byte cuts
  // below.
  maxChars = std::max<qsizetype>(maxChars, 0);
  const TFieldValue& v = Value();
  // Kinds whose text is the stored text or blob as it is: only those can be long.
  const bool storedText =
      (v.kind == TFieldValue::Text || v.kind == TFieldValue::Blob) &&
      (IsTextKind(m_dataType) || IsIntegerKind(m_dataType) || IsFloatKind(m_dataType) ||
       m_dataType == ftBlob || m_dataType == ftGraphic || m_dataType == ftParadoxOle ||
       m_dataType == ftDBaseOle || m_dataType == ftTypedBinary);
  // A UTF-16 unit takes at most three bytes of UTF-8, so these bytes hold the part.
  const qsizetype maxBytes = 3 * maxChars;
  // Short values, and kinds whose text is made rather than stored (dates, booleans, bytes), are
  // converted whole and then cut. The second cut is still needed: with maxChars 10, a text of 25
  // ASCII bytes is within the 30 allowed but has 25 characters.
  if (!storedText || v.bytes.size() <= maxBytes) {
    const QString whole = AsString();
    if (whole.size() <= maxChars) return whole;
    switch (part) {
      case TTextPart::Head: return whole.left(maxChars);
      case TTextPart::Middle: return whole.mid((whole.size() - maxChars) / 2, maxChars);
      case TTextPart::Tail: return whole.right(maxChars);
    }
  }
  const QByteArrayView bytes(v.bytes);
  switch (part) {
    case TTextPart::Head: return QString::fromUtf8(bytes.first(maxBytes)).left(maxChars);
    // Cuts the middle twice, first in bytes and then in characters. For 100 ASCII bytes and
    // maxChars 10, bytes 35 to 64 are decoded and 10 characters are taken from position 10 of
    // those, which are characters 45 to 54 of the whole.
    case TTextPart::Middle: {
      const QString middle =
          QString::fromUtf8(bytes.sliced((bytes.size() - maxBytes) / 2, maxBytes));
      return middle.mid((middle.size() - maxChars) / 2, maxChars);
    }
    case TTextPart::Tail: return QString::fromUtf8(bytes.last(maxBytes)).right(maxChars);
  }
  return QString();
}

bool TField::IsNumeric() const { return IsIntegerKind(m_dataType) || IsFloatKind(m_dataType); }

// The fixed widths fit the texts the kinds produce: 6 for "-32768", 5 for "65535", 10 for
// "1999-12-31" and for "(VarBytes)", 19 for a date and time without milliseconds.
int TField::DisplayWidth() const {
  switch (m_dataType) {
    case ftString: return m_size > 0 ? m_size : 20;
    case ftSmallint: return 6;
    case ftInteger:
    case ftAutoInc: return 11;
    case ftWord: return 5;
    case ftBoolean: return static_cast<int>(std::max(TrueWord().size(), FalseWord().size()));
    case ftFloat:
    case ftCurrency:
    case ftBCD: return 15;
    case ftDate: return 10;
    case ftTime: return 8;
    case ftDateTime: return 19;
    case ftBytes:
    case ftVarBytes: return 10;
    case ftUnknown: return 20;
    // For the kinds ShownByName knows, this is the length of the name, 6 for "(Memo)", and no
    // record is read.
    default: return static_cast<int>(GridText().size());
  }
}

// --- editing ---------------------------------------------------------------------

void TField::SetValue(TFieldValue value) {
  // Each setter, Clear included, ends here unless its input is refused. Conversion comes first, so
  // "abc" typed into a read-only integer field is reported as a bad integer, not as a read-only
  // field.
  if (m_readOnly)
    throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_fieldName));
  m_dataSet->SetFieldValue(m_index, std::move(value), this);
}

namespace {

// Only ftSmallint and ftWord are narrowed; the other integer kinds take the full 64-bit range. So
// 40000 is refused in a smallint field and accepted in a word field.
void CheckRange(qint64 value, TFieldType type, const QString& fieldName) {
  qint64 low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint64>::max();
  if (type == ftSmallint) low = -32768, high = 32767;
  if (type == ftWord) low = 0, high = 65535;
  // The values go into the message in one arg call, so a "%3" inside a field name is not taken for
  // a placeholder.
  if (value < low || value > high)
    throw EDatabaseError(
        QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
            .arg(QString::number(value), fieldName, QString::number(low), QString::number(high)));
}

}  // namespace

void TField::SetAsString(const QString& text) {
  // Asked before IsBlob because the memo kinds answer to both: they must be stored as text, not as
  // a blob. Text and blob kinds also come before the trimming, so blanks and an empty text are
  // passed on as typed.
  if (IsTextKind(m_dataType)) return SetValue(TFieldValue::FromText(text.toUtf8()));
  if (IsBlob() || m_dataType == ftBytes || m_dataType == ftVarBytes)
    return SetValue(TFieldValue::FromBlob(text.toUtf8()));
  const QString trimmed = text.trimmed();
  // For the kinds that remain, a text of blanks alone means null, just like an empty one.
  if (trimmed.isEmpty()) return SetValue(TFieldValue());

  if (IsIntegerKind(m_dataType)) {
    bool ok = false;
    const qint64 n = trimmed.toLongLong(&ok);
    if (!ok) throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return SetAsLargeInt(n);
  }
  if (IsFloatKind(m_dataType)) {
    bool ok = false;
    // The C locale keeps the decimal point a dot whatever the regional settings are.
    const double d = QLocale::c().toDouble(trimmed, &ok);
    // Not-a-number is no number to store: the databases keep it as null, or refuse it.
    if (!ok || std::isnan(d))
      throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return SetValue(TFieldValue::FromFloat(d));
  }
  if (m_dataType == ftBoolean) {
    // The field's own words are tried before the general lists and win over them: with "No;Yes" as
    // display values, typing "no" stores true.
    const QString t = TrueWord(), f = FalseWord();
    if (!t.isEmpty() && trimmed.compare(t, Qt::CaseInsensitive) == 0) return SetAsBoolean(true);
    if (!f.isEmpty() && trimmed.compare(f, Qt::CaseInsensitive) == 0) return SetAsBoolean(false);
    if (const auto b = StoredBoolean(TFieldValue::FromText(trimmed.toUtf8())))
      return SetAsBoolean(*b);
    throw EDatabaseError(
        QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(text, m_fieldName));
  }
  if (IsDateKind(m_dataType)) {
    const TDateTimeText::Kind kind = DateKind(m_dataType);
    const DateTimeFormat shown(DateTimePattern());
    // ISO is tried before the display pattern, so a text that both could read has its ISO meaning.
    std::optional<double> d = TDateTimeText::Parse(trimmed, kind);
    if (!d) d = shown.Read(trimmed);
    if (!d) {
      const QString what = m_dataType == ftDate   ? QStringLiteral("date")
                           : m_dataType == ftTime ? QStringLiteral("time")
                                                  : QStringLiteral("date and time");
      // A day above 12 tells the day from the month in the example.
      const double example = TDateTimeText::Compose(CivilCalendar::DaysFromDate(1999, 12, 31),
                                                    (23 * 60 + 59) * 60 * 1000);
      // The example is passed through Keep so that a date field shows no time and a time field no
      // day. When the pattern happens to write the ISO form, the message gives it only once.
      const QString asShown = shown.Format(TDateTimeText::Keep(example, kind));
      const QString iso = TDateTimeText::Format(example, kind);
      throw EDatabaseError(
          QStringLiteral("'%1' is not a valid %2: type it as %3")
              .arg(text, what, asShown == iso ? iso : asShown + QStringLiteral(" or ") + iso));
    }
    // SetAsDateTime tests the range as well, but could only quote the day number; testing here
    // lets the message quote what was typed.
    if (m_dataType != ftTime && !TDateTimeText::InRange(*d))
      throw EDatabaseError(OutsideDates(text));
    return SetAsDateTime(TDateTimeText::Keep(*d, kind));
  }
  SetValue(TFieldValue::FromText(text.toUtf8()));
}

void TField::SetAsFloat(double value) {
  if (IsIntegerKind(m_dataType)) {
    if (!std::isfinite(value))
      throw EDatabaseError(
          QStringLiteral("'%1' is not a valid integer value").arg(TFloatText::General(value)));
    // Rounds to the nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3), whereas
    // reading a fraction with AsLargeInt truncates it.
    return SetAsLargeInt(TruncateToInt64(std::round(value)));
  }
  if (IsFloatKind(m_dataType)) {
    if (std::isnan(value))
      throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value")
                               .arg(TFloatText::General(value)));
    return SetValue(TFieldValue::FromFloat(value));
  }
  if (m_dataType == ftBoolean) return SetAsBoolean(value != 0);
  if (IsDateKind(m_dataType)) return SetAsDateTime(value);
  SetAsString(TFloatText::General(value));
}

void TField::SetAsLargeInt(qint64 value) {
  if (IsIntegerKind(m_dataType)) {
    CheckRange(value, m_dataType, m_fieldName);
    return SetValue(TFieldValue::FromInteger(value));
  }
  // Date kinds pass through SetAsFloat to SetAsDateTime, which takes the integer as a day number:
  // 36526 is stored as 2000-01-01.
  if (IsFloatKind(m_dataType) || IsDateKind(m_dataType)) return SetAsFloat(double(value));
  if (m_dataType == ftBoolean) return SetAsBoolean(value != 0);
  SetAsString(QString::number(value));
}

// Boolean and numeric fields store 1 or 0 whatever the display words are. A text field stores the
// word itself; the default "True" and "False" are on the lists StoredBoolean reads.
void TField::SetAsBoolean(bool value) {
  if (m_dataType == ftBoolean || IsIntegerKind(m_dataType) || IsFloatKind(m_dataType))
    return SetValue(TFieldValue::FromInteger(value ? 1 : 0));
  SetAsString(value ? TrueWord() : FalseWord());
}

void TField::SetAsDateTime(double value) {
  if (IsDateKind(m_dataType)) {
    if (!std::isfinite(value))
      throw EDatabaseError(
          QStringLiteral("'%1' is not a valid date").arg(TFloatText::General(value)));
    // A time field keeps the time of day alone, so its day may be any.
    if (m_dataType == ftTime) value = std::fabs(value - std::trunc(value));
    // Comes after the day has been dropped from a time value: 3000000.25 in a time field is by now
    // 0.25 and passes, while a date field refuses it.
    if (!TDateTimeText::InRange(value))
      throw EDatabaseError(OutsideDates(TFloatText::General(value)));
    // Stored as ISO text, the form AnyDateValue parses, so a value written here can be read back.
    // The kind cuts the text: a date field writes no time of day.
    return SetValue(
        TFieldValue::FromText(TDateTimeText::Format(value, DateKind(m_dataType)).toUtf8()));
  }
  SetAsFloat(value);
}

void TField::Clear() { SetValue(TFieldValue()); }
