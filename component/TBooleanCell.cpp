#include "TBooleanCell.h"

#include "TField.h"
#include "THTMLCellWriter.h"
#include "THTMLText.h"

namespace {

void Append(std::string& out, const QByteArray& bytes) {
  out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

class TBooleanWriter : public THTMLCellWriter {
public:
  explicit TBooleanWriter(const TField& field) : m_field(field) {}

  // The value is read once.
  bool Write(const TField&, std::string& out) override {
    const TFieldValue& value = m_field.Value();
    if (value.IsNull()) return false;
    AppendValue(value, out);
    // A word is looked at once, when it is first written.
    return value.kind != TFieldValue::Integer || m_special[value.integer != 0 ? 1 : 0];
  }

  void AppendContent(std::string& out) override { AppendValue(m_field.Value(), out); }

private:
  void AppendValue(const TFieldValue& value, std::string& out) {
    // A stored number's text is one of the two DisplayValues words, which cannot change
    // while the run lasts; anything else (a stored text, say) goes the long way.
    if (value.kind != TFieldValue::Integer) {
      Append(out, m_field.AsUtf8());
      return;
    }
    const int which = value.integer != 0 ? 1 : 0;
    if (!m_known[which]) {
      m_text[which] = m_field.AsUtf8();
      m_special[which] = THTMLText::HoldsSpecial(m_text[which]);
      m_known[which] = true;
    }
    Append(out, m_text[which]);
  }

  const TField& m_field;
  QByteArray m_text[2];
  bool m_known[2] = {false, false};
  bool m_special[2] = {true, true};  // the word holds a byte the document escapes
};

}  // namespace

std::unique_ptr<THTMLCellWriter> TBooleanCell::Writer(const TField& field,
                                                      THTMLCellContext&) const {
  return std::make_unique<TBooleanWriter>(field);
}
