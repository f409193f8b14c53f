#include "THTMLCellWriter.h"

#include "CurrencyFormat.h"
#include "NumberFormat.h"
#include "TField.h"
#include "THTMLText.h"

#include <optional>

namespace {

class TDecimalWriter : public THTMLCellWriter {
public:
  TDecimalWriter(const TField& field, const THTMLCellContext& context)
      : m_field(field), m_settings(context.formatSettings), m_summing(context.summing),
        m_numberFormat(field.DisplayFormat(), context.formatSettings) {
    if (field.Currency()) m_currencyFormat.emplace(m_settings);
    // A number's text is digits, signs and the texts of its form: when neither the
    // pattern (its literals) nor the regional texts hold a byte the document escapes,
    // no cell of the column does.
    const FormatSettings& s = *m_settings;
    m_special = THTMLText::HoldsSpecial(field.DisplayFormat()) ||
                THTMLText::HoldsSpecial(s.decimalSeparator) ||
                THTMLText::HoldsSpecial(s.thousandSeparator) ||
                (m_currencyFormat && (THTMLText::HoldsSpecial(FormatCurrency(1, s)) ||
                                      THTMLText::HoldsSpecial(FormatCurrency(-1, s))));
  }

  // The value is read once: a stored number is the numeric value as it is.
  bool Write(const TFieldValue& stored, std::string& out) override {
    switch (stored.kind) {
      case TFieldValue::Null: AddNull(); return false;
      case TFieldValue::Float: AppendValue(stored.real, out); break;
      case TFieldValue::Integer: AppendValue(static_cast<double>(stored.integer), out); break;
      default: AppendContent(stored, out); return true;  // a stored text: whatever it holds
    }
    return m_special;
  }

  void AppendContent(const TFieldValue& stored, std::string& out) override {
    if (stored.kind != TFieldValue::Text && stored.kind != TFieldValue::Blob)
      return AppendValue(m_field.AsFloat(stored), out);
    // A decimal kept as text is written from every digit it has; a text that is no number
    // as it is stored, never as 0. Either counts in a sum as its numeric value.
    if (m_summing) m_sum += m_field.AsFloat(stored);
    if (const auto exact = m_field.ExactDecimal(stored)) {
      if (m_currencyFormat) m_currencyFormat->AppendUtf8(out, *exact);
      else m_numberFormat.AppendUtf8(out, *exact);
    } else {
      out.append(stored.bytes.constData(), static_cast<size_t>(stored.bytes.size()));
    }
  }

  // A sum of 0 (nothing added, or amounts that cancel) is an empty cell.
  void AppendSum(std::string& out) const override {
    if (m_sum != 0) Append(m_sum, out);
  }
  void ResetSum() override { m_sum = 0; }

private:
  void AppendValue(double value, std::string& out) {
    if (m_summing) m_sum += value;
    Append(value, out);
  }

  void Append(double value, std::string& out) const {
    if (m_currencyFormat) m_currencyFormat->AppendUtf8(out, value);
    else m_numberFormat.AppendUtf8(out, value);
  }

  const TField& m_field;
  std::shared_ptr<const FormatSettings> m_settings;
  bool m_summing;
  std::optional<CurrencyFormat> m_currencyFormat;  // for a currency field
  NumberFormat m_numberFormat;
  bool m_special = true;  // the column's texts may hold a byte the document escapes
  double m_sum = 0;
};

}  // namespace

std::unique_ptr<THTMLCellWriter> THTMLCellWriter::DecimalWriter(const TField& field,
                                                                THTMLCellContext& context) {
  return std::make_unique<TDecimalWriter>(field, context);
}
