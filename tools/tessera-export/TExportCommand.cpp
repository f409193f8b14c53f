#include "TExportCommand.h"

#include "Exception.h"
#include "SameText.h"
#include "TColumn.h"
#include "tessera.h"

#include <QTextStream>

namespace {

[[noreturn]] void Complain(const QString& what) {
  throw Exception(what + QLatin1Char('\n') + TExportCommand::Usage());
}

// What a setting of `kind` takes, for the help listing.
QString ValuesOf(TSettingKind kind, TNameTable names) {
  switch (kind) {
    case TSettingKind::Integer: return QStringLiteral("integer");
    case TSettingKind::Boolean:
    case TSettingKind::Enumeration: {
      QStringList list;
      for (const char* name : names) list << QString::fromLatin1(name);
      return list.join(QStringLiteral(" | "));
    }
    case TSettingKind::Color: return QStringLiteral("colour: clRed, $BBGGRR or a number");
    case TSettingKind::Font: {
      QStringList styles;
      for (const char* name : TSettingReaders::kFontStyleNames) styles << QString::fromLatin1(name);
      return QStringLiteral("font: Name,Size,[%1],Colour").arg(styles.join(QLatin1Char(',')));
    }
    case TSettingKind::Text: return QStringLiteral("text");
  }
  return QString();
}

template <typename Target>
void ListSettings(QTextStream& out, std::span<const TSettingDescriptor<Target>> table) {
  for (const TSettingDescriptor<Target>& row : table)
    out << "  " << QString::fromLatin1(row.name).leftJustified(18) << ' '
        << ValuesOf(row.kind, row.names) << '\n';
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

}  // namespace

QString TExportCommand::Usage() {
  return QStringLiteral(
      "usage: tessera-export DATABASE TABLE [--set NAME=VALUE]... "
      "[--column FIELD.PROPERTY=VALUE]...");
}

QString TExportCommand::Help() {
  QString text;
  QTextStream out(&text);
  out << Usage() << "\n\nSettings of the grid (--set NAME=VALUE):\n";
  ListSettings(out, TTesseraSettings::All());
  out << "\nProperties of a column (--column FIELD.PROPERTY=VALUE):\n";
  ListSettings(out, TColumnSettings::All());
  out << "\nNames are matched with the letters A to Z in either case. Values are never\n"
         "refused: a number that cannot be read is 0, an unknown name is the first one,\n"
         "and a yes-or-no value is yes only when it begins with \"t\" or \"T\".";
  out.flush();
  return text;
}

TExportCommand TExportCommand::Parse(const QStringList& arguments) {
  TExportCommand command;
  QStringList positional;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& arg = arguments[i];
    if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
      command.help = true;
      return command;
    }
    if (arg == QLatin1String("--set") || arg == QLatin1String("--column")) {
      if (i + 1 >= arguments.size()) Complain(arg + QStringLiteral(" needs a value"));
      const QString assignment = arguments[++i];
      const int eq = assignment.indexOf(QLatin1Char('='));
      if (eq < 0) Complain(QStringLiteral("missing '=' in '%1'").arg(assignment));
      const QString left = assignment.left(eq);
      TAssignment a;
      a.value = assignment.mid(eq + 1);
      if (arg == QLatin1String("--set")) {
        a.setting = TTesseraSettings::Find(left);
        if (!a.setting) Complain(QStringLiteral("unknown setting '%1'").arg(left));
      } else {
        a.property = ColumnPropertyOf(left);
        if (!a.property) Complain(QStringLiteral("unknown column property in '%1'").arg(left));
        a.field = left.left(left.size() - 1 - qsizetype(qstrlen(a.property->name)));
      }
      command.assignments.push_back(a);
      continue;
    }
    if (arg.startsWith(QLatin1String("--")))
      Complain(QStringLiteral("unknown option '%1'").arg(arg));
    positional << arg;
  }
  if (positional.size() != 2) Complain(QStringLiteral("DATABASE and TABLE are required"));
  command.database = positional[0];
  command.table = positional[1];
  return command;
}

void TExportCommand::Apply(TTessera& grid) const {
  for (const TAssignment& a : assignments) {
    if (a.setting) {
      a.setting->Assign(grid, a.value);
      continue;
    }
    TColumn* column = nullptr;
    for (int i = 0; i < grid.Columns().Count() && !column; ++i) {
      TColumn* c = grid.Columns().Items(i);
      if (c->FieldName().compare(a.field, Qt::CaseInsensitive) == 0) column = c;
    }
    if (!column) throw Exception(QStringLiteral("Field '%1' not found").arg(a.field));
    a.property->Assign(*column, a.value);
  }
}
