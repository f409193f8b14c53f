#pragma once
#include "DateTimeFormat.h"
#include "TExactDecimal.h"
#include "TFieldType.h"
#include "TFieldValue.h"
#include <QByteArray>
#include <QString>
#include <optional>

class TDataSet;

// Which end of a long text a cell shows: its start (left-aligned), its middle
// (centred) or its end (right-aligned).
enum class TTextPart { Head, Middle, Tail };

// One column of a dataset. Values are always read from the dataset's active record
// buffer, so a grid that moves the active record (TDataLink::SetActiveRecord) reads
// another row's values. A field belongs to its dataset and lives while it is open; a
// field made without one only describes a column whose values come from elsewhere (a
// row source), and is read through the readers that take the value.
//
// Reading rules, by kind (the text value is AsString, the numeric value AsFloat):
// - Integer kinds (ftSmallint, ftInteger, ftWord, ftAutoInc): decimal digits with a
//   minus sign when negative. No range is enforced on reading.
// - ftFloat, ftCurrency, ftBCD: the general number format (TFloatText::General).
// - ftBoolean: the DisplayValues word for true or for false. Stored 0/1 (any non-zero
//   number is true), and the texts "true"/"false", "t"/"f", "yes"/"no", "y"/"n",
//   "1"/"0" in any letter case, are read.
// - ftDate, ftTime, ftDateTime: the normalised ISO text ("YYYY-MM-DD", "HH:MM:SS",
//   "YYYY-MM-DD HH:MM:SS"); AsDateTime the day number (TDateTimeText). A number stored
//   in such a column is taken as the day number itself.
// - ftString, ftMemo, ftFmtMemo, ftUnknown: the stored text as it is.
// - ftBytes, ftVarBytes: "(Bytes)" / "(VarBytes)", whatever they hold, null included.
// - ftBlob, ftGraphic and the other blob kinds: the content decoded as UTF-8.
// Values that do not fit their column's kind (SQLite stores whatever it is given):
// - a text in a numeric or Boolean column reads as itself in AsString, and as a number
//   only when the whole text (blanks aside) is one; otherwise AsFloat/AsLargeInt give 0
//   and AsBoolean false;
// - a fraction in an integer column reads as the number with its fraction in
//   AsString/AsFloat and truncated toward zero in AsLargeInt;
// - a stored value in a date-time column that is no date-time in the years 1..9999 —
//   a text that is no ISO date-time ("soon", "2024-02-30", "infinity", "24:00:00"), a
//   date-time outside those years (a text such as "10000-01-01 00:00:00" or
//   "-0018-06-18", or a number of days beyond them), a blob — reads as its stored text
//   in AsString and AsUtf8, as 0 in AsDateTime and as nothing in DateTimeValue, and it
//   is not null: a value that exists is never shown as blank;
// - a text in a float, currency or BCD column that is a plain decimal is also kept
//   exactly (ExactDecimal), for the formats to show all of its digits;
// - a blob in a non-blob column reads as its bytes taken as UTF-8 text, and as 0
//   numerically.
// (SQLite's column affinity already turns a text that is a number into that number
// when it is written to a numeric or date-time column, so '7' in an INTEGER column
// and '36526' in a DATE column arrive here as the numbers 7 and 36526.)
// A null value gives an empty text (except bytes kinds), 0, false and empty bytes.
class TField {
public:
  TField(TDataSet* dataSet, int index, QString fieldName, TFieldType type, int size);
  virtual ~TField() = default;
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TDataSet* DataSet() const { return m_dataSet; }
  int Index() const { return m_index; }
  const QString& FieldName() const { return m_fieldName; }
  TFieldType DataType() const { return m_dataType; }
  int Size() const { return m_size; }  // declared size (see TFieldTypes), 0 when none

  // DisplayLabel when set, else FieldName.
  QString DisplayName() const;
  void SetDisplayLabel(const QString& label) { m_displayLabel = label; }

  bool IsNull() const;
  // The stored value of the active record, as the database holds it. Inline (defined
  // with TDataSet, which this header includes at its end): the export reads every value
  // of every record through here.
  inline const TFieldValue& Value() const;

  // The text value (rules above); null gives an empty text, except for bytes kinds.
  QString AsString() const;
  // The same text as UTF-8 bytes, without a round trip through QString where the
  // stored value already is UTF-8 (the export's hot path).
  QByteArray AsUtf8() const;
  // Numeric value; null (and text that is no number) gives 0. Booleans give 1 or 0;
  // date-time kinds their day number.
  double AsFloat() const;
  qint64 AsLargeInt() const;
  int AsInteger() const { return static_cast<int>(AsLargeInt()); }
  bool AsBoolean() const;
  // Days since 1899-12-30, time of day as the fraction; null gives 0. Other kinds give
  // AsFloat.
  double AsDateTime() const;
  // For the float, currency and BCD kinds holding a stored text: the plain decimal it
  // is, every digit kept (a driver keeps a number as such a text when a double would
  // lose its digits or its range); nothing for a stored number, null, a text that is no
  // plain decimal (shown as stored) and the other kinds.
  std::optional<TExactDecimal> ExactDecimal() const;
  // For the date-time kinds: the day number of a value in the years 1..9999; nothing
  // for null, for a text that is no date-time, for a value outside those years (whose
  // text AsString gives) and for the other kinds.
  std::optional<double> DateTimeValue() const;
  // The calendar fields of DateTimeValue(), decoded once (what a pattern writes).
  std::optional<DateTimeFormat::Parts> DateTimeParts() const;
  // Raw content: blob bytes as stored; other kinds their stored text in UTF-8 (numbers
  // as AsUtf8 gives them). Null gives empty.
  QByteArray AsBytes() const;

  // The same readings of a value handed in rather than the active record's: `value` read
  // as this field's kind, by the rules above. A reader that holds a record's values
  // itself (a row source's current record) reads them through these, so the field
  // describes the column and never reaches its dataset.
  QString AsString(const TFieldValue& value) const;
  QByteArray AsUtf8(const TFieldValue& value) const;
  double AsFloat(const TFieldValue& value) const;
  bool AsBoolean(const TFieldValue& value) const;
  double AsDateTime(const TFieldValue& value) const;
  std::optional<TExactDecimal> ExactDecimal(const TFieldValue& value) const;
  std::optional<DateTimeFormat::Parts> DateTimeParts(const TFieldValue& value) const;
  QByteArray AsBytes(const TFieldValue& value) const;

  // What a grid shows: the kind's short name in parentheses for memo, graphic and other
  // blob kinds ("(Memo)", "(Graphic)", "(Blob)", "(FmtMemo)", "(ParadoxOle)",
  // "(DBaseOle)", "(TypedBinary)"), AsString otherwise. Display formats are applied by
  // the presentation layer, which owns the formatting services.
  QString GridText() const;
  // GridText cut to at most maxChars UTF-16 units, taken at its start, around its
  // middle or at its end: for painting a cell that cannot show more. A stored text is
  // cut before it is converted, so the cost does not grow with the value's size (a cut
  // through a multi-byte character at the far end of the part gives U+FFFD there). A
  // text no longer than maxChars is GridText itself.
  QString GridTextPart(TTextPart part, qsizetype maxChars) const;
  // The same cut of AsString (a memo's whole text, for a cell that wraps it).
  QString AsStringPart(TTextPart part, qsizetype maxChars) const;

  // Editing: only while the dataset is in dsEdit or dsInsert and the field is not
  // ReadOnly; raises EDatabaseError otherwise ("Field 'X' cannot be modified", "Dataset
  // not in edit or insert mode"). A text that the kind cannot take raises ("'abc' is
  // not a valid integer value" and the like) and changes nothing. An empty text sets
  // null for every kind but strings and memos. Booleans take their DisplayValues words
  // and the texts listed above; date-time kinds take the ISO forms and the text as
  // DateTimePattern shows it (a failure names an example of each).
  void SetAsString(const QString& text);
  void SetAsFloat(double value);
  void SetAsLargeInt(qint64 value);
  void SetAsInteger(int value) { SetAsLargeInt(value); }
  void SetAsBoolean(bool value);
  // Date and date-time fields refuse a value outside the years 1..9999 ("'3000000' is
  // outside the dates 0001-01-01 to 9999-12-31"): it could not be read back.
  void SetAsDateTime(double value);
  void Clear();  // set null

  // Display settings. DisplayFormat is meaningful for float, currency, BCD and the
  // date-time kinds; Currency is true by default for ftCurrency only; DisplayValues is
  // "True;False" by default (Booleans only): the words for true and false, split at
  // the first ";" (no ";": the whole text is the word for true and false has none; an
  // empty text means "True;False").
  const QString& DisplayFormat() const { return m_displayFormat; }
  void SetDisplayFormat(const QString& format) { m_displayFormat = format; }
  // The pattern a date-time value is shown in: DisplayFormat, or when that is empty the
  // regional short date ("ddddd"), long time ("tt") or both ("c") by the kind.
  QString DateTimePattern() const;
  bool Currency() const { return m_currency; }
  void SetCurrency(bool value) { m_currency = value; }
  const QString& DisplayValues() const { return m_displayValues; }
  void SetDisplayValues(const QString& values) { m_displayValues = values; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool value) { m_readOnly = value; }
  // True for the numeric kinds: integer, smallint, word, float, currency, BCD, autoinc.
  bool IsNumeric() const;
  // Width in characters that a grid uses for its default column width: the declared
  // size for strings (20 when none), the widest text the kind produces otherwise.
  int DisplayWidth() const;

  // The memo and formatted-memo kinds.
  bool IsMemo() const { return m_dataType == ftMemo || m_dataType == ftFmtMemo; }
  // Every kind kept as a large object: blob, memo, graphic, formatted memo, the OLE
  // kinds and typed binary.
  bool IsBlob() const { return m_dataType >= ftBlob; }

private:
  QString TrueWord() const;
  QString FalseWord() const;
  void SetValue(TFieldValue value);
  TDataSet* m_dataSet;
  int m_index;
  QString m_fieldName;
  TFieldType m_dataType;
  int m_size;
  QString m_displayLabel;
  QString m_displayFormat;
  bool m_currency;
  QString m_displayValues = QStringLiteral("True;False");
  bool m_readOnly = false;
};

// The dataset's definition, for Value().
#include "TDataSet.h"
