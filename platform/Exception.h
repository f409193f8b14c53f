#pragma once
#include <QString>
#include <stdexcept>

// Root of the errors that the platform layer and the program raise. The message is
// the exact text the user sees; the application's error box adds the full stop.
// what() carries the same text in UTF-8 for code that only knows std::exception.
class Exception : public std::runtime_error {
public:
  explicit Exception(const QString& message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString& Message() const { return m_message; }

private:
  QString m_message;
};
