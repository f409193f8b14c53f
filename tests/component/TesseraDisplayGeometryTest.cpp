/*
 * Checks how the grid sizes its rows and when it repaints, as settings, fonts, drags, layout
 * passes and exports act on it. Most tests build a GridFixture, whose grid is already shown and
 * attached to its source, then open the table, make a change and compare the rows' height with the
 * requested height, which the grid keeps apart from it. Title and text heights are measured on the
 * grid's own canvas, so the expectations follow the installed fonts, and tests that need an exact
 * text height skip when no font size gives it. A test that builds a bare TTessera calls App()
 * first, which GridFixture does through its first member.
 */
#include "TesseraDisplayFixture.h"

#include "TGridDataLink.h"

#include <QFontMetrics>
#include <QMouseEvent>

using namespace display;

#include <functional>
#include <ostream>

namespace {

// The "Wg" height of a font as the grid measures it.
int WgHeight(TTessera& grid, const TFont& font) {
  TCanvas& canvas = grid.Canvas();
  // The canvas belongs to the grid, so its font is only borrowed. This has to be a copy and not a
  // reference, or the Assign below would overwrite what is to be restored.
  const TFont saved = canvas.Font();
  canvas.Font().Assign(font);
  const int h = canvas.TextHeight(QStringLiteral("Wg"));
  canvas.Font().Assign(saved);
  return h;
}

// A font of the grid's face whose "Wg" is `pixels` high, found by measuring the
// installed font (pixel heights differ between faces); nullopt when none is.
std::optional<TFont> FontOfHeight(TTessera& grid, int pixels) {
  TFont font;
  font.Assign(grid.Font());
  // Tries sizes upwards and returns the first that fits. The negative height asks for the height
  // of the characters without the leading above them, so the measured height usually differs from
  // h and has to be searched for.
  for (int h = 4; h <= 60; ++h) {
    font.SetHeight(-h);
    if (WgHeight(grid, font) == pixels) return font;
  }
  return std::nullopt;
}

// firstDataRow is 1 with a title row, which has a height of its own, and 0 without one.
void ExpectDataRows(TTessera& grid, int height, int firstDataRow) {
  for (int row = firstDataRow; row < grid.RowCount(); ++row)
    EXPECT_EQ(grid.RowHeights(row), height) << "row " << row;
}

TEST(TesseraDisplayDefaults, NewGrid) {
  App();
  TTessera grid;
  EXPECT_EQ(grid.CellSpacing(), 1);
  EXPECT_EQ(grid.Cellstyle(), csNone);
  EXPECT_TRUE(grid.ShowImages());
  EXPECT_TRUE(grid.ShowMemoText());
  EXPECT_EQ(grid.Color(), clBtnFace);
  // The height in use and the requested one differ on a new grid. The first layout pass brings 24
  // down to the requested 17, as the row geometry tests show.
  EXPECT_EQ(grid.DefaultRowHeight(), 24);
  EXPECT_EQ(grid.RequestedRowHeight(), 17);
  EXPECT_EQ(grid.LastMouseX(), 0);
  EXPECT_EQ(grid.LastMouseY(), 0);
  EXPECT_FALSE(grid.OnMouseDown);
  EXPECT_FALSE(grid.OnMouseUp);
  // Lets the user drag row boundaries, which the mouse test below does.
  EXPECT_TRUE(grid.GridOptions().testFlag(goRowSizing));
}

TEST(TesseraDisplayDefaults, OwnMouseFieldsLeaveTheBaseControlsUnassigned) {
  App();
  TTessera grid;
  grid.OnMouseDown = [](QObject*, TMouseButton, TShiftState, int, int) {};
  grid.OnMouseUp = [](QObject*, TMouseButton, TShiftState, int, int) {};
  // The grid's handlers hide fields of the same name in the base class, and the base reference
  // reaches the hidden ones. They must stay empty although the grid's own are set.
  TCustomGrid& base = grid;
  EXPECT_FALSE(base.OnMouseDown);
  EXPECT_FALSE(base.OnMouseUp);
}

struct SpacingCase {
  const char* scenario;
  int value;
  int expected;  // after starting from 5
};
// GoogleTest calls this to describe a parameter in its messages, which would otherwise show the
// raw bytes of the struct.
void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.scenario; }

class CellSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(CellSpacingTest, TakesMinusOneTo32) {
  App();
  TTessera grid;
  // 5 is neither the default of 1 nor a limit, so a refused value leaves 5, while one cut to the
  // range would show 32 or -1.
  grid.SetCellSpacing(5);
  grid.SetCellSpacing(GetParam().value);
  EXPECT_EQ(grid.CellSpacing(), GetParam().expected);
  // The grid line width follows the spacing, down to -1.
  EXPECT_EQ(grid.GridLineWidth(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, CellSpacingTest,
                         ::testing::Values(SpacingCase{"Upper", 32, 32},
                                           SpacingCase{"Lower", -1, -1}, SpacingCase{"Zero", 0, 0},
                                           SpacingCase{"AboveUpper", 33, 5},
                                           SpacingCase{"BelowLower", -2, 5},
                                           SpacingCase{"Huge", 1000, 5}),
                         [](const auto& info) { return std::string(info.param.scenario); });

TEST(TesseraDisplayRepaint, CellstyleAlwaysRepaintsFlagsOnlyOnChange) {
  GridFixture f;
  f.Open();
  // The first Settle uses up paints that are already pending, so they are not counted; the second
  // delivers those the change caused. Qt may merge several update requests into one paint, so the
  // checks ask only whether there was a paint, not how many.
  auto paintsAfter = [&](const std::function<void()>& change) {
    f.Settle();
    const int before = f.grid.paints;
    change();
    f.Settle();
    return f.grid.paints - before;
  };
  EXPECT_EQ(paintsAfter([] {}), 0) << "the fixture is quiet";
  // csNone is already the style of a new grid, so this assignment changes no value and still has
  // to repaint.
  EXPECT_GT(paintsAfter([&] { f.grid.SetCellstyle(csNone); }), 0) << "same style repaints";
  EXPECT_GT(paintsAfter([&] { f.grid.SetCellstyle(csRaised); }), 0);
  // Images are already shown, so unlike the style this repeated value must cause no paint.
  EXPECT_EQ(paintsAfter([&] { f.grid.SetShowImages(true); }), 0);
  EXPECT_GT(paintsAfter([&] { f.grid.SetShowImages(false); }), 0);
  EXPECT_FALSE(f.grid.ShowImages());
  EXPECT_EQ(paintsAfter([&] { f.grid.SetShowMemoText(true); }), 0);
  EXPECT_GT(paintsAfter([&] { f.grid.SetShowMemoText(false); }), 0);
  EXPECT_FALSE(f.grid.ShowMemoText());
  EXPECT_GT(paintsAfter([&] { f.grid.resize(400, 190); }), 0) << "a size change repaints";
}

TEST(TesseraRowGeometry, FirstLayoutPassApplies17AndTheTitleFont) {
  GridFixture f;
  EXPECT_EQ(f.grid.DefaultRowHeight(), 17) << "attaching the data source ran a layout pass";
  f.Open();
  EXPECT_EQ(f.grid.DefaultRowHeight(), 17);
  ExpectDataRows(f.grid, 17, 1);
  // The title row is sized by its own font, as the text height plus 4, and not by the 17 of the
  // data rows.
  EXPECT_EQ(f.grid.RowHeights(0), WgHeight(f.grid, f.grid.TitleFont()) + 4);
  // Makes sure the loop over the data rows had rows to look at.
  EXPECT_GT(f.grid.RowCount(), 3);
}

TEST(TesseraRowGeometry, FirstLayoutPassOnAGridWithoutData) {
  App();
  // ProbeTessera makes Loaded callable from a test.
  ProbeTessera loaded;
  ASSERT_EQ(loaded.DefaultRowHeight(), 24);
  loaded.Loaded();  // the form loader's last step runs a layout change
  EXPECT_EQ(loaded.DefaultRowHeight(), 17);
}

// The end of a drag gives the row its height through SetRowHeights; a real drag in
// the indicator column is driven once too.
TEST(TesseraRowGeometry, DraggedDataRowPropagatesAndSurvivesAReopen) {
  GridFixture f(8, 900, 300);
  f.Open();
  const int recreated = f.grid.recreations;
  // Sizing one data row sets the height of them all, and also the request that later layout passes
  // use.
  f.grid.SetRowHeights(3, 30);
  EXPECT_EQ(f.grid.DefaultRowHeight(), 30);
  EXPECT_EQ(f.grid.RequestedRowHeight(), 30);
  ExpectDataRows(f.grid, 30, 1);
  EXPECT_EQ(f.grid.RowHeights(0), WgHeight(f.grid, f.grid.TitleFont()) + 4);
  // The new height costs exactly one re-creation of the window.
  EXPECT_EQ(f.grid.recreations, recreated + 1);
  // The height has to outlive the dataset, so closing and reopening must not bring back 17.
  f.table.Close();
  f.Open();
  EXPECT_EQ(f.grid.DefaultRowHeight(), 30);
  ExpectDataRows(f.grid, 30, 1);
}

TEST(TesseraRowGeometry, MouseDragInTheIndicatorColumn) {
  GridFixture f(8, 900, 300);
  f.Open();
  QWidget* vp = f.grid.viewport();
  // Column 0 is the indicator column, and the x of 5 used below lies inside it.
  const TRect row2 = f.grid.CellRect(0, 2);
  const QPoint start(5, row2.Bottom);  // on the row's lower boundary
  const QPoint end(5, row2.Top + 25);
  // Events go straight to the viewport, where a scroll area receives its mouse input, and are
  // handled before sendEvent returns. The buttons argument is the state after the event, so the
  // release passes none.
  auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, vp->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  send(QEvent::MouseButtonPress, start, Qt::LeftButton);
  send(QEvent::MouseMove, end, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, end, Qt::NoButton);
  EXPECT_NE(f.grid.DefaultRowHeight(), 17) << "the drag changed the height";
  // The exact height is left open; what matters is that the request and every data row agree with
  // whatever height the drag produced.
  EXPECT_EQ(f.grid.RequestedRowHeight(), f.grid.DefaultRowHeight());
  ExpectDataRows(f.grid, f.grid.DefaultRowHeight(), 1);
}

TEST(TesseraRowGeometry, TitleRowIsLeftAloneUntilTheNextLayoutChange) {
  GridFixture f;
  f.Open();
  const int title = WgHeight(f.grid, f.grid.TitleFont()) + 4;
  const int recreated = f.grid.recreations;
  // With titles shown, row 0 is the title row: only this row changes, the data rows stay at 17 and
  // no window is re-created.
  f.grid.SetRowHeights(0, title + 15);
  EXPECT_EQ(f.grid.RowHeights(0), title + 15);
  EXPECT_EQ(f.grid.DefaultRowHeight(), 17);
  ExpectDataRows(f.grid, 17, 1);
  EXPECT_EQ(f.grid.recreations, recreated);
  // The layout pass works the title height out again from the title font, which discards the 15
  // extra pixels.
  f.grid.LayoutChanged();
  EXPECT_EQ(f.grid.RowHeights(0), title);
}

TEST(TesseraRowGeometry, WithoutTitlesRowZeroIsADataRow) {
  GridFixture f;
  f.Open();
  f.grid.SetOptions(f.grid.Options() & ~TDBGridOptions(dgTitles));
  // The rest of the test makes sense only if raw row 0 really is a data row now.
  ASSERT_EQ(f.grid.TitleOffset(), 0);
  ExpectDataRows(f.grid, 17, 0);
  // The same call that changed only the title row in the test above now sets the height of all
  // rows.
  f.grid.SetRowHeights(0, 26);
  EXPECT_EQ(f.grid.DefaultRowHeight(), 26);
  ExpectDataRows(f.grid, 26, 0);
  f.grid.SetDefaultRowHeight(22);
  EXPECT_EQ(f.grid.RowHeights(0), 22) << "no title height is applied without titles";
  ExpectDataRows(f.grid, 22, 0);
}

TEST(TesseraRowGeometry, SettingTheHeightTakesAnyValue) {
  GridFixture f;
  f.Open();
  // A height set directly is not raised to fit the font: 5 stays 5.
  f.grid.SetDefaultRowHeight(5);
  EXPECT_EQ(f.grid.RequestedRowHeight(), 5);
  ExpectDataRows(f.grid, 5, 1);
  f.grid.SetDefaultRowHeight(60);
  EXPECT_EQ(f.grid.DefaultRowHeight(), 60);
}

TEST(TesseraRowGeometry, FontChangesGrowRowsButNeverShrinkTheRequest) {
  GridFixture f;
  f.Open();
  // The two heights lie on either side of the initial request of 17, so one font has to raise it
  // and the other must not lower it.
  const std::optional<TFont> big = FontOfHeight(f.grid, 20);
  const std::optional<TFont> small = FontOfHeight(f.grid, 13);
  if (!big || !small) GTEST_SKIP() << "the installed font has no 20- or 13-pixel \"Wg\"";
  ASSERT_EQ(f.grid.RequestedRowHeight(), 17);
  f.grid.SetFont(*big);
  // 20 exceeds the request of 17, so both the height in use and the request become 20.
  EXPECT_EQ(f.grid.DefaultRowHeight(), 20) << "the text height, no margin";
  EXPECT_EQ(f.grid.RequestedRowHeight(), 20);
  ExpectDataRows(f.grid, 20, 1);
  f.grid.SetFont(*small);
  // The sum is 17, equal to the first request only by coincidence: it comes from the text height
  // of 13, while the request stays at 20.
  EXPECT_EQ(f.grid.DefaultRowHeight(), 13 + 3 + 1) << "the platform's own height stays";
  EXPECT_EQ(f.grid.RequestedRowHeight(), 20);
  // The next layout pass applies the kept request, so the rows return from 17 to 20.
  f.grid.LayoutChanged();
  EXPECT_EQ(f.grid.DefaultRowHeight(), 20);
  ExpectDataRows(f.grid, 20, 1);
}

// A look that no widget shows (the tool's), measured by the grid's own measure, sizes what
// an export reads of it (the default row height, the columns' default widths) as the
// shown grid does after every step.
TEST(TesseraRowGeometry, ALookWithoutAWidgetKeepsWhatAnExportReads) {
  GridFixture shown;
  shown.Open();
  const std::optional<TFont> big = FontOfHeight(shown.grid, 20);
  const std::optional<TFont> small = FontOfHeight(shown.grid, 13);
  if (!big || !small) GTEST_SKIP() << "the installed font has no 20- or 13-pixel \"Wg\"";
  // The look reads through a table object of its own on the same database file, so the two grids
  // do not share a current record.
  TTable table;
  table.SetDatabaseName(shown.db.Path());
  table.SetTableName(QStringLiteral("things"));
  table.Open();
  TGridLook look;
  // The look is handed a pointer to the shown grid's measure. The fixture is declared first and
  // therefore destroyed last, so the measure outlives the look.
  look.SetMeasure(&shown.grid.Measure());
  look.Open(table);

  // What changes the look goes to both as the settings table sends it; what changes a
  // column goes to both grids' columns.
  struct Step {
    const char* what;
    // Either function may be empty, and the loop then skips it. The first step leaves both empty
    // and so compares the two just after opening.
    std::function<void(TGridLook&)> change;
    std::function<void(TDBGridColumns&)> columns;
  };
  // The steps build on one another, so their order is part of the test: the smaller font follows a
  // height of 30, and the taller one a height of 12. The entry with the empty label is the second
  // half of the step before it.
  const Step steps[] = {
      {"opened", nullptr, nullptr},
      {"a taller font", [&](TGridLook& l) { l.SetFont(*big); }, nullptr},
      {"a smaller font", [&](TGridLook& l) { l.SetFont(*small); }, nullptr},
      {"a title font", [&](TGridLook& l) { l.SetTitleFont(*big); }, nullptr},
      {"a cell spacing of 3", [](TGridLook& l) { l.SetCellSpacing(3); }, nullptr},
      {"the smaller font in red",
       [&](TGridLook& l) {
         // The current font is already the smaller one, so this step changes nothing but the
         // colour.
         TFont red = *small;
         red.SetColor(clRed);
         l.SetFont(red);
       },
       nullptr},
      {"a height of 30", [](TGridLook& l) { l.SetDefaultRowHeight(30); }, nullptr},
      {"the smaller font again", [&](TGridLook& l) { l.SetFont(*small); }, nullptr},
      {"one width stored", nullptr, [](TDBGridColumns& c) { c.Items(1)->SetWidth(77); }},
      {"a height of 12, then the taller font", [](TGridLook& l) { l.SetDefaultRowHeight(12); },
       nullptr},
      {"", [&](TGridLook& l) { l.SetFont(*big); }, nullptr},
      {"a wider title font on a column", nullptr,
       [&](TDBGridColumns& c) { c.Items(0)->Title()->SetFont(*big); }},
  };
  // Puts the height and all column widths into one text, so that a failed comparison shows the
  // complete state of both sides.
  auto read = [](int height, const TDBGridColumns& columns) {
    QStringList widths;
    for (int i = 0; i < columns.Count(); ++i) widths << QString::number(columns.Items(i)->Width());
    return QStringLiteral("height %1, widths %2").arg(height).arg(widths.join(u' '));
  };
  for (const Step& step : steps) {
    if (step.change) {
      shown.grid.ChangeLook(step.change);
      look.Change(step.change);
    }
    if (step.columns) {
      step.columns(shown.grid.Columns());
      step.columns(look.Columns());
    }
    EXPECT_EQ(read(look.DefaultRowHeight(), look.Columns()),
              read(shown.grid.DefaultRowHeight(), shown.grid.Columns()))
        << step.what;
  }
  // Two looks that never changed would also agree, so this checks the outcome itself: the request
  // of 12 was raised to 20 by the taller font.
  EXPECT_EQ(shown.grid.DefaultRowHeight(), 20) << "the steps ran on the shown grid";
}

}  // namespace

namespace {

// The id of each data row the grid shows, the current record's in brackets.
QString ShownRows(TTessera& grid) {
  TGridDataLink& link = *grid.DataLink();
  TField* id = grid.DataLink()->DataSet()->FieldByName(QStringLiteral("id"));
  QStringList rows;
  // Reading a field of another visible row means moving the link's active record there. The grid
  // uses the same link, so the old position is kept and put back after the loop.
  const int saved = link.ActiveRecord();
  for (int i = 0; i < link.RecordCount(); ++i) {
    link.SetActiveRecord(i);
    rows << (i == link.CurrentRecordIndex() ? u'[' + id->AsString() + u']' : id->AsString());
  }
  link.SetActiveRecord(saved);
  // The count comes from the grid's rows and the ids from the link, so a change in either shows.
  // Three rows with the cursor on the second read "3 rows: 1 [2] 3".
  return QStringLiteral("%1 rows: ").arg(grid.RowCount() - grid.TitleOffset()) + rows.join(u' ');
}

// An export walks the table and returns to the record it started on: the grid shows what it
// showed before, full, wherever the record stood and whether the export succeeded or not.
TEST(TesseraRowGeometry, AnExportLeavesTheGridShowingTheSameRows) {
  GridFixture f(40);
  f.Open();
  QTemporaryDir dir;
  f.grid.SetHTMLFileName(dir.filePath(QStringLiteral("rows.htm")));
  const int shown = f.grid.RowCount() - f.grid.TitleOffset();
  // The grid must show at least five rows but not all 40, so that reaching some of the records
  // scrolls it.
  ASSERT_GE(shown, 5);
  ASSERT_LT(shown, 40);
  struct Case {
    int record;         // current when the export starts
    bool scrolledDown;  // reached from the end of the table rather than the start
    bool fails;
  };
  const Case cases[] = {{1, false, false}, {5, false, false},  {3, true, false}, {20, false, false},
                        {20, true, false}, {40, false, false}, {1, false, true}, {5, true, true}};
  for (const Case& c : cases) {
    // Bytes that are no picture in record 30 make the export throw partway through the table. The
    // empty value in the other cases clears what a failing case left behind.
    f.db.Set("pic", 30, c.fails ? QByteArray("not a picture") : QByteArray());
    if (c.scrolledDown) {
      f.table.Last();
      // Last stands on record 40, so for record 3 this moves by 3 - 40 = -37.
      f.table.MoveBy(c.record - 40);
    } else {
      f.table.First();
      // First stands on record 1, so record 20 is 19 steps down. Coming from above or below leaves
      // the same record at a different place in the window, and the export has to restore that
      // too.
      f.table.MoveBy(c.record - 1);
    }
    f.Settle();
    const QString before = ShownRows(f.grid);
    // The grid must be full before the export, or the comparison afterwards could not show that it
    // is still full.
    ASSERT_TRUE(before.startsWith(QStringLiteral("%1 rows: ").arg(shown))) << before.toStdString();
    bool failed = false;
    try {
      f.grid.GenerateHTML();
    } catch (const std::exception&) {
      failed = true;
    }
    EXPECT_EQ(failed, c.fails) << c.record;
    // Pending events are handled first, so the rows compared are those the grid settles on.
    f.Settle();
    EXPECT_EQ(ShownRows(f.grid), before) << c.record << (c.scrolledDown ? " from the end" : "");
  }
}

}  // namespace
