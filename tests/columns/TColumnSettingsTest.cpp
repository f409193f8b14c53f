// The table of a column's settings that tessera-export takes: every row reaches its own
// value, and the field's rows raise for a column without a field.
#include "TColumnSettings.h"

#include "ExportFixture.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using TRow = TColumnSettings::TRow;

// Each test gets a table with one CURRENCY and one BOOLEAN column. The table owns its fields and
// the base class drops it in TearDown, so m_field is only borrowed for the length of a test.
class TColumnSettingsTest : public exportfixture::ExportTest {
protected:
  void SetUp() override {
    // The base SetUp must come first, because it sets the database path that Sql and Open use.
    ExportTest::SetUp();
    Sql("CREATE TABLE t (price CURRENCY, member BOOLEAN);"
        "INSERT INTO t VALUES (1.5, 1);");
    TTable& table = Open("t");
    m_field = table.Fields()[0].get();
  }
  TField* m_field = nullptr;
};

// The text a row shows for `column`, with colours and fonts spelled out, so that any
// change to any row is seen.
QString Snapshot(const TRow& row, const TColumn& column) {
  // Colour and font rows are read through their typed getters, so the comparison rests on the
  // values themselves. Rows of other kinds show what Text gives.
  switch (row.kind) {
    case TSettingKind::Color: return QString::number(row.Access<TColor>().get(column));
    case TSettingKind::Font: {
      const TFont font = row.Access<TFont>().get(column);
      return QStringLiteral("%1/%2/%3/%4")
          .arg(font.Name())
          .arg(font.Size())
          .arg(int(font.Style()))
          .arg(font.Color());
    }
    default: return row.Text(column);
  }
}

TEST_F(TColumnSettingsTest, EveryRowRoundTripsThroughItsGetterAndSetterAlone) {
  struct Case {
    const char* name;
    QString typed;
    QString shown;  // Snapshot afterwards
  };
  // Several cases type a form that differs from the text shown afterwards, which proves that the
  // input was parsed and not just kept: "$20" is hexadecimal and shows as 32, "TACENTER" comes
  // back as taCenter, and the font colour 255 reads back as clRed.
  const Case cases[] = {
      {"Width", QStringLiteral("$20"), QStringLiteral("32")},
      {"Alignment", QStringLiteral("TACENTER"), QStringLiteral("taCenter")},
      {"Color", QStringLiteral("clRed"), QString::number(clRed)},
      {"Font", QStringLiteral("Arial,10,[fsBold],clNavy"),
       QStringLiteral("Arial/10/%1/%2").arg(int(fsBold)).arg(clNavy)},
      {"Title.Caption", QStringLiteral(" Price <i>now</i>"), QStringLiteral(" Price <i>now</i>")},
      {"Title.Alignment", QStringLiteral("taRightJustify"), QStringLiteral("taRightJustify")},
      {"Title.Color", QStringLiteral("$00FF00"), QString::number(clLime)},
      {"Title.Font", QStringLiteral("Times,14,[fsItalic],255"),
       QStringLiteral("Times/14/%1/%2").arg(int(fsItalic)).arg(clRed)},
      {"DisplayFormat", QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00")},
      {"DisplayValues", QStringLiteral("yes;no"), QStringLiteral("yes;no")},
      {"Currency", QStringLiteral("False"), QStringLiteral("False")},
  };
  // A row added to the table without a case here makes the sizes differ and stops the test.
  ASSERT_EQ(std::size(cases), TColumnSettings::All().size());
  for (const Case& c : cases) {
    const TRow* row = TColumnSettings::Find(QString::fromLatin1(c.name));
    ASSERT_NE(row, nullptr) << c.name;
    // Both columns bind the same field, so a value passed on by the field moves in both. What
    // differs between them was written to `column` itself.
    TColumn fresh;
    fresh.SetField(m_field);
    TColumn column;
    column.SetField(m_field);
    // The field outlives the loop's columns, so its three settings are saved here and put back at
    // the end of each pass. Otherwise the format from one case would still be there in the next.
    const bool currencyBefore = m_field->Currency();
    const QString formatBefore = m_field->DisplayFormat();
    const QString valuesBefore = m_field->DisplayValues();
    ASSERT_NE(Snapshot(*row, column), c.shown) << c.name << ": the case changes nothing";
    row->Assign(column, c.typed);
    EXPECT_EQ(Snapshot(*row, column), c.shown) << c.name;
    for (const TRow& other : TColumnSettings::All()) {
      // Skipping by address relies on Find returning a pointer into the same table that All gives.
      if (&other == row) continue;
      EXPECT_EQ(Snapshot(other, column), Snapshot(other, fresh))
          << c.name << " also changed " << other.name;
    }
    m_field->SetCurrency(currencyBefore);
    m_field->SetDisplayFormat(formatBefore);
    m_field->SetDisplayValues(valuesBefore);
  }
}

TEST_F(TColumnSettingsTest, TheFieldsRowsRaiseForAColumnWithoutAField) {
  TColumn column;
  column.SetFieldName(QStringLiteral("ghost"));
  ASSERT_EQ(column.Field(), nullptr);
  for (const char* name : {"DisplayFormat", "DisplayValues", "Currency"}) {
    const TRow* row = TColumnSettings::Find(QString::fromLatin1(name));
    ASSERT_NE(row, nullptr) << name;
    try {
      // "x" is no Boolean either, yet the Currency row must report the missing field, so the field
      // is looked for before the text is judged.
      row->Assign(column, QStringLiteral("x"));
      ADD_FAILURE() << name << " did not raise";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Field 'ghost' not found")) << name;
    }
  }
  TColumnSettings::Find(u"Width")->Assign(column, QStringLiteral("70"));
  EXPECT_EQ(column.Width(), 70) << "the column's own rows need no field";
}

TEST(TColumnSettingsNames, AreFoundFoldingOnlyAToZ) {
  EXPECT_STREQ(TColumnSettings::Find(u"title.font")->name, "Title.Font");
  EXPECT_STREQ(TColumnSettings::Find(u"DISPLAYFORMAT")->name, "DisplayFormat");
  EXPECT_EQ(TColumnSettings::Find(u"Title.\u017Fize"), nullptr);
  EXPECT_EQ(TColumnSettings::Find(u"Height"), nullptr);
  std::set<std::string> lowered;
  // insert reports false for a name already in the set, so two rows that differ only in case fail
  // here. Find could not tell them apart.
  for (const TRow& row : TColumnSettings::All())
    EXPECT_TRUE(lowered.insert(QString::fromLatin1(row.name).toLower().toStdString()).second)
        << row.name;
}

}  // namespace
