#pragma once
#include <QString>
#include <stdexcept>

// Every failure of the data layer: the message names the database, table, field or
// file concerned and is shown to the user as it stands.
class EDatabaseError : public std::runtime_error {
public:
  explicit EDatabaseError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString Message() const { return QString::fromUtf8(what()); }
};
