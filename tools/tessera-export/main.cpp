// tessera-export: writes a table as an HTML document without showing a window, through
// the same grid and export code the program uses.
#include "TExportCommand.h"

#include "EReturnToRecordError.h"
#include "Exception.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "THTMLExport.h"
#include "TTable.h"
#include "tessera.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <exception>

namespace {

void PrintLine(FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
  std::fputc('\n', stream);
}

}  // namespace

int main(int argc, char** argv) {
  // No display is needed: the grid is never shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt is given the program's name alone: its own options (-platform, -reverse, ...)
  // would otherwise take arguments that may well be table names.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  TExportCommand command;
  try {
    command = TExportCommand::Parse(arguments);
  } catch (const Exception& e) {
    PrintLine(stderr, e.Message());
    return TExportCommand::kError;
  }
  if (command.help) {
    PrintLine(stdout, TExportCommand::Help());
    // Nothing here asks for a password (no one may be there to answer), so the help
    // says where one is found instead.
    PrintLine(
        stdout,
        QStringLiteral(
            "\nA PostgreSQL alias without a password= key logs in with what libpq finds: the\n"
            "PGPASSWORD environment variable, the password file ~/.pgpass (or $PGPASSFILE),\n"
            "or a service file entry (service=, ~/.pg_service.conf). tessera-export never\n"
            "prompts: a refused login exits with code 2 and the server's message."));
    return TExportCommand::kWritten;
  }

  // Messages the grid would show in a box go to standard error instead.
  QStringList messages;
  TApplication::SetMessageHook([&](const TMessageBoxRequest& request) {
    messages << request.Text;
    PrintLine(stderr, request.Text);
  });

  try {
    TTable table;
    table.SetDatabaseName(command.database);
    table.SetTableName(command.table);
    TDataSource source(&table);
    TTessera grid;
    grid.SetDataSource(&source);
    table.Open();
    command.Apply(grid);
    const QString path = THTMLExport::ResolvePath(grid.HTMLFileName(), QDir::currentPath());
    bool written = false;
    try {
      written = grid.GenerateHTML();
    } catch (const EReturnToRecordError& e) {
      // The document is complete: a warning, not a failure.
      PrintLine(stderr, e.Message());
      written = true;
    }
    if (!written) {
      if (messages.isEmpty())
        PrintLine(stderr, QStringLiteral("Nothing written: the table is not open"));
      return TExportCommand::kNotWritten;
    }
    PrintLine(stdout, path);
    return TExportCommand::kWritten;
  } catch (const std::exception& e) {
    PrintLine(stderr, QString::fromUtf8(e.what()));
    return TExportCommand::kError;
  }
}
