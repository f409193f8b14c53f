#pragma once
#include "TColor.h"
#include "TFont.h"
#include "TRect.h"

#include <QFlags>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <initializer_list>
#include <memory>
#include <span>

class QPainter;
class QPaintDevice;

enum TBrushStyle { bsSolid, bsClear };
struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;  // bsClear: fills and text backgrounds are skipped
};

enum TPenStyle { psSolid, psClear };
struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // 0 counts as 1
  TPenStyle Style = psSolid;
};

// Flags of TCanvas::TextRect's formatting form. tfLeft and tfTop are the zero defaults.
enum TTextFormatFlag : unsigned {
  tfLeft = 0x0,
  tfTop = 0x0,
  tfWordBreak = 0x1,  // break lines at blanks to fit the width; "\r\n", "\n", "\r" break too
  tfRight = 0x2,
  tfCenter = 0x4,
  tfVerticalCenter = 0x8,  // with tfSingleLine only
  tfBottom = 0x10,         // with tfSingleLine only
  tfSingleLine = 0x20,     // one line whatever the text holds
  tfNoPrefix = 0x40,       // "&" is an ordinary character
  tfExpandTabs = 0x80,     // tab stops every 8 average character widths
  tfNoClip = 0x100,
  tfCalcRect = 0x200,  // measure only: widen/lengthen the rectangle, draw nothing
  tfCondense = 0x400,  // a text too wide for the rectangle is drawn in a narrowed face
  // A text cut by the rectangle says so: a line wider than it, and the last line it shows
  // whole when more lines follow, end in "…"; lines below that one are not drawn. A text
  // that fits is drawn as without the flag.
  tfEndEllipsis = 0x800,
};
Q_DECLARE_FLAGS(TTextFormats, TTextFormatFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTextFormats)

// Drawing surface in the classic pixel model over a QPainter. All drawing is aliased
// and in whole pixels; the painter's own pen, brush, font, clip and hints are left as
// they were after every operation. Colours resolve (system colours through the
// application palette) at the moment of drawing.
//
// Pixel rules:
// - A 1-pixel pen covers exactly the pixels of the coordinates: a line from A to B covers
//   A and every pixel up to, but not including, B. Polyline is a chain of such lines, so
//   it leaves out its final point.
// - A pen W > 1 pixels wide is centred on the coordinates: a horizontal line at y covers
//   rows y - W/2 .. y - W/2 + W - 1 (integer division), and a segment covers both its
//   end points plus W/2 pixels beyond each (square caps, so chained segments join fully).
// - Text is drawn in Font with Font.Color; TextOut and the positional TextRect paint the
//   text's background with the brush when Brush.Style is bsSolid; the formatting
//   TextRect paints the text only (transparent).
class TCanvas {
public:
  explicit TCanvas(QPainter& painter);     // draws through painter; does not own it
  explicit TCanvas(QPaintDevice* device);  // owns a painter on device for its lifetime
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush& Brush() { return m_brush; }
  TPen& Pen() { return m_pen; }
  TFont& Font() { return m_font; }
  const TBrush& Brush() const { return m_brush; }
  const TPen& Pen() const { return m_pen; }
  const TFont& Font() const { return m_font; }

  // Fills Left..Right-1 x Top..Bottom-1 with the brush (nothing for bsClear).
  void FillRect(const TRect& rect);
  // Brush-filled rectangle outlined with the pen on its outermost pixels.
  void Rectangle(const TRect& rect);

  QPoint PenPos() const { return m_penPos; }
  void MoveTo(int x, int y) { m_penPos = QPoint(x, y); }
  void LineTo(int x, int y);  // leaves out (x, y) with a 1-pixel pen; moves PenPos
  void Polyline(std::span<const QPoint> points);
  void Polyline(std::initializer_list<QPoint> points) {
    Polyline(std::span<const QPoint>(points.begin(), points.size()));
  }

  QSize TextExtent(const QString& text) const;  // advance width x line height
  int TextWidth(const QString& text) const { return TextExtent(text).width(); }
  int TextHeight(const QString& text) const { return TextExtent(text).height(); }
  // The most characters a line `width` pixels wide can show: each that draws anything
  // moves the pen on by a pixel or more, and the slack covers combining marks, which
  // ride on another. Callers cut longer texts to this before measuring or drawing.
  static qsizetype MaxCharsShown(int width) { return 4 * qsizetype{qMax(width, 0)} + 64; }
  // Text whose top-left is (x, y), drawn as it stands (no prefix, no tab expansion).
  void TextOut(int x, int y, const QString& text);
  // Fills rect with the brush (when bsSolid), then TextOut at (x, y) clipped to rect.
  void TextRect(const TRect& rect, int x, int y, const QString& text);
  // Formatted text inside rect (see TTextFormatFlag). Unless tfNoPrefix, "&x" draws x
  // underlined (the first such only), "&&" draws "&", a final lone "&" is dropped.
  // With tfCalcRect only rect is changed: Right to Left + widest line, Bottom to Top +
  // lines x line height.
  void TextRect(TRect& rect, const QString& text, TTextFormats format);
  // Whether TextRect would show all of `text` in `rect` (no line cut off below or at the
  // right), in the canvas's font.
  bool TextFits(const TRect& rect, const QString& text, TTextFormats format) const;

  // `width` one-pixel rings inside rect, each with its top and left edges in topLeft and
  // its bottom and right edges in bottomRight (the top-right and bottom-left corner
  // pixels take bottomRight); rect shrinks by one pixel on every side per ring.
  void Frame3D(TRect& rect, TColor topLeft, TColor bottomRight, int width);

  // The whole image scaled on both axes into rect, nearest pixel (no smoothing).
  void StretchDraw(const TRect& rect, const QImage& image);
  void Draw(int x, int y, const QImage& image);
  // The dotted focus frame, XOR-ed on every other pixel of the rectangle's outer ring:
  // drawing it twice restores the pixels. Raster devices only.
  void DrawFocusRect(const TRect& rect);

private:
  void DrawSegment(QPoint from, QPoint to);

  std::unique_ptr<QPainter> m_ownedPainter;
  QPainter* m_painter;
  TBrush m_brush;
  TPen m_pen;
  TFont m_font;
  QPoint m_penPos;
};
