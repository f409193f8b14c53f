// Another user's change or deletion between reading a record and writing it is never
// overwritten, on either driver: the post and the delete are refused, the edit is kept,
// and after a refresh the record can be changed again.
#include "EDatabaseError.h"
#include "TField.h"
#include "TTable.h"
#include "PgTestServer.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class EditConflictTest : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    if (GetParam() == TestDriver::Postgres) TESSERA_REQUIRE_PG_SERVER();
    db = std::make_unique<TestDatabase>(
        QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT, w TEXT, r REAL, b BLOB);"
                       "INSERT INTO t VALUES (1, 'one', 'x', 0.1, NULL), (2, 'two', 'y', 2.5, "
                       "NULL);")
            .replace(QLatin1String("BLOB"),
                     QLatin1String(GetParam() == TestDriver::Sqlite ? "BLOB" : "BYTEA")),
        GetParam());
    table.SetDatabaseName(db->Path());
    table.SetTableName(QStringLiteral("t"));
    table.Open();
  }
  QString S(const char* field) const {
    return table.FieldByName(QString::fromUtf8(field))->AsString();
  }
  std::unique_ptr<TestDatabase> db;
  TTable table;
};

TEST_P(EditConflictTest, ARecordAnotherUserChangedIsReportedAndNotOverwritten) {
  const QString changed =
      QStringLiteral("Record in table 't' was changed by another user since it was read");
  table.Edit();
  table.FieldByName(QStringLiteral("v"))->SetAsString(QStringLiteral("mine"));
  db->Exec(QStringLiteral("UPDATE t SET w = 'theirs' WHERE id = 1"));
  EXPECT_EQ(ErrorOf([&] { table.Post(); }), changed);
  EXPECT_EQ(table.State(), dsEdit);
  EXPECT_EQ(S("v"), "mine");
  table.Cancel();
  EXPECT_EQ(ErrorOf([&] { table.Delete(); }), changed);
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT v || w FROM t WHERE id = 1")), "onetheirs");

  table.Refresh();
  table.Edit();
  table.FieldByName(QStringLiteral("v"))->SetAsString(QStringLiteral("mine"));
  table.Post();
  table.Edit();  // our own write is what was read back
  table.FieldByName(QStringLiteral("v"))->SetAsString(QStringLiteral("mine again"));
  table.Post();
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT v || '/' || w FROM t WHERE id = 1")),
            "mine again/theirs");
  table.Delete();
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT count(*) FROM t")), "1");
}

// A change that only sets a column back to what it was read as is still another user's
// change to a column this edit does not touch: what counts is the row as read.
TEST_P(EditConflictTest, AChangeToAnyColumnCountsAndAnUnchangedRowDoesNot) {
  // Another user writes the row without changing it: nothing to refuse.
  db->Exec(QStringLiteral("UPDATE t SET r = r WHERE id = 1"));
  table.Edit();
  table.FieldByName(QStringLiteral("w"))->SetAsString(QStringLiteral("mine"));
  if (GetParam() == TestDriver::Sqlite) {
    table.Post();
    EXPECT_EQ(db->Scalar(QStringLiteral("SELECT w FROM t WHERE id = 1")), "mine");
  } else {
    // PostgreSQL's row version moves with every write, changed or not.
    EXPECT_EQ(ErrorOf([&] { table.Post(); }),
              "Record in table 't' was changed by another user since it was read");
    table.Cancel();
  }
  table.Refresh();
  table.Edit();
  table.FieldByName(QStringLiteral("v"))->SetAsString(QStringLiteral("later"));
  db->Exec(QStringLiteral("UPDATE t SET r = 0.25 WHERE id = 1"));
  EXPECT_EQ(ErrorOf([&] { table.Post(); }),
            "Record in table 't' was changed by another user since it was read");
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT v FROM t WHERE id = 1")), "one");
}

TEST_P(EditConflictTest, ARecordAnotherUserDeletedIsReportedAndTheEditKept) {
  table.Edit();
  table.FieldByName(QStringLiteral("v"))->SetAsString(QStringLiteral("mine"));
  db->Exec(QStringLiteral("DELETE FROM t WHERE id = 1"));
  EXPECT_EQ(ErrorOf([&] { table.Post(); }),
            "Record not found in table 't': another program deleted it");
  EXPECT_EQ(table.State(), dsEdit);
  EXPECT_EQ(S("v"), "mine");
  table.Cancel();
  EXPECT_EQ(ErrorOf([&] { table.Delete(); }),
            "Record not found in table 't': another program deleted it");
  EXPECT_EQ(db->Scalar(QStringLiteral("SELECT v FROM t")), "two");
}

INSTANTIATE_TEST_SUITE_P(Drivers, EditConflictTest, kEveryTestDriver, TestDriverName);

}  // namespace
