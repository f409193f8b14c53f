// make-demo-db OUTPUT.db [--large [N]] [--pictures]
// make-demo-db --postgresql CONNINFO [--large [N]] [--pictures]
//
// Writes the demo database: countries, orders and alltypes; with --large also the
// table big of N rows (1,000,000 when N is left out), with --pictures a picture per
// row of big. With --postgresql the same tables (all but alltypes, whose misfit values
// a typed server refuses) go into the PostgreSQL database that CONNINFO (a libpq
// connection string or URI) names, replacing tables of the same names.
#include "TDemoDatabase.h"
#include "TDemoPostgres.h"

#include <QString>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: make-demo-db OUTPUT.db [--large [N]] [--pictures]\n"
               "       make-demo-db --postgresql CONNINFO [--large [N]] [--pictures]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QString output;
  QString conninfo;
  bool server = false;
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
    } else if (arg == QLatin1String("--postgresql") && !server && i + 1 < argc) {
      server = true;
      conninfo = QString::fromLocal8Bit(argv[++i]);
    } else if (!arg.startsWith(u'-') && output.isEmpty()) {
      output = arg;
    } else {
      return Usage();
    }
  }
  if (server == !output.isEmpty() || (pictures && large < 0)) return Usage();

  try {
    std::unique_ptr<TDemoWriter> db;
    if (server) db = std::make_unique<TDemoPostgres>(conninfo);
    else db = std::make_unique<TDemoDatabase>(output);
    db->WriteCountries();
    db->WriteOrders();
    if (!server) db->WriteAllTypes();
    if (large >= 0) db->WriteBig(large, pictures);
    db->Finish();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-demo-db: %s\n", e.what());
    return 1;
  }
  return 0;
}
