/*
 * Paints into small in-memory images and compares them pixel by pixel with what the canvas should
 * have covered. Paint runs a drawing callback on a fresh white image, and helpers then turn the
 * result into a set of coordinates, a bounding rectangle or a count of inked pixels. Text tests
 * avoid fixed glyph shapes, because fonts differ between machines: they compare two drawings or
 * measure the text with the canvas first. The later tests use DrawClipped and LineCount for long
 * texts whose rectangle cuts them.
 */
#include "QtConversions.h"
#include "TCanvas.h"
#include "TestApplication.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kWhite);
  return image;
}

// Runs draw once, before returning, so callbacks may capture locals by reference; some tests call
// it with a 1 by 1 image only to measure text. The application is created first because fonts need
// it.
QImage Paint(int w, int h, const std::function<void(TCanvas&)>& draw) {
  testsupport::TestApp();
  QImage image = Blank(w, h);
  {
    // The canvas must be gone before the image is handed out, so that no painter is still active
    // on it.
    TCanvas canvas(&image);
    draw(canvas);
  }
  return image;
}

using Pixels = std::set<std::pair<int, int>>;

// Matches the colour exactly, so a blended edge pixel would be absent from the set and fail the
// comparison.
Pixels PixelsOf(const QImage& image, QRgb color) {
  Pixels out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == color) out.insert({x, y});
  return out;
}

// Pixels that are not background: the ink of text or lines.
QRect InkBounds(const QImage& image, QRgb background = kWhite) {
  // Starts null, and uniting a null rectangle with a pixel gives that pixel's rectangle. Without
  // ink it stays null, which callers test with isEmpty. Its right and bottom are the last inked
  // column and row.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// bottom is exclusive, and both limits are clamped to the image so that a band partly outside it
// can be asked for.
int InkInRows(const QImage& image, int top, int bottom) {
  int count = 0;
  for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhite) ++count;
  return count;
}

Pixels Span(int x0, int x1, int y0, int y1) {  // inclusive ranges
  Pixels out;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.insert({x, y});
  return out;
}

TEST(TCanvasPen, OnePixelFrameLeavesOutEachPolylinesFinalPoint) {
  // The raised cell frame: first colour left and top edges, second colour bottom and
  // right edges, drawn as two polylines.
  const QImage image = Paint(90, 50, [](TCanvas& c) {
    c.Pen().Color = clRed;
    c.Polyline({{12, 35}, {12, 19}, {76, 19}});
    c.Pen().Color = clBlue;
    c.Polyline({{12, 35}, {76, 35}, {76, 19}});
  });
  // The red line starts at (12, 35), but blue is drawn later over that pixel, so red keeps rows 19
  // to 34. Its second segment ends before x = 76.
  Pixels red = Span(12, 12, 19, 34);
  red.merge(Span(12, 75, 19, 19));
  Pixels blue = Span(12, 76, 35, 35);
  blue.merge(Span(76, 76, 20, 35));
  EXPECT_EQ(PixelsOf(image, kRed), red);
  EXPECT_EQ(PixelsOf(image, kBlue), blue);
  EXPECT_EQ(image.pixel(76, 19), kWhite) << "the final point of the first polyline";
  // The corner shared by two spans counts once in a set: red has 16 + 64 - 1 = 79 pixels, blue 65
  // + 16 - 1 = 80, which leaves 4341 white ones.
  EXPECT_EQ(PixelsOf(image, kWhite).size(), 90u * 50u - red.size() - blue.size());
}

TEST(TCanvasPen, SegmentsInEveryDirectionStopShortOfTheirEnd) {
  struct Case {
    const char* scenario;
    QPoint from, to;
    Pixels expected;
  };
  const Case cases[] = {
      {"leftwards", {9, 3}, {5, 3}, Span(6, 9, 3, 3)},
      {"downwards", {2, 1}, {2, 4}, Span(2, 2, 1, 3)},
      {"upwards", {2, 8}, {2, 5}, Span(2, 2, 6, 8)},
      {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {"a single point", {4, 4}, {4, 4}, {}},
  };
  for (const Case& c : cases) {
    const QImage image = Paint(12, 12, [&](TCanvas& canvas) {
      canvas.Pen().Color = clRed;
      canvas.MoveTo(c.from.x(), c.from.y());
      canvas.LineTo(c.to.x(), c.to.y());
      // The pen stands on the end point although that pixel is unpainted; a following LineTo would
      // paint it as its own start.
      EXPECT_EQ(canvas.PenPos(), c.to) << c.scenario;
    });
    EXPECT_EQ(PixelsOf(image, kRed), c.expected) << c.scenario;
  }
}

TEST(TCanvasPen, WidePensAreCentredOnTheCoordinates) {
  struct Case {
    int width;
    Pixels expected;
  };
  const Case cases[] = {
      {2, Span(4, 15, 9, 10)},  // rows y-1..y, one pixel past each end on the left
      {3, Span(4, 16, 9, 11)},  // rows y-1..y+1, one pixel past both ends
  };
  for (const Case& c : cases) {
    const QImage image = Paint(24, 24, [&](TCanvas& canvas) {
      canvas.Pen().Color = clRed;
      canvas.Pen().Width = c.width;
      canvas.Polyline({{5, 10}, {15, 10}});
    });
    EXPECT_EQ(PixelsOf(image, kRed), c.expected) << "width " << c.width;
  }
  // A vertical edge of width 2 covers the column left of x and x itself.
  const QImage vertical = Paint(24, 24, [](TCanvas& canvas) {
    canvas.Pen().Color = clRed;
    canvas.Pen().Width = 2;
    canvas.Polyline({{8, 12}, {8, 4}});
  });
  // Going up from y = 12 to 4, the line reaches one row past its upper end and none past the
  // lower, so it covers rows 3 to 12.
  EXPECT_EQ(PixelsOf(vertical, kRed), Span(7, 8, 3, 12));
}

TEST(TCanvasFill, FillRectRightAndBottomLieOutside) {
  const QImage image = Paint(10, 10, [](TCanvas& c) {
    c.Brush().Color = clBlue;
    c.FillRect(TRect(2, 3, 6, 5));
    c.Brush().Style = bsClear;
    // Setting the colour after the style must leave the brush clear; if it turned solid again, red
    // pixels would appear.
    c.Brush().Color = clRed;
    c.FillRect(TRect(0, 0, 10, 10));  // a clear brush fills nothing
  });
  EXPECT_EQ(PixelsOf(image, kBlue), Span(2, 5, 3, 4));
  EXPECT_TRUE(PixelsOf(image, kRed).empty());
}

TEST(TCanvasFill, RectangleOutlinesTheOuterRingOnce) {
  const QImage image = Paint(10, 10, [](TCanvas& c) {
    c.Brush().Color = clBlue;
    c.Pen().Color = clRed;
    c.Rectangle(TRect(1, 1, 6, 5));
  });
  // The rectangle covers columns 1 to 5 and rows 1 to 4. The corners belong to the horizontal
  // spans, so the vertical ones need only rows 2 and 3.
  Pixels ring = Span(1, 5, 1, 1);
  ring.merge(Span(1, 5, 4, 4));
  ring.merge(Span(1, 1, 2, 3));
  ring.merge(Span(5, 5, 2, 3));
  EXPECT_EQ(PixelsOf(image, kRed), ring);
  EXPECT_EQ(PixelsOf(image, kBlue), Span(2, 4, 2, 3));
}

TEST(TCanvasText, NoPrefixShowsTheAmpersandAsItself) {
  const QString text = QStringLiteral("A&B");
  const QImage formatted = Paint(60, 20, [&](TCanvas& c) {
    TRect r(2, 2, 58, 18);
    c.TextRect(r, text, tfNoPrefix);
  });
  const QImage plain = Paint(60, 20, [&](TCanvas& c) {
    // TextOut fills its background with a solid brush; a clear one leaves just the glyphs to
    // compare.
    c.Brush().Style = bsClear;
    c.TextOut(2, 2, text);
  });
  EXPECT_EQ(formatted, plain);
  EXPECT_FALSE(InkBounds(formatted).isEmpty());

  // With prefix processing the "&" disappears and "&&" stands for one "&".
  const QImage prefixed = Paint(60, 20, [&](TCanvas& c) {
    TRect r(2, 2, 58, 18);
    c.TextRect(r, QStringLiteral("A&&B"), tfLeft);
  });
  EXPECT_EQ(prefixed, plain);
  const QImage accelerated = Paint(60, 20, [&](TCanvas& c) {
    TRect r(2, 2, 58, 18);
    c.TextRect(r, text, tfLeft);
  });
  EXPECT_NE(accelerated, plain);
  int widthAB = 0;
  Paint(1, 1, [&](TCanvas& c) { widthAB = c.TextWidth("AB"); });
  EXPECT_LE(InkBounds(accelerated).right(), 2 + widthAB);
}

TEST(TCanvasText, ClipsToTheRectangle) {
  const TRect clip(10, 10, 30, 16);
  const QImage image = Paint(80, 40, [&](TCanvas& c) {
    TRect r = clip;
    c.TextRect(r, QStringLiteral("WWWWWWWWWWWW"), tfNoPrefix | tfWordBreak);
  });
  const QRect ink = InkBounds(image);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_TRUE(clip.ToQRect().contains(ink))
      << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  EXPECT_EQ(ink.right(), clip.Right - 1) << "the word runs to the clip edge";

  // The positional form clips too and fills the rectangle with the brush.
  const QImage positional = Paint(80, 40, [&](TCanvas& c) {
    c.Brush().Color = clBlue;
    // The text starts at (0, 0), outside the rectangle, so its left and upper parts are cut away.
    // Pixel (29, 15) is the last one inside the exclusive edges and must still be filled.
    c.TextRect(clip, 0, 0, QStringLiteral("WWWWWWWWWWWW"));
  });
  EXPECT_TRUE(clip.ToQRect().contains(InkBounds(positional)));
  EXPECT_EQ(positional.pixel(29, 15), kBlue);
}

TEST(TCanvasText, CondenseNarrowsOnlyATextThatDoesNotFit) {
  // 31 pixels: the face of a 35-pixel flat button; "Revert" needs about 36 in the
  // default face, "eXit" fits with room to spare.
  const TRect rect(10, 2, 41, 18);
  const auto draw = [&](const QString& text, TTextFormats format) {
    return Paint(60, 20, [&](TCanvas& c) {
      // TextRect takes the rectangle by reference and may change it, as tfCalcRect does, so each
      // drawing gets its own copy.
      TRect r = rect;
      c.TextRect(r, text, format | tfCenter);
    });
  };
  int reverted = 0;
  Paint(1, 1, [&](TCanvas& c) { reverted = c.TextWidth(QStringLiteral("Revert")); });
  ASSERT_GT(reverted, rect.Width()) << "the case needs a text wider than the rectangle";

  const QRect cut = InkBounds(draw(QStringLiteral("Revert"), tfLeft));
  EXPECT_EQ(cut.left(), rect.Left) << "centred and clipped, the text is cut at both ends";
  EXPECT_EQ(cut.right(), rect.Right - 1);

  // Narrowed, nothing of it is clipped: it draws the same with clipping off.
  const QImage narrowed = draw(QStringLiteral("Revert"), tfCondense);
  // Equal pictures with and without clipping prove that no ink fell outside; the next line shows
  // that the same comparison does differ for the text at full width.
  EXPECT_EQ(narrowed, draw(QStringLiteral("Revert"), tfCondense | tfNoClip));
  EXPECT_NE(draw(QStringLiteral("Revert"), tfLeft), draw(QStringLiteral("Revert"), tfNoClip));
  EXPECT_GE(InkBounds(narrowed).width(), rect.Width() * 3 / 4) << "narrowed, not shrunk";

  EXPECT_EQ(draw(QStringLiteral("eXit"), tfCondense), draw(QStringLiteral("eXit"), tfLeft))
      << "a text that fits is drawn as it is";
  // Past the narrowest face a text is clipped as any other.
  EXPECT_EQ(InkBounds(draw(QStringLiteral("Revert Revert"), tfCondense)).left(), rect.Left);
}

TEST(TCanvasText, WordBreakingAndLineBreaks) {
  testsupport::TestApp();
  int lineHeight = 0, wordWidth = 0;
  Paint(1, 1, [&](TCanvas& c) {
    lineHeight = c.TextHeight("W");
    wordWidth = c.TextWidth("aaaa bbbb");
  });
  struct Case {
    const char* scenario;
    QString text;
    TTextFormats format;
    int width;
    int lines;  // bands with ink, counted from the top
  };
  // Two pixels of slack either way decide whether the second word stays on the line. In the case
  // with mixed breaks, a carriage return followed by a line feed is one break and a lone carriage
  // return another, giving three lines.
  const Case cases[] = {
      {"two words fit", "aaaa bbbb", tfWordBreak, wordWidth + 2, 1},
      {"second word wraps", "aaaa bbbb", tfWordBreak, wordWidth - 2, 2},
      {"no breaking without the flag", "aaaa bbbb", tfLeft, wordWidth - 2, 1},
      {"line feed", "aaaa\nbbbb", tfWordBreak, 200, 2},
      {"carriage return and line feed", "aaaa\r\nbbbb\rcc", tfWordBreak, 200, 3},
      {"a word too wide is not split", "mmmmmmmmmmmmmmmmmmmm", tfWordBreak, 20, 1},
  };
  for (const Case& c : cases) {
    const QImage image = Paint(240, 6 * lineHeight, [&](TCanvas& canvas) {
      TRect r(0, 0, c.width, 6 * lineHeight);
      canvas.TextRect(r, c.text, c.format | tfNoPrefix);
    });
    int inkedBands = 0;
    for (int band = 0; band < 6; ++band)
      if (InkInRows(image, band * lineHeight, (band + 1) * lineHeight) > 0) ++inkedBands;
    EXPECT_EQ(inkedBands, c.lines) << c.scenario;
    // The last expected line must have ink itself, so the right number of bands in the wrong
    // places does not pass.
    EXPECT_GT(InkInRows(image, (c.lines - 1) * lineHeight, c.lines * lineHeight), 0) << c.scenario;
  }
}

TEST(TCanvasText, TabsAreNotExpandedUnlessAsked) {
  const QImage tab = Paint(200, 20, [](TCanvas& c) {
    TRect r(0, 0, 200, 20);
    c.TextRect(r, QStringLiteral("a\tb"), tfNoPrefix);
  });
  const QImage blank = Paint(200, 20, [](TCanvas& c) {
    TRect r(0, 0, 200, 20);
    c.TextRect(r, QStringLiteral("a b"), tfNoPrefix);
  });
  EXPECT_EQ(tab, blank);
  const QImage expanded = Paint(200, 20, [](TCanvas& c) {
    TRect r(0, 0, 200, 20);
    c.TextRect(r, QStringLiteral("a\tb"), tfNoPrefix | tfExpandTabs);
  });
  EXPECT_GT(InkBounds(expanded).right(), InkBounds(blank).right() + 10);
}

TEST(TCanvasText, AlignsLeftRightAndCentre) {
  int width = 0;
  Paint(1, 1, [&](TCanvas& c) { width = c.TextWidth("Hello"); });
  const TRect rect(10, 0, 110, 20);
  auto inkFor = [&](TTextFormats format) {
    return InkBounds(Paint(130, 20, [&](TCanvas& c) {
      TRect r = rect;
      c.TextRect(r, QStringLiteral("Hello"), format | tfSingleLine);
    }));
  };
  const QRect left = inkFor(tfLeft), right = inkFor(tfRight), centre = inkFor(tfCenter);
  // The same text has the same margin before its first ink, so it cancels out. With a text 31 wide
  // in the 100-pixel rectangle the shift is 69 to the right edge and 69 / 2 = 34 to the centre.
  EXPECT_EQ(right.left() - left.left(), rect.Width() - width);
  EXPECT_EQ(centre.left() - left.left(), (rect.Width() - width) / 2);
}

TEST(TCanvasText, CalcRectMeasuresWithoutDrawing) {
  int lineHeight = 0, widest = 0;
  const QImage image = Paint(100, 100, [&](TCanvas& c) {
    lineHeight = c.TextHeight("W");
    widest = c.TextWidth("longer");
    // The height starts at zero and the width far too large; both are replaced. With a line height
    // of 15 and a widest line of 36, the result is (5, 5, 41, 35).
    TRect r(5, 5, 500, 5);
    c.TextRect(r, QStringLiteral("ab\nlonger"), tfCalcRect);
    EXPECT_EQ(r, TRect(5, 5, 5 + widest, 5 + 2 * lineHeight));
  });
  EXPECT_TRUE(InkBounds(image).isEmpty());
}

TEST(TCanvasText, TextOutPaintsTheBackgroundWithASolidBrush) {
  QSize extent;
  const QImage image = Paint(80, 30, [&](TCanvas& c) {
    c.Brush().Color = clBlue;
    c.Font().SetColor(clRed);
    extent = c.TextExtent("Wg");
    c.TextOut(3, 4, "Wg");
  });
  // The blue background counts as ink, so the bounds equal the measured extent only if the fill
  // covers all of it and no glyph sticks out.
  EXPECT_EQ(InkBounds(image), QRect(QPoint(3, 4), extent));
  EXPECT_FALSE(PixelsOf(image, kRed).empty());
}

TEST(TCanvasPicture, StretchDrawTakesTheNearestPixel) {
  QImage source(2, 2, QImage::Format_RGB32);
  source.setPixel(0, 0, kRed);
  source.setPixel(1, 0, kBlue);
  source.setPixel(0, 1, qRgb(0, 255, 0));
  source.setPixel(1, 1, qRgb(10, 20, 30));
  const QImage image = Paint(12, 12, [&](TCanvas& c) { c.StretchDraw(TRect(1, 2, 7, 8), source); });
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      QRgb expected = kWhite;
      // Six target pixels for two source pixels make blocks of three: x = 4 gives (4 - 1) / 3 = 1,
      // the second column.
      if (x >= 1 && x < 7 && y >= 2 && y < 8) expected = source.pixel((x - 1) / 3, (y - 2) / 3);
      EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
  }
  // Shrinking picks source pixels, never a blend of them.
  QImage stripes(6, 1, QImage::Format_RGB32);
  for (int x = 0; x < 6; ++x) stripes.setPixel(x, 0, x % 2 ? kBlue : kRed);
  const QImage small = Paint(4, 1, [&](TCanvas& c) { c.StretchDraw(TRect(0, 0, 4, 1), stripes); });
  for (int x = 0; x < 4; ++x)
    EXPECT_TRUE(small.pixel(x, 0) == kRed || small.pixel(x, 0) == kBlue) << x;
  // An empty target draws nothing.
  const QImage none = Paint(4, 4, [&](TCanvas& c) { c.StretchDraw(TRect(1, 1, 3, 1), source); });
  EXPECT_TRUE(InkBounds(none).isEmpty());
}

TEST(TCanvasState, FocusRectangleTwiceRestoresAndPainterIsLeftAsFound) {
  testsupport::TestApp();
  QImage image = Blank(20, 20);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QColor(1, 2, 3));
  // This canvas draws through a painter it was handed, so pen, hints and clipping must be
  // unchanged for the caller afterwards.
  TCanvas canvas(painter);
  canvas.DrawFocusRect(TRect(2, 2, 12, 9));
  const QImage once = image.copy();
  EXPECT_EQ(once.pixel(2, 2), qRgb(0, 0, 0));
  EXPECT_EQ(once.pixel(3, 2), kWhite);
  canvas.DrawFocusRect(TRect(2, 2, 12, 9));
  EXPECT_EQ(image, Blank(20, 20));
  TRect r(0, 0, 5, 5);
  canvas.TextRect(r, "clipped", tfLeft);
  EXPECT_FALSE(painter.hasClipping());
  EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
  EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
  painter.end();
}

// --- text clipped to its rectangle ----------------------------------------------------

// Word-broken text in a small rectangle: only the lines that start inside it are laid
// out, and the picture is the same as that of the text cut down to those lines.

constexpr int kClipWidth = 120;

QImage DrawClipped(const QString& text, const TRect& rect, TTextFormats format) {
  // A rectangle of kClipWidth at x = 10 ends at 130 of 160 columns, so ink leaking past its right
  // edge still lands in the image.
  QImage image(kClipWidth + 40, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  canvas.Brush().Color = clWhite;
  TRect r = rect;
  canvas.TextRect(r, text, format);
  return image;
}

int LineCount(const QString& text, int width, TTextFormats format, int lineHeight) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  TCanvas canvas(&scratch);
  // The height starts at zero and tfCalcRect extends it to the whole text, including lines a
  // drawing would clip. Dividing by the line height gives the count.
  TRect r(0, 0, width, 0);
  canvas.TextRect(r, text, format | tfCalcRect);
  return r.Height() / lineHeight;
}

TEST(TCanvasText, LongWordBrokenTextDrawsLikeItsVisibleLinesAlone) {
  testsupport::TestApp();
  // Paragraphs that wrap over several lines, short ones, blank lines and a word too
  // wide for the rectangle: every way a line can end.
  QStringList paragraphs;
  for (int i = 0; i < 60; ++i) {
    // The order of the tests matters: 10 divides by 5 but is also 3 modulo 7, so it becomes a
    // blank line and not a long word.
    if (i % 7 == 3) paragraphs << QString();
    else if (i % 5 == 0)
      paragraphs << QStringLiteral("Unbreakablewordmuchwiderthanthecell%1").arg(i);
    else if (i % 2) paragraphs << QStringLiteral("short %1").arg(i);
    else paragraphs << QStringLiteral("paragraph %1 with words enough to wrap over lines").arg(i);
  }
  const QString memo = paragraphs.join(QLatin1Char('\n'));

  QImage probe(1, 1, QImage::Format_RGB32);
  // Measured the same way as LineCount does, so that its division comes out whole.
  const int lineHeight = [&] {
    TCanvas canvas(&probe);
    TRect r(0, 0, kClipWidth, 0);
    canvas.TextRect(r, QStringLiteral("x"), tfCalcRect);
    return r.Height();
  }();
  ASSERT_GT(lineHeight, 0);

  struct Case {
    int height;  // of the rectangle
    TTextFormats format;
  };
  const TTextFormats wrap = TTextFormats(tfWordBreak) | tfNoPrefix;
  for (const Case c :
       {Case{3 * lineHeight, wrap}, Case{3 * lineHeight + lineHeight / 2, wrap},
        Case{lineHeight - 1, wrap}, Case{7 * lineHeight + 1, wrap | tfCenter},
        Case{5 * lineHeight, wrap | tfRight}, Case{4 * lineHeight + 2, tfNoPrefix}}) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << ", format " << c.format.toInt());
    const TRect rect(10, 7, 10 + kClipWidth, 7 + c.height);
    // Rounds up, because a line that only starts inside the rectangle is drawn too. With a line
    // height of 15, the rectangle of three and a half lines is 52 high: (52 + 14) / 15 = 4.
    const int visible = (c.height + lineHeight - 1) / lineHeight;
    // The leading paragraphs that fill at least the visible lines, and nothing after.
    QStringList kept;
    for (const QString& paragraph : paragraphs) {
      kept << paragraph;
      if (LineCount(kept.join(QLatin1Char('\n')), kClipWidth, c.format, lineHeight) >= visible)
        break;
    }
    // If every paragraph had been kept, both texts would be the same and the comparison below
    // would prove nothing.
    ASSERT_LT(kept.size(), paragraphs.size());
    const QImage full = DrawClipped(memo, rect, c.format);
    EXPECT_EQ(full, DrawClipped(kept.join(QLatin1Char('\n')), rect, c.format));
    // The rectangle holds ink and nothing leaks out of it.
    const QImage blank = DrawClipped(QString(), rect, c.format);
    EXPECT_NE(full, blank);
    EXPECT_EQ(full.copy(0, rect.Bottom, full.width(), full.height() - rect.Bottom),
              blank.copy(0, rect.Bottom, blank.width(), blank.height() - rect.Bottom));
  }
}

// A text the rectangle cuts says so with "…"; one that fits is drawn as without the flag.
TEST(TCanvasText, EndEllipsisMarksOnlyACutText) {
  testsupport::TestApp();
  const QString ellipsis(QChar(0x2026));
  QImage probe(1, 1, QImage::Format_RGB32);
  TCanvas measure(&probe);
  const QFontMetrics metrics(ToQFont(measure.Font()));
  const int lineHeight = metrics.height();
  const TTextFormats wrap = TTextFormats(tfWordBreak) | tfNoPrefix;
  const TTextFormats marked = wrap | tfEndEllipsis;
  const QString wide = QStringLiteral("Unbreakablewordmuchwiderthanthecell");
  struct Case {
    const char* scenario;
    QString text;
    int lines;     // the rectangle's height, in whole lines (and half a line more)
    QString seen;  // what a cut text shows; null when the text fits
    int width;     // of the rectangle
  };
  // Rectangles just wide enough for what a cut text shows.
  const auto just = [&](const QString& seen) { return metrics.horizontalAdvance(seen) + 1; };
  // The expected texts carry the ellipsis, and the rectangle is made one pixel wider than them so
  // that they stay on one line when drawn for comparison.
  const QString secondLine = QStringLiteral("name 1") + ellipsis;
  const QString wrapped = QStringLiteral("aaa bbb") + ellipsis;
  const Case cases[] = {
      {"fits on one line", QStringLiteral("name 1"), 1, QString(), kClipWidth},
      {"fits on two lines", QStringLiteral("one two three four five"), 3, QString(), kClipWidth},
      {"a second line below the first", QStringLiteral("name 1\nname 2"), 1, secondLine,
       just(secondLine)},
      {"wrapped past the last line", QStringLiteral("aaa bbb ccc"), 1, wrapped, just(wrapped)},
      {"a word wider than the rectangle", wide, 2,
       metrics.elidedText(wide, Qt::ElideRight, kClipWidth), kClipWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // The extra half line is too low for a whole line, so with the ellipsis flag a text needing it
    // counts as cut and not as fitting.
    const TRect rect(10, 7, 10 + c.width, 7 + c.lines * lineHeight + lineHeight / 2);
    const QImage drawn = DrawClipped(c.text, rect, marked);
    EXPECT_EQ(measure.TextFits(rect, c.text, marked), c.seen.isNull());
    if (c.seen.isNull()) {
      EXPECT_EQ(drawn, DrawClipped(c.text, rect, wrap));
    } else {
      EXPECT_TRUE(c.seen.endsWith(ellipsis));
      EXPECT_NE(drawn, DrawClipped(c.text, rect, wrap));
      // The lines that fit whole, the last ending in "…", and nothing under them.
      EXPECT_EQ(drawn, DrawClipped(c.seen, rect, wrap));
    }
  }
}

// Without clipping the lines below the rectangle are drawn, so none may be dropped.
TEST(TCanvasText, UnclippedTextDrawsEveryLine) {
  testsupport::TestApp();
  const QString memo = QStringLiteral("one two three four five six seven eight nine ten");
  const TRect rect(0, 0, 40, 4);
  // The rectangle is only 4 high, yet the ten words wrap to several lines in 40 pixels. Rows from
  // 40 down therefore stay white with clipping and have ink without it.
  const QImage clipped = DrawClipped(memo, rect, TTextFormats(tfWordBreak) | tfNoPrefix);
  const QImage unclipped =
      DrawClipped(memo, rect, TTextFormats(tfWordBreak) | tfNoPrefix | tfNoClip);
  const QImage below = unclipped.copy(0, 40, unclipped.width(), 100);
  QImage white(below.size(), below.format());
  white.fill(Qt::white);
  EXPECT_NE(below, white);
  EXPECT_EQ(clipped.copy(0, 40, clipped.width(), 100), white);
}

}  // namespace
