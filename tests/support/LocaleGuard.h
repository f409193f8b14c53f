#pragma once
#include <QLocale>

namespace testsupport {

// Pins the default locale for one test and puts back the one it found, however the
// test ends.
class LocaleGuard {
public:
  explicit LocaleGuard(const QLocale& locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
  explicit LocaleGuard(const char* name) : LocaleGuard(QLocale(QString::fromLatin1(name))) {}
  ~LocaleGuard() { QLocale::setDefault(m_saved); }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
  QLocale m_saved;
};

}  // namespace testsupport
