#pragma once
#include "TDataCell.h"

#include <QImage>
#include <QString>

// Blob, graphic, OLE and typed-binary fields, read as Windows bitmaps (an 8-byte
// graphic header in front is skipped). While ShowImages is off the grid keeps the
// platform's painting and the export cell is empty.
//
// On screen the picture is scaled into its cell (see TPictureCellLayout) over the cell
// filled with the canvas's current brush (the column's colour, or the highlight colour
// on a highlighted cell). Empty or null content and a bitmap with no pixels leave the
// filled cell. Bytes that cannot be read as a bitmap are not an error here: a paint
// runs on every repaint, and an error box per repaint would make the program unusable.
// The cell then shows the field's grid text with a question mark before its closing
// parenthesis ("(Graphic?)"), in the canvas's font. Nothing is cached: the cell always
// shows the stored bytes.
//
// In the export each picture is written beside the document as a BMP file named after
// the document's stem, the record number and, from a row's second picture column on,
// the column's place among them; the cell holds its IMG tag, as high as the grid's
// rows. Bytes that are not a bitmap stop the export with the bitmap reader's error.
class TPictureCell : public TDataCell {
public:
  TCellKind Kind() const override { return ckPicture; }
  void Paint(TCanvas& canvas, const TRect& cell, const TField& field,
             TCellShow show) const override;

  // The marker text shown for unreadable bytes.
  static QString UnreadableText(const QString& gridText);

  // The field's picture: a null image for blank content; throws what the bitmap reader
  // throws (EReadError, EInvalidGraphic) for unreadable bytes, and EInvalidGraphic
  // "Bitmap image is not valid" when the header reads but the pixels do not decode.
  static QImage Decode(const TField& field);

private:
  // `image` null means blank; `unreadable` shows the marker with `gridText`.
  static void PaintImage(TCanvas& canvas, const TRect& cell, const QImage& image, bool unreadable,
                         const QString& gridText);
};
