/*
 * Supplies the help and version options for a command-line parser and the line printed for a
 * version request.
 */
#include "ProgramOptions.h"

#include "TesseraVersion.h"

namespace ProgramOptions {

QList<QCommandLineOption> HelpAndVersion() {
  return {
      {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and exits.")},
      {{QStringLiteral("V"), QStringLiteral("version")},
       QStringLiteral("Shows the version and exits.")},
  };
}

QString VersionLine(const QString& program) {
  // TESSERA_VERSION has to be a string literal, because QStringLiteral builds its data at compile
  // time.
  return program + QLatin1Char(' ') + QStringLiteral(TESSERA_VERSION);
}

}  // namespace ProgramOptions
