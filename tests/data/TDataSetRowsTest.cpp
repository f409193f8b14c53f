#include "TDataSetRows.h"
#include "TField.h"
#include "TTable.h"
#include "PgTestServer.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Five records, more than the window a table without links holds, so the reading
// goes through the forward cursor.
class DataSetRowsTest : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    if (GetParam() == TestDriver::Postgres) TESSERA_REQUIRE_PG_SERVER();
    db = std::make_unique<TestDatabase>(
        QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(10));"
                       "INSERT INTO t VALUES (1, 'a'), (2, NULL), (3, 'c'), (4, 'd'), (5, 'e')"),
        GetParam());
    table.SetDatabaseName(db->Path());
    table.SetTableName(QStringLiteral("t"));
    table.Open();
  }

  // Each record's values as "id:name" ("-" for null), as the reading gives them.
  static QStringList Read(TRowSource& rows) {
    QStringList records;
    rows.Open();
    while (rows.Next()) {
      const std::span<const TFieldValue> values = rows.Values();
      QString text = QString::number(values.size()) + u'|';
      for (const TFieldValue& value : values)
        text += value.IsNull()                       ? QStringLiteral("-")
                : value.kind == TFieldValue::Integer ? QString::number(value.integer)
                                                     : QString::fromUtf8(value.bytes);
      records << text;
    }
    EXPECT_TRUE(rows.Values().empty()) << "no values after the last record";
    EXPECT_FALSE(rows.Next()) << "the end stays the end";
    rows.Close();
    return records;
  }

  std::unique_ptr<TestDatabase> db;
  TTable table;
};

INSTANTIATE_TEST_SUITE_P(Drivers, DataSetRowsTest, kEveryTestDriver, TestDriverName);

// Wherever the dataset stands, a reading gives every record from the first, in order,
// and leaves the dataset on its last record; a second reading gives the same.
TEST_P(DataSetRowsTest, ReadsEveryRecordFromTheFirst) {
  table.MoveBy(2);
  TDataSetRows rows(table);
  EXPECT_TRUE(rows.Values().empty()) << "no values before the first Next";
  const QStringList expected{"2|1a", "2|2-", "2|3c", "2|4d", "2|5e"};
  EXPECT_EQ(Read(rows), expected);
  EXPECT_EQ(table.RecNo(), 5);
  EXPECT_EQ(Read(rows), expected);
}

TEST_P(DataSetRowsTest, AnEmptyTableGivesNoRecord) {
  db->Exec(QStringLiteral("DELETE FROM t"));
  table.Refresh();
  TDataSetRows rows(table);
  EXPECT_EQ(Read(rows), QStringList());
}

TEST_P(DataSetRowsTest, DescribesItsRecordsAsTheDatasetDoes) {
  TDataSetRows rows(table);
  EXPECT_EQ(rows.FindField(QStringLiteral("NAME")), table.FindField(QStringLiteral("name")));
  EXPECT_EQ(rows.FindField(QStringLiteral("nosuch")), nullptr);
  EXPECT_EQ(rows.RecordCount(), 5);
  EXPECT_EQ(rows.SourceFiles(), table.SourceFiles());
  EXPECT_TRUE(rows.Available());
  table.Close();
  EXPECT_FALSE(rows.Available()) << "a closed dataset cannot be read";
}

}  // namespace
