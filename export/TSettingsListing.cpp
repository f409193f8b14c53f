/*
 * Turns the tables of grid settings and column properties into entries of text, and lays such
 * entries out for a terminal. The two list builders walk their tables in order and differ in where
 * a default comes from: a newly made TGridLook for the grid, a fixed map of phrases for columns.
 * PlainText takes either list.
 */
#include "TSettingsListing.h"

#include "TColumnSettings.h"
#include "TGridLook.h"
#include "TGridLookSettings.h"
#include "TSettingText.h"

#include <QStringList>
#include <map>

namespace {

// What a column property is when nobody sets it: it follows the grid or the field.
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
      {"DisplayValues", "True;False"},
      {"Currency", "True for currency fields, else False"},
  };
  const auto found = defaults.find(QString::fromLatin1(name));
  // A property without a phrase in the map gets an empty default, which PlainText shows as
  // "(empty)"; one added to TColumnSettings needs its phrase here.
  return found == defaults.end() ? QString() : found->second;
}

constexpr int kLineWidth = 79;
constexpr int kNameWidth = 18;
// Two blanks, the name's field and one blank make 21, so a description starts under its entry's
// kind and has 79 - 21 = 58 columns.
constexpr int kIndent = 2 + kNameWidth + 1;

// `text` in lines of at most kLineWidth columns, each starting with kIndent blanks; a
// word longer than a line has a line of its own.
QString Wrapped(const QString& text) {
  QString out;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // The 1 is the blank before the word: after 50 characters a word of 7 still fits (21 + 50 + 1
    // + 7 = 79), one of 8 does not. The test for an empty line keeps an overlong word from putting
    // out a blank line first.
    if (!line.isEmpty() && kIndent + line.size() + 1 + word.size() > kLineWidth) {
      out += QString(kIndent, QLatin1Char(' ')) + line + QLatin1Char('\n');
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  if (!line.isEmpty()) out += QString(kIndent, QLatin1Char(' ')) + line + QLatin1Char('\n');
  return out;
}

}  // namespace

std::vector<TSettingsListing::TEntry> TSettingsListing::GridSettings() {
  const TGridLook fresh;
  std::vector<TEntry> entries;
  for (const TGridLookSettings::TRow& row : TGridLookSettings::All())
    entries.push_back({QString::fromLatin1(row.name), settingtext::KindOf(row.kind, row.names),
                       settingtext::ValueText(row, row.Value(fresh)),
                       QString::fromUtf8(row.description), row.helpTopic});
  return entries;
}

std::vector<TSettingsListing::TEntry> TSettingsListing::ColumnProperties() {
  std::vector<TEntry> entries;
  for (const TColumnSettings::TRow& row : TColumnSettings::All())
    entries.push_back({QString::fromLatin1(row.name), settingtext::KindOf(row.kind, row.names),
                       ColumnDefault(row.name), QString::fromUtf8(row.description), row.helpTopic});
  return entries;
}

QString TSettingsListing::PlainText(const std::vector<TEntry>& entries) {
  QString out;
  for (const TEntry& e : entries) {
    // leftJustified pads but does not cut: a name over 18 characters stays whole and pushes its
    // kind to the right.
    out += QStringLiteral("  ") + e.name.leftJustified(kNameWidth) + QLatin1Char(' ') + e.kind +
           QStringLiteral("; default ") +
           (e.byDefault.isEmpty() ? QStringLiteral("(empty)") : e.byDefault) + QLatin1Char('\n');
    out += Wrapped(e.description);
  }
  return out;
}
