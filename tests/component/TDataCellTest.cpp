// The cell-kind objects on their own: which object a field type gets, what each kind
// answers the column dialog, and which kinds paint over the platform's cell. The pixels and HTML of
// the kinds at work are pinned by the grid's paint tests and the export tests.
#include "ExportFixture.h"

#include "TCanvas.h"
#include "TDataCell.h"
#include "TestApplication.h"

#include <QImage>

namespace {

struct TypeCase {
  const char* name;
  TFieldType type;
  TCellKind kind;
};

// Every field type, in the data layer's order.
const TypeCase kTypes[] = {
    {"ftUnknown", ftUnknown, ckText},
    {"ftString", ftString, ckText},
    {"ftSmallint", ftSmallint, ckInteger},
    {"ftInteger", ftInteger, ckInteger},
    {"ftWord", ftWord, ckInteger},
    {"ftBoolean", ftBoolean, ckBoolean},
    {"ftFloat", ftFloat, ckDecimal},
    {"ftCurrency", ftCurrency, ckDecimal},
    {"ftBCD", ftBCD, ckDecimal},
    {"ftDate", ftDate, ckDateTime},
    {"ftTime", ftTime, ckDateTime},
    {"ftDateTime", ftDateTime, ckDateTime},
    {"ftBytes", ftBytes, ckText},
    {"ftVarBytes", ftVarBytes, ckText},
    {"ftAutoInc", ftAutoInc, ckInteger},
    {"ftBlob", ftBlob, ckPicture},
    {"ftMemo", ftMemo, ckMemo},
    {"ftGraphic", ftGraphic, ckPicture},
    {"ftFmtMemo", ftFmtMemo, ckMemo},
    {"ftParadoxOle", ftParadoxOle, ckPicture},
    {"ftDBaseOle", ftDBaseOle, ckPicture},
    {"ftTypedBinary", ftTypedBinary, ckPicture},
};
static_assert(std::size(kTypes) == kFieldTypeCount);

TEST(DataCellKinds, EveryFieldTypeGetsTheObjectOfItsKind) {
  for (size_t i = 0; i < std::size(kTypes); ++i) {
    const TypeCase& c = kTypes[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(static_cast<int>(c.type), static_cast<int>(i)) << "table out of order";
    EXPECT_EQ(TDataCell::For(c.type).Kind(), c.kind);
    EXPECT_EQ(&TDataCell::For(c.type), &TDataCell::Of(c.kind)) << "one object per kind";
  }
}

// Which of the grid's two switches lets a kind paint over the platform's cell.
enum TPaints { pNever, pWithImages, pWithMemoText };

struct KindCase {
  const char* name;
  TCellKind kind;
  const char* sqlType;
  bool editsDisplayFormat;
  TPaints paints;
};

const KindCase kKinds[] = {
    {"picture", ckPicture, "GRAPHIC", false, pWithImages},
    {"decimal", ckDecimal, "FLOAT", true, pNever},
    {"integer", ckInteger, "INTEGER", false, pNever},
    {"date-time", ckDateTime, "DATETIME", false, pNever},
    {"memo", ckMemo, "MEMO", false, pWithMemoText},
    {"Boolean", ckBoolean, "BOOLEAN", false, pNever},
    {"text", ckText, "VARCHAR(10)", false, pNever},
};

TEST(DataCellKinds, EachKindIsItsOwnObjectAndOnlyDecimalOffersTheDisplayFormat) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TDataCell::Of(c.kind).Kind(), c.kind);
    EXPECT_EQ(TDataCell::Of(c.kind).EditsDisplayFormat(), c.editsDisplayFormat);
  }
}

// One column per kind, every value empty: a kind that paints fills the whole cell with
// the canvas's brush, one that does not leaves the cell as it was.
class DataCellPaintTest : public exportfixture::ExportTest {
protected:
  void SetUp() override {
    testsupport::TestApp();
    ExportTest::SetUp();
    std::string create = "CREATE TABLE t (";
    for (size_t i = 0; i < std::size(kKinds); ++i)
      create += (i ? ", c" : "c") + std::to_string(i) + " " + kKinds[i].sqlType;
    Sql(create + "); INSERT INTO t (c0) VALUES (NULL)");
    Open("t");
  }
  TField& FieldOf(size_t index) {
    TField* field = m_table->FindField(QStringLiteral("c%1").arg(index));
    EXPECT_NE(field, nullptr);
    EXPECT_EQ(CellKindOf(field->DataType()), kKinds[index].kind) << "fixture column's kind";
    return *field;
  }
};

TEST_F(DataCellPaintTest, OnlyPicturesAndMemosPaintAndOnlyWhileSwitchedOn) {
  constexpr QRgb kWhite = 0xFFFFFF;
  constexpr QRgb kRed = 0xFF0000;
  struct Show {
    const char* name;
    TCellShow show;
  };
  const Show shows[] = {
      {"both on", {true, true}}, {"images off", {false, true}}, {"memo text off", {true, false}}};
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    const KindCase& c = kKinds[i];
    SCOPED_TRACE(c.name);
    TField& field = FieldOf(i);
    for (const Show& s : shows) {
      SCOPED_TRACE(s.name);
      QImage image(20, 10, QImage::Format_RGB32);
      image.fill(Qt::white);
      {
        TCanvas canvas(&image);
        canvas.Brush().Color = clRed;
        TDataCell::Of(c.kind).Paint(canvas, TRect{2, 1, 18, 9}, field, s.show);
      }
      const bool paints = (c.paints == pWithImages && s.show.images) ||
                          (c.paints == pWithMemoText && s.show.memoText);
      EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, paints ? kRed : kWhite) << "top left";
      EXPECT_EQ(image.pixel(17, 8) & 0xFFFFFF, paints ? kRed : kWhite) << "bottom right";
      EXPECT_EQ(image.pixel(18, 9) & 0xFFFFFF, kWhite) << "outside the cell";
    }
  }
}

}  // namespace
