/*
 * Supplies the export writer for text fields, which appends the field's UTF-8 value;
 * THTMLCellWriter::Write() deals with nulls beforehand.
 */
#include "TTextCell.h"

#include "TField.h"
#include "THTMLCellWriter.h"

namespace {

class TTextWriter : public THTMLCellWriter {
public:
  explicit TTextWriter(const TField& field) : m_field(field) {}
  void AppendContent(std::string& out) override {
    const QByteArray text = m_field.AsUtf8();
    out.append(text.constData(), static_cast<size_t>(text.size()));
  }

private:
  // Held by reference, so the field must outlive the writer.
  const TField& m_field;
};

}  // namespace

std::unique_ptr<THTMLCellWriter> TTextCell::Writer(const TField& field, THTMLCellContext&) const {
  return std::make_unique<TTextWriter>(field);
}
