#include "TDateTimeCell.h"

#include "DateTimeFormat.h"
#include "TField.h"
#include "THTMLCellWriter.h"

namespace {

class TDateTimeWriter : public THTMLCellWriter {
public:
  TDateTimeWriter(const TField& field, const THTMLCellContext& context)
      : m_field(field), m_format(field.DateTimePattern(), context.formatSettings) {}

  // A stored date-time is read once per cell: only a value that does not read as one in
  // the years a date-time may have is looked at again (null, or shown as stored).
  void Write(const TField&, std::string& out) override {
    if (const auto value = m_field.DateTimeValue()) return m_format.AppendUtf8(out, *value);
    if (m_field.IsNull()) return AddNull();
    AppendStored(out);
  }
  void AppendContent(std::string& out) override {
    if (const auto value = m_field.DateTimeValue()) return m_format.AppendUtf8(out, *value);
    AppendStored(out);
  }

private:
  // A value beyond the years a date-time may have is written as it is stored.
  void AppendStored(std::string& out) const {
    const QByteArray stored = m_field.AsUtf8();
    out.append(stored.constData(), static_cast<size_t>(stored.size()));
  }

  const TField& m_field;
  DateTimeFormat m_format;  // the pattern parsed once per run
};

}  // namespace

std::unique_ptr<THTMLCellWriter> TDateTimeCell::Writer(const TField& field,
                                                       THTMLCellContext& context) const {
  return std::make_unique<TDateTimeWriter>(field, context);
}
