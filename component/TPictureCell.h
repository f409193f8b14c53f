#pragma once
#include "TRect.h"

#include <QImage>
#include <QString>

class TCanvas;
class TField;

// Paints a picture-kind field's value scaled into its cell (see TPictureCellLayout),
// over the cell filled with the canvas's current brush (the column's colour, or the
// highlight colour on a highlighted cell).
//
// The field's bytes are read as a Windows bitmap (an 8-byte graphic header in front is
// skipped). Empty or null content and a bitmap with no pixels leave the filled cell.
// Bytes that cannot be read as a bitmap are not an error here: a paint runs on every
// repaint, and an error box per repaint would make the program unusable. The cell then
// shows the field's grid text followed by " cannot be read", in the canvas's font.
class TPictureCell {
 public:
  enum Outcome { Drawn, Blank, Unreadable };

  // Decodes the field's value (no caching: the cell always shows the stored bytes).
  static Outcome Paint(TCanvas& canvas, const TRect& cell, const TField& field);
  // The same with the decoding done: `image` null means blank; `unreadable` shows the
  // marker with `gridText`.
  static Outcome Paint(TCanvas& canvas, const TRect& cell, const QImage& image,
                       bool unreadable, const QString& gridText);

  // The marker text shown for unreadable bytes.
  static QString UnreadableText(const QString& gridText);

  // The field's picture: a null image for blank content; throws what the bitmap reader
  // throws (EReadError, EInvalidGraphic) for unreadable bytes, and EInvalidGraphic
  // "Bitmap image is not valid" when the header reads but the pixels do not decode.
  static QImage Decode(const TField& field);
};
