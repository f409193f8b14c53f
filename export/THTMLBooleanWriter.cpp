#include "THTMLCellWriter.h"

#include "TField.h"
#include "THTMLText.h"

namespace {

void Append(std::string& out, const QByteArray& bytes) {
  out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

class TBooleanWriter : public THTMLCellWriter {
public:
  explicit TBooleanWriter(const TField& field) : m_field(field) {}

  // The value is read once. A stored number's text is one of the two DisplayValues
  // words, which cannot change while the run lasts: each is learnt when first written
  // and then copied as it is. Anything else (a stored text, say) goes the long way.
  bool Write(const TFieldValue& value, std::string& out) override {
    if (value.IsNull()) return false;
    return AppendValue(value, out);
  }

  void AppendContent(const TFieldValue& value, std::string& out) override {
    AppendValue(value, out);
  }

private:
  struct Word {
    std::string text;
    bool special = true;  // holds a byte the document escapes
    bool known = false;
  };

  // Gives whether the text may hold a byte the document escapes.
  bool AppendValue(const TFieldValue& value, std::string& out) {
    if (value.kind != TFieldValue::Integer) {
      Append(out, m_field.AsUtf8(value));
      return true;
    }
    const Word& word = Learnt(value);
    out.append(word.text);
    return word.special;
  }

  // The word of a stored number, learnt from the first value that gives it.
  const Word& Learnt(const TFieldValue& value) {
    Word& word = m_words[value.integer != 0 ? 1 : 0];
    if (!word.known) {
      const QByteArray text = m_field.AsUtf8(value);
      word.text = text.toStdString();
      word.special = THTMLText::HoldsSpecial(text);
      word.known = true;
    }
    return word;
  }

  const TField& m_field;
  Word m_words[2];  // false, true
};

}  // namespace

std::unique_ptr<THTMLCellWriter> THTMLCellWriter::BooleanWriter(const TField& field,
                                                                THTMLCellContext&) {
  return std::make_unique<TBooleanWriter>(field);
}
