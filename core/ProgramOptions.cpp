/*
 * Builds the shared options and version text for the caller to parse or show; only Print does
 * output.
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
  return program + QLatin1Char(' ') + QStringLiteral(TESSERA_VERSION);
}

void Print(FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  // The length is the encoded one: "é" is one QChar but two bytes.
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
  // Empty text also gets a newline.
  if (!text.endsWith(QLatin1Char('\n'))) std::fputc('\n', stream);
}

}  // namespace ProgramOptions
