#include "TDateTimeCell.h"

#include "DateTimeFormat.h"
#include "TField.h"
#include "THTMLCellWriter.h"

namespace {

class TDateTimeWriter : public THTMLCellWriter {
public:
  TDateTimeWriter(const TField& field, const THTMLCellContext& context)
      : m_field(field), m_format(field.DateTimePattern(), context.formatSettings) {}

  void AppendContent(std::string& out) override { m_format.AppendUtf8(out, m_field.AsDateTime()); }

private:
  const TField& m_field;
  DateTimeFormat m_format;  // the pattern parsed once per run
};

}  // namespace

std::unique_ptr<THTMLCellWriter> TDateTimeCell::Writer(const TField& field,
                                                       THTMLCellContext& context) const {
  return std::make_unique<TDateTimeWriter>(field, context);
}
