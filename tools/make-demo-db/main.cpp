// make-demo-db OUTPUT.db [--large N] [--pictures]
//
// Writes the demo database: countries, orders and alltypes; with --large also the
// table big of N rows (1,000,000 when N is left out), with --pictures a picture per
// row of big.
#include "TDemoDatabase.h"

#include <QString>
#include <cstdio>
#include <exception>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: make-demo-db OUTPUT.db [--large [N]] [--pictures]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QString output;
  qint64 large = -1;
  bool pictures = false;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg == QLatin1String("--large")) {
      large = 1000000;
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        bool ok = false;
        large = QString::fromLocal8Bit(argv[++i]).toLongLong(&ok);
        if (!ok || large < 0) return Usage();
      }
    } else if (arg == QLatin1String("--pictures")) {
      pictures = true;
    } else if (!arg.startsWith(u'-') && output.isEmpty()) {
      output = arg;
    } else {
      return Usage();
    }
  }
  if (output.isEmpty() || (pictures && large < 0)) return Usage();

  try {
    TDemoDatabase db(output);
    db.WriteCountries();
    db.WriteOrders();
    db.WriteAllTypes();
    if (large >= 0) db.WriteBig(large, pictures);
    db.Finish();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-demo-db: %s\n", e.what());
    return 1;
  }
  return 0;
}
