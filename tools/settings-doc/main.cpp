// tessera-settings-doc TEMPLATE OUTPUT: writes OUTPUT from TEMPLATE with the settings
// filled in (TSettingsDocument). Run by the build for the manual pages and the help file;
// it is not installed.
#include "TSettingsDocument.h"

#include "Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() != 3) {
    std::fprintf(stderr, "usage: tessera-settings-doc TEMPLATE OUTPUT\n");
    return 2;
  }
  QFile in(arguments[1]);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "tessera-settings-doc: %s: %s\n", qPrintable(arguments[1]),
                 qPrintable(in.errorString()));
    return 1;
  }
  try {
    const QByteArray filled = TSettingsDocument::Fill(QString::fromUtf8(in.readAll())).toUtf8();
    QSaveFile out(arguments[2]);
    if (!out.open(QIODevice::WriteOnly) || out.write(filled) != filled.size() || !out.commit()) {
      std::fprintf(stderr, "tessera-settings-doc: %s: %s\n", qPrintable(arguments[2]),
                   qPrintable(out.errorString()));
      return 1;
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "tessera-settings-doc: %s: %s\n", qPrintable(arguments[1]),
                 qPrintable(e.Message()));
    return 1;
  }
  return 0;
}
