#pragma once
// Figures every benchmark reports the same way.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

namespace bench {

// A "Vm..." line of this process's status ("VmRSS:", "VmHWM:"), in kilobytes; -1 when
// it cannot be read.
inline long StatusKb(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(int(qstrlen(key)) + 1).simplified().split(' ').value(0).toLong();
  return -1;
}

// The middle value (the upper one of an even count); 0 for none.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace bench
