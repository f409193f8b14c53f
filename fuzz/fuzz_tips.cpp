// Any tips file: every tip number reads to the end of the file without failing, and
// reading the lines one by one meets the same separators.
#include "TTipsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString& TipsFile() {
  static const QString path = QDir::tempPath() + QStringLiteral("/tessera-fuzz-tips-") +
                              QString::number(QCoreApplication::applicationPid()) +
                              QStringLiteral(".txt");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile out(TipsFile());
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  out.close();

  int separators = 0;
  {
    TTipsFile file(TipsFile());
    QString line;
    while (file.ReadLine(line))
      if (TTipsFile::IsSeparator(line)) ++separators;
  }
  // The tip after the last separator, and one beyond the end of the file.
  for (const int n : {0, separators, separators + 1}) {
    TTipsFile file(TipsFile());
    const TTipsFile::Tip tip = file.ReadTip(n);
    if (n > separators && !(tip.heading.isEmpty() && tip.body.isEmpty())) std::abort();
  }
  return 0;
}
