#include "TBooleanCell.h"

#include "TField.h"
#include "THTMLCellWriter.h"

namespace {

void Append(std::string& out, const QByteArray& bytes) {
  out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

class TBooleanWriter : public THTMLCellWriter {
public:
  explicit TBooleanWriter(const TField& field) : m_field(field) {}

  void AppendContent(std::string& out) override {
    const TFieldValue& value = m_field.Value();
    // A stored number's text is one of the two DisplayValues words, which cannot change
    // while the run lasts; anything else (a stored text, say) goes the long way.
    if (value.kind != TFieldValue::Integer) {
      Append(out, m_field.AsUtf8());
      return;
    }
    const int which = value.integer != 0 ? 1 : 0;
    if (!m_known[which]) {
      m_text[which] = m_field.AsUtf8();
      m_known[which] = true;
    }
    Append(out, m_text[which]);
  }

private:
  const TField& m_field;
  QByteArray m_text[2];
  bool m_known[2] = {false, false};
};

}  // namespace

std::unique_ptr<THTMLCellWriter> TBooleanCell::Writer(const TField& field,
                                                      THTMLCellContext&) const {
  return std::make_unique<TBooleanWriter>(field);
}
