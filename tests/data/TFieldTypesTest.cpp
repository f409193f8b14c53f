/*
 * Runs a table of declared column types through TFieldTypes::FromDeclaredType and compares both
 * results: the returned field type and the size written through the pointer. Each row becomes a
 * test of its own, so one wrong mapping doesn't hide the others. A separate test pins the enum's
 * count, some of its names and two ordinals.
 */
#include "TFieldTypes.h"

#include <gtest/gtest.h>

namespace {

struct TypeCase {
  const char* declared;
  bool autoIncrement;
  TFieldType type;
  // Expected size: the length for strings and bytes, but the digits after the comma for BCD, so
  // NUMERIC(10,2) gives 2 and DECIMAL(8) gives 0.
  int size;
};

// Letter case and blanks before the parenthesis don't matter, but the word must match whole:
// VARCHARX is ftUnknown although VARCHAR is known.
const TypeCase kTypeCases[] = {
    {"CHAR", false, ftString, 0},
    {"varchar(40)", false, ftString, 40},
    {"VARCHAR ( 12 )", false, ftString, 12},
    {"String", false, ftString, 0},
    {"ALPHA(8)", false, ftString, 8},
    {"CHARACTER VARYING(30)", false, ftString, 30},
    {"SMALLINT", false, ftSmallint, 0},
    {"short", false, ftSmallint, 0},
    {"INTEGER", false, ftInteger, 0},
    {"INT", false, ftInteger, 0},
    {"BIGINT", false, ftInteger, 0},
    {"LONG", false, ftInteger, 0},
    {"INTEGER", true, ftAutoInc, 0},
    {"AUTOINC", false, ftAutoInc, 0},
    {"WORD", false, ftWord, 0},
    {"BOOLEAN", false, ftBoolean, 0},
    {"bool", false, ftBoolean, 0},
    {"LOGICAL", false, ftBoolean, 0},
    {"REAL", false, ftFloat, 0},
    {"FLOAT", false, ftFloat, 0},
    {"DOUBLE PRECISION", false, ftFloat, 0},
    {"MONEY", false, ftCurrency, 0},
    {"CURRENCY", false, ftCurrency, 0},
    {"NUMERIC(10,2)", false, ftBCD, 2},
    {"DECIMAL(8)", false, ftBCD, 0},
    {"BCD", false, ftBCD, 0},
    {"DATE", false, ftDate, 0},
    {"TIME", false, ftTime, 0},
    {"DATETIME", false, ftDateTime, 0},
    {"TIMESTAMP", false, ftDateTime, 0},
    {"BYTES(16)", false, ftBytes, 16},
    {"BINARY", false, ftBytes, 0},
    {"VARBYTES", false, ftVarBytes, 0},
    {"VARBINARY(100)", false, ftVarBytes, 100},
    {"BLOB", false, ftBlob, 0},
    {"GRAPHIC", false, ftGraphic, 0},
    {"IMAGE", false, ftGraphic, 0},
    {"PICTURE", false, ftGraphic, 0},
    {"TEXT", false, ftMemo, 0},
    {"MEMO", false, ftMemo, 0},
    {"CLOB", false, ftMemo, 0},
    {"FMTMEMO", false, ftFmtMemo, 0},
    {"OLE", false, ftParadoxOle, 0},
    {"DBASEOLE", false, ftDBaseOle, 0},
    {"TYPEDBINARY", false, ftTypedBinary, 0},
    {"", false, ftUnknown, 0},
    {"UNSIGNED BIG INT", false, ftUnknown, 0},
    {"VARCHARX", false, ftUnknown, 0},
    {"JSON", false, ftUnknown, 0},
    // Only an integer column can be the autoincrement rowid alias.
    {"TEXT", true, ftMemo, 0},
};

class DeclaredTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(DeclaredTypeTest, MapsByFirstWord) {
  const TypeCase& c = GetParam();
  // No row expects -1, so a call that leaves the size unwritten fails even where 0 is expected.
  int size = -1;
  // The second call runs only when the comparison fails, to name the type actually returned.
  EXPECT_EQ(TFieldTypes::FromDeclaredType(QString::fromLatin1(c.declared), c.autoIncrement, &size),
            c.type)
      << TFieldTypes::Name(TFieldTypes::FromDeclaredType(QString::fromLatin1(c.declared),
                                                         c.autoIncrement, nullptr))
             .toStdString();
  EXPECT_EQ(size, c.size);
}

INSTANTIATE_TEST_SUITE_P(Table, DeclaredTypeTest, testing::ValuesIn(kTypeCases));

TEST(FieldTypeNames, AllTwentyTwoInOrder) {
  EXPECT_EQ(kFieldTypeCount, 22);
  EXPECT_EQ(TFieldTypes::Name(ftUnknown), "ftUnknown");
  EXPECT_EQ(TFieldTypes::Name(ftBCD), "ftBCD");
  EXPECT_EQ(TFieldTypes::Name(ftTypedBinary), "ftTypedBinary");
  // An enumerator inserted or moved ahead of these two shifts their numbers and fails here.
  EXPECT_EQ(int(ftAutoInc), 14);
  EXPECT_EQ(int(ftGraphic), 17);
}

}  // namespace
