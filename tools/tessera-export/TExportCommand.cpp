#include "TExportCommand.h"

#include "Exception.h"
#include "ProgramOptions.h"
#include "SameText.h"
#include "TColumn.h"
#include "tessera.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QTextStream>

#include <functional>
#include <map>
#include <optional>

namespace {

constexpr char kProgram[] = "tessera-export";
constexpr char kUsage[] = "usage: tessera-export [OPTIONS] DATABASE TABLE (--help lists them)";

[[noreturn]] void Complain(const QString& what) {
  throw Exception(QStringLiteral("%1: %2\n%3").arg(kProgram, what, kUsage));
}

// The kind of a setting, for the help listing and for a value that does not fit it.
QString KindOf(TSettingKind kind, TNameTable names) {
  switch (kind) {
    case TSettingKind::Integer: return QStringLiteral("integer");
    case TSettingKind::Boolean:
    case TSettingKind::Enumeration: {
      QStringList list;
      for (const char* name : names) list << QString::fromLatin1(name);
      return list.join(QStringLiteral(" | "));
    }
    case TSettingKind::Color: return QStringLiteral("colour");
    case TSettingKind::Font: return QStringLiteral("font");
    case TSettingKind::Text: return QStringLiteral("text");
  }
  return QString();
}

QString ColorText(TColor color) {
  QString ident;
  if (ColorToIdent(color, ident)) return ident;
  return QStringLiteral("$%1").arg(color, 6, 16, QLatin1Char('0')).toUpper();
}

// A value as the strict readers read it back.
template <typename Target>
QString ValueText(const TSettingDescriptor<Target>& row,
                  const typename TSettingDescriptor<Target>::TValue& value) {
  if (const auto* number = std::get_if<int>(&value)) {
    if (row.kind != TSettingKind::Enumeration) return QString::number(*number);
    const bool inside = *number >= 0 && *number < static_cast<int>(row.names.size());
    return inside ? QString::fromLatin1(row.names[*number]) : QString::number(*number);
  }
  if (const auto* yes = std::get_if<bool>(&value))
    return QString::fromLatin1(TSettingReaders::kBooleanNames[*yes ? 1 : 0]);
  if (const auto* color = std::get_if<TColor>(&value)) return ColorText(*color);
  if (const auto* font = std::get_if<TFont>(&value)) {
    QStringList styles;
    for (std::size_t bit = 0; bit < TSettingReaders::kFontStyleNames.size(); ++bit)
      if (font->Style().testFlag(TFontStyle(1u << bit)))
        styles << QString::fromLatin1(TSettingReaders::kFontStyleNames[bit]);
    return QStringLiteral("%1,%2,[%3],%4")
        .arg(font->Name())
        .arg(font->Size())
        .arg(styles.join(QLatin1Char(',')), ColorText(font->Color()));
  }
  const QString text = std::get<QString>(value);
  return text.isEmpty() ? QStringLiteral("(empty)") : text;
}

// What a column property is when the user sets nothing: it follows the grid or the
// field. Properties missing here (none today) show no default.
QString ColumnDefault(const char* name) {
  static const std::map<QString, QString> defaults{
      {"Width", "the field's display width"},
      {"Alignment", "taRightJustify for numbers, else taLeftJustify"},
      {"Color", "the grid's Color"},
      {"Font", "the grid's Font"},
      {"Title.Caption", "the field's name"},
      {"Title.Alignment", "taLeftJustify"},
      {"Title.Color", "the grid's FixedColor"},
      {"Title.Font", "the grid's TitleFont"},
      {"DisplayFormat", "(empty): the regional settings' format"},
      {"DisplayValues", "(empty): True and False"},
      {"Currency", "False"},
  };
  const auto found = defaults.find(QString::fromLatin1(name));
  return found == defaults.end() ? QString() : found->second;
}

void ListLine(QTextStream& out, const char* name, const QString& kind, const QString& byDefault) {
  out << "  " << QString::fromLatin1(name).leftJustified(18) << ' ' << kind;
  if (!byDefault.isEmpty()) out << "; default " << byDefault;
  out << '\n';
}

// The column property that `left` (FIELD.PROPERTY) ends in, the longest that fits, so
// that "name.Title.Font" is the title's font and field names may hold dots.
const TColumnSettings::TRow* ColumnPropertyOf(const QString& left) {
  const TColumnSettings::TRow* found = nullptr;
  qsizetype foundLength = 0;
  for (const TColumnSettings::TRow& row : TColumnSettings::All()) {
    const QString suffix = QLatin1Char('.') + QLatin1String(row.name);
    if (left.size() > suffix.size() && suffix.size() > foundLength &&
        SameText(QStringView(left).right(suffix.size()), suffix)) {
      found = &row;
      foundLength = suffix.size();
    }
  }
  return found;
}

template <typename Target>
[[noreturn]] void RefuseUnreadable(const TExportCommand::TAssignment& a,
                                   const TSettingDescriptor<Target>& row) {
  Complain(QStringLiteral("%1: '%2' is not a value of %3 (%4)")
               .arg(a.typed, a.value, QString::fromLatin1(row.name), KindOf(row.kind, row.names)));
}

template <typename Target>
void CheckReadable(const TExportCommand::TAssignment& a, const TSettingDescriptor<Target>& row) {
  if (!row.ReadStrict(a.value)) RefuseUnreadable(a, row);
}

// One assignment made: the setting, its target and the value the target held right
// after it, to tell a later change from a limit.
struct TMade {
  const TExportCommand::TAssignment* assignment;
  std::function<QString()> changedTo;  // the final value's text when it differs; else empty
};

template <typename Target>
TMade AssignTo(Target& target, const TSettingDescriptor<Target>& row,
               const TExportCommand::TAssignment& a, QStringList& warnings) {
  const auto value = row.ReadStrict(a.value, &target);
  if (!value) RefuseUnreadable(a, row);
  row.Set(target, *value);
  const auto kept = row.Value(target);
  // A text is stored by its own rule (a file name gains ".htm"), which is no limit.
  if (kept != *value && row.kind != TSettingKind::Text)
    warnings << QStringLiteral("%1: warning: %2 is out of range; %3 was used")
                    .arg(kProgram, a.typed, ValueText(row, kept));
  return TMade{&a, [&target, &row, kept]() -> QString {
                 const auto now = row.Value(target);
                 return now == kept ? QString() : ValueText(row, now);
               }};
}

}  // namespace

void TExportCommand::Configure(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral(
      "Writes the table TABLE of DATABASE as an HTML document, with a BMP file beside it for\n"
      "each picture, through the same grid and export as the program tessera. DATABASE is an\n"
      "alias or a SQLite file. The path of the document is printed on standard output."));
  parser.addOptions(ProgramOptions::HelpAndVersion());
  parser.addOptions({
      {"set", "Sets the grid's setting NAME (see below) to VALUE; --set=NAME=VALUE too.",
       "NAME=VALUE"},
      {"column", "Sets the property PROPERTY (see below) of the column of FIELD to VALUE.",
       "FIELD.PROPERTY=VALUE"},
      {{"o", "output"},
       "Writes the document to FILE: the same as --set HTMLFileName=FILE. With - the\n"
       "document goes to standard output, HTMLFileName becomes tessera.htm, and the\n"
       "pictures are written beside it, in the working directory, as tessera_N.bmp\n"
       "(the document's IMG SRC values name them so).",
       "FILE"},
      {{"q", "quiet"}, "Shows no progress line (shown only when standard error is a terminal)."},
  });
  parser.addPositionalArgument("DATABASE", "An alias, or the path of a SQLite file.");
  parser.addPositionalArgument("TABLE", "A table of that database.");
}

QString TExportCommand::Version() { return ProgramOptions::VersionLine(kProgram); }

QString TExportCommand::Help() {
  QCommandLineParser parser;
  Configure(parser);
  QString text;
  QTextStream out(&text);
  out << parser.helpText();
  out << "\nSettings of the grid (--set NAME=VALUE), applied in the order given:\n";
  TTessera fresh;
  for (const TTesseraSettings::TRow& row : TTesseraSettings::All())
    ListLine(out, row.name, KindOf(row.kind, row.names), ValueText(row, row.Value(fresh)));
  out << "\nProperties of a column (--column FIELD.PROPERTY=VALUE):\n";
  for (const TColumnSettings::TRow& row : TColumnSettings::All())
    ListLine(out, row.name, KindOf(row.kind, row.names), ColumnDefault(row.name));
  out << "\n"
         "Values:\n"
         "  Names of settings, properties and named values match with the letters A to Z in\n"
         "  either case. A value that its setting cannot read is refused (exit code 2):\n"
         "  integer   decimal with an optional sign (-12), or hexadecimal after $ or 0x ($1F)\n"
         "  False | True and the other lists: one of the names shown\n"
         "  colour    a colour name (clRed, clBtnFace, ...) or a number: $BBGGRR or decimal\n"
         "  font      Name,Size,[fsBold,fsItalic,fsUnderline,fsStrikeOut],Colour; parts left\n"
         "            out keep the grid's or column's font (Arial,12 or ,,[fsBold])\n"
         "  text      taken as written\n"
         "  HTMLFileName gains \".htm\" when it has no \".htm\" after its first character.\n"
         "  Integers outside their setting's range are limited to it, with a warning naming the\n"
         "  value used: HTMLBorder, HTMLCellSpacing and HTMLCellPadding 0..64; HTMLTableWidth\n"
         "  40..200 (percent) while HTMLRelativeWidth is True when it is set, else 100..2000\n"
         "  (pixels), so give HTMLRelativeWidth=False before a width in pixels. A setting given\n"
         "  again, or changed by a later one, warns with the value used.\n"
         "\n"
         "Progress and interruption:\n"
         "  When standard error is a terminal, a progress line shows the records written, their\n"
         "  rate and the time taken (--quiet hides it). Ctrl+C (SIGINT) or SIGTERM stops the\n"
         "  export: the document is closed as far as it was written, and \"Export interrupted,\n"
         "  file incomplete (PATH)\" is printed on standard error.\n"
         "\n"
         "Exit codes:\n"
         "  0    the document was written\n"
         "  1    nothing was written: the table is not open, or \"Invalid FileName/Directory\"\n"
         "  2    a usage error, a value that cannot be read, a database error, or an error\n"
         "       while writing (the document keeps the lines written before it)\n"
         "  130  interrupted by SIGINT (Ctrl+C), the document incomplete\n"
         "  143  interrupted by SIGTERM, the document incomplete\n"
         "\n"
         "Environment:\n"
         "  TESSERA_ALIASES   the alias file; else $XDG_CONFIG_HOME/tessera/aliases.ini\n"
         "                    ($XDG_CONFIG_HOME is ~/.config when unset)\n"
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

TExportCommand TExportCommand::Parse(const QStringList& arguments) {
  QCommandLineParser parser;
  Configure(parser);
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

  // The parser keeps each option's values apart; the names come in the order given, so
  // the assignments are put back in that order, which decides what a later one changes.
  std::map<QString, QStringList> values;
  std::map<QString, int> taken;
  for (const QString& name : {"set", "column", "output"}) values[name] = parser.values(name);
  for (const QString& typed : parser.optionNames()) {
    const QString name = typed == QLatin1String("o") ? QStringLiteral("output") : typed;
    if (!values.count(name)) continue;
    const QString assignment = values[name].value(taken[name]++);
    TAssignment a;
    a.option = (typed.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + typed;
    a.typed = a.option + QLatin1Char(' ') + assignment;
    if (name == QLatin1String("output")) {
      a.setting = TTesseraSettings::Find(u"HTMLFileName");
      command.standardOutput = assignment == QLatin1String(kStandardOutput);
      a.value = command.standardOutput ? QStringLiteral("tessera.htm") : assignment;
      command.assignments.push_back(a);
      continue;
    }
    const int eq = assignment.indexOf(QLatin1Char('='));
    if (eq < 0) Complain(QStringLiteral("%1 %2: missing '='").arg(a.option, assignment));
    const QString left = assignment.left(eq);
    a.value = assignment.mid(eq + 1);
    if (name == QLatin1String("set")) {
      a.setting = TTesseraSettings::Find(left);
      if (!a.setting)
        Complain(QStringLiteral("%1 %2: unknown setting '%3'").arg(a.option, assignment, left));
      CheckReadable(a, *a.setting);
    } else {
      a.property = ColumnPropertyOf(left);
      if (!a.property)
        Complain(QStringLiteral("%1 %2: unknown column property in '%3'")
                     .arg(a.option, assignment, left));
      a.field = left.left(left.size() - 1 - qsizetype(qstrlen(a.property->name)));
      CheckReadable(a, *a.property);
    }
    command.assignments.push_back(a);
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.size() != 2)
    Complain(positional.size() < 2 ? QStringLiteral("DATABASE and TABLE are required")
                                   : QStringLiteral("unexpected argument '%1'").arg(positional[2]));
  command.database = positional[0];
  command.table = positional[1];
  return command;
}

QStringList TExportCommand::Apply(TTessera& grid) const {
  QStringList warnings;
  std::vector<TMade> made;
  for (const TAssignment& a : assignments) {
    if (a.setting) {
      made.push_back(AssignTo(grid, *a.setting, a, warnings));
      continue;
    }
    TColumn* column = nullptr;
    for (int i = 0; i < grid.Columns().Count() && !column; ++i) {
      TColumn* c = grid.Columns().Items(i);
      if (c->FieldName().compare(a.field, Qt::CaseInsensitive) == 0) column = c;
    }
    if (!column) throw Exception(QStringLiteral("Field '%1' not found").arg(a.field));
    made.push_back(AssignTo(*column, *a.property, a, warnings));
  }
  for (const TMade& m : made) {
    const QString now = m.changedTo();
    if (!now.isEmpty())
      warnings << QStringLiteral("%1: warning: %2 was overridden by a later setting; %3 was used")
                      .arg(kProgram, m.assignment->typed, now);
  }
  return warnings;
}
