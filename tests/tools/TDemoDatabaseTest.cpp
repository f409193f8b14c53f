/*
 * Checks the generated demo database by reading it back through the data layer, and checks the
 * flag drawing on its own. The suite writes one file before its first test, and each test then
 * opens a table of that file and walks it, looking fields up by name on the current row. The tests
 * share the file, so they must only read it. Pictures are judged by their bitmap header and
 * length, not by their pixels.
 */
#include "TDemoDatabase.h"
#include "TDemoFlag.h"
#include "TField.h"
#include "TFieldTypes.h"
#include "TCursorCountingTable.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One demo database (with a small big table) written once for all the tests here,
// read back through the data layer as the program reads it.
class DemoDatabaseTest : public testing::Test {
protected:
  // The byte comparison in WritingTwiceGivesTheSameBytes repeats these calls, so a change of order
  // or arguments here has to be made there too.
  static void SetUpTestSuite() {
    s_dir = new QTemporaryDir;
    s_path = s_dir->filePath(QStringLiteral("demo.db"));
    TDemoDatabase db(s_path);
    db.WriteCountries();
    db.WriteOrders();
    db.WriteAllTypes();
    db.WriteBig(1000, true);
    db.Finish();
  }
  // Deleting the QTemporaryDir also removes the folder with the database in it.
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  void Open(const char* name) {
    table.SetDatabaseName(s_path);
    table.SetTableName(QString::fromLatin1(name));
    table.Open();
  }
  TField* F(const char* name) { return table.FieldByName(QString::fromLatin1(name)); }
  static QTemporaryDir* s_dir;
  static QString s_path;
  TCursorCountingTable table;
};

QTemporaryDir* DemoDatabaseTest::s_dir = nullptr;
QString DemoDatabaseTest::s_path;

// A BMP file has a 14-byte file header and a 40-byte info header, hence at least 54 bytes. Bytes 2
// to 5 hold the whole file's size, low byte first: 78 bytes are stored as 4E 00 00 00. The quint8
// casts keep bytes above 7F from being sign-extended.
bool IsBmp(const QByteArray& bytes) {
  if (bytes.size() < 54 || !bytes.startsWith("BM")) return false;
  const quint32 size = quint8(bytes[2]) | quint8(bytes[3]) << 8 | quint8(bytes[4]) << 16 |
                       quint32(quint8(bytes[5])) << 24;
  return size == quint32(bytes.size());
}

TEST_F(DemoDatabaseTest, WritingTwiceGivesTheSameBytes) {
  QTemporaryDir dir;
  const QString again = dir.filePath(QStringLiteral("again.db"));
  {
    // The inner scope destroys the writer before the file is read.
    TDemoDatabase db(again);
    db.WriteCountries();
    db.WriteOrders();
    db.WriteAllTypes();
    db.WriteBig(1000, true);
    db.Finish();
  }
  QFile a(s_path), b(again);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  // Comparing inside EXPECT_TRUE keeps a failure from printing both files' contents.
  EXPECT_TRUE(a.readAll() == b.readAll());
  EXPECT_FALSE(QFile::exists(again + QStringLiteral(".part")));
}

TEST_F(DemoDatabaseTest, CountriesComeInContinentSectionsWithFlagsAndMemos) {
  Open("countries");
  EXPECT_EQ(F("id")->DataType(), ftAutoInc);
  EXPECT_EQ(F("founded")->DataType(), ftDate);
  EXPECT_EQ(F("landlocked")->DataType(), ftBoolean);
  EXPECT_EQ(F("gdp_per_head")->DataType(), ftCurrency);
  EXPECT_EQ(F("flag")->DataType(), ftGraphic);
  EXPECT_EQ(F("notes")->DataType(), ftMemo);
  int rows = 0;
  QStringList sections;
  for (table.First(); !table.Eof(); table.Next(), ++rows) {
    const QString continent = F("continent")->AsString();
    // A new section starts when the continent differs from the previous row's. Rows in the order
    // A, B, A fail at the third, because A is already listed.
    if (sections.isEmpty() || sections.back() != continent) {
      EXPECT_FALSE(sections.contains(continent)) << "continent split: " << continent.toStdString();
      sections << continent;
    }
    EXPECT_TRUE(IsBmp(F("flag")->AsBytes())) << F("name")->AsString().toStdString();
    EXPECT_GT(F("notes")->AsString().count(u'.'), 2);
    EXPECT_FALSE(F("founded")->IsNull());
    EXPECT_GT(F("population")->AsFloat(), 0);
  }
  EXPECT_GE(rows, 35);
  EXPECT_LE(rows, 50);
  EXPECT_EQ(sections.size(), 6);
  // The count restarts at Open, so opening the table and walking all of it may take one forward
  // cursor in total.
  EXPECT_EQ(table.CursorsOpened(), 1);
}

TEST_F(DemoDatabaseTest, OrdersHaveEveryNumericAndDateKind) {
  Open("orders");
  QSet<TFieldType> kinds;
  // A set is enough here: several columns may share a kind, and only its presence matters.
  for (const auto& f : table.Fields()) kinds.insert(f->DataType());
  for (TFieldType t : {ftInteger, ftSmallint, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
                       ftDateTime, ftBoolean, ftString})
    EXPECT_TRUE(kinds.contains(t)) << TFieldTypes::Name(t).toStdString();
  EXPECT_GE(table.RecordCount(), 200);
  EXPECT_LE(table.RecordCount(), 500);
  QStringList customers;
  for (table.First(); !table.Eof(); table.Next()) {
    // As with the continents, all rows of one customer must be adjacent.
    if (customers.isEmpty() || customers.back() != F("customer")->AsString()) {
      EXPECT_FALSE(customers.contains(F("customer")->AsString()));
      customers << F("customer")->AsString();
    }
    EXPECT_FALSE(F("order_date")->IsNull());
    EXPECT_FALSE(F("ship_time")->IsNull());
    EXPECT_FALSE(F("entered")->IsNull());
  }
  EXPECT_GT(customers.size(), 5);
}

TEST_F(DemoDatabaseTest, AllTypesHoldsEveryFieldTypeNullsAndBothPictureForms) {
  Open("alltypes");
  QList<TFieldType> types;
  for (const auto& f : table.Fields()) types << f->DataType();
  // Exactly one column per type: a missing type counts 0 and a repeated one 2, and both fail.
  for (int t = 0; t < kFieldTypeCount; ++t)
    EXPECT_EQ(types.count(TFieldType(t)), 1) << TFieldTypes::Name(TFieldType(t)).toStdString();

  int nullRows = 0, plainPictures = 0, headedPictures = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    bool allNull = true;
    // The auto-increment column is left out because it holds a value even in the row whose other
    // fields are all null.
    for (const auto& f : table.Fields())
      if (f->DataType() != ftAutoInc && !f->IsNull()) allNull = false;
    nullRows += allNull;
    const QByteArray picture = F("f_graphic")->AsBytes();
    if (IsBmp(picture)) ++plainPictures;
    // The headed form puts 8 bytes before the bitmap: the four marker bytes, then the bitmap's
    // length, low byte first. A 78-byte bitmap thus makes an 86-byte value whose length field
    // reads 78.
    if (picture.startsWith(QByteArray::fromHex("01000001")) && IsBmp(picture.mid(8))) {
      const QByteArray length = picture.mid(4, 4);
      EXPECT_EQ(quint32(quint8(length[0]) | quint8(length[1]) << 8 | quint8(length[2]) << 16 |
                        quint32(quint8(length[3])) << 24),
                quint32(picture.size() - 8));
      ++headedPictures;
    }
  }
  EXPECT_EQ(nullRows, 1);
  EXPECT_GE(plainPictures, 1);
  EXPECT_GE(headedPictures, 1);
}

TEST_F(DemoDatabaseTest, BigTableHasItsRowsAndPictures) {
  Open("big");
  const std::pair<const char*, TFieldType> columns[] = {
      {"id", ftInteger},     {"amount", ftFloat}, {"price", ftCurrency},  {"name", ftString},
      {"stamp", ftDateTime}, {"flag", ftBoolean}, {"picture", ftGraphic},
  };
  for (const auto& [name, type] : columns) EXPECT_EQ(F(name)->DataType(), type) << name;
  // This and the last row's values depend on the 1000 passed to WriteBig in SetUpTestSuite.
  EXPECT_EQ(table.RecordCount(), 1000);
  table.Last();
  EXPECT_EQ(F("name")->AsString(), "Name 1000");
  EXPECT_EQ(F("amount")->AsString(), "1250");
  EXPECT_TRUE(IsBmp(F("picture")->AsBytes()));
}

TEST(DemoFlag, CodesDrawTheirColours) {
  const QByteArray bmp = TDemoFlag::Draw("H:RW", 4, 2).Bmp();
  ASSERT_TRUE(IsBmp(bmp));
  // Bottom-up rows of 4 pixels (12 bytes, already aligned): the bottom row is white,
  // the top row red, each pixel blue-green-red.
  EXPECT_EQ(bmp.mid(54, 3), QByteArray("\xff\xff\xff", 3));
  // The top row starts at 54 + 12 = 66, and its first pixel is blue 2E, green 10, red C8.
  EXPECT_EQ(bmp.mid(54 + 12, 3), QByteArray::fromHex("2E10C8"));
  // BMP rows are padded to a multiple of 4 bytes, which a width of 4 would not show.
  const QByteArray odd = TDemoFlag::Draw("V:GY", 3, 1).Bmp();
  EXPECT_EQ(odd.size(), 54 + 12);  // 9 bytes of pixels padded to 12
}

}  // namespace
