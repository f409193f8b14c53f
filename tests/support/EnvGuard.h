#pragma once
// An environment variable set (or, with a null value, unset) for as long as the object
// lives, and put back as it was after it.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace testsupport {

class EnvGuard {
public:
  EnvGuard(const char* name, const QByteArray& value)
      : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    value.isNull() ? qunsetenv(name) : qputenv(name, value);
    tzset();  // TZ is read by the C library once, unless told again
  }
  ~EnvGuard() {
    m_had ? qputenv(m_name, m_old) : qunsetenv(m_name);
    tzset();
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

private:
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

}  // namespace testsupport
