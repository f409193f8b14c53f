/*
 * Turns the arguments of tessera-export into a TExportCommand and answers what the rest of the
 * program asks of it. Parse checks the arguments and fills `assignments`, an ordered list in which
 * each item points by index into the table of grid settings or of column properties. Apply,
 * SettingsInForce and NeedsMeasuring later walk that same list, so its order decides which of two
 * conflicting values wins. Complaints about the command line leave as EUsageError through
 * Complain. SetSource, PictureLink and CheckPictureFolder rely on the fields Parse has filled and
 * change none of them.
 */
#include "TExportCommand.h"
#include "TExportApply.h"

#include "Exception.h"
#include "ProgramOptions.h"
#include "SameText.h"
#include "TDataSet.h"
#include "TGridLook.h"
#include "TGridLookSettings.h"
#include "TSettingsListing.h"
#include "TField.h"
#include "THTMLExport.h"
#include "TTable.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

using namespace exportcommand;

namespace {

// The column property that `left` (FIELD.PROPERTY) ends in, the longest that fits, so
// that "name.Title.Font" is the title's font and field names may hold dots.
const TColumnSettings::TRow* ColumnPropertyOf(const QString& left) {
  // Every row is tried and a longer suffix replaces a shorter one, so the order of the table does
  // not matter. Null is returned when no property fits.
  const TColumnSettings::TRow* found = nullptr;
  qsizetype foundLength = 0;
  for (const TColumnSettings::TRow& row : TColumnSettings::All()) {
    const QString suffix = QLatin1Char('.') + QLatin1String(row.name);
    // The left side must be longer than the suffix, so at least one character remains for the
    // field: ".Width" alone finds nothing.
    if (left.size() > suffix.size() && suffix.size() > foundLength &&
        SameText(QStringView(left).right(suffix.size()), suffix)) {
      found = &row;
      foundLength = suffix.size();
    }
  }
  return found;
}

// Reads the value only to refuse a bad one while the command line is parsed, before there is a
// grid. The result is dropped, because Apply reads the text again with the current look or column
// at hand, which can supply the parts a value leaves out.
template <typename Target>
void CheckReadable(const TExportCommand::TAssignment& a, const TSettingDescriptor<Target>& row) {
  if (!row.ReadStrict(a.value)) RefuseUnreadable(a, row);
}

}  // namespace

// Text that is neither "-" nor begins with "@" is returned untouched. The other two forms are read
// whole, and each failure ends in a usage error, so a caller never receives a blank query.
QString TExportCommand::QueryText(const QString& value) {
  if (value.trimmed().isEmpty()) Complain(QStringLiteral("--query: the query is empty"));
  if (value != QLatin1String("-") && !value.startsWith(QLatin1Char('@'))) return value;
  QFile file;
  const QString name =
      value == QLatin1String("-") ? QStringLiteral("standard input") : value.mid(1);
  // The comma expression names the file before opening it, while standard input is opened from the
  // C stream and needs no name. A lone "@" leaves an empty name, which fails to open and is
  // complained of below.
  const bool opened = value == QLatin1String("-")
                          ? file.open(stdin, QIODevice::ReadOnly)
                          : (file.setFileName(name), file.open(QIODevice::ReadOnly));
  if (!opened)
    Complain(QStringLiteral("--query %1: cannot read %2: %3").arg(value, name, file.errorString()));
  const QByteArray text = file.readAll();
  // readAll returns what it got even when reading breaks off, so the error state has to be
  // checked, or a query cut short could be run.
  if (file.error() != QFileDevice::NoError)
    Complain(QStringLiteral("--query %1: cannot read %2: %3").arg(value, name, file.errorString()));
  // The check at the top saw only "-" or "@FILE"; the text that was read needs its own check for
  // being blank.
  if (text.trimmed().isEmpty())
    Complain(QStringLiteral("--query %1: the query is empty").arg(value));
  return QString::fromUtf8(text);
}

// Parse fills either `table` or `query` for an export, and the other is handed over empty.
void TExportCommand::SetSource(TTable& dataSet) const {
  dataSet.SetDatabaseName(database);
  dataSet.SetTableName(table);
  dataSet.SetSQL(query);
  dataSet.SetParams(params);
  // The document is written in one pass: the server keeps no rows for a return.
  dataSet.SetReading(TReading::Forward);
}

QString TExportCommand::PictureLink() const {
  if (pictureDir.isEmpty()) return {};
  // cleanPath drops a slash at the end but leaves the root as "/", so the test below adds one only
  // where it is missing: "pics/" becomes "pics" and then "pics/", and "/" stays as it is.
  QString folder = QDir::cleanPath(pictureDir);
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  // The slash is exempt from encoding so that the path keeps its parts: "my pics" gives
  // "my%20pics/".
  return QString::fromLatin1(QUrl::toPercentEncoding(folder, "/"));
}

// Needs the columns of the grid, so it cannot be part of Parse, which knows no fields. The first
// picture column found is the one named in the complaint.
void TExportCommand::CheckPictureFolder(const TGridLook& look,
                                        const TDBGridColumns& columns) const {
  // A document in a file has its pictures beside it, and a look that shows no images writes none,
  // so neither needs a folder.
  if (!standardOutput || !pictureDir.isEmpty() || !look.ShowImages()) return;
  for (const THTMLExportColumn& column : THTMLExport::ColumnsOf(columns))
    if (column.kind == ckPicture && column.field)
      Complain(QStringLiteral("-o -: the pictures of column '%1' need a folder; name it with "
                              "--picture-dir DIR")
                   .arg(column.field->FieldName()));
}

// Help and Parse both build their parser here, so the options described and the options accepted
// are the same set.
void TExportCommand::Configure(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Writes the table or view TABLE of DATABASE, or the rows of a query, as an HTML\n"
      "document, with a BMP file beside it for each picture, through the same grid and\n"
      "export as the program tessera. DATABASE is an alias or a SQLite file. The path of\n"
      "the document is printed on standard output."));
  parser.addOptions(ProgramOptions::HelpAndVersion());
  // An entry with a value name at its end takes a value; `list` and `quiet` have none and are
  // plain switches. Parse asks for these options by their long names, so a name changed here must
  // change there too. A new option whose place among the assignments matters must also join the
  // list of names that Parse puts back in order.
  parser.addOptions({
      {"set", "Sets the grid's setting NAME (see below) to VALUE; --set=NAME=VALUE too.",
       "NAME=VALUE"},
      {"column", "Sets the property PROPERTY (see below) of the column of FIELD to VALUE.",
       "FIELD.PROPERTY=VALUE"},
      {{"o", "output"},
       "Writes the document to FILE: the same as --set HTMLFileName=FILE. With - the\n"
       "document goes to standard output, and its pictures into the folder --picture-dir\n"
       "names (a table with pictures needs one).",
       "FILE"},
      {"picture-dir",
       "With -o -, writes the pictures into the folder DIR (which must exist) rather than\n"
       "the working directory; the document's IMG SRC values name them as DIR/tessera_N.bmp,\n"
       "so keep the document in the working directory, or give an absolute DIR. A table\n"
       "with pictures and -o - needs it.",
       "DIR"},
      {"list",
       "Lists the tables and views of DATABASE, one a line, and writes no document; without\n"
       "DATABASE, the database aliases there are."},
      {{"q", "quiet"}, "Shows no progress line (shown only when standard error is a terminal)."},
      {"query",
       "Writes the rows of the query SQL in place of TABLE: the text itself, @FILE for the\n"
       "text of FILE, or - for standard input. Only a statement that reads is run: on\n"
       "SQLite one read-only statement, on PostgreSQL in a read-only transaction.",
       "SQL"},
      {"settings",
       "Reads the settings of the INI file FILE ([grid] and one [column.FIELD] section per\n"
       "column, the names --set and --column take) at this place among the assignments.",
       "FILE"},
      {"save-settings",
       "Writes the settings in force after all assignments to the INI file FILE; without\n"
       "DATABASE nothing is exported, and the file's path is printed.",
       "FILE"},
      {"param",
       "Binds VALUE to the query's parameter NAME (:NAME, @NAME or $NAME on SQLite; $1,\n"
       "$2, ... named 1, 2, ... on PostgreSQL). Values are bound, never put into the text.",
       "NAME=VALUE"},
  });
  // Positional arguments declared here only appear in the help text; the parser does not enforce
  // them, so Parse counts them itself.
  parser.addPositionalArgument("DATABASE", "An alias, or the path of a SQLite file.");
  parser.addPositionalArgument("TABLE", "A table or view of that database (not with --query).");
}

QString TExportCommand::Version() { return ProgramOptions::VersionLine(kProgram); }

// The two lists of settings come from TSettingsListing, while the rest of the text is written out
// by hand.
QString TExportCommand::Help() {
  QCommandLineParser parser;
  Configure(parser);
  QString text;
  QTextStream out(&text);
  out << parser.helpText();
  out << "\nSettings of the grid (--set NAME=VALUE), applied in the order given:\n";
  out << TSettingsListing::PlainText(TSettingsListing::GridSettings());
  out << "\nProperties of a column (--column FIELD.PROPERTY=VALUE):\n";
  out << TSettingsListing::PlainText(TSettingsListing::ColumnProperties());
  // The ranges, value forms and exit codes in this text are literals. A limit or a code changed
  // elsewhere has to be changed here as well.
  out << "\n"
         "Values:\n"
         "  Names of settings, properties and named values match with the letters A to Z in\n"
         "  either case. A value that its setting cannot read is refused (exit code 2):\n"
         "  integer   decimal with an optional sign (-12), or hexadecimal after $ or 0x ($1F)\n"
         "  False | True  also no | yes, off | on, 0 | 1, f | t, in either case\n"
         "  the other lists: one of the names shown\n"
         "  colour    a colour name (clRed, clBtnFace, ...), #RRGGBB, or a number: $BBGGRR or\n"
         "            decimal\n"
         "  font      Name,Size,[fsBold,fsItalic,fsUnderline,fsStrikeOut],Colour; parts left\n"
         "            out keep the grid's or column's font (Arial,12 or ,,[fsBold])\n"
         "  text      taken as written\n"
         "  HTMLFileName gains \".htm\" when it has no \".htm\" after its first character and\n"
         "  does not end in \"/\" (a folder, no file: \"Invalid FileName/Directory\").\n"
         "  Integers outside their setting's range are limited to it, with a warning naming the\n"
         "  value used: HTMLBorder, HTMLCellSpacing and HTMLCellPadding 0..64; HTMLTableWidth\n"
         "  40..200 (percent) while HTMLRelativeWidth is True when it is set, else 100..2000\n"
         "  (pixels), so give HTMLRelativeWidth=False before a width in pixels; DefaultRowHeight\n"
         "  and a column's Width 0..32767. A setting given\n"
         "  again, or changed by a later one, warns with the value used.\n"
         "\n"
         "Progress and interruption:\n"
         "  When standard error is a terminal, a progress line shows the records written, their\n"
         "  rate and the time taken (--quiet hides it); with TERM=dumb or no TERM, as a plain\n"
         "  line every five seconds. Ctrl+C (SIGINT) or SIGTERM stops the\n"
         "  export. The document and pictures take their names only when the export is\n"
         "  complete, so an earlier document stays as it was: \"Export interrupted, previous\n"
         "  document kept (PATH)\" (or \"no document written (PATH)\") is printed on standard\n"
         "  error. A document sent to standard output has the lines written before the stop.\n"
         "\n"
         "Exit codes:\n"
         "  0    the document was written\n"
         "  1    nothing was written: the table is not open, or \"Invalid FileName/Directory\"\n"
         "  2    a usage error, a value that cannot be read, a database error, or an error\n"
         "       while writing (an earlier document is kept as it was)\n"
         "  130  interrupted by SIGINT (Ctrl+C), an earlier document kept\n"
         "  143  interrupted by SIGTERM, an earlier document kept\n"
         "\n"
         "Environment:\n"
         "  TESSERA_ALIASES   the alias file; else $XDG_CONFIG_HOME/tessera/aliases.ini\n"
         "                    ($XDG_CONFIG_HOME is ~/.config when unset); one that holds a\n"
         "                    password must be readable by its owner alone (chmod 600)\n"
         "  TERM              dumb or unset: the progress line comes as plain lines\n"
         "  LANG, LC_ALL      the regional settings: number, currency and date formats\n"
         "  PGPASSWORD, PGPASSFILE, PGSERVICE, PGSERVICEFILE and libpq's other PG variables:\n"
         "    a PostgreSQL alias without a password= key logs in with what libpq finds: the\n"
         "    PGPASSWORD environment variable, the password file ~/.pgpass (or $PGPASSFILE),\n"
         "    or a service file entry (service=, ~/.pg_service.conf). tessera-export never\n"
         "    prompts: a refused login exits with code 2 and the server's message.\n"
         "  QT_QPA_PLATFORM   offscreen unless set: no display is needed\n"
         "  XDG_RUNTIME_DIR   when unset, a private one is made for the run and removed after\n";
  out.flush();
  return text;
}

// Works in a fixed order: help and version first, then the assignments, then --list and a save
// without a database, which return early, and last the checks that an export needs. Later steps
// use what earlier ones set, above all `standardOutput` and `pictureDir`.
TExportCommand TExportCommand::Parse(const QStringList& arguments) {
  QCommandLineParser parser;
  Configure(parser);
  // parse() reports an error and leaves the ending to the caller, where process() would exit the
  // program by itself. As it runs before the test for help, an unknown option is refused even
  // beside --help.
  if (!parser.parse(arguments)) Complain(parser.errorText());
  TExportCommand command;
  if (parser.isSet(QStringLiteral("help"))) {
    command.help = true;
    return command;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    command.version = true;
    return command;
  }
  command.quiet = parser.isSet(QStringLiteral("quiet"));
  command.list = parser.isSet(QStringLiteral("list"));
  // Has to be read before the loop below, since "-o -" builds the document's path from it. When
  // the option is repeated, the last folder counts.
  if (parser.isSet(QStringLiteral("picture-dir")))
    command.pictureDir = parser.values(QStringLiteral("picture-dir")).constLast();

  // The parser keeps each option's values apart; the names come in the order given, so
  // the assignments are put back in that order, which decides what a later one changes.
  std::map<QString, QStringList> values;
  // Counts how many values of each option have been used. For "--set A=1 -o x --set B=2" the names
  // come as set, o, set, and the loop takes the first value of set, the first of output, then the
  // second of set.
  std::map<QString, int> taken;
  for (const QString& name : {"set", "column", "output", "settings"})
    values[name] = parser.values(name);
  for (const QString& typed : parser.optionNames()) {
    // The parser gives names as they were typed, but the values are stored under the long name, so
    // "o" must be mapped. Options outside the four are skipped by the next line.
    const QString name = typed == QLatin1String("o") ? QStringLiteral("output") : typed;
    if (!values.count(name)) continue;
    const QString assignment = values[name].value(taken[name]++);
    if (name == QLatin1String("settings")) {
      std::vector<TSettingsFile::TEntry> entries;
      // A failure to read the file is raised again as a usage error, so that it carries the
      // option's name and the usage line.
      try {
        entries = TSettingsFile::Read(assignment);
      } catch (const Exception& e) {
        Complain(QStringLiteral("--settings %1").arg(e.Message()));
      }
      // One --settings option becomes as many assignments as the file has entries, inserted at
      // this point. An option after it can therefore override the file, and the file overrides
      // those before it.
      for (const TSettingsFile::TEntry& entry : entries) {
        TAssignment a;
        a.option = QStringLiteral("--settings");
        a.setting = entry.setting;
        a.property = entry.property;
        a.field = entry.field;
        a.value = entry.value;
        a.typed = entry.where + QLatin1Char('=') + entry.value;
        command.assignments.push_back(a);
      }
      continue;
    }
    TAssignment a;
    // Rebuilds the dashes that the parser took away: one letter gets one dash, a longer name two.
    a.option = (typed.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + typed;
    a.typed = a.option + QLatin1Char(' ') + assignment;
    if (name == QLatin1String("output")) {
      a.setting = TGridLookSettings::RowOf("HTMLFileName");
      // Set anew by each -o, so the last one decides: "-o a.htm -o -" ends with standard output.
      command.standardOutput = assignment == QLatin1String(kStandardOutput);
      // The document's name places and names the pictures: tessera.htm in their folder.
      const QString document = QStringLiteral("tessera.htm");
      // With "-o - --picture-dir pics" the setting becomes "pics/tessera.htm"; without a folder it
      // is just "tessera.htm".
      a.value = !command.standardOutput        ? assignment
                : command.pictureDir.isEmpty() ? document
                                               : QDir(command.pictureDir).filePath(document);
      command.assignments.push_back(a);
      continue;
    }
    // Splits at the first "=", so the value may hold more of them: "HTMLFileName=a=b.htm" sets
    // "a=b.htm". An empty value passes here and is left to the setting's reader.
    const int eq = assignment.indexOf(QLatin1Char('='));
    if (eq < 0) Complain(QStringLiteral("%1 %2: missing '='").arg(a.option, assignment));
    const QString left = assignment.left(eq);
    a.value = assignment.mid(eq + 1);
    if (name == QLatin1String("set")) {
      const auto* row = TGridLookSettings::Find(left);
      if (!row)
        Complain(QStringLiteral("%1 %2: unknown setting '%3'").arg(a.option, assignment, left));
      // Find returns a pointer into the table, so the distance from its start is the row's index.
      // `property` stays -1, and a `setting` of zero or more is what marks a grid setting
      // everywhere else.
      a.setting = static_cast<int>(row - TGridLookSettings::All().data());
      CheckReadable(a, *row);
    } else {
      const TColumnSettings::TRow* property = ColumnPropertyOf(left);
      if (!property)
        Complain(QStringLiteral("%1 %2: unknown column property in '%3'")
                     .arg(a.option, assignment, left));
      a.property = static_cast<int>(property - TColumnSettings::All().data());
      // Cuts off the property and its dot. "name.Title.Font" has 15 characters; less 1 for the dot
      // and 10 for "Title.Font", 4 remain, giving "name". Whether such a field exists is known
      // only once Apply sees the columns.
      a.field = left.left(left.size() - 1 - qsizetype(qstrlen(property->name)));
      CheckReadable(a, *property);
    }
    command.assignments.push_back(a);
  }
  const bool query = parser.isSet(QStringLiteral("query"));
  const QStringList positional = parser.positionalArguments();
  if (command.list) {
    // Tests the collected assignments rather than the options, which covers --set, --column, -o
    // and the entries of a settings file at once.
    const bool writes = !command.assignments.empty() || query ||
                        parser.isSet(QStringLiteral("param")) ||
                        parser.isSet(QStringLiteral("picture-dir"));
    if (writes)
      Complain(QStringLiteral(
          "--list writes no document: it takes no --set, --column, -o, --query, --param or "
          "--picture-dir"));
    if (positional.size() > 1)
      Complain(QStringLiteral("unexpected argument '%1': --list takes DATABASE alone")
                   .arg(positional[1]));
    // value(0) gives an empty string when there is no argument, where indexing would be out of
    // range; an empty database asks for the aliases.
    command.database = positional.value(0);
    return command;
  }
  if (parser.isSet(QStringLiteral("save-settings"))) {
    command.saveSettings = parser.value(QStringLiteral("save-settings"));
    // A query without DATABASE does not count as saving only; it goes on and is refused below for
    // the missing database.
    command.saveOnly = positional.isEmpty() && !query;
    if (command.saveOnly) return command;
  }
  const qsizetype wanted = query ? 1 : 2;
  if (positional.size() < wanted)
    Complain(query ? QStringLiteral("DATABASE is required")
                   : QStringLiteral("DATABASE and TABLE are required"));
  // The index `wanted` is that of the first argument too many. With --query it is 1, the place
  // where TABLE would otherwise stand.
  if (positional.size() > wanted)
    Complain(query ? QStringLiteral("unexpected argument '%1': --query takes the place of TABLE")
                         .arg(positional[wanted])
                   : QStringLiteral("unexpected argument '%1'").arg(positional[wanted]));
  command.database = positional[0];
  // Read only after the number of arguments is known to be right, so a command refused for that
  // does not wait on standard input. Of several --query options only the last is read.
  if (query) command.query = QueryText(parser.values(QStringLiteral("query")).constLast());
  else command.table = positional[1];
  if (parser.isSet(QStringLiteral("picture-dir"))) {
    const QString& dir = command.pictureDir;
    // `standardOutput` was settled by the loop over the options, so -o and --picture-dir may be
    // given in either order.
    if (!command.standardOutput)
      Complain(QStringLiteral("--picture-dir %1: only with -o -; a document written to a file "
                              "has its pictures beside it")
                   .arg(dir));
    if (dir.isEmpty()) Complain(QStringLiteral("--picture-dir: the folder's name is empty"));
    if (!QFileInfo(dir).isDir())
      Complain(QStringLiteral("--picture-dir %1: there is no such folder").arg(dir));
  }
  for (const QString& param : parser.values(QStringLiteral("param"))) {
    const qsizetype eq = param.indexOf(QLatin1Char('='));
    // Zero is refused along with -1, because "=5" has a value but no name.
    if (eq <= 0) Complain(QStringLiteral("--param %1: NAME=VALUE expected").arg(param));
    if (!query) Complain(QStringLiteral("--param %1: there is no --query").arg(param));
    QString name = param.left(eq);
    // A marker typed with the name is dropped: ":id=5" binds "5" to "id". The value is everything
    // after the first "=", and it may be empty.
    if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('@'))) name.remove(0, 1);
    command.params.emplace_back(name, param.mid(eq + 1));
  }
  return command;
}

// Replays the assignments on a fresh look instead of a real grid, so it works without a database.
// Grid settings are written as the look holds them: HTMLBorder=99 comes out as 64, the top of its
// range. Column properties have no column to pass through and are written as they were given.
std::vector<TSettingsFile::TEntry> TExportCommand::SettingsInForce() const {
  TGridLook look;
  std::vector<TSettingsFile::TEntry> columns;
  for (const TAssignment& a : assignments) {
    if (a.setting >= 0) {
      const TGridLookSettings::TRow& row = TGridLookSettings::All()[a.setting];
      // Passing the look lets a value with parts left out build on what earlier assignments set. A
      // value that cannot be read is skipped here, not complained of.
      if (const auto value = row.ReadStrict(a.value, &look)) row.Set(look, *value);
      continue;
    }
    auto same = [&](const TSettingsFile::TEntry& e) {
      return e.property == a.property && e.field.compare(a.field, Qt::CaseInsensitive) == 0;
    };
    // A repeated property replaces the value in the entry already there, so each pair of field and
    // property is written once. "Name.Width=80" followed by "name.Width=90" leaves one entry with
    // 90, under the first spelling and in the first place.
    const auto given = std::find_if(columns.begin(), columns.end(), same);
    if (given != columns.end()) given->value = a.value;
    else columns.push_back({a.field, -1, a.property, a.value, QString()});
  }
  std::vector<TSettingsFile::TEntry> entries = TSettingsFile::OfLook(look);
  entries.insert(entries.end(), columns.begin(), columns.end());
  return entries;
}

namespace {

// Whether `a` gives a system colour (as a colour, or as a font's): only the program's
// measuring resolves those, through the palette of the platform it runs on.
template <typename Target>
bool GivesASystemColour(const TExportCommand::TAssignment& a,
                        const TSettingDescriptor<Target>& row) {
  // An unreadable value counts as no system colour, as refusing it is the work of Parse and Apply.
  // Values that are neither a colour nor a font fall through to false.
  const auto value = row.ReadStrict(a.value);
  if (!value) return false;
  if (const auto* color = std::get_if<TColor>(&*value)) return IsSystemColor(*color);
  if (const auto* font = std::get_if<TFont>(&*value)) return IsSystemColor(font->Color());
  return false;
}

}  // namespace

// Returns at the first reason found, and false only when no assignment calls for measuring and
// every field has a width of its own. The fields of `table` must be known by then, since with none
// the second loop finds nothing to measure.
bool TExportCommand::NeedsMeasuring(const TDataSet& table) const {
  using Settings = TGridLookSettings;
  // A new title font only brings the rows back to their requested height; a row height
  // or cell spacing is stored as given.
  static constexpr int kFont = Settings::RowOf("Font");
  for (const TAssignment& a : assignments) {
    if (a.setting == kFont) return true;
    // The sign of `setting` picks the table. `property` is used as an index only when `setting` is
    // negative.
    if (a.setting >= 0 ? GivesASystemColour(a, Settings::All()[a.setting])
                       : GivesASystemColour(a, TColumnSettings::All()[a.property]))
      return true;
  }
  static constexpr int kWidth = TColumnSettings::RowOf("Width");
  for (const auto& field : table.Fields()) {
    // One field without a width is enough: with the fields Id and Name and only "--column
    // Id.Width=50", Name still needs measuring. Grid settings never match, as their `property` is
    // -1.
    const bool given =
        std::any_of(assignments.begin(), assignments.end(), [&](const TAssignment& a) {
          return a.property == kWidth &&
                 field->FieldName().compare(a.field, Qt::CaseInsensitive) == 0;
        });
    if (!given) return true;
  }
  return false;
}
