// The column model without a widget: own values versus the defaults they follow, and
// the collection that keeps columns across rebuilds.
#include "TColumn.h"
#include "FieldText.h"
#include "TDBGridColumns.h"
#include "TField.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

// A grid as the columns see it: colours, fonts and a width rule that a test can change.
class FakeGrid : public TColumnsOwner {
public:
  // Tests write these members directly and no column is told, so a column shows the new value only
  // if it asks the grid again on each read.
  TColor color = clWindow;
  TColor fixedColor = clBtnFace;
  TFont font;
  TFont titleFont;
  int charWidth = 7;
  // Borrowed pointers, searched by ColumnsFindField. This list is separate from the one passed to
  // RebuildColumns, so a test can change either one alone.
  std::vector<TField*> fields;
  struct Change {
    TColumn* column;
    TChange change;
  };
  // The notifications in the order they came. The pointer in an entry is null when the change is
  // not about one single column.
  std::vector<Change> changes;

  TColor ColumnsColor() const override { return color; }
  const TFont& ColumnsFont() const override { return font; }
  TColor ColumnsTitleColor() const override { return fixedColor; }
  const TFont& ColumnsTitleFont() const override { return titleFont; }
  // With charWidth 7, a field of display width 10 gives 70; a column without a field gets 64.
  int ColumnsDefaultWidth(const TColumn& column) const override {
    return column.Field() ? column.Field()->DisplayWidth() * charWidth : 64;
  }
  TField* ColumnsFindField(const QString& name) const override {
    // The first match wins and case is ignored, so "AMOUNT" finds the field Amount.
    for (TField* f : fields)
      if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
  }
  void ColumnsChanged(TColumn* column, TChange change) override {
    changes.push_back({column, change});
  }
};

// Height and style have to be in the text because the font cases below change just those: the grid
// font's height and the title font's style. A part left out here would make such a change
// invisible.
QString Describe(const TFont& f) {
  return QStringLiteral("%1/%2/%3/%4")
      .arg(f.Name())
      .arg(f.Height())
      .arg(f.Color(), 8, 16, QChar('0'))
      .arg(int(f.Style()));
}

struct Fixture {
  FakeGrid grid;
  TField name{nullptr, 0, QStringLiteral("Name"), ftString, 20};
  TField amount{nullptr, 1, QStringLiteral("Amount"), ftFloat, 0};
  // Declared after the grid and the fields because it keeps pointers to them: members are
  // destroyed in reverse order, so the columns go first.
  TDBGridColumns columns{&grid};
  // Borrowed from `columns`. A test that removes columns goes on with pointers it fetched itself.
  TColumn* column = nullptr;

  Fixture() {
    grid.fields = {&name, &amount};
    columns.RebuildColumns(grid.fields);
    column = columns.Items(0);
  }
};

// One row per value that a column may hold as its own.
struct OwnValueCase {
  const char* scenario;
  // The bit in AssignedValues that tells whether the column holds this value itself or follows its
  // source.
  TColumnValue flag;
  std::function<QString(const Fixture&)> value;   // what the column shows
  std::function<QString(const Fixture&)> source;  // what it follows while not own
  // Runs twice in each test, and the second result must differ from the first, or the check that
  // an own value stays put would prove nothing. The colour case goes from clWindow to clAqua and
  // then to clYellow.
  std::function<void(Fixture&)> changeSource;     // make the source differ
  std::function<void(Fixture&)> writeShown;       // write the shown value back
};

// Alignment depends on the field's type, so the source is changed by binding the other field. The
// first call goes from Name (left) to Amount (right), the second back to Name, so the two results
// differ.
void ToggleField(Fixture& f) {
  f.column->SetField(f.column->Field() == &f.name ? &f.amount : &f.name);
}

// The table is a function-local static, built on the first call, so it is ready whenever the
// parameterised suite asks for it.
const std::vector<OwnValueCase>& OwnValueCases() {
  static const std::vector<OwnValueCase> cases = {
      {"ColorFollowsGridColor", cvColor,
       [](const Fixture& f) { return QString::number(f.column->Color(), 16); },
       [](const Fixture& f) { return QString::number(f.grid.color, 16); },
       [](Fixture& f) { f.grid.color = f.grid.color == clAqua ? clYellow : clAqua; },
       [](Fixture& f) { f.column->SetColor(f.column->Color()); }},
      {"FontFollowsGridFont", cvFont, [](const Fixture& f) { return Describe(f.column->Font()); },
       [](const Fixture& f) { return Describe(f.grid.font); },
       [](Fixture& f) { f.grid.font.SetHeight(f.grid.font.Height() - 3); },
       [](Fixture& f) { f.column->SetFont(f.column->Font()); }},
      {"AlignmentFollowsField", cvAlignment,
       [](const Fixture& f) { return QString::number(f.column->Alignment()); },
       [](const Fixture& f) { return QString::number(FieldText::Alignment(*f.column->Field())); },
       ToggleField, [](Fixture& f) { f.column->SetAlignment(f.column->Alignment()); }},
      {"WidthFollowsFieldDisplayWidthInGridFont", cvWidth,
       [](const Fixture& f) { return QString::number(f.column->Width()); },
       [](const Fixture& f) {
         // For a field of display width 10 the source goes 70, 90, 110 as charWidth steps through
         // 7, 9 and 11.
         return QString::number(f.column->Field()->DisplayWidth() * f.grid.charWidth);
       },
       [](Fixture& f) { f.grid.charWidth += 2; },
       [](Fixture& f) { f.column->SetWidth(f.column->Width()); }},
      {"TitleCaptionFollowsDisplayName", cvTitleCaption,
       [](const Fixture& f) { return f.column->Title()->Caption(); },
       [](const Fixture& f) { return f.column->Field()->DisplayName(); },
       [](Fixture& f) {
         // Each call makes the label longer, Name to Namex to Namexx, so it never returns to an
         // earlier caption.
         f.column->Field()->SetDisplayLabel(f.column->Field()->DisplayName() + "x");
       },
       [](Fixture& f) { f.column->Title()->SetCaption(f.column->Title()->Caption()); }},
      {"TitleColorFollowsFixedColor", cvTitleColor,
       [](const Fixture& f) { return QString::number(f.column->Title()->Color(), 16); },
       [](const Fixture& f) { return QString::number(f.grid.fixedColor, 16); },
       [](Fixture& f) { f.grid.fixedColor = f.grid.fixedColor == clRed ? clNavy : clRed; },
       [](Fixture& f) { f.column->Title()->SetColor(f.column->Title()->Color()); }},
      {"TitleFontFollowsTitleFont", cvTitleFont,
       [](const Fixture& f) { return Describe(f.column->Title()->Font()); },
       [](const Fixture& f) { return Describe(f.grid.titleFont); },
       [](Fixture& f) { f.grid.titleFont.SetStyle(f.grid.titleFont.Style() ^ fsBold); },
       [](Fixture& f) { f.column->Title()->SetFont(f.column->Title()->Font()); }},
  };
  return cases;
}

class OwnValueTest : public ::testing::TestWithParam<OwnValueCase> {};

// Takes one value through its whole life. For the colour: the column shows clWindow, follows the
// grid to clAqua, is given clAqua as its own, keeps it while the grid turns clYellow, and shows
// clYellow once defaults are restored.
TEST_P(OwnValueTest, FollowsUntilWrittenThenKeepsUntilRestored) {
  const OwnValueCase& c = GetParam();
  Fixture f;
  EXPECT_FALSE(f.column->AssignedValues().testFlag(c.flag));
  EXPECT_EQ(c.value(f), c.source(f));

  c.changeSource(f);  // the column follows the change at once
  EXPECT_EQ(c.value(f), c.source(f));

  // Taken before the write, because the source moves on later and could no longer tell what the
  // column showed.
  const QString shown = c.value(f);
  c.writeShown(f);  // equal to the default, yet now the column's own
  // A setter that returned early because the new value equals the shown one would fail here: the
  // write itself makes the value the column's own.
  EXPECT_TRUE(f.column->AssignedValues().testFlag(c.flag));
  EXPECT_EQ(c.value(f), shown);

  c.changeSource(f);
  // Makes sure that the source really moved. Without this the next check could pass for a column
  // that still follows.
  EXPECT_NE(c.source(f), shown);
  EXPECT_EQ(c.value(f), shown) << "an own value must not follow its source";

  f.column->RestoreDefaults();
  EXPECT_FALSE(f.column->AssignedValues().testFlag(c.flag));
  EXPECT_EQ(c.value(f), c.source(f));
}

// The scenario becomes part of the test's name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Column, OwnValueTest, ::testing::ValuesIn(OwnValueCases()),
                         [](const auto& info) { return std::string(info.param.scenario); });

TEST(ColumnTest, DefaultsOfAFreshColumn) {
  Fixture f;
  // An empty set of flags: creating the column and binding it to its field must not count as
  // writing any value.
  EXPECT_EQ(f.column->AssignedValues(), TColumnValues());
  EXPECT_EQ(f.column->Alignment(), taLeftJustify);             // string field
  EXPECT_EQ(f.columns.Items(1)->Alignment(), taRightJustify);  // float field
  EXPECT_EQ(f.column->Title()->Alignment(), taLeftJustify);
  EXPECT_EQ(f.column->Title()->Caption(), QStringLiteral("Name"));
  EXPECT_FALSE(f.column->ReadOnly());
  EXPECT_TRUE(f.column->Visible());
  EXPECT_EQ(f.column->ButtonStyle(), cbsAuto);
  EXPECT_EQ(&f.column->Font(), &f.grid.font) << "a font not own is the grid's own object";
  EXPECT_EQ(&f.column->Title()->Font(), &f.grid.titleFont);
}

// These two values have no row in OwnValueCases. The first writes repeat the defaults, so only the
// flags can show that they took effect; the second writes change the values, so that
// RestoreDefaults has something to undo.
TEST(ColumnTest, ReadOnlyAndTitleAlignmentBecomeOwnWhenWritten) {
  Fixture f;
  f.column->SetReadOnly(false);
  f.column->Title()->SetAlignment(taLeftJustify);
  EXPECT_TRUE(f.column->AssignedValues().testFlag(cvReadOnly));
  EXPECT_TRUE(f.column->AssignedValues().testFlag(cvTitleAlignment));
  f.column->SetReadOnly(true);
  f.column->Title()->SetAlignment(taCenter);
  EXPECT_TRUE(f.column->ReadOnly());
  EXPECT_EQ(f.column->Title()->Alignment(), taCenter);
  f.column->RestoreDefaults();
  EXPECT_FALSE(f.column->ReadOnly());
  EXPECT_EQ(f.column->Title()->Alignment(), taLeftJustify);
  EXPECT_EQ(f.column->AssignedValues(), TColumnValues());
}

TEST(ColumnTest, WritingAFontCopiesIt) {
  Fixture f;
  TFont chosen;
  chosen.SetName(QStringLiteral("Arial"));
  f.column->SetFont(chosen);
  // Renaming the caller's font after the write must not reach the column, which it would if the
  // column kept a reference.
  chosen.SetName(QStringLiteral("Courier"));
  EXPECT_EQ(f.column->Font().Name(), QStringLiteral("Arial"));
  EXPECT_NE(&f.column->Font(), &chosen);
}

TEST(ColumnTest, RestoreDefaultsResetsButtonStyleAndPickListButNotVisibility) {
  Fixture f;
  f.column->SetButtonStyle(cbsEllipsis);
  f.column->SetPickList({QStringLiteral("a"), QStringLiteral("b")});
  // Visibility is outside what RestoreDefaults resets, so a hidden column stays hidden.
  f.column->SetVisible(false);
  f.column->RestoreDefaults();
  EXPECT_EQ(f.column->ButtonStyle(), cbsAuto);
  EXPECT_TRUE(f.column->PickList().isEmpty());
  EXPECT_FALSE(f.column->Visible());
}

TEST(ColumnTest, TitleRestoreDefaultsDropsOnlyTheTitlesValues) {
  Fixture f;
  f.column->SetColor(clRed);
  f.column->SetWidth(99);
  f.column->Title()->SetCaption(QStringLiteral("Customer"));
  f.column->Title()->SetColor(clNavy);
  f.column->Title()->SetFont(TFont());
  f.column->Title()->SetAlignment(taRightJustify);
  f.column->Title()->RestoreDefaults();
  // Comparing the whole set covers both sides at once: the four title flags are gone, and the
  // column's own colour and width are still there.
  EXPECT_EQ(f.column->AssignedValues(), TColumnValues(cvColor) | cvWidth);
  EXPECT_EQ(f.column->Title()->Caption(), QStringLiteral("Name"));
  EXPECT_EQ(f.column->Title()->Color(), f.grid.fixedColor);
  EXPECT_EQ(f.column->Color(), clRed);
  EXPECT_EQ(f.column->Width(), 99);
}

// A colour needs only a repaint, while a width or a title font changes the grid's measures and
// asks for a new layout.
TEST(ColumnTest, ChangesReachTheGridWithTheirReach) {
  Fixture f;
  f.column->SetColor(clRed);
  f.column->SetWidth(80);
  f.column->Title()->SetFont(TFont());
  // Exactly three entries although the log was never cleared: the rebuild in the Fixture's
  // constructor reports nothing. The size is asserted because the lines below index into the log.
  ASSERT_EQ(f.grid.changes.size(), 3u);
  EXPECT_EQ(f.grid.changes[0].column, f.column);
  EXPECT_EQ(f.grid.changes[0].change, TColumnsOwner::TChange::Paint);
  EXPECT_EQ(f.grid.changes[1].change, TColumnsOwner::TChange::Layout);
  EXPECT_EQ(f.grid.changes[2].change, TColumnsOwner::TChange::Layout);  // title row height
}

// Without an owner there is no grid to ask, so the column must answer each of these itself, and
// its index is -1 because it is in no collection.
TEST(ColumnTest, AStandaloneColumnHasPlatformDefaults) {
  TColumn column;
  EXPECT_EQ(column.Grid(), nullptr);
  EXPECT_EQ(column.Index(), -1);
  EXPECT_EQ(column.Color(), clWindow);
  EXPECT_EQ(column.Title()->Color(), clBtnFace);
  EXPECT_EQ(column.Width(), 64);
  column.SetFieldName(QStringLiteral("Loose"));
  // With no field bound there is no display name to follow, so the caption falls back to the field
  // name as text.
  EXPECT_EQ(column.Title()->Caption(), QStringLiteral("Loose"));
}

TEST(ColumnsTest, DefaultColumnsFollowTheFieldsAndKeepTheirObjects) {
  Fixture f;
  ASSERT_EQ(f.columns.Count(), 2);
  EXPECT_EQ(f.columns.State(), csDefault);
  TColumn* amountColumn = f.columns.Items(1);
  // The colour marks this column, so the checks below can tell a kept object from one built anew.
  amountColumn->SetColor(clLime);

  // A column the user dragged first stays first through a re-layout, with its own
  // values; a new field is appended, a vanished one goes.
  amountColumn->SetIndex(0);
  TField born{nullptr, 2, QStringLiteral("Born"), ftDate, 0};
  // The columns stand as Amount, Name before this call. Amount keeps its place, Name goes and Born
  // is appended.
  f.columns.RebuildColumns({&f.amount, &born});
  ASSERT_EQ(f.columns.Count(), 2);
  EXPECT_EQ(f.columns.Items(0), amountColumn);
  EXPECT_EQ(amountColumn->Color(), clLime);
  EXPECT_EQ(amountColumn->Field(), &f.amount);
  EXPECT_EQ(f.columns.Items(1)->Field(), &born);
  // The fields come as Born, Name, Amount, but the result is Amount, Born, Name: columns already
  // there keep their order, and Name, dropped by the previous call, is added at the end.
  f.columns.RebuildColumns({&born, &f.name, &f.amount});
  ASSERT_EQ(f.columns.Count(), 3);
  EXPECT_EQ(f.columns.Items(0), amountColumn);
  EXPECT_EQ(f.columns.Items(1)->Field(), &born);
  EXPECT_EQ(f.columns.Items(2)->Field(), &f.name);

  // The dataset closes: default columns go.
  f.columns.RebuildColumns({});
  EXPECT_EQ(f.columns.Count(), 0);
  f.columns.RebuildColumns(f.grid.fields);
  EXPECT_EQ(f.columns.Count(), 2);
  // Item 1 is Amount again, but as a new column: the lime colour went with the old one when the
  // fields vanished.
  EXPECT_FALSE(f.columns.Items(1)->IsColorStored());
}

TEST(ColumnsTest, CustomizedColumnsStayAndRebindByName) {
  Fixture f;
  f.columns.Clear();
  TColumn* c = f.columns.Add();
  // In this state the columns no longer mirror the field list, which changes what RebuildColumns
  // does in the rest of the test.
  EXPECT_EQ(f.columns.State(), csCustomized);
  c->SetFieldName(QStringLiteral("AMOUNT"));
  EXPECT_EQ(c->Field(), &f.amount);
  c->Title()->SetCaption(QStringLiteral("Total"));

  f.columns.RebuildColumns({});  // closed: kept, unbound
  ASSERT_EQ(f.columns.Count(), 1);
  // Emptying the grid's own list makes the lookup by name fail, so the rebuild after it leaves the
  // column in place with a null field.
  f.grid.fields.clear();
  f.columns.RebuildColumns({});
  EXPECT_EQ(c->Field(), nullptr);
  f.grid.fields = {&f.name, &f.amount};
  f.columns.RebuildColumns(f.grid.fields);
  // Two fields are passed, yet there is still one column: a customized set is bound again by name
  // and never filled up.
  ASSERT_EQ(f.columns.Count(), 1);
  EXPECT_EQ(c->Field(), &f.amount);
  EXPECT_EQ(c->Title()->Caption(), QStringLiteral("Total"));

  // Back in the default state, the next rebuild makes up the full set again, one column for each
  // of the two fields.
  f.columns.SetState(csDefault);
  f.columns.RebuildColumns(f.grid.fields);
  EXPECT_EQ(f.columns.Count(), 2);
}

TEST(ColumnsTest, MoveAndIndex) {
  Fixture f;
  TField third{nullptr, 2, QStringLiteral("Born"), ftDate, 0};
  f.columns.RebuildColumns({&f.name, &f.amount, &third});
  TColumn* born = f.columns.Items(2);
  // The order becomes Born, Name, Amount: the columns in between move up by one place.
  born->SetIndex(0);
  EXPECT_EQ(f.columns.Items(0), born);
  EXPECT_EQ(f.columns.Items(1)->FieldName(), QStringLiteral("Name"));
  // Index 99 is cut to 2, which gives Name, Amount, Born. Items does not clamp: an index outside
  // the range, on either side, gives null.
  f.columns.Move(0, 99);  // clamped to the last place
  EXPECT_EQ(f.columns.Items(2), born);
  EXPECT_EQ(f.columns.Items(3), nullptr);
  EXPECT_EQ(f.columns.Items(-1), nullptr);
}

TEST(ColumnsTest, UpdateBracketPassesOneChange) {
  Fixture f;
  f.columns.Items(0)->SetColor(clRed);
  f.columns.Items(1)->SetFont(TFont());
  // The two writes above were logged too, so the log is emptied to count only what RestoreDefaults
  // sends.
  f.grid.changes.clear();
  f.columns.RestoreDefaults();
  ASSERT_EQ(f.grid.changes.size(), 1u);
  // Two columns were reset but a single change arrives, so it names no column.
  EXPECT_EQ(f.grid.changes[0].column, nullptr);
  EXPECT_FALSE(f.columns.Items(0)->IsColorStored());
  EXPECT_FALSE(f.columns.Items(1)->IsFontStored());
}

}  // namespace
