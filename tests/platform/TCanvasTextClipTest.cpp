// Word-broken text in a small rectangle: only the lines that start inside it are laid
// out, and the picture is the same as that of the text cut down to those lines.
#include "TCanvas.h"

#include "TestApplication.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 120;

QImage Draw(const QString& text, const TRect& rect, TTextFormats format) {
  QImage image(kWidth + 40, 200, QImage::Format_RGB32);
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
  TRect r(0, 0, width, 0);
  canvas.TextRect(r, text, format | tfCalcRect);
  return r.Height() / lineHeight;
}

TEST(CanvasTextClipTest, LongMemoDrawsLikeItsVisibleLinesAlone) {
  testsupport::TestApp();
  // Paragraphs that wrap over several lines, short ones, blank lines and a word too
  // wide for the rectangle: every way a line can end.
  QStringList paragraphs;
  for (int i = 0; i < 60; ++i) {
    if (i % 7 == 3) paragraphs << QString();
    else if (i % 5 == 0) paragraphs << QStringLiteral("Unbreakablewordmuchwiderthanthecell%1").arg(i);
    else if (i % 2) paragraphs << QStringLiteral("short %1").arg(i);
    else paragraphs << QStringLiteral("paragraph %1 with words enough to wrap over lines").arg(i);
  }
  const QString memo = paragraphs.join(QLatin1Char('\n'));

  QImage probe(1, 1, QImage::Format_RGB32);
  const int lineHeight = [&] {
    TCanvas canvas(&probe);
    TRect r(0, 0, kWidth, 0);
    canvas.TextRect(r, QStringLiteral("x"), tfCalcRect);
    return r.Height();
  }();
  ASSERT_GT(lineHeight, 0);

  struct Case {
    int height;  // of the rectangle
    TTextFormats format;
  };
  const TTextFormats wrap = TTextFormats(tfWordBreak) | tfNoPrefix;
  for (const Case c : {Case{3 * lineHeight, wrap}, Case{3 * lineHeight + lineHeight / 2, wrap},
                       Case{lineHeight - 1, wrap}, Case{7 * lineHeight + 1, wrap | tfCenter},
                       Case{5 * lineHeight, wrap | tfRight}, Case{4 * lineHeight + 2, tfNoPrefix}}) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << ", format " << c.format.toInt());
    const TRect rect(10, 7, 10 + kWidth, 7 + c.height);
    const int visible = (c.height + lineHeight - 1) / lineHeight;
    // The leading paragraphs that fill at least the visible lines, and nothing after.
    QStringList kept;
    for (const QString& paragraph : paragraphs) {
      kept << paragraph;
      if (LineCount(kept.join(QLatin1Char('\n')), kWidth, c.format, lineHeight) >= visible) break;
    }
    ASSERT_LT(kept.size(), paragraphs.size());
    const QImage full = Draw(memo, rect, c.format);
    EXPECT_EQ(full, Draw(kept.join(QLatin1Char('\n')), rect, c.format));
    // The rectangle holds ink and nothing leaks out of it.
    const QImage blank = Draw(QString(), rect, c.format);
    EXPECT_NE(full, blank);
    EXPECT_EQ(full.copy(0, rect.Bottom, full.width(), full.height() - rect.Bottom),
              blank.copy(0, rect.Bottom, blank.width(), blank.height() - rect.Bottom));
  }
}

// Without clipping the lines below the rectangle are drawn, so none may be dropped.
TEST(CanvasTextClipTest, UnclippedTextDrawsEveryLine) {
  testsupport::TestApp();
  const QString memo = QStringLiteral("one two three four five six seven eight nine ten");
  const TRect rect(0, 0, 40, 4);
  const QImage clipped = Draw(memo, rect, TTextFormats(tfWordBreak) | tfNoPrefix);
  const QImage unclipped = Draw(memo, rect, TTextFormats(tfWordBreak) | tfNoPrefix | tfNoClip);
  const QImage below = unclipped.copy(0, 40, unclipped.width(), 100);
  QImage white(below.size(), below.format());
  white.fill(Qt::white);
  EXPECT_NE(below, white);
  EXPECT_EQ(clipped.copy(0, 40, clipped.width(), 100), white);
}

}  // namespace
