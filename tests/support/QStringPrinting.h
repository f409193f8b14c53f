#pragma once
// Qt strings in GoogleTest's failure messages as quoted text rather than bytes.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
