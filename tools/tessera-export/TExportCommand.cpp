#include "TExportCommand.h"

#include "Exception.h"
#include "IntegerText.h"
#include "TColor.h"
#include "TColumn.h"
#include "TField.h"
#include "TFont.h"
#include "tessera.h"

namespace {

const char* const kSettings[] = {
    "HTMLFileName", "HTMLTitle", "HTMLTableWidth", "HTMLRelativeWidth", "HTMLBorder",
    "HTMLCellSpacing", "HTMLCellPadding", "HTMLBreak", "HTMLBreakAction", "ShowImages",
    "ShowMemoText", "DefaultRowHeight", "Color", "FixedColor", "Font", "TitleFont"};

// Longest first, so "Title.Font" is not taken for "Font".
const char* const kColumnProperties[] = {
    "Title.Caption", "Title.Color", "Title.Font", "Title.Alignment", "DisplayFormat",
    "DisplayValues", "Alignment", "Currency", "Width", "Color", "Font"};

QString Canonical(const QString& name, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(names[i]);
  return QString();
}

int IntValue(const QString& text) { return StrToIntDef(text, 0); }

bool BoolValue(const QString& text) {
  return !text.isEmpty() && (text[0] == QLatin1Char('t') || text[0] == QLatin1Char('T'));
}

TColor ColorValue(const QString& text) {
  TColor color = clBlack;
  if (IdentToColor(text.trimmed(), color)) return color;
  return static_cast<TColor>(StrToIntDef(text, 0));
}

TAlignment AlignmentValue(const QString& text) {
  if (text.compare(QLatin1String("taRightJustify"), Qt::CaseInsensitive) == 0)
    return taRightJustify;
  if (text.compare(QLatin1String("taCenter"), Qt::CaseInsensitive) == 0) return taCenter;
  return taLeftJustify;
}

THTMLBreakAction BreakActionValue(const QString& text) {
  return text.compare(QLatin1String("baSum"), Qt::CaseInsensitive) == 0 ? baSum : baNone;
}

// "Name,Size,[fsBold,fsItalic],Color"; the style list and the colour may be left out,
// and the font keeps what it had for them.
TFont FontValue(const QString& text, TFont font) {
  QString rest = text;
  const int open = rest.indexOf(QLatin1Char('['));
  const int close = open >= 0 ? rest.indexOf(QLatin1Char(']'), open) : -1;
  QString styles;
  QString colour;
  if (open >= 0 && close > open) {
    styles = rest.mid(open + 1, close - open - 1);
    colour = rest.mid(close + 1);
    if (colour.startsWith(QLatin1Char(','))) colour.remove(0, 1);
    rest = rest.left(open);
    if (rest.endsWith(QLatin1Char(','))) rest.chop(1);
  }
  const QStringList parts = rest.split(QLatin1Char(','));
  if (!parts.value(0).isEmpty()) font.SetName(parts[0]);
  if (parts.size() > 1) font.SetSize(IntValue(parts[1]));
  if (open < 0 && parts.size() > 2) colour = parts[2];
  if (open >= 0) {
    TFontStyles style;
    for (const QString& s : styles.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      const QString name = s.trimmed();
      if (name.compare(QLatin1String("fsBold"), Qt::CaseInsensitive) == 0) style |= fsBold;
      else if (name.compare(QLatin1String("fsItalic"), Qt::CaseInsensitive) == 0) style |= fsItalic;
      else if (name.compare(QLatin1String("fsUnderline"), Qt::CaseInsensitive) == 0) style |= fsUnderline;
      else if (name.compare(QLatin1String("fsStrikeOut"), Qt::CaseInsensitive) == 0) style |= fsStrikeOut;
    }
    font.SetStyle(style);
  }
  if (!colour.isEmpty()) font.SetColor(ColorValue(colour));
  return font;
}

[[noreturn]] void Complain(const QString& what) {
  throw Exception(what + QLatin1Char('\n') + TExportCommand::Usage());
}

}  // namespace

QString TExportCommand::Usage() {
  return QStringLiteral(
      "usage: tessera-export DATABASE TABLE [--set NAME=VALUE]... "
      "[--column FIELD.PROPERTY=VALUE]...");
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
        a.kind = TKind::Set;
        a.target = Canonical(left, kSettings, std::size(kSettings));
        if (a.target.isEmpty()) Complain(QStringLiteral("unknown setting '%1'").arg(left));
      } else {
        a.kind = TKind::Column;
        // The property is matched at the end, so field names may hold dots.
        for (const char* property : kColumnProperties) {
          const QString suffix = QLatin1Char('.') + QLatin1String(property);
          if (left.size() > suffix.size() && left.endsWith(suffix, Qt::CaseInsensitive)) {
            a.target = left.left(left.size() - suffix.size());
            a.property = QString::fromLatin1(property);
            break;
          }
        }
        if (a.property.isEmpty())
          Complain(QStringLiteral("unknown column property in '%1'").arg(left));
      }
      command.assignments.push_back(a);
      continue;
    }
    if (arg.startsWith(QLatin1String("--"))) Complain(QStringLiteral("unknown option '%1'").arg(arg));
    positional << arg;
  }
  if (positional.size() != 2) Complain(QStringLiteral("DATABASE and TABLE are required"));
  command.database = positional[0];
  command.table = positional[1];
  return command;
}

void TExportCommand::Apply(TTessera& grid) const {
  for (const TAssignment& a : assignments) {
    const QString& v = a.value;
    if (a.kind == TKind::Set) {
      const QString& n = a.target;
      if (n == QLatin1String("HTMLFileName")) grid.SetHTMLFileName(v);
      else if (n == QLatin1String("HTMLTitle")) grid.SetHTMLTitle(v);
      else if (n == QLatin1String("HTMLTableWidth")) grid.SetHTMLTableWidth(IntValue(v));
      else if (n == QLatin1String("HTMLRelativeWidth")) grid.SetHTMLRelativeWidth(BoolValue(v));
      else if (n == QLatin1String("HTMLBorder")) grid.SetHTMLBorder(IntValue(v));
      else if (n == QLatin1String("HTMLCellSpacing")) grid.SetHTMLCellSpacing(IntValue(v));
      else if (n == QLatin1String("HTMLCellPadding")) grid.SetHTMLCellPadding(IntValue(v));
      else if (n == QLatin1String("HTMLBreak")) grid.SetHTMLBreak(v);
      else if (n == QLatin1String("HTMLBreakAction")) grid.SetHTMLBreakAction(BreakActionValue(v));
      else if (n == QLatin1String("ShowImages")) grid.SetShowImages(BoolValue(v));
      else if (n == QLatin1String("ShowMemoText")) grid.SetShowMemoText(BoolValue(v));
      else if (n == QLatin1String("DefaultRowHeight")) grid.SetDefaultRowHeight(IntValue(v));
      else if (n == QLatin1String("Color")) grid.SetColor(ColorValue(v));
      else if (n == QLatin1String("FixedColor")) grid.SetFixedColor(ColorValue(v));
      else if (n == QLatin1String("Font")) grid.SetFont(FontValue(v, grid.Font()));
      else if (n == QLatin1String("TitleFont")) grid.SetTitleFont(FontValue(v, grid.TitleFont()));
      continue;
    }
    TColumn* column = nullptr;
    for (int i = 0; i < grid.Columns().Count() && !column; ++i) {
      TColumn* c = grid.Columns().Items(i);
      if (c->FieldName().compare(a.target, Qt::CaseInsensitive) == 0) column = c;
    }
    if (!column) throw Exception(QStringLiteral("Field '%1' not found").arg(a.target));
    const QString& p = a.property;
    TField* field = column->Field();
    if (p == QLatin1String("Width")) column->SetWidth(IntValue(v));
    else if (p == QLatin1String("Color")) column->SetColor(ColorValue(v));
    else if (p == QLatin1String("Font")) column->SetFont(FontValue(v, column->Font()));
    else if (p == QLatin1String("Alignment")) column->SetAlignment(AlignmentValue(v));
    else if (p == QLatin1String("Title.Caption")) column->Title()->SetCaption(v);
    else if (p == QLatin1String("Title.Color")) column->Title()->SetColor(ColorValue(v));
    else if (p == QLatin1String("Title.Font")) column->Title()->SetFont(FontValue(v, column->Title()->Font()));
    else if (p == QLatin1String("Title.Alignment")) column->Title()->SetAlignment(AlignmentValue(v));
    else if (!field) throw Exception(QStringLiteral("Field '%1' not found").arg(a.target));
    else if (p == QLatin1String("DisplayFormat")) field->SetDisplayFormat(v);
    else if (p == QLatin1String("Currency")) field->SetCurrency(BoolValue(v));
    else if (p == QLatin1String("DisplayValues")) field->SetDisplayValues(v);
  }
}
