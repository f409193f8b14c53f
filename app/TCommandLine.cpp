/*
 * Turns the argument list into a TCommandLine and makes the help and version texts. Parse and Help
 * each set up a fresh parser through Configure, so the options accepted and the options listed
 * stay the same. Errors leave Parse as an Exception; printing and exiting are left to the caller.
 */
#include "TCommandLine.h"

#include "Exception.h"
#include "ProgramOptions.h"

#include <QCommandLineParser>

namespace {

constexpr char kProgram[] = "tessera";
constexpr char kUsage[] = "usage: tessera [OPTIONS] [DATABASE [TABLE]] (--help lists them)";

// The complaint and the usage go on separate lines, as in "tessera: unexpected argument 'c'"
// followed by the usage line.
[[noreturn]] void Complain(const QString& what) {
  throw Exception(QStringLiteral("%1: %2\n%3").arg(kProgram, what, kUsage));
}

}  // namespace

void TCommandLine::Configure(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Shows a database table in a grid and writes it out as an HTML document. With\n"
      "DATABASE the program opens that database at start-up, as if it had been chosen\n"
      "in the Database box, and with TABLE that table too."));
  parser.addOptions(ProgramOptions::HelpAndVersion());
  // One word after one dash is one option: "-platform", an option of other Qt programs,
  // is then refused by its name rather than as eight unknown letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // The two syntaxes make one usage line: "[DATABASE [TABLE]]".
  parser.addPositionalArgument(QStringLiteral("DATABASE"),
                               QStringLiteral("An alias, or the path of a SQLite file."),
                               QStringLiteral("[DATABASE"));
  parser.addPositionalArgument(QStringLiteral("TABLE"), QStringLiteral("A table of that database."),
                               QStringLiteral("[TABLE]]"));
}

QString TCommandLine::Version() { return ProgramOptions::VersionLine(kProgram); }

QString TCommandLine::Help() {
  QCommandLineParser parser;
  Configure(parser);
  return parser.helpText() +
         QStringLiteral(
             "\n"
             "Files:\n"
             "  $XDG_CONFIG_HOME/tessera/aliases.ini\n"
             "      the aliases (one INI section each); $TESSERA_ALIASES names another file\n"
             "  $XDG_CONFIG_HOME/tessera/recent.ini\n"
             "      the database files opened last, listed in File, Recent\n"
             "  $XDG_CONFIG_HOME/tessera/queries.ini\n"
             "      the queries run last, offered in File, Open Query\n"
             "  $XDG_CONFIG_HOME is ~/.config when it is unset.\n");
}

TCommandLine TCommandLine::Parse(const QStringList& arguments) {
  QCommandLineParser parser;
  Configure(parser);
  // parse() reports a bad option by returning false, where process() would print the message and
  // end the program itself.
  if (!parser.parse(arguments)) Complain(parser.errorText());
  TCommandLine command;
  command.help = parser.isSet(QStringLiteral("help"));
  command.version = parser.isSet(QStringLiteral("version"));
  // Returning before the positional arguments are counted lets "tessera --help a b c" show the
  // help instead of a complaint; database and table stay empty.
  if (command.help || command.version) return command;
  const QStringList positional = parser.positionalArguments();
  if (positional.size() > 2)
    Complain(QStringLiteral("unexpected argument '%1'").arg(positional[2]));
  // value() gives an empty string past the end of the list, so "tessera a" sets database to "a"
  // and leaves table empty.
  command.database = positional.value(0);
  command.table = positional.value(1);
  return command;
}
