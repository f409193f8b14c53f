#include "TesseraDisplayFixture.h"
#include "GridTestSupport.h"
#include "QtConversions.h"

#include "MessageLog.h"
#include "TApplication.h"
#include "TPictureCell.h"

using namespace display;

#include <ostream>

namespace {

constexpr QRgb kRed = qRgb(230, 0, 0);

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
QRgb Rgb(QRgb c) { return c & 0xFFFFFF; }

// --- frames on the grid's cells -----------------------------------------------------

struct GridFrameCase {
  const char* scenario;
  Tcellstyle style;
  QRgb first, second;
  int bottomOffset;  // the bottom edge's row relative to the cell's Bottom
};
void PrintTo(const GridFrameCase& c, std::ostream* os) { *os << c.scenario; }

class GridFrameTest : public ::testing::TestWithParam<GridFrameCase> {};

// Title, indicator, corner, selected (highlighted) and plain data cells all carry the
// frame, drawn over whatever the platform painted.
TEST_P(GridFrameTest, EveryKindOfCellIsFramed) {
  const GridFrameCase& c = GetParam();
  GridFixture f;
  f.Open();
  f.Widths(64);
  f.grid.SetOptions(f.grid.Options() | dgAlwaysShowSelection);
  f.grid.SetCellstyle(c.style);
  const QImage image = PaintedImage(f.grid);
  struct Cell {
    const char* name;
    int col, row;
  };
  const Cell cells[] = {{"corner", 0, 0},
                        {"title", 1, 0},
                        {"indicator", 0, 2},
                        {"selected", f.grid.Col(), f.grid.Row()},
                        {"data", 2, 3}};
  for (const Cell& cell : cells) {
    SCOPED_TRACE(cell.name);
    const TRect r = f.grid.CellRect(cell.col, cell.row);
    ASSERT_FALSE(r.IsEmpty());
    const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
    const int bottom = r.Bottom + c.bottomOffset;
    EXPECT_EQ(At(image, r.Left, midY), Rgb(c.first)) << "left edge";
    EXPECT_EQ(At(image, midX, r.Top), Rgb(c.first)) << "top edge";
    EXPECT_EQ(At(image, r.Left, r.Top), Rgb(c.first)) << "top-left corner";
    EXPECT_EQ(At(image, midX, bottom), Rgb(c.second)) << "bottom edge";
    EXPECT_EQ(At(image, r.Right, midY), Rgb(c.second)) << "right edge in the gap";
    EXPECT_EQ(At(image, r.Left, bottom), Rgb(c.second)) << "bottom-left corner";
    EXPECT_NE(At(image, r.Right, r.Top), Rgb(c.first)) << "top-right corner unpainted";
    EXPECT_NE(At(image, r.Right, r.Top), Rgb(c.second)) << "top-right corner unpainted";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, GridFrameTest,
    ::testing::Values(GridFrameCase{"Raised", csRaised, kWindow, kBtnShadow, -1},
                      GridFrameCase{"Lowered", csLowered, kBtnShadow, kWindow, 0}),
    [](const auto& info) { return std::string(info.param.scenario); });

TEST(GridFrame, NoneLeavesTheDataCellsAsThePlatformPaintsThem) {
  GridFixture f;
  f.Open();
  f.grid.SetCellstyle(csNone);
  const QImage image = PaintedImage(f.grid);
  for (int row = 1; row < f.grid.RowCount(); ++row)
    for (int col = 1; col < f.grid.ColCount(); ++col) {
      TRect r = f.grid.CellRect(col, row);
      r.Right = std::min(r.Right + 1, image.width());
      r.Bottom = std::min(r.Bottom + 1, image.height());
      EXPECT_EQ(Count(image, r, kWindow) + Count(image, r, kBtnShadow), 0)
          << "cell " << col << ", " << row;
    }
}

// The pen is as wide as the grid lines of this paint; with no lines drawn it keeps the
// last width drawn, and 1 when the grid never drew any.
TEST(GridFrame, PenFollowsTheGridLines) {
  GridFixture f;
  f.Open();
  f.Widths(64);
  f.grid.SetCellstyle(csRaised);
  f.grid.SetCellSpacing(3);
  auto leftOfEdge = [&] {
    const QImage image = PaintedImage(f.grid);
    const TRect r = f.grid.CellRect(2, 2);
    return At(image, r.Left - 1, (r.Top + r.Bottom) / 2);
  };
  EXPECT_EQ(leftOfEdge(), Rgb(kWindow)) << "a 3-pixel pen reaches one pixel left of the cell";
  f.grid.SetOptions(f.grid.Options() & ~TDBGridOptions(dgColLines) & ~TDBGridOptions(dgRowLines));
  EXPECT_EQ(leftOfEdge(), Rgb(kWindow)) << "no lines now: the last width stays";

  GridFixture fresh;
  fresh.grid.SetOptions(fresh.grid.Options() & ~TDBGridOptions(dgColLines) &
                        ~TDBGridOptions(dgRowLines));
  fresh.grid.SetCellSpacing(3);
  fresh.Open();
  fresh.Widths(64);
  fresh.grid.SetCellstyle(csRaised);
  const QImage image = PaintedImage(fresh.grid);
  const TRect r = fresh.grid.CellRect(2, 2);
  EXPECT_EQ(At(image, r.Left, (r.Top + r.Bottom) / 2), Rgb(kWindow));
  EXPECT_NE(At(image, r.Left - 1, (r.Top + r.Bottom) / 2), Rgb(kWindow))
      << "never drew lines: a one-pixel pen";
}

// --- picture cells --------------------------------------------------------------------

struct PictureCase {
  const char* scenario;
  int width, height;
  bool header;   // stored behind the 8-byte graphic header
  TRect target;  // relative to the cell's top-left; empty: nothing visible
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.scenario; }

class PictureCellTest : public ::testing::TestWithParam<PictureCase> {};

// Cells 64 wide and 17 high, as in the main window.
TEST_P(PictureCellTest, ScaledCentredOnTheBackground) {
  const PictureCase& c = GetParam();
  GridFixture f;
  f.db.Set("pic", 1, SolidBmp(c.width, c.height, kRed, c.header));
  f.Open();
  f.Widths(64);
  ASSERT_EQ(f.grid.DefaultRowHeight(), 17);
  const QImage image = PaintedImage(f.grid);
  const TRect cell = f.grid.CellRect(f.ColOf("pic"), 1);
  ASSERT_EQ(cell.Width(), 64);
  const TRect expected = c.target.IsEmpty()
                             ? TRect()
                             : TRect(cell.Left + c.target.Left, cell.Top + c.target.Top,
                                     cell.Left + c.target.Right, cell.Top + c.target.Bottom);
  EXPECT_EQ(Box(image, cell, kRed), expected);
  EXPECT_EQ(Count(image, cell, kRed), expected.Width() * expected.Height());
  EXPECT_EQ(Count(image, cell, kRed) + Count(image, cell, kBtnFace), 64 * 17)
      << "the platform's \"(Graphic)\" text is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PictureCellTest,
    ::testing::Values(PictureCase{"Wide100x50", 100, 50, false, {16, 1, 48, 16}},
                      PictureCase{"Tall50x100", 50, 100, false, {29, 1, 35, 16}},
                      PictureCase{"Flat300x10", 300, 10, false, {}},
                      PictureCase{"GraphicHeader", 100, 50, true, {16, 1, 48, 16}}),
    [](const auto& info) { return std::string(info.param.scenario); });

TEST(PictureCell, SinglePrecisionRatioInAThreePixelRow) {
  GridFixture f;
  f.db.Set("pic", 1, SolidBmp(10, 3, kRed));
  f.Open();
  f.Widths(20);
  f.grid.SetDefaultRowHeight(3);
  const QImage image = PaintedImage(f.grid);
  const TRect cell = f.grid.CellRect(f.ColOf("pic"), 1);
  ASSERT_EQ(cell.Height(), 3);
  // w = 9 (not 10): left (20 - 9) / 2 = 5, one pixel in: 7 x 1 pixels.
  EXPECT_EQ(Box(image, cell, kRed),
            TRect(cell.Left + 6, cell.Top + 1, cell.Left + 13, cell.Top + 2));
}

TEST(PictureCell, EmptyAndNullKeepTheBackground) {
  GridFixture f;
  f.db.Set("pic", 2, QByteArray());
  f.Open();
  f.Widths(64);
  const QImage image = PaintedImage(f.grid);
  for (int row : {1, 2}) {  // row 1 null, row 2 empty
    const TRect cell = f.grid.CellRect(f.ColOf("pic"), row);
    EXPECT_EQ(Count(image, cell, kBtnFace), 64 * 17) << "row " << row;
  }
}

TEST(PictureCell, HighlightedCellShowsThePictureOnTheHighlight) {
  GridFixture f;
  f.db.Set("pic", 1, SolidBmp(100, 50, kRed));
  f.Open();
  f.Widths(64);
  f.grid.SetOptions(f.grid.Options() | dgAlwaysShowSelection);
  f.grid.SetCol(f.ColOf("pic"));
  ASSERT_EQ(f.grid.Row(), 1);
  const QImage image = PaintedImage(f.grid);
  const TRect cell = f.grid.CellRect(f.ColOf("pic"), 1);
  EXPECT_EQ(Box(image, cell, kRed),
            TRect(cell.Left + 16, cell.Top + 1, cell.Left + 48, cell.Top + 16));
  // The platform's dotted focus frame lies on the cell's outer ring; inside it only
  // the picture and the highlight remain.
  EXPECT_EQ(Count(image, cell.Inflated(-1, -1), kHighlight), 62 * 15 - 32 * 15);
}

TEST(PictureCell, ShowImagesOffLeavesThePlatformsText) {
  GridFixture f;
  f.db.Set("pic", 1, SolidBmp(100, 50, kRed));
  f.Open();
  f.Widths(64);
  f.grid.SetShowImages(false);
  const QImage image = PaintedImage(f.grid);
  const TRect cell = f.grid.CellRect(f.ColOf("pic"), 1);
  EXPECT_EQ(Count(image, cell, kRed), 0);
  EXPECT_GT(CountOther(image, cell, kBtnFace), 0) << "\"(Graphic)\" is written";
}

// Bytes that are no bitmap: the background and a marker, and no message box however
// often the cell is painted.
TEST(PictureCell, UnreadableBytesShowAMarkerAndReportNothing) {
  GridFixture f;
  f.db.Set("pic", 1, QByteArray("this is no bitmap at all"));
  f.db.Set("pic", 2, QByteArray("BM"));  // too short
  testsupport::MessageLog boxes;
  f.Open();
  f.Widths(200);
  QImage image;
  for (int i = 0; i < 3; ++i) image = PaintedImage(f.grid);
  EXPECT_TRUE(boxes.Messages().empty());
  for (int row : {1, 2}) {
    const TRect cell = f.grid.CellRect(f.ColOf("pic"), row);
    EXPECT_GT(CountOther(image, cell, kBtnFace), 0) << "the marker is written, row " << row;
  }
  const QString marker = TPictureCell::UnreadableText(QStringLiteral("(Graphic)"));
  EXPECT_EQ(marker, QStringLiteral("(Graphic?)"));
  // The marker is wider than the platform's own "(Graphic)" text, and fits whole in a
  // column of the default width inside the 2-pixel margins.
  const TRect cell = f.grid.CellRect(f.ColOf("pic"), 1);
  int lastInk = cell.Left;
  for (int x = cell.Left; x < cell.Right; ++x)
    for (int y = cell.Top; y < cell.Bottom; ++y)
      if (At(image, x, y) != Rgb(kBtnFace)) lastInk = x;
  EXPECT_GT(lastInk - cell.Left, f.grid.TextWidth(QStringLiteral("(Graphic)")));
  EXPECT_LE(f.grid.TextWidth(marker), f.grid.DefaultColWidth() - 4);
}

// --- memo cells -----------------------------------------------------------------------

// The rightmost column of ink in rect (pixels other than the background), or -1.
int RightmostInk(const QImage& image, const TRect& r, QRgb background) {
  int last = -1;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (At(image, x, y) != Rgb(background)) last = std::max(last, x);
  return last;
}
int LeftmostInk(const QImage& image, const TRect& r, QRgb background) {
  int first = r.Right;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (At(image, x, y) != Rgb(background)) first = std::min(first, x);
  return first;
}

TEST(MemoCell, AmpersandIsAnOrdinaryCharacter) {
  GridFixture f;
  f.db.SetMemo(1, QStringLiteral("&&&&&&&&"));
  f.Open();
  f.Widths(64);
  f.grid.Columns().Items(f.ColOf("notes") - 1)->SetWidth(250);
  const QImage image = PaintedImage(f.grid);
  const TRect cell = f.grid.CellRect(f.ColOf("notes"), 1);
  ASSERT_LE(cell.Right, image.width());
  ASSERT_FALSE(cell.IsEmpty());
  const int ink = RightmostInk(image, cell, kBtnFace) - LeftmostInk(image, cell, kBtnFace) + 1;
  const int eight = f.grid.TextWidth(QStringLiteral("&&&&&&&&"));
  const int four = f.grid.TextWidth(QStringLiteral("&&&&"));
  EXPECT_GT(ink, (four + eight) / 2) << "all eight shown, not four";
  EXPECT_LE(ink, eight + 2);
}

// The memo of the last record runs over many lines in a 17-pixel row; nothing shows
// below the cell, and a word wider than the cell, cut with "…", stops short of the
// scroll-bar strip.
TEST(MemoCell, ClippedToTheCellAndClearOfTheScrollBarStrip) {
  GridFixture f(2);
  f.db.SetMemo(1, QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
  f.db.SetMemo(2, QStringLiteral("one\ntwo\nthree\nfour\nfive six seven eight nine ten"));
  f.Open();
  f.Widths(150);
  const QImage image = PaintedImage(f.grid);
  const int sbw = TApplication::VerticalScrollBarWidth();
  ASSERT_GT(sbw, 0);
  const TRect wide = f.grid.CellRect(f.ColOf("notes"), 1);
  ASSERT_FALSE(wide.IsEmpty());
  ASSERT_LE(wide.Right, image.width());
  const int areaRight = wide.Right - 1 - sbw;
  EXPECT_EQ(RightmostInk(image, TRect(areaRight, wide.Top, wide.Right, wide.Bottom), kBtnFace), -1)
      << "the strip as wide as a scroll bar stays free";
  // Cut, the word ends in "…" as near the strip as a letter and the mark allow.
  EXPECT_GE(RightmostInk(image, wide, kBtnFace),
            areaRight - f.grid.TextWidth(QStringLiteral("W") + QChar(0x2026)))
      << "the word runs up to the strip";
  EXPECT_EQ(LeftmostInk(image, wide, kBtnFace), wide.Left + 1) << "one pixel in from the left";

  const TRect last = f.grid.CellRect(f.ColOf("notes"), 2);
  EXPECT_GT(CountOther(image, last, kBtnFace), 0);
  const TRect below(last.Left, last.Bottom + 1, last.Right, f.grid.ClientHeight());
  EXPECT_EQ(CountOther(image, below, kBtnFace), 0) << "the following lines are clipped";
}

// Hovering over a memo that its cell cuts shows the whole text (up to a limit); a memo
// that fits, and any other cell, shows nothing.
TEST(MemoCell, ACutMemoShowsItsTextWhenHovered) {
  GridFixture f(3);
  const QString cut = QStringLiteral("Ann <script> and many more words than one line holds");
  const QString huge = QString(TTessera::kTipChars + 500, QLatin1Char('x'));
  f.db.SetMemo(1, QStringLiteral("name 1"));
  f.db.SetMemo(2, cut);
  f.db.SetMemo(3, huge);
  f.Open();
  f.Widths(150);
  const auto tipAt = [&](int col, int row) {
    const TRect cell = f.grid.CellRect(col, row);
    return f.grid.CellTip((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  };
  const int notes = f.ColOf("notes");
  EXPECT_EQ(tipAt(notes, 1), QString()) << "the text fits";
  EXPECT_EQ(tipAt(notes, 2), cut);
  EXPECT_EQ(tipAt(notes, 3), huge.left(TTessera::kTipChars) + QChar(0x2026));
  EXPECT_EQ(tipAt(notes - 1, 2), QString()) << "not a memo";
  EXPECT_EQ(tipAt(notes, 0), QString()) << "the title";
  f.grid.SetShowMemoText(false);
  EXPECT_EQ(tipAt(notes, 2), QString()) << "memo text not shown";
}

TEST(MemoCell, HighlightedMemoUsesTheHighlightColours) {
  GridFixture f;
  f.db.SetMemo(1, QStringLiteral("Highlighted memo text"));
  f.Open();
  f.Widths(200);
  f.grid.SetOptions(f.grid.Options() | dgAlwaysShowSelection);
  f.grid.SetCol(f.ColOf("notes"));
  const QImage image = PaintedImage(f.grid);
  const TRect cell = f.grid.CellRect(f.ColOf("notes"), 1);
  EXPECT_GT(Count(image, cell, kHighlightText), 0);
  EXPECT_GT(Count(image, cell, kHighlight), cell.Width() * cell.Height() / 2);
  EXPECT_EQ(Count(image, cell, kText), 0);
}

TEST(MemoCell, EmptyMemoKeepsTheBackgroundUnlessMemoTextIsOff) {
  GridFixture f;
  f.Open();
  f.Widths(100);
  const TRect cell = f.grid.CellRect(f.ColOf("notes"), 1);
  EXPECT_EQ(CountOther(PaintedImage(f.grid), cell, kBtnFace), 0) << "no \"(Memo)\" text";
  f.grid.SetShowMemoText(false);
  EXPECT_GT(CountOther(PaintedImage(f.grid), cell, kBtnFace), 0) << "\"(Memo)\" is written";
}

// What a column-cell handler draws is painted over in memo cells and stays in others.
TEST(MemoCell, PaintsOverTheDrawColumnCellHandler) {
  GridFixture f;
  f.db.SetMemo(1, QStringLiteral("memo"));
  f.Open();
  f.Widths(100);
  const QRgb kMagenta = qRgb(255, 0, 255);
  f.grid.OnDrawColumnCell = [&](QObject*, const TRect& rect, int, TColumn*, TGridDrawState) {
    TCanvas& canvas = f.grid.Canvas();
    const TBrush saved = canvas.Brush();
    canvas.Brush().Color = FromQColor(QColor(kMagenta));
    canvas.FillRect(TRect(rect.Left, rect.Top, rect.Left + 10, rect.Top + 5));
    canvas.Brush() = saved;
  };
  const QImage image = PaintedImage(f.grid);
  EXPECT_EQ(Count(image, f.grid.CellRect(f.ColOf("notes"), 1), kMagenta), 0);
  EXPECT_EQ(Count(image, f.grid.CellRect(f.ColOf("name"), 1), kMagenta), 50);
}

}  // namespace

namespace {

// The cell Left 12, Top 19, Right 76, Bottom 36 on the grid itself: the first data cell
// under an 18-pixel title row (a title font whose "Wg" is 14 pixels high) with rows of
// 17 and columns of 64. Inside the cell and its gaps, the framed paint differs from the
// unframed one exactly at the frame's pixels.
struct ExactCase {
  const char* scenario;
  Tcellstyle style;
  int bottomEdge;
  QRgb first, second;
};
void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.scenario; }

class GridExactFrameTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(GridExactFrameTest, FirstDataCellUnderAnEighteenPixelTitleRow) {
  const ExactCase& c = GetParam();
  GridFixture f;
  f.Open();
  TFont title;
  title.Assign(f.grid.TitleFont());
  bool found = false;
  for (int h = 4; h <= 40 && !found; ++h) {
    title.SetHeight(-h);
    TCanvas& canvas = f.grid.Canvas();
    const TFont saved = canvas.Font();
    canvas.Font().Assign(title);
    found = canvas.TextHeight(QStringLiteral("Wg")) == 14;
    canvas.Font().Assign(saved);
  }
  if (!found) GTEST_SKIP() << "the installed font has no 14-pixel \"Wg\"";
  f.grid.SetTitleFont(title);
  f.grid.SetDefaultRowHeight(17);
  f.Widths(64);
  ASSERT_EQ(f.grid.CellRect(1, 1), TRect(12, 19, 76, 36));
  f.grid.SetCellstyle(csNone);
  const QImage plain = PaintedImage(f.grid);
  f.grid.SetCellstyle(c.style);
  const QImage framed = PaintedImage(f.grid);
  auto expected = [&](int x, int y) -> QRgb {
    if (y == c.bottomEdge && x >= 12 && x <= 75) return Rgb(c.second);
    if (x == 76 && y >= 20 && y <= c.bottomEdge) return Rgb(c.second);
    if (x == 12 && y >= 19 && y < c.bottomEdge) return Rgb(c.first);
    if (y == 19 && x >= 12 && x <= 75) return Rgb(c.first);
    return At(plain, x, y);
  };
  for (int y = 19; y <= 36; ++y)
    for (int x = 12; x <= 76; ++x)
      ASSERT_EQ(At(framed, x, y), expected(x, y)) << "pixel (" << x << ", " << y << ")";
  EXPECT_EQ(At(framed, 76, 19), At(plain, 76, 19)) << "the corner nobody paints";
}

INSTANTIATE_TEST_SUITE_P(Styles, GridExactFrameTest,
                         ::testing::Values(ExactCase{"Raised", csRaised, 35, kWindow, kBtnShadow},
                                           ExactCase{"Lowered", csLowered, 36, kBtnShadow,
                                                     kWindow}),
                         [](const auto& info) { return std::string(info.param.scenario); });

}  // namespace
