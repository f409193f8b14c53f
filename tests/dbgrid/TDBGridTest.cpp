// The data-aware grid on real tables: construction defaults, the layout pass, the data
// link's callbacks, the record window and its scroll bar, right presses, painting and
// editing. What reads, pages or writes records runs on both drivers' databases.
#include "TCanvas.h"
#include "QtConversions.h"
#include "TDBGrid.h"
#include "TGridAxis.h"

#include "EDatabaseError.h"
#include "FieldText.h"
#include "GridTestSupport.h"
#include "LocaleGuard.h"
#include "MessageLog.h"
#include "PgTestServer.h"
#include "TestApplication.h"
#include "TestDatabase.h"
#include "TApplication.h"
#include "TDataSource.h"
#include "TField.h"
#include "TGridDataLink.h"
#include "TStringGrid.h"
#include "TTable.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A database with one table `people` of `rows` records: id 1..rows, name "P<id>",
// amount id * 1.5, born 2000-01-01 plus id days.
QString PeopleSql(TestDriver driver, int rows) {
  if (driver == TestDriver::Sqlite)
    return QStringLiteral(
               "CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(12), amount REAL, "
               "born DATE);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
               "INSERT INTO people SELECT i, 'P' || i, i * 1.5, date('2000-01-01', '+' || i || "
               "' days') FROM n;")
        .arg(rows);
  return QStringLiteral(
             "CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(12), amount DOUBLE "
             "PRECISION, born DATE);"
             "INSERT INTO people SELECT i, 'P' || i, i * 1.5, DATE '2000-01-01' + i "
             "FROM generate_series(1, %1) i;")
      .arg(rows);
}

// Opens the protected hooks to the tests and records what the grid calls.
class ProbeGrid : public TDBGrid {
public:
  std::vector<std::string> log;
  std::vector<QString> errors;
  bool confirm = true;
  bool captureErrors = true;  // false: the real error box (TApplication) as well
  int confirmations = 0;
  struct Painted {
    int dataCol;
    QString value;
    int activeRecord;
  };
  std::vector<Painted> painted;

  using TDBGrid::InternalLayout;
  void CallLoaded() { Loaded(); }
  void Key(int key, TShiftState shift = {}) { KeyDown(key, shift); }
  void Press(int col, int row, TShiftState shift = {}) {
    const TRect cell = CellRect(col, row);
    MouseDown(mbLeft, shift | ssLeft, cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
    MouseUp(mbLeft, shift, cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
  }
  void Type(const QString& text) { SetEditText(Col(), Row(), text); }
  QString EditText() { return GetEditText(Col(), Row()); }
  void LoseFocus() {
    QFocusEvent event(QEvent::FocusOut, Qt::OtherFocusReason);
    focusOutEvent(&event);
  }

protected:
  void LinkActive(bool Value) override {
    log.push_back(Value ? "LinkActive(true)" : "LinkActive(false)");
    TDBGrid::LinkActive(Value);
    log.push_back("LinkActive done");
  }
  void LayoutChanged() override {
    log.push_back("LayoutChanged");
    TDBGrid::LayoutChanged();
  }
  void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column,
                      TGridDrawState State) override {
    TDBGrid::DrawColumnCell(Rect, DataCol, Column, State);
    painted.push_back({DataCol, Column->Field()->AsString(), DataLink()->ActiveRecord()});
  }
  bool ConfirmDelete() override {
    ++confirmations;
    return confirm;
  }
  void ShowError(const QString& message) override {
    errors.push_back(message);
    if (!captureErrors) TDBGrid::ShowError(message);
  }
};

// A grid on a table of `rows` people, shown offscreen with a client area of
// width x height.
struct GridFixture {
  QApplication& app = testsupport::TestApp();  // before any widget
  TestDatabase db;
  TTable table;
  TDataSource source{&table};
  ProbeGrid grid;

  explicit GridFixture(int rows = 20, int width = 400, int height = 200,
                       TestDriver driver = TestDriver::Sqlite)
      : db(PeopleSql(driver, rows), driver) {
    testsupport::TestApp();
    table.SetDatabaseName(db.Path());
    table.SetTableName(QStringLiteral("people"));
    grid.SetBorderStyle(bsNone);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(width, height);
    grid.show();
    grid.SetDataSource(&source);
  }
  void Open() {
    table.Open();
    QApplication::processEvents();
  }
  int Id() const { return table.FieldByName(QStringLiteral("id"))->AsInteger(); }
};

// A test of the grid on each driver's database; GridFixture(rows, width, height,
// GetParam()).
class GridOnDriverTest : public ::testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    if (GetParam() == TestDriver::Postgres) TESSERA_REQUIRE_PG_SERVER();
  }
};
using DBGridRecordsTest = GridOnDriverTest;
using DBGridEditTest = GridOnDriverTest;
using DBGridScaleTest = GridOnDriverTest;
INSTANTIATE_TEST_SUITE_P(Drivers, DBGridRecordsTest, kEveryTestDriver, TestDriverName);
INSTANTIATE_TEST_SUITE_P(Drivers, DBGridEditTest, kEveryTestDriver, TestDriverName);
INSTANTIATE_TEST_SUITE_P(Drivers, DBGridScaleTest, kEveryTestDriver, TestDriverName);

// Pixels within `tolerance` of rgb on every channel (text is drawn antialiased, so
// only the cores of the strokes carry the exact colour).
int CountPixels(const QImage& image, const TRect& rect, QRgb rgb, int tolerance = 0) {
  int n = 0;
  for (int y = rect.Top; y < rect.Bottom; ++y)
    for (int x = rect.Left; x < rect.Right; ++x) {
      const QRgb p = image.pixel(x, y);
      if (std::abs(qRed(p) - qRed(rgb)) <= tolerance &&
          std::abs(qGreen(p) - qGreen(rgb)) <= tolerance &&
          std::abs(qBlue(p) - qBlue(rgb)) <= tolerance)
        ++n;
    }
  return n;
}

constexpr int kTextTolerance = 64;

TEST(DBGridTest, ConstructionDefaults) {
  testsupport::TestApp();
  TDBGrid grid;
  EXPECT_EQ(grid.Options(), TDBGrid::kDefaultOptions);
  EXPECT_EQ(grid.GridLineWidth(), 1);
  EXPECT_EQ(grid.DefaultRowHeight(), 24) << "row heights wait for the first layout pass";
  EXPECT_EQ(grid.Color(), clWindow);
  EXPECT_EQ(grid.IndicatorOffset(), 1);
  EXPECT_EQ(grid.TitleOffset(), 1);
  EXPECT_EQ(grid.FieldCount(), 0);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_TRUE(grid.DefaultDrawing());
  EXPECT_EQ(grid.GridOptions(), TGridOptions(goFixedVertLine) | goVertLine | goFixedHorzLine |
                                    goHorzLine | goColSizing | goColMoving | goEditing | goTabs);
}

struct OptionCase {
  const char* scenario;
  TDBGridOption option;
  TGridOptions gridOptions;
};

class OptionMappingTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionMappingTest, MapsOntoTheBaseOptionsAndKeepsOthers) {
  testsupport::TestApp();
  const OptionCase& c = GetParam();
  TDBGrid grid;
  grid.SetGridOptions(grid.GridOptions() | goRowSizing);  // not governed by the mapping
  grid.SetOptions(TDBGridOptions(c.option));
  TGridOptions expected = c.gridOptions | goRowSizing;
  EXPECT_EQ(grid.GridOptions(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    DBGrid, OptionMappingTest,
    ::testing::Values(
        OptionCase{"ColLines", dgColLines, TGridOptions(goFixedVertLine) | goVertLine},
        OptionCase{"RowLines", dgRowLines, TGridOptions(goFixedHorzLine) | goHorzLine},
        OptionCase{"ColumnResize", dgColumnResize, TGridOptions(goColSizing) | goColMoving},
        OptionCase{"Editing", dgEditing, TGridOptions(goEditing)},
        OptionCase{"Tabs", dgTabs, TGridOptions(goTabs)},
        OptionCase{"RowSelect", dgRowSelect, TGridOptions(goRowSelect)},
        OptionCase{"AlwaysShowEditor", dgAlwaysShowEditor, TGridOptions(goAlwaysShowEditor)},
        OptionCase{"Titles", dgTitles, TGridOptions()}),
    [](const auto& info) { return std::string(info.param.scenario); });

// --- the layout pass --------------------------------------------------------------------

int WgHeight(const TFont& font) { return QFontMetrics(ToQFont(font)).height(); }

TEST(DBGridLayoutTest, RowHeightsComeFromTheFonts) {
  GridFixture f;
  f.grid.Font().SetName(QStringLiteral("DejaVu Sans"));
  f.grid.Font().SetHeight(-13);
  f.grid.TitleFont().SetName(QStringLiteral("DejaVu Sans"));
  f.grid.TitleFont().SetHeight(-16);
  f.Open();
  EXPECT_EQ(f.grid.DefaultRowHeight(), WgHeight(f.grid.Font()) + 3 + 1);
  EXPECT_EQ(f.grid.RowHeights(0), WgHeight(f.grid.TitleFont()) + 4);

  // The largest title font among the columns decides the title row.
  TFont large = f.grid.TitleFont();
  large.SetHeight(-24);
  f.grid.Columns().Items(2)->Title()->SetFont(large);
  EXPECT_EQ(f.grid.RowHeights(0), WgHeight(large) + 4);

  // Without row lines the line width is not added; a wider line adds its width.
  f.grid.SetOptions(f.grid.Options() & ~TDBGridOptions(dgRowLines));
  EXPECT_EQ(f.grid.DefaultRowHeight(), WgHeight(f.grid.Font()) + 3);
  f.grid.SetOptions(f.grid.Options() | dgRowLines);
  f.grid.SetGridLineWidth(3);
  f.grid.InternalLayout();
  EXPECT_EQ(f.grid.DefaultRowHeight(), WgHeight(f.grid.Font()) + 3 + 3);
}

TEST(DBGridLayoutTest, WithoutColumnsTheTitleRowFollowsTitleFont) {
  testsupport::TestApp();
  ProbeGrid grid;
  grid.TitleFont().SetHeight(-20);
  grid.CallLoaded();
  EXPECT_EQ(grid.Columns().Count(), 0);
  EXPECT_EQ(grid.RowHeights(0), WgHeight(grid.TitleFont()) + 4);
  EXPECT_EQ(grid.DefaultRowHeight(), WgHeight(grid.Font()) + 3 + 1);
}

TEST(DBGridLayoutTest, AFontChangeRunsThePassWithoutTheVirtualLayoutChanged) {
  GridFixture f;
  f.Open();
  f.grid.log.clear();
  f.grid.Font().SetHeight(-20);
  EXPECT_EQ(f.grid.DefaultRowHeight(), WgHeight(f.grid.Font()) + 3 + 1);
  EXPECT_TRUE(f.grid.log.empty()) << f.grid.log.front();
  // Columns without a font of their own draw in the new font.
  EXPECT_EQ(&f.grid.Columns().Items(0)->Font(), &f.grid.Font());
}

TEST(DBGridLayoutTest, TheLayoutLockDefersThePass) {
  GridFixture f;
  f.Open();
  f.grid.BeginLayout();
  f.grid.SetOptions(f.grid.Options() & ~TDBGridOptions(dgTitles | dgIndicator));
  EXPECT_EQ(f.grid.FixedRows(), 1) << "deferred while locked";
  EXPECT_EQ(f.grid.FixedCols(), 1);
  f.grid.EndLayout();
  EXPECT_EQ(f.grid.FixedRows(), 0);
  EXPECT_EQ(f.grid.FixedCols(), 0);
  EXPECT_EQ(f.grid.ColCount(), 4);
}

// --- the data link ----------------------------------------------------------------------

TEST(DBGridLinkTest, ActivityAndLayoutCallbacksInOrder) {
  GridFixture f;
  // SetDataSource in the fixture: the source's dataset is closed, activity unchanged.
  EXPECT_EQ(f.grid.log,
            (std::vector<std::string>{"LinkActive(false)", "LayoutChanged", "LinkActive done"}));
  f.grid.log.clear();
  f.Open();
  EXPECT_EQ(f.grid.log,
            (std::vector<std::string>{"LinkActive(true)", "LayoutChanged", "LinkActive done"}));
  EXPECT_EQ(f.grid.FieldCount(), 4);
  EXPECT_EQ(f.grid.Columns().Count(), 4);
  EXPECT_EQ(f.grid.Fields(1), f.table.FieldByName(QStringLiteral("name")));

  f.grid.log.clear();
  f.table.Close();
  EXPECT_EQ(f.grid.log,
            (std::vector<std::string>{"LinkActive(false)", "LayoutChanged", "LinkActive done"}));
  EXPECT_EQ(f.grid.FieldCount(), 0);
  EXPECT_EQ(f.grid.Columns().Count(), 0) << "default columns go with the dataset";
}

TEST_P(DBGridRecordsTest, RowsAreTheRecordWindowAndFollowTheDataset) {
  GridFixture f(50, 400, 200, GetParam());
  f.Open();
  const int lineWidth = f.grid.GridLineWidth();
  const int visible = (f.grid.ClientHeight() - f.grid.RowHeights(0) - lineWidth) /
                      (f.grid.DefaultRowHeight() + lineWidth);
  ASSERT_GT(visible, 2);
  EXPECT_EQ(f.grid.DataLink()->BufferCount(), visible);
  EXPECT_EQ(f.grid.RowCount(), 1 + visible);
  EXPECT_EQ(f.grid.Row(), 1);

  f.table.MoveBy(2);
  EXPECT_EQ(f.grid.Row(), 3);
  f.table.Last();
  EXPECT_EQ(f.grid.Row(), visible) << "the last record sits in the last row";
  EXPECT_EQ(f.grid.TopRow(), 1) << "rows never scroll; the dataset does";

  // Down on the last row moves the dataset, not the rows.
  f.table.First();
  for (int i = 0; i < visible + 3; ++i) f.grid.Key(VK_DOWN);
  EXPECT_EQ(f.Id(), visible + 4);
  EXPECT_EQ(f.grid.Row(), visible);

  // A press on a data row moves the dataset to that record.
  const TRect second = f.grid.CellRect(2, 2);
  f.grid.SetCol(2);
  const int before = f.Id();
  f.grid.SetRow(2);
  EXPECT_EQ(f.Id(), before - (visible - 2));
  EXPECT_EQ(second.IsEmpty(), false);
}

TEST_P(DBGridRecordsTest, TheScrollBarShowsTheRecordPosition) {
  GridFixture f(30, 400, 200, GetParam());
  f.Open();
  QApplication::processEvents();
  QScrollBar* bar = f.grid.verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 29);
  EXPECT_EQ(bar->value(), 0);
  f.table.MoveBy(12);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 12);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  QApplication::processEvents();
  EXPECT_EQ(f.Id(), 30);
  EXPECT_EQ(bar->value(), 29);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  QApplication::processEvents();
  EXPECT_EQ(f.Id(), 29);
  EXPECT_EQ(bar->value(), 28);
}

// The bar has one owner: once the records are counted, every change of the grid or the
// dataset leaves it on the record position at once, with no event loop turn and no paint
// in between.
TEST_P(DBGridRecordsTest, TheScrollBarFollowsScrollingResizingAndDatasetMovesAtOnce) {
  GridFixture f(30, 400, 200, GetParam());
  f.table.Open();
  QScrollBar* bar = f.grid.verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 0) << "no count before the event that opened the table ends";
  QApplication::processEvents();
  const auto expectBar = [&](int max, int value, const char* after) {
    EXPECT_EQ(bar->minimum(), 0) << after;
    EXPECT_EQ(bar->maximum(), max) << after;
    EXPECT_EQ(bar->value(), value) << after;
    EXPECT_EQ(bar->pageStep(), f.grid.DataLink()->BufferCount()) << after;
  };
  expectBar(29, 0, "opening");
  f.table.MoveBy(12);
  expectBar(29, 12, "a dataset move");
  f.grid.Key(VK_NEXT);
  expectBar(29, 12 + f.grid.DataLink()->BufferCount(), "Page Down");
  const int before = bar->value();
  f.grid.resize(400, 320);
  ASSERT_GT(f.grid.DataLink()->BufferCount(), 0);
  expectBar(29, before, "a taller grid");
  f.grid.SetGridLineWidth(3);
  f.grid.SetDefaultRowHeight(30);
  expectBar(29, before, "new row geometry");
  f.grid.SetTopRow(5);
  expectBar(29, before, "asking the rows to scroll");
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(f.Id(), 1);
  expectBar(29, 0, "the bar's own action");
  f.table.Last();
  expectBar(29, 29, "Last");
  f.table.Delete();
  expectBar(28, 28, "deleting the last record");
  f.table.Close();
  EXPECT_EQ(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
}

TEST(DBGridLinkTest, SelectedIndexIsClampedToTheDataColumns) {
  struct Case {
    const char* scenario;
    bool indicator;
    int asked;
    int expected;
  };
  const Case cases[] = {
      {"BelowFirstWithIndicator", true, -5, 0}, {"PastLastWithIndicator", true, 9, 3},
      {"InsideWithIndicator", true, 2, 2},      {"BelowFirstWithout", false, -1, 0},
      {"PastLastWithout", false, 4, 3},         {"InsideWithout", false, 1, 1},
  };
  GridFixture f;
  f.Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    TDBGridOptions options = f.grid.Options();
    f.grid.SetOptions(c.indicator ? options | dgIndicator : options & ~TDBGridOptions(dgIndicator));
    EXPECT_EQ(f.grid.IndicatorOffset(), c.indicator ? 1 : 0);
    f.grid.SetSelectedIndex(c.asked);
    EXPECT_EQ(f.grid.SelectedIndex(), c.expected);
    EXPECT_EQ(f.grid.Col(), c.expected + f.grid.IndicatorOffset());
    EXPECT_EQ(f.grid.SelectedField(), f.grid.Columns().Items(c.expected)->Field());
  }
}

TEST(DBGridLinkTest, PressesOnTheIndicatorAndMultiSelection) {
  GridFixture f;
  f.Open();
  f.grid.Press(0, 4);
  EXPECT_EQ(f.Id(), 4) << "a press on the indicator goes to that record";
  f.grid.Press(2, 2);
  EXPECT_EQ(f.Id(), 2);
  EXPECT_EQ(f.grid.SelectedIndex(), 1);

  f.grid.SetOptions(f.grid.Options() | dgMultiSelect);
  f.grid.Press(2, 3, ssCtrl);
  f.grid.Press(2, 5, ssCtrl);
  EXPECT_EQ(f.grid.SelectedRows().size(), 2u);
  f.grid.Press(2, 3, ssCtrl);  // toggles record 3 off
  ASSERT_EQ(f.grid.SelectedRows().size(), 1u);
  f.table.GotoBookmark(f.grid.SelectedRows()[0]);
  EXPECT_EQ(f.Id(), 5);
  f.grid.Press(2, 2);  // a plain press starts afresh
  EXPECT_TRUE(f.grid.SelectedRows().empty());
}

TEST(DBGridLinkTest, AHiddenColumnTakesNoPixels) {
  GridFixture f;
  f.Open();
  const TRect nameCell = f.grid.CellRect(2, 1);
  f.grid.Columns().Items(1)->SetVisible(false);
  EXPECT_EQ(f.grid.ColCount(), 5) << "the column keeps its place";
  EXPECT_EQ(f.grid.CellRect(3, 1).Left, nameCell.Left) << "the next column moves up";
  EXPECT_EQ(f.grid.MouseCoord(nameCell.Left + 1, nameCell.Top + 1).X, 3);
  f.grid.Columns().Items(1)->SetVisible(true);
  EXPECT_EQ(f.grid.CellRect(2, 1), nameCell);
}

TEST(DBGridLinkTest, AHugeDeclaredSizeGivesTheWidestColumnACellCanHave) {
  GridFixture f;
  // 306783378 characters times any digit width passes 2^31.
  f.db.Exec(QStringLiteral("CREATE TABLE wide (a VARCHAR(306783378), b INTEGER)"));
  f.table.SetTableName(QStringLiteral("wide"));
  f.Open();
  ASSERT_EQ(f.grid.Columns().Count(), 2);
  EXPECT_EQ(f.grid.Columns().Items(0)->Width(), TGridAxis::kMaxExtent);
  EXPECT_EQ(f.grid.ColWidths(1), TGridAxis::kMaxExtent);
  const int b = f.grid.Columns().Items(1)->Width();
  EXPECT_GT(b, 11) << "the column after it keeps its own width";
  EXPECT_LT(b, 200);
  EXPECT_EQ(f.grid.ColWidths(2), b);
}

TEST(DBGridLinkTest, AMovedColumnKeepsItsPlaceThroughLayoutPasses) {
  GridFixture f;
  f.Open();
  TColumn* amount = f.grid.Columns().Items(2);
  amount->SetWidth(123);
  f.grid.MoveColumn(3, 1);  // what a title drag ends with
  EXPECT_EQ(f.grid.Columns().Items(0), amount);
  EXPECT_EQ(f.grid.Fields(0), amount->Field());
  f.grid.InternalLayout();
  EXPECT_EQ(f.grid.Columns().Items(0), amount);
  EXPECT_EQ(f.grid.ColWidths(1), 123);
  // A column cannot go before the indicator.
  f.grid.MoveColumn(2, 0);
  EXPECT_EQ(f.grid.ColWidths(0), TDBGrid::kIndicatorWidth);
  EXPECT_EQ(f.grid.Columns().Items(0), amount);
  EXPECT_EQ(f.grid.ColWidths(1), 123);
}

// --- display text -----------------------------------------------------------------------

TEST(DBGridFieldTextTest, DisplaySettingsApplyByKind) {
  QApplication& app = testsupport::TestApp();
  Q_UNUSED(app);
  testsupport::LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
  TestDatabase db(QStringLiteral(
      "CREATE TABLE k (f REAL, c MONEY, d DATE, t TIME, dt DATETIME, m MEMO, i INTEGER, s "
      "VARCHAR(5), g GRAPHIC, x BYTES);"
      "INSERT INTO k VALUES (1234.5, 1234.5, '2021-03-04', '13:05:09', '2021-03-04 00:00:00', "
      "'memo text', 42, 'abc', x'00', x'00');"
      "INSERT INTO k VALUES (NULL, NULL, NULL, NULL, '2021-03-04 06:30:00', NULL, NULL, NULL, "
      "NULL, NULL);"));
  TTable table;
  table.SetDatabaseName(db.Path());
  table.SetTableName(QStringLiteral("k"));
  table.Open();
  auto field = [&](const char* name) { return table.FieldByName(QString::fromLatin1(name)); };
  field("f")->SetDisplayFormat(QStringLiteral("#,##0.00"));
  struct Case {
    const char* scenario;
    const char* field;
    int record;  // 1 or 2
    QString expected;
  };
  const Case cases[] = {
      {"FloatWithDisplayFormat", "f", 1, QStringLiteral("1,234.50")},
      {"CurrencyField", "c", 1, QStringLiteral("$1,234.50")},
      {"DateInShortDateFormat", "d", 1, QStringLiteral("3/4/2021")},
      {"TimeInLongTimeFormat", "t", 1, QStringLiteral("1:05:09 PM")},
      {"DateTimeAtMidnightWithoutTime", "dt", 1, QStringLiteral("3/4/2021")},
      {"DateTimeWithTime", "dt", 2, QStringLiteral("3/4/2021 6:30:00 AM")},
      {"MemoShowsItsKind", "m", 1, QStringLiteral("(Memo)")},
      {"GraphicShowsItsKind", "g", 1, QStringLiteral("(Graphic)")},
      {"IntegerUnformatted", "i", 1, QStringLiteral("42")},
      {"StringUnchanged", "s", 1, QStringLiteral("abc")},
      {"NullFloatIsEmpty", "f", 2, QString()},
      {"NullCurrencyIsEmpty", "c", 2, QString()},
      {"NullDateIsEmpty", "d", 2, QString()},
      {"NullTimeIsEmpty", "t", 2, QString()},
      {"NullIntegerIsEmpty", "i", 2, QString()},
      {"BytesShowItsKind", "x", 1, QStringLiteral("(Bytes)")},
      {"NullBytesIsEmpty", "x", 2, QString()},
      {"NullMemoStillShowsItsKind", "m", 2, QStringLiteral("(Memo)")},
      {"NullGraphicStillShowsItsKind", "g", 2, QStringLiteral("(Graphic)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    table.First();
    table.MoveBy(c.record - 1);
    EXPECT_EQ(FieldText::DisplayText(*field(c.field)), c.expected);
  }
}

// --- painting ---------------------------------------------------------------------------

// A column compiles its field's display pattern once for all its cells: a DisplayFormat
// set after the grid has painted with another, or other regional settings, show at the
// next paint exactly as in a grid that never painted with the old ones.
TEST(DBGridPaintTest, ChangedDisplayFormatOrSettingsShowAtTheNextPaint) {
  testsupport::LocaleGuard locale("en_US");
  struct Case {
    const char* scenario;
    const char* field;
    const char* before;
    const char* after;
    const char* localeAfter;
  };
  const Case cases[] = {
      {"FloatPattern", "amount", "0.00", "#,##0.000", "en_US"},
      {"DatePattern", "born", "yyyy-mm-dd", "dd mmmm yy", "en_US"},
      {"FloatSettings", "amount", "#,##0.00", "#,##0.00", "de_DE"},
      {"DateSettings", "born", "", "", "de_DE"},  // the short date format
  };
  // The field's column below the titles, as painted.
  const auto column = [](GridFixture& f, const QString& field) {
    const TRect cell = f.grid.CellRect(f.table.FieldByName(field)->Index() + 1, 1);
    const QImage image = PaintedImage(f.grid);
    EXPECT_LE(cell.Right, image.width());
    return image.copy(cell.Left, cell.Top, cell.Width(), image.height() - cell.Top);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const QString field = QString::fromLatin1(c.field);
    GridFixture changed(20, 700);
    changed.Open();
    changed.table.FieldByName(field)->SetDisplayFormat(QString::fromLatin1(c.before));
    const QImage before = column(changed, field);
    testsupport::LocaleGuard after(c.localeAfter);
    changed.table.FieldByName(field)->SetDisplayFormat(QString::fromLatin1(c.after));
    GridFixture fresh(20, 700);
    fresh.Open();
    fresh.table.FieldByName(field)->SetDisplayFormat(QString::fromLatin1(c.after));
    const QImage shown = column(changed, field);
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, column(fresh, field));
  }
}

// A value far longer than its cell paints as the part of it that the cell can show: its
// start when aligned left, pixel for pixel as an uncut text; its end when aligned right.
TEST(DBGridPaintTest, AHugeValuePaintsAsThePartItsCellShows) {
  auto paint = [](const QString& value, TAlignment alignment) {
    GridFixture f;
    f.db.Exec(QStringLiteral("CREATE TABLE t (v VARCHAR(20)); WITH RECURSIVE n(i) AS (SELECT 1 "
                             "UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                             "INSERT INTO t SELECT %1 FROM (SELECT group_concat(i, ' ') AS v "
                             "FROM n)")
                  .arg(value));
    f.table.SetTableName(QStringLiteral("t"));
    f.Open();
    f.grid.Columns().Items(0)->SetAlignment(alignment);
    const TRect cell = f.grid.CellRect(1, 1);
    return std::make_pair(PaintedImage(f.grid).copy(cell.ToQRect()),
                          TCanvas::MaxCharsShown(cell.Width()));
  };
  // Left: the same pixels as a start of the text that is wider than the cell but not cut.
  const auto [left, shown] = paint(QStringLiteral("v"), taLeftJustify);
  ASSERT_GT(shown, 300);
  EXPECT_EQ(left, paint(QStringLiteral("substr(v, 1, 300)"), taLeftJustify).first);
  EXPECT_NE(left, paint(QStringLiteral("'1 2 3'"), taLeftJustify).first) << "the text is drawn";
  // Right: the text's end, not its start. (Fractional advances put a long text's end a
  // fraction of a pixel apart from a shorter one's, so only the same part compares.)
  const QImage right = paint(QStringLiteral("v"), taRightJustify).first;
  EXPECT_EQ(right, paint(QStringLiteral("substr(v, -%1)").arg(shown), taRightJustify).first);
  EXPECT_NE(right, paint(QStringLiteral("substr(v, 1, %1)").arg(shown), taRightJustify).first);
}

// The column's title in blue on yellow, the colours the paint tests count.
void BlueOnYellowTitle(TColumn& column) {
  column.Title()->SetColor(clYellow);
  TFont font = column.Title()->Font();
  font.SetColor(clBlue);
  column.Title()->SetFont(font);
}

TEST(DBGridPaintTest, TitleCellInTheTitlesColourFontAndCaption) {
  GridFixture f;
  f.Open();
  TColumn* column = f.grid.Columns().Items(1);
  BlueOnYellowTitle(*column);
  const QImage image = PaintedImage(f.grid);
  const TRect cell = f.grid.CellRect(2, 0);
  // Inside the raised edge the cell is yellow where there is no text, blue in the text.
  const TRect inner = cell.Inflated(-1, -1);
  EXPECT_EQ(image.pixel(inner.Right - 1, inner.Bottom - 1), Rgb(clYellow));
  EXPECT_GT(CountPixels(image, inner, Rgb(clBlue), kTextTolerance), 5);
  // The raised inner edge of a fixed cell while both line options are on.
  EXPECT_EQ(image.pixel(cell.Left, cell.Top + 3), Rgb(clBtnHighlight));
  EXPECT_EQ(image.pixel(cell.Right - 1, cell.Top + 3), Rgb(clBtnShadow));

  // Another caption draws other text pixels.
  const int before = CountPixels(image, inner, Rgb(clBlue), kTextTolerance);
  column->Title()->SetCaption(QStringLiteral("A much longer caption"));
  const QImage renamed = PaintedImage(f.grid);
  EXPECT_GT(CountPixels(renamed, inner, Rgb(clBlue), kTextTolerance), before);
}

// A sorted column's title shows its direction as a small triangle at its right end, in the
// title font's colour, wide side where the values grow; the caption keeps its place.
TEST(DBGridPaintTest, ASortedColumnsTitleShowsItsDirection) {
  GridFixture f;
  f.Open();
  TColumn* column = f.grid.Columns().Items(1);
  BlueOnYellowTitle(*column);
  const TRect cell = f.grid.CellRect(2, 0);
  const int x = cell.Right - 9;
  const int y = cell.Top + (cell.Height() - 4) / 2;
  // The triangle's four rows: how many of their pixels are blue, widest first from the top.
  auto rows = [&](const QImage& image) {
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i)
      counts.push_back(CountPixels(image, TRect(x, y + i, x + 7, y + i + 1), Rgb(clBlue)));
    return counts;
  };
  const QImage unsorted = PaintedImage(f.grid);
  EXPECT_EQ(rows(unsorted), (std::vector<int>{0, 0, 0, 0}));
  const TRect caption(cell.Left, cell.Top, x - 1, cell.Bottom);
  const int captionPixels = CountPixels(unsorted, caption, Rgb(clBlue), kTextTolerance);
  EXPECT_GT(captionPixels, 5);

  f.table.SetView({{{column->FieldName(), true}}, {}});
  const QImage descending = PaintedImage(f.grid);
  EXPECT_EQ(rows(descending), (std::vector<int>{7, 5, 3, 1}));
  EXPECT_EQ(CountPixels(descending, caption, Rgb(clBlue), kTextTolerance), captionPixels);
  f.table.SetView({{{column->FieldName(), false}}, {}});
  EXPECT_EQ(rows(PaintedImage(f.grid)), (std::vector<int>{1, 3, 5, 7}));
  // Another column's sort draws nothing here.
  f.table.SetView({{{f.grid.Columns().Items(0)->FieldName(), false}}, {}});
  EXPECT_EQ(rows(PaintedImage(f.grid)), (std::vector<int>{0, 0, 0, 0}));
}

TEST(DBGridPaintTest, HighlightedDataCellAndPlainOne) {
  GridFixture f;
  f.Open();
  f.grid.SetOptions(f.grid.Options() | dgAlwaysShowSelection);
  f.grid.Columns().Items(1)->SetColor(clAqua);
  f.grid.SetSelectedIndex(1);  // the name column, first record
  const QImage image = PaintedImage(f.grid);
  const TRect selected = f.grid.CellRect(2, 1).Inflated(-1, -1);
  EXPECT_EQ(image.pixel(selected.Right - 1, selected.Bottom - 1), Rgb(clHighlight));
  EXPECT_GT(CountPixels(image, selected, Rgb(clHighlightText), kTextTolerance), 5);
  const TRect plain = f.grid.CellRect(2, 2).Inflated(-1, -1);
  EXPECT_EQ(image.pixel(plain.Right - 1, plain.Bottom - 1), Rgb(clAqua));
  EXPECT_EQ(CountPixels(image, plain, Rgb(clHighlight)), 0);

  // Without the option and without the focus there is no highlight.
  f.grid.SetOptions(f.grid.Options() & ~TDBGridOptions(dgAlwaysShowSelection));
  f.grid.clearFocus();
  const QImage unfocused = PaintedImage(f.grid);
  EXPECT_EQ(unfocused.pixel(selected.Right - 1, selected.Bottom - 1), Rgb(clAqua));
}

TEST(DBGridPaintTest, EverySelectedRecordIsHighlighted) {
  GridFixture f;
  f.Open();
  f.grid.SetOptions(f.grid.Options() | dgMultiSelect);
  f.grid.Columns().Items(1)->SetColor(clAqua);
  f.grid.Press(2, 2, ssCtrl);
  f.grid.Press(2, 4, ssCtrl);
  // The current record moves on; the selected ones stay highlighted where they are.
  f.table.Next();
  f.table.Next();
  QApplication::processEvents();
  f.grid.clearFocus();
  ASSERT_EQ(f.Id(), 6);
  ASSERT_EQ(f.grid.SelectedRows().size(), 2u);
  const QImage image = PaintedImage(f.grid);
  for (int row = 1; row <= 7; ++row) {
    const TRect cell = f.grid.CellRect(2, row).Inflated(-1, -1);
    const bool selected = row == 2 || row == 4;
    EXPECT_EQ(image.pixel(cell.Right - 1, cell.Bottom - 1), Rgb(selected ? clHighlight : clAqua))
        << "row " << row;
  }
}

TEST(DBGridPaintTest, FocusRectangleOnlyOnTheActiveControl) {
  GridFixture f;
  f.Open();
  f.grid.SetOptions(f.grid.Options() | dgAlwaysShowSelection);
  f.grid.SetSelectedIndex(1);
  const TRect cell = f.grid.CellRect(2, 1);
  f.grid.clearFocus();
  const QImage plain = PaintedImage(f.grid);
  f.grid.setFocus();
  ASSERT_EQ(f.grid.window()->focusWidget(), &f.grid);
  const QImage focused = PaintedImage(f.grid);
  int changed = 0;
  for (int x = cell.Left; x < cell.Right; ++x)
    if (plain.pixel(x, cell.Top) != focused.pixel(x, cell.Top)) ++changed;
  EXPECT_GT(changed, cell.Width() / 4) << "a dotted frame on the cell's edge";
  EXPECT_EQ(plain.pixel(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2),
            focused.pixel(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2));
  // Not with row selection.
  f.grid.SetOptions(f.grid.Options() | dgRowSelect);
  const QImage rowSelect = PaintedImage(f.grid);
  EXPECT_EQ(rowSelect.pixel(cell.Left + 1, cell.Top), Rgb(clHighlight));
  f.grid.clearFocus();
}

TEST(DBGridPaintTest, EachRowIsTheActiveRecordWhileItPaints) {
  GridFixture f(40);
  f.Open();
  f.table.MoveBy(5);
  const int activeBefore = f.grid.DataLink()->ActiveRecord();
  f.grid.painted.clear();
  PaintedImage(f.grid);
  const int rows = f.grid.DataLink()->RecordCount();
  ASSERT_EQ(static_cast<int>(f.grid.painted.size()), rows * 4);
  const int firstId = f.Id() - f.grid.DataLink()->CurrentRecordIndex();
  for (int r = 0; r < rows; ++r) {
    const auto& id = f.grid.painted[static_cast<size_t>(r * 4)];
    EXPECT_EQ(id.dataCol, 0);
    EXPECT_EQ(id.value, QString::number(firstId + r));
    EXPECT_EQ(id.activeRecord, r);
    EXPECT_EQ(f.grid.painted[static_cast<size_t>(r * 4 + 1)].value,
              QStringLiteral("P%1").arg(firstId + r));
  }
  EXPECT_EQ(f.grid.DataLink()->ActiveRecord(), activeBefore);
  EXPECT_EQ(f.table.FieldByName(QStringLiteral("id"))->AsInteger(), f.Id());
}

// --- editing ----------------------------------------------------------------------------

TEST_P(DBGridEditTest, TypingPostsWhenMovingToAnotherRecord) {
  GridFixture f(20, 400, 200, GetParam());
  f.Open();
  f.grid.SetSelectedIndex(1);
  f.grid.Key(VK_DOWN);  // record 2
  EXPECT_EQ(f.grid.EditText(), QStringLiteral("P2"));
  f.grid.Type(QStringLiteral("Zed"));
  EXPECT_EQ(f.table.State(), dsEdit);
  f.grid.Key(VK_DOWN);
  EXPECT_EQ(f.table.State(), dsBrowse);
  EXPECT_EQ(f.Id(), 3);
  EXPECT_EQ(f.db.Scalar(QStringLiteral("SELECT name FROM people WHERE id = 2")),
            QStringLiteral("Zed"));
  EXPECT_TRUE(f.grid.errors.empty());
}

TEST_P(DBGridEditTest, EscapeCancelsTheEdit) {
  GridFixture f(20, 400, 200, GetParam());
  f.Open();
  f.grid.SetSelectedIndex(1);
  f.grid.Type(QStringLiteral("Gone"));
  f.grid.Key(VK_ESCAPE);
  EXPECT_EQ(f.table.State(), dsBrowse);
  f.grid.Key(VK_DOWN);
  EXPECT_EQ(f.db.Scalar(QStringLiteral("SELECT name FROM people WHERE id = 1")),
            QStringLiteral("P1"));
}

TEST_P(DBGridEditTest, AnErrorIsShownAndTheEditStays) {
  GridFixture f(20, 400, 200, GetParam());
  f.Open();
  f.grid.SetSelectedIndex(0);  // the integer id column
  f.grid.Type(QStringLiteral("abc"));
  f.grid.Key(VK_DOWN);
  ASSERT_EQ(f.grid.errors.size(), 1u);
  EXPECT_FALSE(f.grid.errors[0].isEmpty());
  EXPECT_EQ(f.Id(), 1) << "the move was refused";
  EXPECT_EQ(f.table.State(), dsEdit);
  f.grid.Type(QStringLiteral("100"));
  f.grid.Key(VK_DOWN);
  EXPECT_EQ(f.grid.errors.size(), 1u);
  EXPECT_EQ(f.db.Scalar(QStringLiteral("SELECT name FROM people WHERE id = 100")),
            QStringLiteral("P1"));
}

TEST_P(DBGridEditTest, DataErrorsGoToTheApplicationsErrorBox) {
  GridFixture f(20, 400, 200, GetParam());
  f.Open();
  testsupport::MessageLog log;
  f.grid.captureErrors = false;
  f.grid.SetSelectedIndex(0);
  f.grid.Type(QStringLiteral("not a number"));
  f.grid.Key(VK_DOWN);
  const std::vector<TMessageBoxRequest> boxes = log.Messages();
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_EQ(f.grid.errors.size(), 1u);
  EXPECT_EQ(boxes[0].Kind, mbkError);
  EXPECT_EQ(boxes[0].Text, TApplication::ErrorText(f.grid.errors[0]));
  EXPECT_EQ(boxes[0].Title, TApplication::Title());
}

// A character typed into a dataset that cannot be changed (here a query) says why, as an
// edit it refuses would; a read-only field of a writable table takes it silently.
TEST_P(DBGridEditTest, TypingIntoAReadOnlyDatasetSaysWhy) {
  const auto typeX = [](ProbeGrid& grid) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&grid, &press);
  };
  GridFixture f(3, 400, 200, GetParam());
  f.Open();
  f.grid.SetSelectedIndex(1);
  f.table.FieldByName(QStringLiteral("name"))->SetReadOnly(true);
  typeX(f.grid);
  EXPECT_TRUE(f.grid.errors.empty());
  EXPECT_FALSE(f.grid.EditorMode());

  f.table.Close();
  f.table.SetSQL(QStringLiteral("SELECT id, name FROM people"));
  f.Open();
  f.grid.SetSelectedIndex(1);
  ASSERT_TRUE(f.table.ReadOnlyReason().startsWith(QStringLiteral("Query is read-only")))
      << f.table.ReadOnlyReason().toStdString();
  typeX(f.grid);
  EXPECT_EQ(f.grid.errors, std::vector<QString>{f.table.ReadOnlyReason()});
  EXPECT_FALSE(f.grid.EditorMode());
  EXPECT_EQ(f.table.State(), dsBrowse);
  EXPECT_EQ(f.db.Scalar(QStringLiteral("SELECT name FROM people WHERE id = 1")),
            QStringLiteral("P1"));
}

TEST_P(DBGridEditTest, CancelOnExitDropsAnUntouchedInsert) {
  GridFixture f(3, 400, 200, GetParam());
  f.Open();
  f.grid.Key(VK_INSERT);
  ASSERT_EQ(f.table.State(), dsInsert);
  f.grid.LoseFocus();
  EXPECT_EQ(f.table.State(), dsBrowse);
  EXPECT_EQ(f.db.Scalar(QStringLiteral("SELECT count(*) FROM people")), QStringLiteral("3"));

  // A typed value is kept; so is everything without the option.
  f.grid.Key(VK_INSERT);
  f.grid.SetSelectedIndex(1);
  f.grid.Type(QStringLiteral("New"));
  f.grid.LoseFocus();
  EXPECT_EQ(f.table.State(), dsInsert);
  f.grid.Key(VK_ESCAPE);
  f.grid.SetOptions(f.grid.Options() & ~TDBGridOptions(dgCancelOnExit));
  f.grid.Key(VK_INSERT);
  f.grid.LoseFocus();
  EXPECT_EQ(f.table.State(), dsInsert);
}

TEST_P(DBGridEditTest, InsertAndConfirmedDelete) {
  GridFixture f(5, 400, 200, GetParam());
  f.Open();
  f.grid.Key(VK_INSERT);
  EXPECT_EQ(f.table.State(), dsInsert);
  f.grid.Key(VK_ESCAPE);
  EXPECT_EQ(f.table.State(), dsBrowse);

  f.grid.confirm = false;
  f.grid.Key(VK_DELETE, ssCtrl);
  EXPECT_EQ(f.grid.confirmations, 1);
  EXPECT_EQ(f.db.Scalar(QStringLiteral("SELECT count(*) FROM people")), QStringLiteral("5"));
  f.grid.confirm = true;
  f.grid.Key(VK_DELETE, ssCtrl);
  EXPECT_EQ(f.db.Scalar(QStringLiteral("SELECT count(*) FROM people")), QStringLiteral("4"));
  EXPECT_EQ(f.grid.RowCount(), 1 + 4);

  // Without dgConfirmDelete nobody is asked.
  f.grid.SetOptions(f.grid.Options() & ~TDBGridOptions(dgConfirmDelete));
  f.grid.Key(VK_DELETE, ssCtrl);
  EXPECT_EQ(f.grid.confirmations, 2);
  EXPECT_EQ(f.db.Scalar(QStringLiteral("SELECT count(*) FROM people")), QStringLiteral("3"));
}

// --- right presses ------------------------------------------------------------------
// A right press on the grid's cells: on a data cell it moves to that record and column
// like a left press, but it never starts a drag and never opens the editor.

// Sends a press and its release through the viewport, as a real pointer would.
void RightClick(QWidget& viewport, QPoint at) {
  const QPointF pos(at);
  const QPointF global(viewport.mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&viewport, &release);
}

QPoint Centre(const TRect& r) { return QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2); }

// Ten people in a 400 x 300 grid that records its presses.
struct RightPressFixture : GridFixture {
  int mouseDowns = 0;
  TMouseButton lastButton = mbLeft;
  int recNoSeen = -1;

  RightPressFixture() : GridFixture(10, 400, 300) {
    grid.OnMouseDown = [this](QObject*, TMouseButton button, TShiftState, int, int) {
      ++mouseDowns;
      lastButton = button;
      recNoSeen = table.RecNo();
    };
    Open();
  }
  // Grid coordinates of a record (1-based) and a data column (0-based).
  int RowOf(int recNo) const { return grid.TitleOffset() + recNo - 1; }
  int ColOf(int index) const { return grid.IndicatorOffset() + index; }
};

TEST(DBGridRightPressTest, MovesToThePressedRecordAndColumn) {
  struct Case {
    int recNo;
    int index;
  };
  for (const Case c : {Case{3, 2}, Case{7, 0}, Case{1, 1}}) {
    RightPressFixture f;
    RightClick(*f.grid.viewport(), Centre(f.grid.CellRect(f.ColOf(c.index), f.RowOf(c.recNo))));
    SCOPED_TRACE(testing::Message() << "record " << c.recNo << ", column " << c.index);
    EXPECT_EQ(f.table.RecNo(), c.recNo);
    EXPECT_EQ(f.table.FieldByName(QStringLiteral("id"))->AsInteger(), c.recNo);
    EXPECT_EQ(f.grid.SelectedIndex(), c.index);
    EXPECT_EQ(f.grid.Row(), f.RowOf(c.recNo));
    // The handler already sees the record the press moved to.
    EXPECT_EQ(f.mouseDowns, 1);
    EXPECT_EQ(f.lastButton, mbRight);
    EXPECT_EQ(f.recNoSeen, c.recNo);
    EXPECT_EQ(f.grid.GridState(), gsNormal);
    EXPECT_FALSE(f.grid.EditorMode());
  }
}

TEST(DBGridRightPressTest, OpensNoEditorEvenOnTheCurrentCell) {
  RightPressFixture f;
  ASSERT_TRUE(f.grid.Options().testFlag(dgEditing));
  const QPoint at = Centre(f.grid.CellRect(f.ColOf(1), f.RowOf(2)));
  RightClick(*f.grid.viewport(), at);
  RightClick(*f.grid.viewport(), at);
  EXPECT_EQ(f.table.RecNo(), 2);
  EXPECT_FALSE(f.grid.EditorMode());
  EXPECT_EQ(f.table.State(), dsBrowse);
}

TEST(DBGridRightPressTest, OnTheTitleRowStartsNoSizingOrMoving) {
  RightPressFixture f;
  const TRect title = f.grid.CellRect(f.ColOf(1), 0);
  const int widthBefore = f.grid.ColWidths(f.ColOf(1));
  // On the boundary a left press would size the column; in the middle it would move it.
  for (const QPoint at : {QPoint(title.Right - 1, title.Top + 2), Centre(title)}) {
    RightClick(*f.grid.viewport(), at);
    EXPECT_EQ(f.grid.GridState(), gsNormal);
  }
  EXPECT_EQ(f.grid.ColWidths(f.ColOf(1)), widthBefore);
  EXPECT_EQ(f.table.RecNo(), 1);
  EXPECT_EQ(f.grid.SelectedIndex(), 0);
  EXPECT_EQ(f.grid.Columns().Items(1)->Field()->FieldName(), QStringLiteral("name"));
}

TEST(DBGridRightPressTest, StringGridMovesTheCurrentCellWithoutSelectingARange) {
  testsupport::TestApp();
  TStringGrid grid;
  grid.SetOptions(grid.Options() | goRangeSelect);
  grid.resize(400, 300);
  grid.show();
  RightClick(*grid.viewport(), Centre(grid.CellRect(3, 2)));
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.GridState(), gsNormal);
  const TGridRect selection = grid.Selection();
  EXPECT_EQ(selection.Left, 3);
  EXPECT_EQ(selection.Right, 3);
  // A press on a fixed cell is no cell to move to.
  RightClick(*grid.viewport(), Centre(grid.CellRect(0, 4)));
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 2);
}

// --- scale ------------------------------------------------------------------------------

TEST_P(DBGridScaleTest, ALargeTableOpensAndPaintsWithinItsWindow) {
  // Below the record count that the server only estimates, so the bar's range is exact.
  const int rows = GetParam() == TestDriver::Sqlite ? 100000 : 50000;
  GridFixture f(rows, 600, 400, GetParam());
  f.Open();
  PaintedImage(f.grid);
  const int window = f.grid.DataLink()->BufferCount();
  EXPECT_LT(window, 40);
  EXPECT_LE(f.table.WindowSize(), window);
  f.grid.Key(VK_END, ssCtrl);
  PaintedImage(f.grid);
  EXPECT_EQ(f.Id(), rows);
  EXPECT_LE(f.table.WindowSize(), window);
  f.grid.Key(VK_NEXT);
  f.grid.Key(VK_PRIOR);
  EXPECT_LE(f.table.WindowSize(), window);
  QApplication::processEvents();
  EXPECT_EQ(f.grid.verticalScrollBar()->maximum(), rows - 1);
}

}  // namespace

namespace {

// A number wider than its cell shows its start and loses its end, whatever the column's
// alignment: a right-aligned one cut at the left would read as another number.
TEST(DBGridPaintTest, TextWiderThanItsCellShowsItsStart) {
  GridFixture f(3);
  f.db.Exec(QStringLiteral("UPDATE people SET id = 9223372036854775807 WHERE id = 3"));
  f.Open();
  TColumn* id = f.grid.Columns().Items(0);
  ASSERT_EQ(id->FieldName(), QStringLiteral("id"));
  id->SetWidth(60);
  const auto cellImage = [&](int row, TAlignment alignment) {
    id->SetAlignment(alignment);
    return PaintedImage(f.grid).copy(f.grid.CellRect(1, row).Inflated(-1, -1).ToQRect());
  };
  // Row 3 holds the wide number: every alignment draws it as the left one does.
  const QImage wideLeft = cellImage(3, taLeftJustify);
  EXPECT_EQ(cellImage(3, taRightJustify), wideLeft);
  EXPECT_EQ(cellImage(3, taCenter), wideLeft);
  // Row 1 holds "1", which fits: alignment still places it.
  const QImage narrowLeft = cellImage(1, taLeftJustify);
  EXPECT_NE(cellImage(1, taRightJustify), narrowLeft);
  EXPECT_NE(cellImage(1, taCenter), narrowLeft);
}

}  // namespace
