#pragma once
#include "CurrencyFormat.h"
#include "DateTimeFormat.h"
#include "FormatSettings.h"
#include "NumberFormat.h"

#include <QString>
#include <memory>
#include <optional>

// The number pattern, the date-time pattern and the currency form of a display that
// formats value after value of one column (a grid paints every visible cell of a column
// with the same pattern). Each is compiled when first asked for and again only when the
// pattern asked for or the regional settings (FormatSettings::Current) differ from those
// it was compiled with, so a value gets exactly the text of FormatFloat, FormatDateTime
// or FormatCurrency without working out its form again. One per column; not shared
// between threads.
class DisplayPatterns {
public:
  const NumberFormat& Number(const QString& pattern);
  const DateTimeFormat& DateTime(const QString& pattern);
  const CurrencyFormat& Currency();

private:
  // Forgets every compiled form when the regional settings have changed.
  void FollowSettings();

  std::shared_ptr<const FormatSettings> m_settings;  // what every form was compiled with
  std::optional<NumberFormat> m_number;
  QString m_dateTimePattern;
  std::optional<DateTimeFormat> m_dateTime;
  std::optional<CurrencyFormat> m_currency;
};
