/*
 * Hands out compiled formats from one slot per kind, after dropping those made under older
 * regional settings. A form is compiled when its slot is empty or holds another pattern, so a
 * returned reference must not be used after a later call that replaces or clears it.
 */
#include "DisplayPatterns.h"

void DisplayPatterns::FollowSettings() {
  // The settings held here keep their object alive, so a new one never reuses its address.
  std::shared_ptr<const FormatSettings> current = FormatSettings::Current();
  if (current == m_settings) return;
  m_settings = std::move(current);
  m_number.reset();
  m_dateTime.reset();
  m_currency.reset();
}

const NumberFormat& DisplayPatterns::Number(const QString& pattern) {
  FollowSettings();
  if (!m_number || m_number->Pattern() != pattern) m_number.emplace(pattern, m_settings);
  return *m_number;
}

const DateTimeFormat& DisplayPatterns::DateTime(const QString& pattern) {
  FollowSettings();
  if (!m_dateTime || m_dateTimePattern != pattern) {
    m_dateTime.emplace(pattern, m_settings);
    m_dateTimePattern = pattern;
  }
  return *m_dateTime;
}

const CurrencyFormat& DisplayPatterns::Currency() {
  FollowSettings();
  if (!m_currency) m_currency.emplace(m_settings);
  return *m_currency;
}
