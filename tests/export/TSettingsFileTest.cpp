// The settings file that tessera-export and the program both read and write: what is
// written reads back as it was, and each fault is refused with a message that names the
// file, the section and the key.
#include "Exception.h"
#include "QStringPrinting.h"
#include "TColumnSettings.h"
#include "TGridLook.h"
#include "TGridLookSettings.h"
#include "TSettingsFile.h"
#include "TSettingText.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test a temporary folder of its own, so files written by one test are not seen by
// another.
class SettingsFileTest : public ::testing::Test {
protected:
  // Stores the bytes as given, under the same name each time, so a later call in a test replaces
  // the earlier text. The QFile closes when the function returns, which puts the text on disk
  // before the caller reads the path. The check is an EXPECT because a fatal ASSERT cannot be used
  // in a function that returns a value.
  QString Write(const QByteArray& text) {
    const QString path = m_dir.filePath(QStringLiteral("look.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
  }
  // Turns each entry into one comparable line, such as "|HTMLBorder|grid=3" or
  // "a.b|Width|column=120". A setting of 0 or more is a row of the grid's table; otherwise the
  // property is a row of the columns' table. The entry's origin is left out, since written entries
  // have none while read ones do.
  static QStringList Lines(const std::vector<TSettingsFile::TEntry>& entries) {
    QStringList lines;
    for (const TSettingsFile::TEntry& e : entries)
      lines << QStringLiteral("%1|%2|%3=%4")
                   .arg(e.field)
                   .arg(e.setting >= 0 ? TGridLookSettings::All()[e.setting].name
                                       : TColumnSettings::All()[e.property].name)
                   .arg(e.setting >= 0 ? "grid" : "column", e.value);
    return lines;
  }
  QTemporaryDir m_dir;
};

// Every grid setting, changed from its default, and column properties of every kind
// (with a comma, a semicolon, a blank and a dotted field name) come back as written.
TEST_F(SettingsFileTest, WhatIsWrittenReadsBackAsItWas) {
  TGridLook look;
  // The title has blanks at both ends and a semicolon inside, which a plain INI value could lose.
  // The values go through each row's strict reader, and both lookups are dereferenced directly, so
  // a name or value added here must be one the table accepts.
  for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
           {"BorderStyle", "bsNone"},
           {"CellSpacing", "3"},
           {"CellStyle", "csLowered"},
           {"Color", "clAqua"},
           {"Ctl3D", "False"},
           {"DefaultRowHeight", "40"},
           {"FixedColor", "#102030"},
           {"Font", "Times,14,[fsBold,fsItalic],clRed"},
           {"HTMLBorder", "5"},
           {"HTMLBreak", "continent,1,2"},
           {"HTMLBreakAction", "baSum"},
           {"HTMLCellPadding", "4"},
           {"HTMLCellSpacing", "6"},
           {"HTMLFileName", "out/report.htm"},
           {"HTMLRelativeWidth", "False"},
           {"HTMLTableWidth", "800"},
           {"HTMLTitle", " Countries; 2024 "},
           {"ShowImages", "False"},
           {"ShowMemoText", "False"},
           {"TitleFont", "Arial,9,[],clNavy"},
           {"HTMLRawValues", "True"}}) {
    const TGridLookSettings::TRow& row = *TGridLookSettings::Find(QString::fromLatin1(name));
    row.Set(look, *row.ReadStrict(QString::fromLatin1(value), &look));
  }
  // The look yields one entry per row of the settings table, whatever its value. The slicing and
  // indexing below count on this.
  std::vector<TSettingsFile::TEntry> entries = TSettingsFile::OfLook(look);
  ASSERT_EQ(entries.size(), TGridLookSettings::All().size());
  // A setting of -1 marks a column entry. Within each field the two properties are listed against
  // the table's order, so the test can tell sorting from mere copying. The dot in "a.b" must stay
  // in the field name, though a dot also separates "column" from the field.
  const std::vector<TSettingsFile::TEntry> columns{
      {"area", -1, TColumnSettings::RowOf("DisplayFormat"), "#,##0.0;(#,##0.0)", ""},
      {"area", -1, TColumnSettings::RowOf("Title.Font"), "Arial,10,[fsBold],clRed", ""},
      {"a.b", -1, TColumnSettings::RowOf("Title.Caption"), "Area (sq km)", ""},
      {"a.b", -1, TColumnSettings::RowOf("Width"), "120", ""}};
  entries.insert(entries.end(), columns.begin(), columns.end());

  const QString path = m_dir.filePath(QStringLiteral("saved.ini"));
  TSettingsFile::Write(path, entries);
  const std::vector<TSettingsFile::TEntry> read = TSettingsFile::Read(path);
  // The grid in the table's order, then the columns' sections in the file's order, each
  // in the table's order.
  std::vector<TSettingsFile::TEntry> expected(entries.begin(),
                                              entries.begin() + TGridLookSettings::All().size());
  // Title.Font comes before DisplayFormat in the table, and Width before Title.Caption, hence the
  // swapped pairs. The fields themselves keep the order in which they were written: area, then
  // a.b.
  expected.push_back(columns[1]);
  expected.push_back(columns[0]);
  expected.push_back(columns[3]);
  expected.push_back(columns[2]);
  EXPECT_EQ(Lines(read), Lines(expected));

  // The entries are applied to a fresh look, with the column entries still among them, and each
  // setting is compared through its text form. That shows the values took effect, not only that
  // the lines matched.
  TGridLook again;
  TSettingsFile::ApplyToLook(read, again);
  for (const TGridLookSettings::TRow& row : TGridLookSettings::All())
    EXPECT_EQ(settingtext::ValueText(row, row.Value(again)),
              settingtext::ValueText(row, row.Value(look)))
        << row.name;
  // A setting's row number serves as an index here because the grid entries come first, one per
  // row, in table order. Reading fills in the origin that error messages can quote.
  EXPECT_EQ(read[TGridLookSettings::RowOf("HTMLBorder")].where, path + ": [grid] HTMLBorder");
}

// A file written again replaces the earlier one whole.
TEST_F(SettingsFileTest, WritingReplacesTheFile) {
  // The old file holds a grid setting and a column section that the new entries lack. Merging
  // instead of replacing would leave either of them in the result.
  const QString path = Write("[grid]\nHTMLBorder=9\n[column.x]\nWidth=5\n");
  TSettingsFile::Write(path, {{"", TGridLookSettings::RowOf("HTMLTitle"), -1, "T", ""}});
  EXPECT_EQ(Lines(TSettingsFile::Read(path)), QStringList{"|HTMLTitle|grid=T"});
}

// Written by hand: names in any case, a font's commas without quotes, a text in quotes,
// and semicolons and commas with blanks read as written, quoted or not.
TEST_F(SettingsFileTest, ReadsNamesInEitherCaseAndValuesInQuotesOrWithout) {
  // The result follows the table's order, not the file's: Font comes first although htmlborder was
  // written above it. Setting names come back in the table's spelling, while the field keeps the
  // case of its section, "Area". A semicolon starts a comment at the head of a line but is plain
  // text inside "yes;no".
  const QString path = Write(
      "[GRID]\nhtmlborder=3\nfont=Arial,12\nHTMLTitle=Sales, 2024\n[Column.Area]\n"
      "title.caption=\"Area; in km, rounded\"\n; a comment\n[column.member]\n"
      "DisplayValues=yes;no\n");
  EXPECT_EQ(Lines(TSettingsFile::Read(path)),
            (QStringList{"|Font|grid=Arial,12", "|HTMLBorder|grid=3", "|HTMLTitle|grid=Sales, 2024",
                         "Area|Title.Caption|column=Area; in km, rounded",
                         "member|DisplayValues|column=yes;no"}));
}

TEST_F(SettingsFileTest, RefusesWhatItCannotTakeNamingFileSectionAndKey) {
  struct Case {
    const char* what;
    QByteArray text;
    const char* message;  // after "PATH: "
  };
  // A fault within a section is reported with section and key, spelled as in the file. A line that
  // cannot be split has no key, so its number is given instead. An empty field after "column."
  // counts as an unknown section.
  const Case cases[] = {
      {"a value of the wrong kind", "[grid]\nHTMLBorder=wide\n",
       "[grid] HTMLBorder: 'wide' is not a value of HTMLBorder (integer)"},
      {"a name not among the values", "[grid]\nCellStyle=csFlat\n",
       "[grid] CellStyle: 'csFlat' is not a value of CellStyle (csRaised | csLowered | csNone)"},
      {"a colour", "[column.area]\nColor=pink\n",
       "[column.area] Color: 'pink' is not a value of Color (colour)"},
      {"an unknown setting", "[grid]\nHTMLBorders=1\n", "[grid] HTMLBorders: unknown setting"},
      {"an unknown property", "[column.area]\nHeight=1\n",
       "[column.area] Height: unknown column property"},
      {"an unknown section", "[look]\nHTMLBorder=1\n",
       "[look]: unknown section; the sections are [grid] and [column.FIELD]"},
      {"a column without a field", "[column.]\nWidth=1\n",
       "[column.]: unknown section; the sections are [grid] and [column.FIELD]"},
      {"a line that is no setting", "[grid]\nHTMLBorder\n", "line 2: not [SECTION] or NAME=VALUE"},
      {"a key outside a section", "HTMLBorder=1\n",
       "HTMLBorder: outside a section; settings go under [grid], a column's under "
       "[column.FIELD]"},
  };
  for (const Case& c : cases) {
    const QString path = Write(c.text);
    // The exception is caught by hand because its whole message is compared. Without the failure
    // after the call, a file that was wrongly accepted would pass unnoticed.
    try {
      TSettingsFile::Read(path);
      ADD_FAILURE() << c.what << ": read";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), path + ": " + c.message) << c.what;
    }
  }
  // This file is never created. The end of the expected message is the system's own error text, so
  // the whole comparison depends on that wording.
  const QString missing = m_dir.filePath(QStringLiteral("none.ini"));
  try {
    TSettingsFile::Read(missing);
    ADD_FAILURE() << "a missing file was read";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), missing + ": cannot read: No such file or directory");
  }
  // Writing does not create missing folders; it throws. Only the path and "cannot write: " are
  // compared, which leaves the reason after them open.
  const QString nowhere = m_dir.filePath(QStringLiteral("no/such/folder/look.ini"));
  try {
    TSettingsFile::Write(nowhere, {});
    ADD_FAILURE() << "written into a missing folder";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(nowhere + ": cannot write: ")) << e.Message().toStdString();
  }
}

}  // namespace
