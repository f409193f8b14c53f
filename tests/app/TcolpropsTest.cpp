// The column properties window, opened as the user opens it (a right press on a column
// title of a real grid) and driven through its flat buttons, tabs, combo and edits.
#include "AppTestFixture.h"
#include "GridTestSupport.h"
#include "QtConversions.h"
#include "TCanvas.h"
#include "TColumn.h"
#include "TComponent.h"
#include "TDataSource.h"
#include "TField.h"
#include "TFlatSpdBtn.h"
#include "TFontDialog.h"
#include "TTable.h"
#include "Tcolprops.h"
#include "tessera.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

using apptest::App;

// Presses and releases the left button on a flat button, as a user clicks it.
void Click(QWidget* button) {
  // Both events use the one point taken before the press, so the release lands on the same spot
  // whatever the press did to the window.
  const QPoint centre = button->rect().center();
  QTest::mousePress(button, Qt::LeftButton, {}, centre);
  QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
}

// Each test gets a fresh database file with four fields and two records, open in a visible grid.
// Data runs from the table through the data source to the grid, and the grid makes and owns the
// properties window, which the tests reach with Open. The helpers send real mouse events and
// activations, so loading, working values and Apply are tested along the path a user takes.
class TcolpropsTest : public ::testing::Test {
protected:
  // The ASSERT_ macros return from the function and so cannot be used in a constructor. A bad
  // directory is therefore reported with EXPECT_ and the setup goes on.
  TcolpropsTest() {
    App();
    EXPECT_TRUE(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("things.db"));
    apptest::Exec(path,
                  "CREATE TABLE things (id INTEGER, name VARCHAR(20), price FLOAT, born DATE);"
                  "INSERT INTO things VALUES (1, 'one', 1.5, '2001-02-03'),"
                  " (2, 'two', 2.25, '2002-03-04');");
    // The factory must be in place before the first right press, since the window it makes is the
    // one that Open casts to Tcolprops.
    grid.SetColumnDialogFactory(Tcolprops::Factory());
    table.SetDatabaseName(path);
    table.SetTableName(QStringLiteral("things"));
    grid.resize(420, 160);
    grid.show();
    // The grid is attached while the table is still closed, so it has to take up the fields when
    // the dataset opens. The events are then processed so that the tests start from a settled
    // grid.
    grid.SetDataSource(&source);
    table.Open();
    QApplication::processEvents();
    // A second top-level window of the same program. LeaveAndReturn moves the activation here and
    // back to make the dialog reload.
    elsewhere.resize(100, 100);
    elsewhere.show();
  }

  // Finds the column by its field name, compared exactly, so the tests do not depend on column
  // order. An unknown name records a failure and gives null, so pass one of the four fields
  // created above.
  TColumn* ColumnNamed(const char* field) {
    for (int i = 0; i < grid.Columns().Count(); ++i)
      if (grid.Columns().Items(i)->FieldName() == QLatin1String(field))
        return grid.Columns().Items(i);
    ADD_FAILURE() << "no column " << field;
    return nullptr;
  }

  // A right press on the field's column title, then the window becomes the active one.
  Tcolprops* Open(const char* field) {
    TColumn* column = ColumnNamed(field);
    // Grid cells count the indicator column and columns do not, hence the offset: a column at
    // index 2 with an offset of 1 is grid column 3. Row 0 holds the titles.
    const TRect r = grid.CellRect(column->Index() + grid.IndicatorOffset(), 0);
    const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, at);
    // One window is expected even when a test opens several columns in turn, as
    // DisplayFormatOnlyForDecimalFields does with four. Take the pointer afresh from each Open
    // instead of keeping an earlier one.
    const std::vector<QWidget*> dialogs = grid.ColumnDialogs();
    EXPECT_EQ(dialogs.size(), 1u);
    // A failed EXPECT_ does not stop the function, so the empty list needs its own guard: front()
    // on an empty vector is undefined.
    auto* dialog = dialogs.empty() ? nullptr : qobject_cast<Tcolprops*>(dialogs.front());
    EXPECT_NE(dialog, nullptr);
    // Activation is forced here so that the load it causes does not depend on when the window
    // system gets round to it.
    if (dialog) Activate(dialog);
    return dialog;
  }

  // Processing the events delivers the activation change to both windows before the caller checks
  // anything.
  static void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
  }
  // The user clicks into another window of the program and back into the dialog.
  void LeaveAndReturn(Tcolprops* dialog) {
    // A failed ASSERT_ in this helper leaves the helper alone; the calling test carries on after
    // it.
    Activate(&elsewhere);
    ASSERT_FALSE(dialog->isActiveWindow());
    Activate(dialog);
    ASSERT_TRUE(dialog->isActiveWindow());
  }
  // Clicks in the middle of the tab's own rectangle, so the change goes through the tab bar's
  // mouse handling and not through setCurrentIndex.
  static void SelectTab(Tcolprops* dialog, int index) {
    QTabBar* tabs = dialog->TabControl1();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    ASSERT_EQ(tabs->currentIndex(), index);
  }
  // The user picks a colour entry in the combo.
  static void ChooseColor(Tcolprops* dialog, const char* name) {
    TColorCombo* combo = dialog->ComboBox1();
    // findText gives -1 when no entry has the name, which the next check turns into a failure
    // before the index is used.
    const int index = combo->findText(QString::fromLatin1(name));
    ASSERT_GE(index, 0) << name;
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand. Without it the combo would show the new entry while a handler of
    // activated never ran.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // Empty text means that the combo has no current entry, which is how a colour missing from the
  // list shows.
  static QString Selected(Tcolprops* dialog) { return dialog->ComboBox1()->currentText(); }
  static const char* DownAlignment(Tcolprops* dialog) {
    // The three flags add up as integers, so the sum is 1 just when a single button is down. Left
    // and right down together give 2 and the text "not exactly one", which matches no expected
    // name.
    const bool l = dialog->lj()->Down(), c = dialog->ctr()->Down(), r = dialog->rj()->Down();
    if (l + c + r != 1) return "not exactly one";
    return l ? "left" : c ? "centre" : "right";
  }

  QApplication& app = App();  // before any widget
  QTemporaryDir m_dir;
  // Members are destroyed in reverse order: the grid goes first, then the source it is attached
  // to, then the table. Keep this order, or the grid would outlive the objects it points to.
  TTable table;
  TDataSource source{&table};
  TTessera grid;
  QWidget elsewhere;
};

// Builds the window on its own, with no grid or column, so these are the values it has before
// anything is loaded into it.
TEST_F(TcolpropsTest, StoredWindow) {
  Tcolprops dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Properties"));
  EXPECT_EQ(dialog.size(), QSize(142, 109));
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(dialog.TabControl1()->count(), 2);
  EXPECT_EQ(dialog.TabControl1()->tabText(0), QStringLiteral("Column"));
  EXPECT_EQ(dialog.TabControl1()->tabText(1), QStringLiteral("Title"));
  EXPECT_EQ(dialog.TabControl1()->currentIndex(), 0);
  // Indexes 15 and 16 pin the join between two runs of entries: 16 from clBlack to clWhite, then
  // 24 from clBackground to clInfoBk, 40 in all.
  ASSERT_EQ(dialog.ComboBox1()->count(), 40);
  EXPECT_EQ(dialog.ComboBox1()->itemText(0), QStringLiteral("clBlack"));
  EXPECT_EQ(dialog.ComboBox1()->itemText(15), QStringLiteral("clWhite"));
  EXPECT_EQ(dialog.ComboBox1()->itemText(16), QStringLiteral("clBackground"));
  EXPECT_EQ(dialog.ComboBox1()->itemText(39), QStringLiteral("clInfoBk"));
  EXPECT_EQ(dialog.ComboBox1()->geometry(), QRect(75, 1, 46, 18));
  EXPECT_EQ(dialog.Panel2()->ClientRect().Width(), 132);
  EXPECT_EQ(dialog.Panel2()->ClientRect().Height(), 20);
  // The alignment group, left to right, with its tags.
  EXPECT_LT(dialog.fontbutton()->x(), dialog.lj()->x());
  EXPECT_LT(dialog.lj()->x(), dialog.ctr()->x());
  EXPECT_LT(dialog.ctr()->x(), dialog.rj()->x());
  // The tags do not follow the screen order: from left to right the buttons carry 0, 2 and 1.
  EXPECT_EQ(dialog.lj()->Tag(), 0);
  EXPECT_EQ(dialog.rj()->Tag(), 1);
  EXPECT_EQ(dialog.ctr()->Tag(), 2);
  EXPECT_EQ(dialog.okbtn()->Caption(), QStringLiteral("eXit"));
  // The button numbers run against the screen order: 3 (Apply) is leftmost, then 2, then 1
  // (Revert).
  EXPECT_LT(dialog.FlatSpdBtn3()->x(), dialog.FlatSpdBtn2()->x());
  EXPECT_LT(dialog.FlatSpdBtn2()->x(), dialog.FlatSpdBtn1()->x());
  EXPECT_EQ(dialog.FlatSpdBtn3()->Caption(), QStringLiteral("Apply"));
  EXPECT_EQ(dialog.FlatSpdBtn1()->Caption(), QStringLiteral("Revert"));
}

// Renders each command button and measures the box around the pixels that differ from its face. In
// a button 30 pixels wide, a caption with ink in both column 1 and column 28 counts as cut.
TEST_F(TcolpropsTest, EveryCommandCaptionIsDrawnWhole) {
  Tcolprops dialog;
  dialog.show();
  for (TFlatSpdBtn* button :
       {dialog.okbtn(), dialog.FlatSpdBtn3(), dialog.FlatSpdBtn2(), dialog.FlatSpdBtn1()}) {
    const QImage image = button->grab().toImage();
    const QRgb face = image.pixel(0, 0);  // at rest the edge ring is the face colour
    // Starts as a null rectangle, and uniting with a null rectangle gives the other one, so the
    // first differing pixel sets the box and later ones widen it.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != face) ink |= QRect(x, y, 1, 1);
    // A blank button has to be ruled out first: its null box has left 0 and right -1, which would
    // pass the check for a cut caption.
    ASSERT_FALSE(ink.isEmpty()) << button->Caption().toStdString();
    // A centred caption cut by its strip (columns 1 to width - 2) has ink at both ends.
    EXPECT_FALSE(ink.left() == 1 && ink.right() == image.width() - 2)
        << button->Caption().toStdString() << " is cut: ink in columns " << ink.left() << " to "
        << ink.right();
  }
}

// Gives the column a colour and a caption and the field a display format before opening, then
// expects the window to show all three. The format belongs to the field, the other two to the
// column and its title.
TEST_F(TcolpropsTest, OpensLoadedFromTheColumn) {
  TColumn* price = ColumnNamed("price");
  price->SetColor(clRed);
  price->Title()->SetCaption(QStringLiteral("Cost"));
  table.FieldByName(QStringLiteral("price"))->SetDisplayFormat(QStringLiteral("0.00"));
  Tcolprops* dialog = Open("price");
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->Column(), price);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Cost"));
  EXPECT_EQ(dialog->caption1()->text(), QStringLiteral("Cost"));
  EXPECT_EQ(Selected(dialog), QStringLiteral("clRed"));
  EXPECT_EQ(dialog->dpfmt()->text(), QStringLiteral("0.00"));
  EXPECT_EQ(dialog->dpfmt()->geometry(), QRect(32, 1, 36, 17));
  EXPECT_STREQ(DownAlignment(dialog), "right");  // a float field's own alignment
  EXPECT_EQ(dialog->ronly()->Caption(), QStringLiteral("R/Write"));
}

// Sends the press itself instead of calling Open, because Open also activates the window and would
// hide a missing load on showing. No events are processed before the checks either.
TEST_F(TcolpropsTest, FirstShowingLoadsEvenWithoutTheActivation) {
  ColumnNamed("name")->Title()->SetCaption(QStringLiteral("Label"));
  ColumnNamed("name")->SetColor(clOlive);
  const TRect r = grid.CellRect(ColumnNamed("name")->Index() + grid.IndicatorOffset(), 0);
  QTest::mousePress(grid.viewport(), Qt::RightButton, {}, QPoint(r.Left + 3, r.Top + 3));
  ASSERT_EQ(grid.ColumnDialogs().size(), 1u);
  auto* dialog = qobject_cast<Tcolprops*>(grid.ColumnDialogs().front());
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Label"));
  EXPECT_EQ(Selected(dialog), QStringLiteral("clOlive"));
}

// The combo can show just the colours it lists, but the working colour is kept apart from it.
// 0x00123456 leaves the combo without a selection and must still come back unchanged from Apply;
// clTeal and clInfoBk are the listed cases for comparison.
TEST_F(TcolpropsTest, ColoursWithoutAnEntrySelectNothingAndApplyUnchanged) {
  struct Case {
    const char* name;
    TColor color;
    const char* entry;
  } cases[] = {{"RGB without a name", 0x00123456, ""},
               {"clScrollBar", clScrollBar, ""},
               {"clNone", clNone, ""},
               {"clTeal", clTeal, "clTeal"},
               {"clInfoBk", clInfoBk, "clInfoBk"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TColumn* name = ColumnNamed("name");
    name->SetColor(c.color);
    Tcolprops* dialog = Open("name");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Selected(dialog), QString::fromLatin1(c.entry));
    // Clears the column's own colour behind the open window. If Apply skipped a colour that has no
    // entry, the column would now stay on its default and the checks below would fail.
    name->RestoreDefaults();
    ASSERT_FALSE(name->IsColorStored());
    // Apply writes the working colour, loaded before the defaults came back.
    Click(dialog->FlatSpdBtn3());
    EXPECT_TRUE(name->IsColorStored());
    EXPECT_EQ(name->Color(), c.color);
  }
}

TEST_F(TcolpropsTest, ApplyWithoutChangesMakesAllSevenValuesOwnAndExportsThem) {
  const QString file = m_dir.filePath(QStringLiteral("out.htm"));
  grid.SetHTMLFileName(file);
  // Writes the grid to the file and reads it back, so one call before Apply and one after give two
  // texts to compare.
  auto exported = [&] {
    EXPECT_TRUE(grid.GenerateHTML());
    QFile html(file);
    EXPECT_TRUE(html.open(QIODevice::ReadOnly));
    return QString::fromLatin1(html.readAll());
  };
  const QString before = exported();
  TColumn* name = ColumnNamed("name");
  // The column must start with no values of its own, or the set found after Apply would prove
  // nothing.
  ASSERT_EQ(name->AssignedValues(), TColumnValues());

  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  Click(dialog->FlatSpdBtn3());
  EXPECT_EQ(name->AssignedValues(), TColumnValues(cvColor) | cvFont | cvAlignment | cvTitleColor |
                                        cvTitleCaption | cvTitleAlignment | cvTitleFont);
  EXPECT_FALSE(table.FieldByName(QStringLiteral("name"))->ReadOnly());
  EXPECT_TRUE(dialog->isVisible());  // Apply does not close

  const QString after = exported();
  EXPECT_EQ(after.count(QStringLiteral("BGCOLOR")), before.count(QStringLiteral("BGCOLOR")) + 3)
      << "the title cell and the two data cells of the column";
  // Just a rise is required here, unlike the exact count for BGCOLOR above.
  EXPECT_GT(after.count(QStringLiteral("<FONT")), before.count(QStringLiteral("<FONT")));
}

// The window holds two sets of working values, and the tab decides which one the combo and the
// alignment buttons show and change. Lime and centre go to the column, yellow and right to the
// title. Nothing here leaves the window, since a return would reload it and drop them.
TEST_F(TcolpropsTest, WorkingValuesSurviveTabChangesAndApply) {
  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  ChooseColor(dialog, "clLime");
  Click(dialog->ctr());
  SelectTab(dialog, 1);
  EXPECT_EQ(Selected(dialog), QStringLiteral("clBtnFace"));  // the title follows FixedColor
  EXPECT_STREQ(DownAlignment(dialog), "left");
  ChooseColor(dialog, "clYellow");
  Click(dialog->rj());
  SelectTab(dialog, 0);
  EXPECT_EQ(Selected(dialog), QStringLiteral("clLime"));
  EXPECT_STREQ(DownAlignment(dialog), "centre");
  SelectTab(dialog, 1);
  EXPECT_STREQ(DownAlignment(dialog), "right");
  Click(dialog->FlatSpdBtn3());

  TColumn* name = ColumnNamed("name");
  EXPECT_EQ(name->Color(), clLime);
  EXPECT_EQ(name->Alignment(), taCenter);
  EXPECT_EQ(name->Title()->Color(), clYellow);
  EXPECT_EQ(name->Title()->Alignment(), taRightJustify);
}

TEST_F(TcolpropsTest, AppliedColourShowsInTheGridAtOnce) {
  TColumn* name = ColumnNamed("name");
  // Row 0 is the title row, so row 2 is the second record.
  const TRect cell = grid.CellRect(name->Index() + grid.IndicatorOffset(), 2);
  const QPoint probe(cell.Right - 2, cell.Bottom - 2);  // clear of the left-aligned text
  const QRgb lime = ToQColor(clLime).rgb();
  // Makes sure the pixel is not lime to begin with, so that finding lime after Apply means
  // something.
  ASSERT_NE(PaintedImage(grid).pixel(probe), lime);
  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  ChooseColor(dialog, "clLime");
  EXPECT_NE(PaintedImage(grid).pixel(probe), lime);  // a working value only
  Click(dialog->FlatSpdBtn3());
  EXPECT_EQ(PaintedImage(grid).pixel(probe), lime);
}

// Uses the price column because its display format edit is in use. The flat buttons have their own
// hint methods, while the edit's hint is read through the static functions of TComponent.
TEST_F(TcolpropsTest, HintsShowWhenTheGridShowsHints) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "grid shows hints" : "grid shows none");
    TComponent::SetShowHint(&grid, shown);
    Tcolprops* dialog = Open("price");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TComponent::ShowHint(dialog), shown);
    EXPECT_EQ(dialog->lj()->ShowHint(), shown);
    EXPECT_EQ(dialog->lj()->Hint(), QStringLiteral("Left Justify"));
    EXPECT_EQ(TComponent::ShowHint(dialog->dpfmt()), shown);
    EXPECT_EQ(TComponent::Hint(dialog->dpfmt()), QStringLiteral("DisplayFormat"));
  }
}

TEST_F(TcolpropsTest, ReturningToTheWindowReloadsIt) {
  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  SelectTab(dialog, 1);
  ChooseColor(dialog, "clNavy");
  QTest::keyClicks(dialog->caption1(), QStringLiteral("xyz"));
  // Confirms that the navy choice reached the working value; otherwise the reload below would have
  // nothing to discard.
  ASSERT_EQ(dialog->TitleColor(), clNavy);
  LeaveAndReturn(dialog);
  EXPECT_EQ(dialog->TabControl1()->currentIndex(), 1);  // the selected tab stays
  EXPECT_EQ(dialog->TitleColor(), ColumnNamed("name")->Title()->Color());
  EXPECT_EQ(Selected(dialog), QStringLiteral("clBtnFace"));
  EXPECT_EQ(dialog->caption1()->text(), QStringLiteral("name"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("name"));
}

// Revert acts on the column itself without Apply, and Abort afterwards hides the window without
// bringing the old values back. The working aqua is dropped on the way and never reaches the
// column.
TEST_F(TcolpropsTest, RevertRestoresDefaultsAtOnceAndAbortKeepsThem) {
  TColumn* name = ColumnNamed("name");
  name->SetColor(clRed);
  // The width has no control in this window, yet Revert must clear it too: the assigned set is
  // expected to be empty afterwards.
  name->SetWidth(99);
  name->Title()->SetCaption(QStringLiteral("Who"));
  name->Title()->SetAlignment(taCenter);
  TField* field = table.FieldByName(QStringLiteral("name"));
  field->SetReadOnly(true);
  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  ChooseColor(dialog, "clAqua");
  Click(dialog->FlatSpdBtn1());  // Revert
  EXPECT_EQ(name->AssignedValues(), TColumnValues());
  EXPECT_EQ(dialog->ColumnColor(), name->DefaultColor());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("name"));
  EXPECT_TRUE(field->ReadOnly());  // the field's flag is not the column's
  EXPECT_EQ(dialog->ronly()->Caption(), QStringLiteral("R/Only"));

  // A QPointer turns null when its object is deleted, so it can tell a hidden window from a
  // destroyed one.
  QPointer<Tcolprops> alive = dialog;
  Click(dialog->FlatSpdBtn2());  // Abort
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_FALSE(alive.isNull());  // hidden, still the grid's
  EXPECT_EQ(grid.ColumnDialogs().size(), 1u);
  EXPECT_EQ(name->AssignedValues(), TColumnValues());
  EXPECT_EQ(name->Title()->Caption(), QStringLiteral("name"));
}

TEST_F(TcolpropsTest, DisplayFormatOnlyForDecimalFields) {
  struct Case {
    const char* field;
    bool decimal;
  } cases[] = {{"id", false}, {"name", false}, {"born", false}, {"price", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TField* field = table.FieldByName(QString::fromLatin1(c.field));
    // The same format is put on all four fields, so an Apply that wrote to a field of another type
    // would show as a lost "kept".
    field->SetDisplayFormat(QStringLiteral("kept"));
    Tcolprops* dialog = Open(c.field);
    ASSERT_TRUE(dialog);
    // isVisibleTo asks whether the control is hidden within the dialog, whether or not the dialog
    // itself is on screen.
    EXPECT_EQ(dialog->dpfmt()->isVisibleTo(dialog), c.decimal);
    EXPECT_EQ(dialog->Label1()->isVisibleTo(dialog), c.decimal);
    EXPECT_TRUE(dialog->ronly()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->caption1()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->dpfmt()->text(), c.decimal ? QStringLiteral("kept") : QString());
    // setText works on a hidden edit as well, so this text is there for each field. For price,
    // Apply turns "kept" into "0.000"; for id, name and born it must be ignored.
    dialog->dpfmt()->setText(QStringLiteral("0.000"));
    SelectTab(dialog, 1);  // applied also from the tab where the edit is hidden
    EXPECT_FALSE(dialog->dpfmt()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->Label1()->isVisibleTo(dialog));
    EXPECT_FALSE(dialog->ronly()->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->caption1()->isVisibleTo(dialog));
    EXPECT_EQ(dialog->caption1()->geometry(), QRect(1, 1, 129, 17));
    Click(dialog->okbtn());  // eXit: apply, then hide
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(field->DisplayFormat(), c.decimal ? QStringLiteral("0.000") : QStringLiteral("kept"));
  }
}

// The window title follows the edit at each key, while the column's caption waits for Apply. The
// titles run from empty through "N" and "No" to "Nom", with the caption still "name".
TEST_F(TcolpropsTest, TypingTheCaptionRenamesTheWindowLetterByLetter) {
  TColumn* name = ColumnNamed("name");
  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  SelectTab(dialog, 1);
  dialog->caption1()->selectAll();
  QTest::keyClick(dialog->caption1(), Qt::Key_Backspace);
  EXPECT_EQ(dialog->windowTitle(), QString());
  QString typed;
  for (QChar letter : QStringLiteral("Nom")) {
    QTest::keyClick(dialog->caption1(), letter.toLatin1());
    typed += letter;
    EXPECT_EQ(dialog->windowTitle(), typed);
    EXPECT_EQ(name->Title()->Caption(), QStringLiteral("name"));
  }
  Click(dialog->FlatSpdBtn3());
  EXPECT_EQ(name->Title()->Caption(), QStringLiteral("Nom"));
}

// Goes through both starting states, so the toggle is tested in each direction: a read-only field
// becomes writable, and a writable one read-only.
TEST_F(TcolpropsTest, ReadOnlyToggleFollowsTheFieldAndSetsItOnApply) {
  for (bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only field" : "writable field");
    TField* field = table.FieldByName(QStringLiteral("id"));
    field->SetReadOnly(readOnly);
    Tcolprops* dialog = Open("id");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->ronly()->Down(), readOnly);
    EXPECT_EQ(dialog->ronly()->Caption(),
              readOnly ? QStringLiteral("R/Only") : QStringLiteral("R/Write"));
    Click(dialog->ronly());
    EXPECT_EQ(dialog->ronly()->Down(), !readOnly);
    EXPECT_EQ(dialog->ronly()->Caption(),
              readOnly ? QStringLiteral("R/Write") : QStringLiteral("R/Only"));
    EXPECT_EQ(field->ReadOnly(), readOnly);  // only Apply writes it
    Click(dialog->FlatSpdBtn3());
    EXPECT_EQ(field->ReadOnly(), !readOnly);
    // The flag is written to the field; the column gains no read-only value of its own.
    EXPECT_FALSE(ColumnNamed("id")->IsReadOnlyStored());
  }
}

TEST_F(TcolpropsTest, FontChooserConfirmedOrCancelled) {
  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  SelectTab(dialog, 1);
  TFont seen;
  bool confirm = false;
  // The hook stands in for the modal chooser, and its result says whether the user confirmed. It
  // changes the font in both runs, so a cancel has to discard a real change. It captures locals by
  // reference and must not run after the test ends.
  dialog->FontDialog1()->SetExecuteHook([&](TFontDialog& chooser) {
    seen = chooser.Font();
    chooser.Font().SetName(QStringLiteral("Courier New"));
    chooser.Font().SetStyle(fsItalic);
    return confirm;
  });
  const TFont loaded = dialog->TitleFont();
  Click(dialog->fontbutton());
  EXPECT_TRUE(seen == loaded);
  EXPECT_TRUE(dialog->TitleFont() == loaded);  // cancelled: nothing changes

  // The hook reads this variable by reference, so the next run of the chooser is confirmed without
  // setting a new hook.
  confirm = true;
  QTest::keyClick(dialog, Qt::Key_F);  // the "&Font" accelerator
  EXPECT_EQ(dialog->TitleFont().Name(), QStringLiteral("Courier New"));
  EXPECT_EQ(dialog->TitleFont().Style(), TFontStyles(fsItalic));
  // The chooser was opened from the title tab, so the column's own font must be left as it was.
  EXPECT_TRUE(dialog->ColumnFont() == ColumnNamed("name")->Font());
  Click(dialog->FlatSpdBtn3());
  EXPECT_EQ(ColumnNamed("name")->Title()->Font().Name(), QStringLiteral("Courier New"));
}

// Draws single entries onto a small image and checks the layout from the outside in: one pixel of
// background, a black frame one pixel wide, then the colour. In 40 by 12 the frame runs from (1,
// 1) to (38, 10) and the inside covers columns 2 to 37 and rows 2 to 9.
TEST_F(TcolpropsTest, ComboEntriesAreSwatchesOnly) {
  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  TColorCombo* combo = dialog->ComboBox1();
  struct Case {
    const char* entry;
    bool selected;
  } cases[] = {{"clRed", true}, {"clBlue", false}, {"clWhite", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    QImage image(40, 12, QImage::Format_RGB32);
    // Magenta is none of the expected swatch or frame colours, so an unpainted pixel there shows
    // up as a mismatch.
    image.fill(Qt::magenta);
    {
      // The canvas lives in its own block so that it is gone before the image's pixels are read.
      TCanvas canvas(&image);
      combo->DrawItem(canvas, combo->findText(QString::fromLatin1(c.entry)), TRect(0, 0, 40, 12),
                      c.selected);
    }
    TColor value = 0;
    ASSERT_TRUE(IdentToColor(QString::fromLatin1(c.entry), value));
    // Selection changes the outer background alone; the frame and the swatch are expected to be
    // the same either way.
    const QRgb background = ToQColor(c.selected ? clHighlight : clWindow).rgb();
    const QRgb swatch = ToQColor(value).rgb();
    const QRgb black = qRgb(0, 0, 0);
    for (int x : {0, 20, 39}) {
      EXPECT_EQ(image.pixel(x, 0), background) << x;
      EXPECT_EQ(image.pixel(x, 11), background) << x;
    }
    EXPECT_EQ(image.pixel(0, 6), background);
    EXPECT_EQ(image.pixel(1, 1), black);
    EXPECT_EQ(image.pixel(38, 10), black);
    EXPECT_EQ(image.pixel(20, 1), black);
    // The inside is the colour alone: no text drawn over it.
    for (int y = 2; y <= 9; ++y)
      for (int x = 2; x <= 37; ++x) ASSERT_EQ(image.pixel(x, y), swatch) << x << "," << y;
  }
}

// The window belongs to the grid: the close box hides it, and closing the dataset destroys it. No
// events are processed after Close, so the deletion must be done by the time it returns; one
// merely queued for the event loop would fail the last check.
TEST_F(TcolpropsTest, ClosingOnlyHidesUntilTheDatasetCloses) {
  Tcolprops* dialog = Open("name");
  ASSERT_TRUE(dialog);
  QPointer<Tcolprops> alive = dialog;
  dialog->close();  // the close box
  EXPECT_FALSE(dialog->isVisible());
  ASSERT_FALSE(alive.isNull());
  table.Close();  // the grid destroys what it owns
  EXPECT_TRUE(alive.isNull());
}

}  // namespace
