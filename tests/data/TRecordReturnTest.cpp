#include "EDatabaseError.h"
#include "TDataSetRows.h"
#include "TField.h"
#include "TRecordReturn.h"
#include "TTable.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class RecordReturnTest : public testing::Test {
protected:
  void SetUp() override {
    db = std::make_unique<TestDatabase>(QStringLiteral(
        "CREATE TABLE t (v INTEGER PRIMARY KEY);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8) "
        "INSERT INTO t SELECT i FROM n;"));
    table.SetDatabaseName(db->Path());
    table.SetTableName(QStringLiteral("t"));
    table.Open();
    table.MoveBy(4);
    ASSERT_EQ(table.RecNo(), 5);
  }
  // A whole reading, as an export makes one.
  void Walk() {
    TDataSetRows rows(table);
    rows.Open();
    while (rows.Next()) {
    }
    rows.Close();
    ASSERT_EQ(table.RecNo(), 8);
  }
  QString V() const { return table.Fields()[0]->AsString(); }

  std::unique_ptr<TestDatabase> db;
  TTable table;
};

// Back on the record after a walk, whether Return is called (a run that completed) or
// the guard only goes out of scope (an error on its way out); a count that was already
// raised stays raised, and only the guard's own is lowered.
TEST_F(RecordReturnTest, GoesBackAndLowersItsCount) {
  for (const bool returned : {true, false})
    for (const bool raisedBefore : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "returned " << returned << ", raised before " << raisedBefore);
      table.First();
      table.MoveBy(4);
      if (raisedBefore) table.DisableControls();
      {
        TRecordReturn back(table);
        EXPECT_TRUE(table.ControlsDisabled());
        Walk();
        if (returned) back.Return();
        EXPECT_EQ(table.RecNo(), returned ? 5 : 8);
        EXPECT_EQ(table.ControlsDisabled(), raisedBefore || !returned);
      }
      EXPECT_EQ(table.RecNo(), 5);
      EXPECT_EQ(V(), "5");
      EXPECT_EQ(table.ControlsDisabled(), raisedBefore);
      if (raisedBefore) table.EnableControls();
    }
}

// The record is gone when the walk ends: Return raises why, with the count lowered all
// the same; the guard that only goes out of scope says nothing (the error already leaving
// is the one reported) and lowers its count too.
TEST_F(RecordReturnTest, ARecordThatIsGoneIsRaisedByReturnAlone) {
  for (const bool returned : {true, false}) {
    SCOPED_TRACE(returned ? "returned" : "out of scope");
    db->Exec(QStringLiteral("INSERT OR IGNORE INTO t VALUES (5)"));
    table.Refresh();
    table.First();
    table.MoveBy(4);
    ASSERT_EQ(V(), "5");
    {
      TRecordReturn back(table);
      Walk();
      db->Exec(QStringLiteral("DELETE FROM t WHERE v = 5"));
      if (returned) {
        try {
          back.Return();
          ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(e.Message(), "Record not found");
        }
        EXPECT_FALSE(table.ControlsDisabled());
        back.Return();  // a second call does nothing
      }
    }
    EXPECT_FALSE(table.ControlsDisabled());
  }
}

}  // namespace
