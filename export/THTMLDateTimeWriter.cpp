#include "THTMLCellWriter.h"

#include "DateTimeFormat.h"
#include "TField.h"
#include "THTMLText.h"

#include <QStringList>

namespace {

class TDateTimeWriter : public THTMLCellWriter {
public:
  TDateTimeWriter(const TField& field, const THTMLCellContext& context)
      : m_field(field), m_format(field.DateTimePattern(), context.formatSettings),
        m_special(FormTextsHoldSpecial(field.DateTimePattern(), *context.formatSettings)) {}

  // A stored date-time is read once per cell: only a value that does not read as one in
  // the years a date-time may have is looked at again (null, or written as stored).
  bool Write(const TFieldValue& value, std::string& out) override {
    if (const auto parts = m_field.DateTimeParts(value)) {
      m_format.AppendUtf8(out, *parts);
      return m_special;
    }
    if (value.IsNull()) return false;
    AppendStored(value, out);
    return true;
  }
  void AppendContent(const TFieldValue& value, std::string& out) override {
    if (const auto parts = m_field.DateTimeParts(value)) return m_format.AppendUtf8(out, *parts);
    AppendStored(value, out);
  }

private:
  // Whether any text a pattern may write holds a byte the document escapes: its own
  // literals (in the pattern), and the regional formats, separators and names it may
  // take in. Numbers are digits.
  static bool FormTextsHoldSpecial(const QString& pattern, const FormatSettings& s) {
    QStringList texts{pattern,           s.shortDateFormat, s.longDateFormat,
                      s.shortTimeFormat, s.longTimeFormat,  s.dateSeparator,
                      s.timeSeparator,   s.amText,          s.pmText};
    for (const auto* names : {&s.shortMonthNames, &s.longMonthNames})
      for (const QString& name : *names) texts << name;
    for (const auto* names : {&s.shortDayNames, &s.longDayNames})
      for (const QString& name : *names) texts << name;
    for (const QString& text : texts)
      if (THTMLText::HoldsSpecial(text)) return true;
    return false;
  }

  // A value that is no date-time in the years a date-time may have (beyond them, or a
  // text that is none) is written as it is stored.
  void AppendStored(const TFieldValue& value, std::string& out) const {
    const QByteArray stored = m_field.AsUtf8(value);
    out.append(stored.constData(), static_cast<size_t>(stored.size()));
  }

  const TField& m_field;
  DateTimeFormat m_format;  // the pattern parsed once per run
  bool m_special;           // a text of the form holds a byte the document escapes
};

}  // namespace

std::unique_ptr<THTMLCellWriter> THTMLCellWriter::DateTimeWriter(const TField& field,
                                                                 THTMLCellContext& context) {
  return std::make_unique<TDateTimeWriter>(field, context);
}
