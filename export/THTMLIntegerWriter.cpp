#include "THTMLCellWriter.h"

#include "DigitText.h"
#include "NumberFormat.h"
#include "TField.h"
#include "TextSink.h"

#include <optional>

namespace {

class TIntegerWriter : public THTMLCellWriter {
public:
  TIntegerWriter(const TField& field, const THTMLCellContext& context)
      : m_field(field), m_settings(context.formatSettings), m_summing(context.summing) {}

  // The value is read once: a stored integer is its own text and its own number.
  bool Write(const TFieldValue& value, std::string& out) override {
    if (value.IsNull()) {
      AddNull();
      return false;
    }
    if (value.kind != TFieldValue::Integer) {
      AppendContent(value, out);  // a stored text: whatever it holds
      return true;
    }
    if (m_summing) m_sum = m_sum.value_or(0.0) + static_cast<double>(value.integer);
    AppendDigits(value.integer, out);
    return false;
  }

  void AppendContent(const TFieldValue& value, std::string& out) override {
    if (m_summing) m_sum = m_sum.value_or(0.0) + m_field.AsFloat(value);
    if (value.kind == TFieldValue::Integer) {
      AppendDigits(value.integer, out);
    } else {
      const QByteArray text = m_field.AsUtf8(value);
      out.append(text.constData(), static_cast<size_t>(text.size()));
    }
  }

  void AddNull() override {
    if (m_summing) m_sum = m_sum.value_or(0.0);
  }

  // Empty only when nothing was added, which a section with a record never is: a sum
  // of 0 still shows.
  void AppendSum(std::string& out) const override {
    if (m_sum) Utf8Sink::AppendUtf8(out, FloatToStr(*m_sum, *m_settings));
  }
  void ResetSum() override { m_sum.reset(); }

private:
  // The same digits as the text value, without a temporary.
  static void AppendDigits(qint64 value, std::string& out) {
    char digits[24];
    const char* end = DigitText::PutSigned(digits, value);
    out.append(digits, static_cast<size_t>(end - digits));
  }

  const TField& m_field;
  std::shared_ptr<const FormatSettings> m_settings;
  bool m_summing;
  std::optional<double> m_sum;
};

}  // namespace

std::unique_ptr<THTMLCellWriter> THTMLCellWriter::IntegerWriter(const TField& field,
                                                                THTMLCellContext& context) {
  return std::make_unique<TIntegerWriter>(field, context);
}
