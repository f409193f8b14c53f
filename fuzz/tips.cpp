// The tips file reader: any file as tips.txt, read line by line and tip by tip.
#include "Exception.h"
#include "TTipsFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const QString path = dir.filePath(QStringLiteral("tips.txt"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  try {
    for (int n = 0; n < 4; ++n) {
      TTipsFile tips(path);
      (void)tips.ReadTip(n);
    }
    TTipsFile lines(path);
    QString line;
    while (lines.ReadLine(line)) {
    }
  } catch (const Exception&) {
  }
  return 0;
}
