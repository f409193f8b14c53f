#include "TPictureCell.h"

#include "EInvalidGraphic.h"
#include "TBitmapReader.h"
#include "TCanvas.h"
#include "TField.h"
#include "TPictureCellLayout.h"

#include <exception>

QString TPictureCell::UnreadableText(const QString& gridText) {
  return gridText + QStringLiteral(" cannot be read");
}

QImage TPictureCell::Decode(const TField& field) {
  if (field.IsNull()) return QImage();
  const TBitmapReader reader(field.AsBytes());
  if (reader.IsEmpty() || !reader.HasPicture()) return QImage();
  QImage image = reader.ToImage();
  if (image.isNull()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
  return image;
}

TPictureCell::Outcome TPictureCell::Paint(TCanvas& canvas, const TRect& cell, const QImage& image,
                                          bool unreadable, const QString& gridText) {
  canvas.FillRect(cell);
  if (unreadable) {
    TRect textRect = cell.Inflated(-2, 0);
    canvas.TextRect(textRect, UnreadableText(gridText),
                    TTextFormats(tfSingleLine) | tfVerticalCenter | tfNoPrefix);
    return Unreadable;
  }
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return Blank;
  const TRect target = TPictureCellLayout::Target(cell, image.width(), image.height());
  if (target.IsEmpty()) return Drawn;  // too flat to leave anything inside the margin
  canvas.StretchDraw(target, image);
  return Drawn;
}

TPictureCell::Outcome TPictureCell::Paint(TCanvas& canvas, const TRect& cell, const TField& field) {
  QImage image;
  bool unreadable = false;
  try {
    image = Decode(field);
  } catch (const std::exception&) {
    unreadable = true;
  }
  return Paint(canvas, cell, image, unreadable, unreadable ? field.GridText() : QString());
}
