/*
 * Writes decimal fields into the export as numbers or money and, when asked, adds them up for a
 * sum cell. The constructor settles the format once per writer, AppendContent writes and adds each
 * value, and AppendSum writes the total in the same form until ResetSum starts a new one.
 */
#include "TDecimalCell.h"

#include "NumberFormat.h"
#include "TField.h"
#include "THTMLCellWriter.h"
#include "THTMLCurrency.h"
#include "TextSink.h"

#include <optional>

namespace {

class TDecimalWriter : public THTMLCellWriter {
public:
  TDecimalWriter(const TField& field, const THTMLCellContext& context)
      : m_field(field), m_settings(context.formatSettings), m_summing(context.summing),
        m_currency(field.Currency()),
        m_numberFormat(field.DisplayFormat(), context.formatSettings) {
    // The result may be empty; Append then formats each amount in full with FormatCurrency.
    if (m_currency) m_fastCurrency = THTMLCurrency::Learn(m_settings);
  }

  void AppendContent(std::string& out) override {
    const double value = m_field.AsFloat();
    // Each call adds the value again, so content must be asked for once per row. The unrounded
    // value is added, so the sum can differ from the sum of the amounts as displayed. Without
    // summing the total stays 0 and AppendSum writes nothing.
    if (m_summing) m_sum += value;
    Append(value, out);
  }

  // A sum of 0 (nothing added, or amounts that cancel) is an empty cell.
  void AppendSum(std::string& out) const override {
    if (m_sum != 0) Append(m_sum, out);
  }
  void ResetSum() override { m_sum = 0; }

private:
  // Currency takes precedence: a field with Currency set ignores its DisplayFormat here. Cells and
  // sums both pass through, so they look alike.
  void Append(double value, std::string& out) const {
    if (!m_currency) {
      m_numberFormat.AppendUtf8(out, value);
    } else if (m_fastCurrency) {
      m_fastCurrency->AppendTo(out, value);
    } else {
      Utf8Sink::AppendUtf8(out, FormatCurrency(value, *m_settings));
    }
  }

  // Held by reference, so the field must outlive the writer; the format settings are shared and
  // stay alive with it.
  const TField& m_field;
  std::shared_ptr<const FormatSettings> m_settings;
  bool m_summing;
  bool m_currency;
  std::optional<THTMLCurrency> m_fastCurrency;  // the currency form learnt once
  NumberFormat m_numberFormat;
  double m_sum = 0;
};

}  // namespace

std::unique_ptr<THTMLCellWriter> TDecimalCell::Writer(const TField& field,
                                                      THTMLCellContext& context) const {
  return std::make_unique<TDecimalWriter>(field, context);
}
