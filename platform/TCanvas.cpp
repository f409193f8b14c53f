#include "TCanvas.h"
#include "QtConversions.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Every operation leaves the caller's painter exactly as it found it.
class PainterState {
public:
  explicit PainterState(QPainter& painter) : m_painter(painter) {
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  }
  ~PainterState() { m_painter.restore(); }
  PainterState(const PainterState&) = delete;
  PainterState& operator=(const PainterState&) = delete;

private:
  QPainter& m_painter;
};

int FloorDiv(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Text after prefix processing, with the index of the character to underline.
struct PlainText {
  QString Text;
  qsizetype Underline = -1;
};

PlainText StripPrefixes(const QString& text) {
  PlainText out;
  out.Text.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      out.Text.append(text[i]);
      continue;
    }
    if (i + 1 >= text.size()) break;  // a final lone "&" shows nothing
    ++i;
    if (text[i] != QLatin1Char('&') && out.Underline < 0) out.Underline = out.Text.size();
    out.Text.append(text[i]);
  }
  return out;
}

// Narrower than this, letters run into one another; a text that still does not fit is
// clipped as any other.
constexpr int kNarrowestStretch = 70;

// The face narrowed (in whole percent steps) until the text fits `width` with a pixel to
// spare at either side, where a glyph's ink may overhang its advance.
QFont Condensed(QFont font, const QString& text, int width) {
  const int room = width - 2;
  const int natural = QFontMetrics(font).horizontalAdvance(text);
  if (natural <= room || natural <= 0) return font;
  for (int stretch = std::max(kNarrowestStretch, 100 * room / natural);; --stretch) {
    font.setStretch(stretch);
    if (stretch == kNarrowestStretch || QFontMetrics(font).horizontalAdvance(text) <= room)
      return font;
  }
}

struct Line {
  qsizetype Start;
  qsizetype Length;
};

// Measures and draws single lines, honouring (or not) tab expansion; tabs that are not
// expanded count as one blank, since no tab glyph exists to stand for them.
class LineRenderer {
public:
  LineRenderer(const QFont& font, bool expandTabs)
      : m_metrics(font), m_font(font), m_expandTabs(expandTabs),
        m_tabWidth(std::max(1, 8 * m_metrics.averageCharWidth())) {}

  const QFontMetrics& Metrics() const { return m_metrics; }

  int Width(QStringView line) const {
    int x = 0;
    ForEachRun(
        line, [&](QStringView run, int runX) { x = runX + Advance(run); },
        [&](int tabX) { x = tabX; });
    return x;
  }

  // Draws line with its top-left at (x, y); underline is an index into line or -1.
  void Draw(QPainter& painter, int x, int y, QStringView line, qsizetype underline) const {
    const int baseline = y + m_metrics.ascent();
    qsizetype offset = 0;
    ForEachRun(
        line,
        [&](QStringView run, int runX) {
          const qsizetype at = underline - offset;
          if (at >= 0 && at < run.size()) {
            painter.drawText(QPoint(x + runX, baseline), run.left(at).toString());
            const int charX = runX + Advance(run.left(at));
            QFont underlined = m_font;
            underlined.setUnderline(true);
            painter.setFont(underlined);
            painter.drawText(QPoint(x + charX, baseline), run.mid(at, 1).toString());
            painter.setFont(m_font);
            painter.drawText(QPoint(x + charX + Advance(run.mid(at, 1)), baseline),
                             run.mid(at + 1).toString());
          } else {
            painter.drawText(QPoint(x + runX, baseline), run.toString());
          }
          offset += run.size() + 1;  // the run and the tab that ends it
        },
        [](int) {});
  }

private:
  int Advance(QStringView run) const { return m_metrics.horizontalAdvance(run.toString()); }

  template <typename RunFn, typename TabFn>
  void ForEachRun(QStringView line, RunFn onRun, TabFn onTab) const {
    if (!m_expandTabs) {
      QString plain = line.toString();
      plain.replace(QLatin1Char('\t'), QLatin1Char(' '));
      onRun(QStringView(plain), 0);
      return;
    }
    int x = 0;
    qsizetype start = 0;
    for (;;) {
      const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
      const QStringView run = line.mid(start, tab < 0 ? line.size() - start : tab - start);
      onRun(run, x);
      x += Advance(run);
      if (tab < 0) return;
      x = (x / m_tabWidth + 1) * m_tabWidth;
      onTab(x);
      start = tab + 1;
    }
  }

  QFontMetrics m_metrics;
  QFont m_font;
  bool m_expandTabs;
  int m_tabWidth;
};

bool IsBlank(QChar c) { return c == QLatin1Char(' '); }

// Greedy breaking at blanks: a line that would grow wider than width ends before the
// word that overflows it; the blanks at such a break belong to neither line. A word
// wider than width stands alone on its line (and is clipped, not split).
// Stops once lines holds maxLines lines.
void BreakParagraph(const QString& text, qsizetype begin, qsizetype end, int width,
                    const LineRenderer& renderer, std::vector<Line>& lines, std::size_t maxLines) {
  qsizetype lineStart = begin;
  qsizetype lineEnd = begin;  // end of the last word accepted on this line
  qsizetype pos = begin;
  while (pos < end) {
    qsizetype wordStart = pos;
    while (wordStart < end && IsBlank(text[wordStart])) ++wordStart;
    if (wordStart == end) break;
    qsizetype wordEnd = wordStart;
    while (wordEnd < end && !IsBlank(text[wordEnd])) ++wordEnd;
    const bool lineHasWord = lineEnd > lineStart;
    if (lineHasWord &&
        renderer.Width(QStringView(text).mid(lineStart, wordEnd - lineStart)) > width) {
      lines.push_back({lineStart, lineEnd - lineStart});
      if (lines.size() >= maxLines) return;
      lineStart = wordStart;
    }
    lineEnd = wordEnd;
    pos = wordEnd;
  }
  // The last line keeps its trailing blanks, as they stood in the text.
  lines.push_back({lineStart, end - lineStart});
}

// At most maxLines lines: the ones after them would be measured for nothing.
std::vector<Line> LayOut(const QString& text, TTextFormats format, int width,
                         const LineRenderer& renderer, std::size_t maxLines) {
  std::vector<Line> lines;
  if (format.testFlag(tfSingleLine)) {
    lines.push_back({0, text.size()});
    return lines;
  }
  qsizetype start = 0;
  while (lines.size() < maxLines) {
    qsizetype brk = start;
    while (brk < text.size() && text[brk] != QLatin1Char('\n') && text[brk] != QLatin1Char('\r'))
      ++brk;
    if (format.testFlag(tfWordBreak))
      BreakParagraph(text, start, brk, width, renderer, lines, maxLines);
    else lines.push_back({start, brk - start});
    if (brk >= text.size()) break;
    start = brk + 1;
    if (text[brk] == QLatin1Char('\r') && start < text.size() && text[start] == QLatin1Char('\n'))
      ++start;
  }
  return lines;
}

// Whether laid-out `lines` show less than the text in `whole` lines of `width`: more lines
// than that, or a line wider.
bool Cut(const QString& text, const std::vector<Line>& lines, std::size_t whole, int width,
         const LineRenderer& renderer) {
  if (lines.size() > whole) return true;
  for (const Line& line : lines)
    if (renderer.Width(QStringView(text).mid(line.Start, line.Length)) > width) return true;
  return false;
}

}  // namespace

TCanvas::TCanvas(QPainter& painter) : m_painter(&painter) {}

TCanvas::TCanvas(QPaintDevice* device)
    : m_ownedPainter(std::make_unique<QPainter>(device)), m_painter(m_ownedPainter.get()) {}

TCanvas::~TCanvas() = default;

void TCanvas::FillRect(const TRect& rect) {
  if (m_brush.Style == bsClear || rect.IsEmpty()) return;
  m_painter->fillRect(rect.ToQRect(), ToQColor(m_brush.Color));
}

void TCanvas::Rectangle(const TRect& rect) {
  FillRect(rect);
  if (m_pen.Style == psClear || rect.IsEmpty()) return;
  const int r = rect.Right - 1;
  const int b = rect.Bottom - 1;
  // Closing the ring back onto its start paints every corner exactly once.
  const QPoint ring[] = {
      {rect.Left, rect.Top}, {r, rect.Top}, {r, b}, {rect.Left, b}, {rect.Left, rect.Top}};
  if (std::max(m_pen.Width, 1) == 1 && (r == rect.Left || b == rect.Top)) {
    // A one-pixel-thin rectangle: the ring degenerates, its pixels are the rectangle.
    m_painter->fillRect(rect.ToQRect(), ToQColor(m_pen.Color));
    return;
  }
  Polyline(ring);
}

void TCanvas::LineTo(int x, int y) {
  const QPoint to(x, y);
  if (m_pen.Style != psClear) DrawSegment(m_penPos, to);
  m_penPos = to;
}

void TCanvas::Polyline(std::span<const QPoint> points) {
  if (points.empty()) return;
  if (m_pen.Style != psClear)
    for (size_t i = 1; i < points.size(); ++i) DrawSegment(points[i - 1], points[i]);
  m_penPos = points.back();
}

void TCanvas::DrawSegment(QPoint from, QPoint to) {
  const QColor color = ToQColor(m_pen.Color);
  const int width = std::max(m_pen.Width, 1);
  if (width == 1) {
    if (from == to) return;
    if (from.y() == to.y()) {
      const int x0 = from.x() < to.x() ? from.x() : to.x() + 1;
      m_painter->fillRect(QRect(x0, from.y(), std::abs(to.x() - from.x()), 1), color);
      return;
    }
    if (from.x() == to.x()) {
      const int y0 = from.y() < to.y() ? from.y() : to.y() + 1;
      m_painter->fillRect(QRect(from.x(), y0, 1, std::abs(to.y() - from.y())), color);
      return;
    }
    // Bresenham, stopping one step short of the end point.
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    while (x != to.x() || y != to.y()) {
      m_painter->fillRect(QRect(x, y, 1, 1), color);
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    return;
  }
  const int half = width / 2;
  if (from.y() == to.y() || from.x() == to.x()) {
    const int left = std::min(from.x(), to.x()) - half;
    const int top = std::min(from.y(), to.y()) - half;
    const int right = std::max(from.x(), to.x()) - half + width;
    const int bottom = std::max(from.y(), to.y()) - half + width;
    m_painter->fillRect(QRect(left, top, right - left, bottom - top), color);
    return;
  }
  PainterState state(*m_painter);
  // Pixel (x, y) is the square whose centre is (x + 0.5, y + 0.5) in Qt's coordinates;
  // an even width shifts by half a pixel to match the horizontal/vertical bands above.
  const double shift = (width % 2 == 0) ? 0.0 : 0.5;
  QPen pen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  m_painter->setPen(pen);
  m_painter->drawLine(QPointF(from.x() + shift, from.y() + shift),
                      QPointF(to.x() + shift, to.y() + shift));
}

QSize TCanvas::TextExtent(const QString& text) const {
  const QFontMetrics metrics(ToQFont(m_font));
  return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void TCanvas::TextOut(int x, int y, const QString& text) {
  PainterState state(*m_painter);
  const QFont font = ToQFont(m_font);
  const QFontMetrics metrics(font);
  if (m_brush.Style == bsSolid)
    m_painter->fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                        ToQColor(m_brush.Color));
  m_painter->setFont(font);
  m_painter->setPen(ToQColor(m_font.Color()));
  m_painter->drawText(QPoint(x, y + metrics.ascent()), text);
  m_penPos = QPoint(x + metrics.horizontalAdvance(text), y);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text) {
  PainterState state(*m_painter);
  m_painter->setClipRect(rect.ToQRect(), Qt::IntersectClip);
  FillRect(rect);
  const TBrushStyle saved = m_brush.Style;
  m_brush.Style = bsClear;  // the rectangle is already filled
  TextOut(x, y, text);
  m_brush.Style = saved;
}

void TCanvas::TextRect(TRect& rect, const QString& text, TTextFormats format) {
  const PlainText plain = format.testFlag(tfNoPrefix) ? PlainText{text, -1} : StripPrefixes(text);
  QFont font = ToQFont(m_font);
  if (format.testFlag(tfCondense)) font = Condensed(font, plain.Text, rect.Width());
  const LineRenderer renderer(font, format.testFlag(tfExpandTabs));
  const int lineHeight = renderer.Metrics().height();
  // Lines start at rect.Top one under the other; under clipping, one that starts at or
  // below rect.Bottom shows nothing, and laying out a long memo's hidden lines cost
  // most of its paint.
  std::size_t maxLines = std::numeric_limits<std::size_t>::max();
  if (!format.testFlag(tfCalcRect) && !format.testFlag(tfNoClip) &&
      !format.testFlag(tfSingleLine) && lineHeight > 0)
    maxLines = static_cast<std::size_t>(std::max(0, (rect.Height() + lineHeight - 1) / lineHeight));
  // Whether a text is cut shows in the line after the last whole one.
  if (format.testFlag(tfEndEllipsis) && lineHeight > 0)
    maxLines = std::max<std::size_t>(
        maxLines, static_cast<std::size_t>(std::max(1, rect.Height() / lineHeight)) + 1);
  const std::vector<Line> lines = LayOut(plain.Text, format, rect.Width(), renderer, maxLines);
  const int totalHeight = lineHeight * static_cast<int>(lines.size());

  if (format.testFlag(tfCalcRect)) {
    int widest = 0;
    for (const Line& line : lines)
      widest =
          std::max(widest, renderer.Width(QStringView(plain.Text).mid(line.Start, line.Length)));
    rect.Right = rect.Left + widest;
    rect.Bottom = rect.Top + totalHeight;
    return;
  }

  // A cut text shows the lines that fit whole (one at least), and says it is cut.
  std::vector<QString> elided(lines.size());
  std::size_t shown = lines.size();
  if (format.testFlag(tfEndEllipsis) && !format.testFlag(tfSingleLine) && lineHeight > 0) {
    const std::size_t whole = static_cast<std::size_t>(std::max(1, rect.Height() / lineHeight));
    const bool more = Cut(plain.Text, lines, whole, rect.Width(), renderer);
    shown = std::min(shown, whole);
    const QChar ellipsis(0x2026);
    for (std::size_t i = 0; i < shown; ++i) {
      const QString content = plain.Text.mid(lines[i].Start, lines[i].Length);
      const bool last = more && i + 1 == shown && lines.size() > whole;
      if (last) {
        QString text = content;
        while (!text.isEmpty() && renderer.Width(QString(text + ellipsis)) > rect.Width())
          text.chop(1);
        elided[i] = text + ellipsis;
      } else if (renderer.Width(content) > rect.Width()) {
        elided[i] = renderer.Metrics().elidedText(content, Qt::ElideRight, rect.Width());
      }
    }
  }

  PainterState state(*m_painter);
  if (!format.testFlag(tfNoClip)) m_painter->setClipRect(rect.ToQRect(), Qt::IntersectClip);
  m_painter->setFont(font);
  m_painter->setPen(ToQColor(m_font.Color()));

  int y = rect.Top;
  if (format.testFlag(tfSingleLine)) {
    if (format.testFlag(tfVerticalCenter)) y = FloorDiv(rect.Top + rect.Bottom - lineHeight, 2);
    else if (format.testFlag(tfBottom)) y = rect.Bottom - lineHeight;
  }
  for (std::size_t i = 0; i < shown; ++i) {
    const Line& line = lines[i];
    const QStringView content = elided[i].isNull()
                                    ? QStringView(plain.Text).mid(line.Start, line.Length)
                                    : QStringView(elided[i]);
    int x = rect.Left;
    if (format.testFlag(tfRight)) x = rect.Right - renderer.Width(content);
    else if (format.testFlag(tfCenter))
      x = FloorDiv(rect.Left + rect.Right - renderer.Width(content), 2);
    const qsizetype underline =
        (plain.Underline >= line.Start && plain.Underline < line.Start + line.Length &&
         plain.Underline - line.Start < content.size())
            ? plain.Underline - line.Start
            : -1;
    renderer.Draw(*m_painter, x, y, content, underline);
    y += lineHeight;
  }
}

bool TCanvas::TextFits(const TRect& rect, const QString& text, TTextFormats format) const {
  const PlainText plain = format.testFlag(tfNoPrefix) ? PlainText{text, -1} : StripPrefixes(text);
  const LineRenderer renderer(ToQFont(m_font), format.testFlag(tfExpandTabs));
  const int lineHeight = renderer.Metrics().height();
  if (lineHeight <= 0) return true;
  const std::size_t whole = static_cast<std::size_t>(std::max(1, rect.Height() / lineHeight));
  const std::vector<Line> lines = LayOut(plain.Text, format, rect.Width(), renderer,
                                         format.testFlag(tfSingleLine) ? 1 : whole + 1);
  return !Cut(plain.Text, lines, whole, rect.Width(), renderer);
}

void TCanvas::Frame3D(TRect& rect, TColor topLeft, TColor bottomRight, int width) {
  const TPen saved = m_pen;
  m_pen.Width = 1;
  m_pen.Style = psSolid;
  for (int ring = 0; ring < width; ++ring) {
    const int right = rect.Right - 1, bottom = rect.Bottom - 1;
    m_pen.Color = topLeft;
    Polyline({{rect.Left, bottom}, {rect.Left, rect.Top}, {right, rect.Top}});
    m_pen.Color = bottomRight;
    Polyline({{right, rect.Top}, {right, bottom}, {rect.Left - 1, bottom}});
    rect = rect.Inflated(-1, -1);
  }
  m_pen = saved;
}

void TCanvas::StretchDraw(const TRect& rect, const QImage& image) {
  if (rect.IsEmpty() || image.isNull()) return;
  PainterState state(*m_painter);
  m_painter->drawImage(rect.ToQRect(), image);
}

void TCanvas::Draw(int x, int y, const QImage& image) {
  if (image.isNull()) return;
  PainterState state(*m_painter);
  m_painter->drawImage(QPoint(x, y), image);
}

void TCanvas::DrawFocusRect(const TRect& rect) {
  if (rect.IsEmpty()) return;
  PainterState state(*m_painter);
  m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor white(Qt::white);
  // Walk the ring once, marking every other pixel, so corners are never hit twice.
  std::vector<QPoint> ring;
  for (int x = rect.Left; x < rect.Right; ++x) ring.emplace_back(x, rect.Top);
  for (int y = rect.Top + 1; y < rect.Bottom; ++y) ring.emplace_back(rect.Right - 1, y);
  if (rect.Bottom - 1 > rect.Top)
    for (int x = rect.Right - 2; x >= rect.Left; --x) ring.emplace_back(x, rect.Bottom - 1);
  if (rect.Right - 1 > rect.Left)
    for (int y = rect.Bottom - 2; y > rect.Top; --y) ring.emplace_back(rect.Left, y);
  for (size_t i = 0; i < ring.size(); i += 2)
    m_painter->fillRect(QRect(ring[i], QSize(1, 1)), white);
}
