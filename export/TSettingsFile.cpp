/*
 * Carries grid and column settings between a settings file and the live objects, with a list of
 * entries as the form in between. An entry points into one of two setting tables by index:
 * `setting` for the grid's look, `property` together with `field` for a column, and a negative
 * index means the entry belongs to the other table. Reading checks each value's form with no
 * target at hand; applying reads the same text again, this time against the look or column it is
 * set on. In the other direction, the entries taken from a look or from columns are what gets
 * written, grouped into sections.
 */
#include "TSettingsFile.h"

#include "Exception.h"
#include "SameText.h"
#include "TColumn.h"
#include "TColumnSettings.h"
#include "TDBGridColumns.h"
#include "TField.h"
#include "TGridLook.h"
#include "TGridLookSettings.h"
#include "TIniText.h"
#include "TSettingText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace {

// Gives the place that messages start with: path "a.ini", section "S" and key "K" make "a.ini: [S]
// K", and without a key it ends at the bracket.
QString Where(const QString& path, const QString& section, const QString& key = QString()) {
  QString where = QStringLiteral("%1: [%2]").arg(path, section);
  if (!key.isEmpty()) where += QLatin1Char(' ') + key;
  return where;
}

// Only tests that the text can be read; the value itself is dropped, because no look or column is
// known yet. Throwing here stops a bad file before anything has been applied.
template <typename Target>
void CheckValue(const TSettingDescriptor<Target>& row, const QString& value, const QString& where) {
  if (!row.ReadStrict(value))
    throw Exception(QStringLiteral("%1: '%2' is not a value of %3 (%4)")
                        .arg(where, value, QString::fromLatin1(row.name),
                             settingtext::KindOf(row.kind, row.names)));
}

// A field of the kind of `field` as it starts: its display settings are the defaults.
TField Fresh(const TField& field) { return TField(nullptr, 0, QString(), field.DataType(), 0); }

// Whether the column holds the value of property `row` as its own, or its field a
// display setting that is not the field's default.
bool Own(const TColumn& column, int row) {
  const TColumnTitle& title = *column.Title();
  const TField* field = column.Field();
  // The labels are looked up by name at compile time, so reordering the table does not disturb
  // them.
  switch (row) {
    case TColumnSettings::RowOf("Width"): return column.IsWidthStored();
    case TColumnSettings::RowOf("Alignment"): return column.IsAlignmentStored();
    case TColumnSettings::RowOf("Color"): return column.IsColorStored();
    case TColumnSettings::RowOf("Font"): return column.IsFontStored();
    case TColumnSettings::RowOf("Title.Caption"): return title.IsCaptionStored();
    case TColumnSettings::RowOf("Title.Alignment"): return title.IsAlignmentStored();
    case TColumnSettings::RowOf("Title.Color"): return title.IsColorStored();
    case TColumnSettings::RowOf("Title.Font"): return title.IsFontStored();
    case TColumnSettings::RowOf("DisplayFormat"): return field && !field->DisplayFormat().isEmpty();
    case TColumnSettings::RowOf("DisplayValues"):
      // The default depends on the field's data type, hence the comparison with a new field of the
      // same type and not with a fixed value.
      return field && field->DisplayValues() != Fresh(*field).DisplayValues();
    case TColumnSettings::RowOf("Currency"):
      return field && field->Currency() != Fresh(*field).Currency();
    // A property added to the table without a case here counts as not the column's own, so
    // OfColumns leaves it out.
    default: return false;
  }
}

}  // namespace

std::vector<TSettingsFile::TEntry> TSettingsFile::Read(const QString& path) {
  if (QFileInfo(path).isDir()) throw Exception(QStringLiteral("%1: is a folder").arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
  const TIniText ini = TIniText::Parse(file.readAll());
  // Only the first stray line is reported, and one is enough to refuse the whole file.
  if (!ini.strayLines.empty())
    throw Exception(QStringLiteral("%1: line %2: not [SECTION] or NAME=VALUE")
                        .arg(path)
                        .arg(ini.strayLines.front()));

  // Kept apart so that the grid's entries come first in the result, wherever their section stands
  // in the file.
  std::vector<TEntry> grid;
  std::vector<TEntry> columns;
  for (const TIniText::TSection& section : ini.sections) {
    if (section.name.isEmpty())
      throw Exception(QStringLiteral("%1: %2: outside a section; settings go under [%3], a "
                                     "column's under [%4FIELD]")
                          .arg(path, section.entries.front().name, QLatin1String(kGridSection),
                               QLatin1String(kColumnPrefix)));
    const bool isGrid = SameText(section.name, QLatin1String(kGridSection));
    // The name must be longer than the prefix: the prefix alone names no field and is refused
    // below as an unknown section.
    const bool isColumn = section.name.size() > qsizetype(qstrlen(kColumnPrefix)) &&
                          SameText(QStringView(section.name).left(qstrlen(kColumnPrefix)),
                                   QLatin1String(kColumnPrefix));
    if (!isGrid && !isColumn)
      throw Exception(QStringLiteral("%1: unknown section; the sections are [%2] and [%3FIELD]")
                          .arg(Where(path, section.name), QLatin1String(kGridSection),
                               QLatin1String(kColumnPrefix)));
    std::vector<TEntry> entries;
    for (const TIniText::TEntry& setting : section.entries) {
      TEntry e;
      e.where = Where(path, section.name, setting.name);
      e.value = setting.value;
      if (isGrid) {
        const TGridLookSettings::TRow* row = TGridLookSettings::Find(setting.name);
        if (!row) throw Exception(QStringLiteral("%1: unknown setting").arg(e.where));
        CheckValue(*row, e.value, e.where);
        // The distance from the table's start is the index, which holds as long as Find returns a
        // row inside All().
        e.setting = static_cast<int>(row - TGridLookSettings::All().data());
      } else {
        const TColumnSettings::TRow* row = TColumnSettings::Find(setting.name);
        if (!row) throw Exception(QStringLiteral("%1: unknown column property").arg(e.where));
        CheckValue(*row, e.value, e.where);
        e.property = static_cast<int>(row - TColumnSettings::All().data());
        e.field = section.name.mid(qstrlen(kColumnPrefix));
      }
      entries.push_back(e);
    }
    // A section's settings in the order of their table, not of the file: a width in
    // pixels then follows HTMLRelativeWidth, as it must.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
      // Within one section only one of the two indexes is set and the other is negative, so the
      // larger is the table position: 5 and -1 compare as 5. The sort is stable, so a setting
      // given twice keeps its file order and the later one is applied last.
      return std::max(a.setting, a.property) < std::max(b.setting, b.property);
    });
    std::vector<TEntry>& into = isGrid ? grid : columns;
    into.insert(into.end(), entries.begin(), entries.end());
  }
  grid.insert(grid.end(), columns.begin(), columns.end());
  return grid;
}

void TSettingsFile::Write(const QString& path, const std::vector<TEntry>& entries) {
  std::vector<TIniText::TSection> sections;
  for (const TEntry& e : entries) {
    const QString section =
        e.setting >= 0 ? QLatin1String(kGridSection) : QLatin1String(kColumnPrefix) + e.field;
    const char* name = e.setting >= 0 ? TGridLookSettings::All()[e.setting].name
                                      : TColumnSettings::All()[e.property].name;
    // Sections come out in the order of their first entry, and later entries for the same name
    // join them even when others lie between. The names are compared exactly, case included.
    auto known = std::find_if(sections.begin(), sections.end(),
                              [&](const TIniText::TSection& s) { return s.name == section; });
    // Inserting can move the vector's storage, so the iterator is taken anew from insert.
    if (known == sections.end()) known = sections.insert(sections.end(), {section, {}});
    known->entries.push_back({QLatin1String(name), e.value});
  }
  // Put in the file's place only when whole, so that a failed write leaves an earlier
  // file as it was.
  QSaveFile file(path);
  // The steps run in order and stop at the first failure; commit is what replaces the old file.
  if (!file.open(QIODevice::WriteOnly) || file.write(TIniText::Format(sections)) < 0 ||
      !file.commit())
    throw Exception(QStringLiteral("%1: cannot write: %2").arg(path, file.errorString()));
}

// Gives an entry for each row of the table, defaults included, unlike OfColumns.
std::vector<TSettingsFile::TEntry> TSettingsFile::OfLook(const TGridLook& look) {
  std::vector<TEntry> entries;
  for (const TGridLookSettings::TRow& row : TGridLookSettings::All()) {
    TEntry e;
    // The row has to be a reference into the table; the address of a copy would give a meaningless
    // index.
    e.setting = static_cast<int>(&row - TGridLookSettings::All().data());
    e.value = settingtext::ValueText(row, row.Value(look));
    entries.push_back(e);
  }
  return entries;
}

std::vector<TSettingsFile::TEntry> TSettingsFile::OfColumns(const TDBGridColumns& columns) {
  std::vector<TEntry> entries;
  for (int i = 0; i < columns.Count(); ++i) {
    const TColumn& column = *columns.Items(i);
    for (const TColumnSettings::TRow& row : TColumnSettings::All()) {
      const int index = static_cast<int>(&row - TColumnSettings::All().data());
      // Values a column merely inherits are left out, so applying the entries later does not pin
      // them.
      if (!Own(column, index)) continue;
      TEntry e;
      e.field = column.FieldName();
      e.property = index;
      e.value = settingtext::ValueText(row, row.Value(column));
      entries.push_back(e);
    }
  }
  return entries;
}

void TSettingsFile::ApplyToLook(const std::vector<TEntry>& entries, TGridLook& look) {
  for (const TEntry& e : entries) {
    // Column entries are passed over, so the full list from Read can be given to both apply
    // functions.
    if (e.setting < 0) continue;
    const TGridLookSettings::TRow& row = TGridLookSettings::All()[e.setting];
    // Each value is set before the next is read, so a reading that depends on the look sees the
    // earlier settings; this is why the entries' order matters. A value the reader refuses for
    // this look is skipped without an error.
    if (const auto value = row.ReadStrict(e.value, &look)) row.Set(look, *value);
  }
}

void TSettingsFile::ApplyToColumns(const std::vector<TEntry>& entries, TDBGridColumns& columns) {
  // Ignores case and returns the first match, so with several columns on one field only the first
  // receives the settings.
  auto columnOf = [&](const QString& field) -> TColumn* {
    for (int i = 0; i < columns.Count(); ++i)
      if (columns.Items(i)->FieldName().compare(field, Qt::CaseInsensitive) == 0)
        return columns.Items(i);
    return nullptr;
  };
  // Every field first, so that a file for another table changes nothing.
  for (const TEntry& e : entries)
    if (e.property >= 0 && !columnOf(e.field))
      throw Exception(QStringLiteral("%1: Field '%2' not found").arg(e.where, e.field));
  for (const TEntry& e : entries) {
    if (e.property < 0) continue;
    // The pass above has already thrown for a field without a column, so the lookup result is
    // dereferenced without a test.
    TColumn& column = *columnOf(e.field);
    const TColumnSettings::TRow& row = TColumnSettings::All()[e.property];
    if (const auto value = row.ReadStrict(e.value, &column)) row.Set(column, *value);
  }
}
