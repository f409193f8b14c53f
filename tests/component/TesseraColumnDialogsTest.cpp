// The column windows a grid owns: destroyed when its dataset closes and with the grid,
// never when it opens; the data link's activity that decides it.
#include "TesseraDisplayFixture.h"

#include <QPointer>
#include <QWidget>

#include <vector>

using namespace display;

namespace {

TEST(TesseraColumnDialogs, ClosingTheDatasetDestroysShownAndHiddenDialogs) {
  GridFixture f;
  f.Open();
  QPointer<QWidget> shown = new QWidget;
  QPointer<QWidget> hidden = new QWidget;
  shown->show();
  f.grid.AdoptColumnDialog(shown);
  f.grid.AdoptColumnDialog(hidden);
  EXPECT_EQ(f.grid.ColumnDialogs().size(), 2u);
  f.table.Close();
  EXPECT_TRUE(shown.isNull());
  EXPECT_TRUE(hidden.isNull());
  EXPECT_TRUE(f.grid.ColumnDialogs().empty());
}

TEST(TesseraColumnDialogs, OpeningDestroysNoneAndTheGridTakesItsDialogsAlong) {
  QPointer<QWidget> dialog;
  QPointer<QWidget> goneEarly;
  {
    GridFixture f;
    dialog = new QWidget;
    goneEarly = new QWidget;
    f.grid.AdoptColumnDialog(dialog);
    f.grid.AdoptColumnDialog(goneEarly);
    f.Open();
    EXPECT_FALSE(dialog.isNull());
    delete goneEarly.data();  // destroyed elsewhere: drops out of the list
    EXPECT_EQ(f.grid.ColumnDialogs(), std::vector<QWidget*>{dialog.data()});
    f.table.Close();  // the grid must go before its data source here
    EXPECT_TRUE(dialog.isNull());
    dialog = new QWidget;
    f.grid.AdoptColumnDialog(dialog);
  }
  EXPECT_TRUE(dialog.isNull()) << "destroyed with the grid";
}

TEST(TesseraColumnDialogs, DataLinkActiveFollowsTheDataset) {
  GridFixture f;
  EXPECT_FALSE(f.grid.DataLinkActive());
  f.Open();
  EXPECT_TRUE(f.grid.DataLinkActive());
  f.table.Close();
  EXPECT_FALSE(f.grid.DataLinkActive());
}

}  // namespace
