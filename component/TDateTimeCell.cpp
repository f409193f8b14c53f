#include "TDateTimeCell.h"

#include "DateTimeFormat.h"
#include "TField.h"
#include "THTMLCellWriter.h"

namespace {

class TDateTimeWriter : public THTMLCellWriter {
public:
  TDateTimeWriter(const TField& field, const THTMLCellContext& context)
      : m_field(field), m_format(field.DateTimePattern(), context.formatSettings) {}

  void AppendContent(std::string& out) override {
    // A null writes nothing (the row gives it the filler cell); a value beyond the years a
    // date-time may have is written as it is stored.
    if (m_field.IsNull()) return;
    if (const auto value = m_field.DateTimeValue()) return m_format.AppendUtf8(out, *value);
    const QByteArray stored = m_field.AsUtf8();
    out.append(stored.constData(), static_cast<size_t>(stored.size()));
  }

private:
  const TField& m_field;
  DateTimeFormat m_format;  // the pattern parsed once per run
};

}  // namespace

std::unique_ptr<THTMLCellWriter> TDateTimeCell::Writer(const TField& field,
                                                       THTMLCellContext& context) const {
  return std::make_unique<TDateTimeWriter>(field, context);
}
