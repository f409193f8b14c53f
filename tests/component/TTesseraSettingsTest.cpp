// The table of the grid's settings, as the program's grid takes them through its look:
// every row reaches its own setting through its getter and setter, shows and reads its text by its
// kind, and is found by its name.
#include "TGridLookSettings.h"

#include "TestApplication.h"
#include "tessera.h"

#include <QString>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using TRow = TGridLookSettings::TRow;

// Runs an edit through the grid's own ChangeLook, so the grid takes part in each change.
// SetAnotherValue uses it with a row's typed setter, while Assign below goes through the row's
// text reader.
void Change(TTessera& grid, const std::function<void(TGridLook&)>& change) {
  grid.ChangeLook(change);
}

// `text` read by the row's lenient reader, as the inspector assigns it.
void Assign(const TRow& row, TTessera& grid, QStringView text) {
  // The view and the row are captured by reference, so this relies on ChangeLook running the
  // callback before it returns. The tests read the grid right after the call and rely on the same.
  grid.ChangeLook([&](TGridLook& look) { row.Assign(look, text); });
}

// The name must be one the table holds, in any letter case ("htmlrawvalues" works), because the
// result is the found row itself and there is no row to return otherwise.
const TRow& Row(const char* name) {
  const TRow* row = TGridLookSettings::Find(QString::fromLatin1(name));
  EXPECT_NE(row, nullptr) << name;
  return *row;
}

// A value of the row's kind that differs from `grid`'s and that every setter of that
// kind keeps as it is (one step up stays inside all the integer limits).
void SetAnotherValue(const TRow& row, TTessera& grid) {
  // The type given to Access has to fit the row's kind, and an enumeration is held as an int.
  // KindsMatchTheirAccessAndNames checks that pairing for the whole table.
  switch (row.kind) {
    case TSettingKind::Integer: {
      const auto& a = row.Access<int>();
      // On a new grid this turns a cell spacing of 1 into 2 and a row height of 24 into 25.
      Change(grid, [&](TGridLook& l) { a.set(l, a.get(grid.Look()) + 1); });
      break;
    }
    case TSettingKind::Boolean: {
      const auto& a = row.Access<bool>();
      Change(grid, [&](TGridLook& l) { a.set(l, !a.get(grid.Look())); });
      break;
    }
    case TSettingKind::Enumeration: {
      const auto& a = row.Access<int>();
      Change(grid, [&](TGridLook& l) {
        // The modulo wraps the last name round to 0, so the result stays a valid index. With two
        // names 0 becomes 1 and 1 becomes 0; a single name would give the same value back, which
        // is why the kinds test demands at least two.
        a.set(l, (a.get(grid.Look()) + 1) % static_cast<int>(row.names.size()));
      });
      break;
    }
    case TSettingKind::Color: {
      const auto& a = row.Access<TColor>();
      // Two candidate colours are needed so that a setting that is already clTeal still changes.
      Change(grid,
             [&](TGridLook& l) { a.set(l, a.get(grid.Look()) == clTeal ? clMaroon : clTeal); });
      break;
    }
    case TSettingKind::Font: {
      const auto& a = row.Access<TFont>();
      TFont font = a.get(grid.Look());
      // The font is altered in a local copy and set whole, so the setter sees one change in which
      // both the name and the size differ.
      font.SetName(font.Name() + QStringLiteral(" Other"));
      font.SetSize(font.Size() + 3);
      Change(grid, [&](TGridLook& l) { a.set(l, font); });
      break;
    }
    case TSettingKind::Text: {
      const auto& a = row.Access<QString>();
      // The suffix ends in .htm because the file name setter completes a name without it, as
      // "report" becomes "report.htm". An empty text becomes "x.htm", which that setter leaves
      // alone.
      Change(grid, [&](TGridLook& l) { a.set(l, a.get(grid.Look()) + QStringLiteral("x.htm")); });
      break;
    }
  }
}

// The row's value compared by kind.
bool SameValue(const TRow& row, const TTessera& a, const TTessera& b) {
  // Compares typed values rather than the rows' text: colours and fonts show an empty text, so by
  // text any two of them would look equal.
  switch (row.kind) {
    case TSettingKind::Integer:
    case TSettingKind::Enumeration:
      return row.Access<int>().get(a.Look()) == row.Access<int>().get(b.Look());
    case TSettingKind::Boolean:
      return row.Access<bool>().get(a.Look()) == row.Access<bool>().get(b.Look());
    case TSettingKind::Color:
      return row.Access<TColor>().get(a.Look()) == row.Access<TColor>().get(b.Look());
    case TSettingKind::Font:
      return row.Access<TFont>().get(a.Look()) == row.Access<TFont>().get(b.Look());
    case TSettingKind::Text:
      return row.Access<QString>().get(a.Look()) == row.Access<QString>().get(b.Look());
  }
  // Reached only for a kind outside the cases above. Answering "different" makes the check of two
  // new grids fail for such a row instead of passing unnoticed.
  return false;
}

// The two arrays run in parallel, entry i of each describing row i, so a new row needs an entry in
// both at the same position.
TEST(TTesseraSettingsTest, HoldsTheInspectorsTwentyRowsInOrderThenTheToolsOwn) {
  const char* names[] = {
      "BorderStyle",     "CellSpacing",      "CellStyle",         "Color",
      "Ctl3D",           "DefaultRowHeight", "FixedColor",        "Font",
      "HTMLBorder",      "HTMLBreak",        "HTMLBreakAction",   "HTMLCellPadding",
      "HTMLCellSpacing", "HTMLFileName",     "HTMLRelativeWidth", "HTMLTableWidth",
      "HTMLTitle",       "ShowImages",       "ShowMemoText",      "TitleFont",
      "HTMLRawValues"};
  const TSettingKind kinds[] = {
      TSettingKind::Enumeration, TSettingKind::Integer,     TSettingKind::Enumeration,
      TSettingKind::Color,       TSettingKind::Boolean,     TSettingKind::Integer,
      TSettingKind::Color,       TSettingKind::Font,        TSettingKind::Integer,
      TSettingKind::Text,        TSettingKind::Enumeration, TSettingKind::Integer,
      TSettingKind::Integer,     TSettingKind::Text,        TSettingKind::Boolean,
      TSettingKind::Integer,     TSettingKind::Text,        TSettingKind::Boolean,
      TSettingKind::Boolean,     TSettingKind::Font,        TSettingKind::Boolean};
  // An assertion that stops the test, because the loop indexes the table by the length of the
  // names.
  ASSERT_EQ(TGridLookSettings::All().size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const TRow& row = TGridLookSettings::All()[i];
    EXPECT_STREQ(row.name, names[i]);
    EXPECT_EQ(row.kind, kinds[i]) << names[i];
    // The help topic equals the row's position: TitleFont is 19 and HTMLRawValues 20. A row
    // inserted in the middle would shift the topic of each row after it.
    EXPECT_EQ(row.helpTopic, static_cast<int>(i)) << names[i];
  }
  ASSERT_EQ(TGridLookSettings::InspectorRows().size(), 20u);
  // The same address shows that the inspector's rows are the first twenty of the full table and
  // not a copy, so an index into one is valid in the other.
  EXPECT_EQ(TGridLookSettings::InspectorRows().data(), TGridLookSettings::All().data());
}

TEST(TTesseraSettingsTest, RawValuesIsOffOnANewGridAndReadLeniently) {
  // The grid is a widget, and Qt needs a QApplication before the first widget is constructed.
  testsupport::TestApp();
  TTessera grid;
  const TRow& row = Row("htmlrawvalues");
  EXPECT_EQ(row.Text(grid.Look()), "False");
  Assign(row, grid, u"true");
  EXPECT_TRUE(grid.HTMLRawValues());
  EXPECT_EQ(row.Text(grid.Look()), "True");
  // The setting is True at this point, so the False that follows comes from the text and is not a
  // leftover. Unrecognised text switches the setting off instead of leaving it as it was.
  Assign(row, grid, u"yes");  // only a leading t or T is yes
  EXPECT_FALSE(grid.HTMLRawValues());
}

// Each row's setter must reach the setting its getter reads, and no other: after one
// row is changed, every other row still reads what a fresh grid reads.
TEST(TTesseraSettingsTest, EveryRowRoundTripsThroughItsGetterAndSetterAlone) {
  testsupport::TestApp();
  // Both grids are built anew for each row, so a change made for one row cannot hide or cause a
  // difference in the next.
  for (const TRow& row : TGridLookSettings::All()) {
    TTessera fresh;
    TTessera grid;
    // Two new grids must agree first; otherwise the difference expected after the change would
    // prove nothing about the setter.
    ASSERT_TRUE(SameValue(row, grid, fresh)) << row.name;
    SetAnotherValue(row, grid);
    EXPECT_FALSE(SameValue(row, grid, fresh))
        << row.name << ": the setter did not reach the getter";
    for (const TRow& other : TGridLookSettings::All()) {
      // Rows are told apart by address, which works because both loops walk the same stored table.
      if (&other == &row) continue;
      // Font and TitleFont start equal, and a changed font moves the row height.
      if (row.kind == TSettingKind::Font && other.name == std::string("DefaultRowHeight")) continue;
      EXPECT_TRUE(SameValue(other, grid, fresh)) << row.name << " also changed " << other.name;
    }
  }
}

// Guards what SetAnotherValue and SameValue take for granted when they choose an access type by
// kind. It builds no widget and so needs no application.
TEST(TTesseraSettingsTest, KindsMatchTheirAccessAndNames) {
  for (const TRow& row : TGridLookSettings::All()) {
    switch (row.kind) {
      case TSettingKind::Integer:
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's argument in two.
        EXPECT_TRUE((std::holds_alternative<TSettingAccess<TGridLook, int>>(row.access)))
            << row.name;
        EXPECT_TRUE(row.names.empty()) << row.name;
        break;
      case TSettingKind::Enumeration:
        EXPECT_TRUE((std::holds_alternative<TSettingAccess<TGridLook, int>>(row.access)))
            << row.name;
        EXPECT_GE(row.names.size(), 2u) << row.name;
        break;
      case TSettingKind::Boolean:
        EXPECT_TRUE((std::holds_alternative<TSettingAccess<TGridLook, bool>>(row.access)))
            << row.name;
        // Stops here on a wrong count, since both entries are read next. Their order matters too:
        // the name at 0 stands for false and the one at 1 for true.
        ASSERT_EQ(row.names.size(), 2u) << row.name;
        EXPECT_STREQ(row.names[0], "False");
        EXPECT_STREQ(row.names[1], "True");
        break;
      case TSettingKind::Color:
        EXPECT_TRUE((std::holds_alternative<TSettingAccess<TGridLook, TColor>>(row.access)))
            << row.name;
        break;
      case TSettingKind::Font:
        EXPECT_TRUE((std::holds_alternative<TSettingAccess<TGridLook, TFont>>(row.access)))
            << row.name;
        break;
      case TSettingKind::Text:
        EXPECT_TRUE((std::holds_alternative<TSettingAccess<TGridLook, QString>>(row.access)))
            << row.name;
        break;
    }
  }
}

// Typed text goes in through the kind's reader and the setting's own setter; the text
// shown afterwards is the value the grid took.
TEST(TTesseraSettingsTest, AssignedTextIsReadByKindAndShownAsTheGridTookIt) {
  testsupport::TestApp();
  struct Case {
    const char* setting;
    QString typed;
    QString shown;
  };
  // Numbers out of range are treated per setting: a border of 500 is cut to 64 and a table width
  // of 5 raised to 40, but a cell spacing of 33 is refused and the 1 stays. "$1F" is hexadecimal,
  // 16 + 15 = 31, while the trailing blank in "7 " makes it no number and gives 0. The long s and
  // the t with a cedilla check that only plain ASCII letters match.
  const Case cases[] = {
      {"HTMLBorder", QStringLiteral("$1F"), QStringLiteral("31")},
      {"HTMLBorder", QStringLiteral("7 "), QStringLiteral("0")},
      {"HTMLBorder", QStringLiteral("500"), QStringLiteral("64")},
      {"HTMLTableWidth", QStringLiteral("5"), QStringLiteral("40")},
      {"CellSpacing", QStringLiteral("33"), QStringLiteral("1")},
      {"CellSpacing", QStringLiteral("-1"), QStringLiteral("-1")},
      {"DefaultRowHeight", QStringLiteral("-5"), QStringLiteral("0")},
      {"DefaultRowHeight", QStringLiteral("40000"), QStringLiteral("32767")},
      {"HTMLBreakAction", QStringLiteral("BASUM"), QStringLiteral("baSum")},
      {"HTMLBreakAction", QStringLiteral("ba\u017Fum"), QStringLiteral("baNone")},
      {"HTMLBreakAction", QStringLiteral("sum"), QStringLiteral("baNone")},
      {"CellStyle", QStringLiteral("cslowered"), QStringLiteral("csLowered")},
      {"CellStyle", QStringLiteral("xyz"), QStringLiteral("csRaised")},
      {"BorderStyle", QStringLiteral("BSSINGLE"), QStringLiteral("bsSingle")},
      {"ShowImages", QStringLiteral("yes"), QStringLiteral("False")},
      {"ShowMemoText", QStringLiteral("tralala"), QStringLiteral("True")},
      {"HTMLRelativeWidth", QStringLiteral("\u0163rue"), QStringLiteral("False")},
      {"HTMLTitle", QStringLiteral("  a <b>title</b> "), QStringLiteral("  a <b>title</b> ")},
      {"HTMLBreak", QStringLiteral(" Country,3 "), QStringLiteral(" Country,3 ")},
      {"HTMLFileName", QStringLiteral("report"), QStringLiteral("report.htm")},
      {"HTMLFileName", QString(), QStringLiteral("Tessera1.htm")},
  };
  for (const Case& c : cases) {
    // Each case needs a new grid, because a refused value shows what the grid held before.
    TTessera grid;
    // An empty file name falls back to the object's name plus .htm, so the last case needs this
    // name to be set.
    grid.setObjectName(QStringLiteral("Tessera1"));
    const TRow& row = Row(c.setting);
    Assign(row, grid, c.typed);
    EXPECT_EQ(row.Text(grid.Look()), c.shown)
        << c.setting << " typed \"" << c.typed.toStdString() << '"';
  }
}

TEST(TTesseraSettingsTest, ColoursAndFontsAreReadFromTextButHaveNoTextOfTheirOwn) {
  testsupport::TestApp();
  TTessera grid;
  Assign(Row("FixedColor"), grid, QStringLiteral("clyellow"));
  EXPECT_EQ(grid.FixedColor(), clYellow);
  // The number holds blue in its highest byte and red in its lowest, so $FF0000 is blue, not red
  // as in HTML notation.
  Assign(Row("Color"), grid, QStringLiteral("$FF0000"));
  EXPECT_EQ(grid.Color(), clBlue);
  // A copy taken before the assignment, to show which parts of the font the text left alone.
  const TFont before = grid.TitleFont();
  // Gives only a face and a style, leaving out the size and the colour.
  Assign(Row("TitleFont"), grid, QStringLiteral("Courier,[fsBold]"));
  EXPECT_EQ(grid.TitleFont().Name(), QStringLiteral("Courier"));
  EXPECT_EQ(grid.TitleFont().Style(), TFontStyles(fsBold));
  EXPECT_EQ(grid.TitleFont().Size(), before.Size()) << "a size left out is kept";
  EXPECT_EQ(grid.TitleFont().Color(), before.Color()) << "a colour left out is kept";
  EXPECT_TRUE(grid.Font() == TTessera().Font()) << "only the title font changed";
  for (const char* name : {"Color", "FixedColor", "Font", "TitleFont"})
    EXPECT_EQ(Row(name).Text(grid.Look()), QString()) << name;
}

TEST(TTesseraSettingsTest, FindsRowsByNameFoldingOnlyAToZ) {
  struct Case {
    QString name;
    const char* found;  // null: none
  };
  // The whole name must match: a leading blank, a mere prefix such as "HTML" or another spelling
  // finds nothing. The long s would become a plain s under full Unicode case folding, so it shows
  // that the lookup does not use that.
  const Case cases[] = {
      {QStringLiteral("HTMLBorder"), "HTMLBorder"},
      {QStringLiteral("htmlborder"), "HTMLBorder"},
      {QStringLiteral("CELLSTYLE"), "CellStyle"},
      {QStringLiteral("titlefont"), "TitleFont"},
      {QStringLiteral("\u017FhowImages"), nullptr},
      {QStringLiteral("Colour"), nullptr},
      {QStringLiteral(" Color"), nullptr},
      {QStringLiteral("HTML"), nullptr},
      {QString(), nullptr},
  };
  for (const Case& c : cases) {
    const TRow* row = TGridLookSettings::Find(c.name);
    // A case that expects no row ends here, before the name is read through the pointer.
    if (!c.found) {
      EXPECT_EQ(row, nullptr) << c.name.toStdString();
      continue;
    }
    ASSERT_NE(row, nullptr) << c.name.toStdString();
    EXPECT_STREQ(row->name, c.found);
  }
  // insert reports false in second when the text is already present, so two rows whose names
  // differ only in letter case would fail here; a lookup that ignores case could not tell them
  // apart.
  std::set<std::string> lowered;
  for (const TRow& row : TGridLookSettings::All())
    EXPECT_TRUE(lowered.insert(QString::fromLatin1(row.name).toLower().toStdString()).second)
        << row.name << " is not told apart from another row by its name";
}

}  // namespace
