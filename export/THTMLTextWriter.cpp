#include "THTMLCellWriter.h"

#include "TField.h"

namespace {

class TTextWriter : public THTMLCellWriter {
public:
  explicit TTextWriter(const TField& field)
      : m_field(field),
        m_storedText(field.DataType() != ftBytes && field.DataType() != ftVarBytes) {}

  // The value is read once; stored text is already the cell's UTF-8.
  bool Write(const TFieldValue& value, std::string& out) override {
    if (value.IsNull()) return false;
    if (m_storedText && value.kind == TFieldValue::Text)
      out.append(value.bytes.constData(), static_cast<size_t>(value.bytes.size()));
    else AppendContent(value, out);
    return true;
  }
  void AppendContent(const TFieldValue& value, std::string& out) override {
    const QByteArray text = m_field.AsUtf8(value);
    out.append(text.constData(), static_cast<size_t>(text.size()));
  }

private:
  const TField& m_field;
  bool m_storedText;  // the kind shows its stored text as it is (bytes kinds do not)
};

}  // namespace

std::unique_ptr<THTMLCellWriter> THTMLCellWriter::TextWriter(const TField& field,
                                                             THTMLCellContext&) {
  return std::make_unique<TTextWriter>(field);
}
