#pragma once
#include <QString>
#include <stdexcept>
#include <string>

// Root of every error the program raises, the data layer's (EDatabaseError) included,
// so a caller catches this one type and keeps what it carries. The message is the exact
// text the user sees; the application's error box adds the full stop.
//
// An operation that knows where an error happened (an export: which field of which
// record) may add that as a second line, Where(), after the message; the message itself
// stays as it was raised. what() carries the message and, when set, a line feed and the
// second line, in UTF-8, for code that only knows std::exception.
class Exception : public std::runtime_error {
public:
  explicit Exception(const QString& message)
      : std::runtime_error(message.toStdString()), m_message(message),
        m_what(message.toStdString()) {}
  const QString& Message() const { return m_message; }

  const QString& Where() const { return m_where; }
  void SetWhere(const QString& where) {
    m_where = where;
    m_what = (where.isEmpty() ? m_message : m_message + QLatin1Char('\n') + where).toStdString();
  }

  const char* what() const noexcept override { return m_what.c_str(); }

private:
  QString m_message;
  QString m_where;
  std::string m_what;
};
