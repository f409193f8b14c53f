#include "TPictureCell.h"

#include "EInvalidGraphic.h"
#include "QtConversions.h"
#include "TBitmapReader.h"
#include "TCanvas.h"
#include "TField.h"
#include "TPictureCellLayout.h"

#include <exception>

QString TPictureCell::UnreadableText(const QString& gridText) {
  // Short enough for a column of the default width: the kind stays readable, the question
  // mark sets it apart from the plain text shown while pictures are off.
  if (gridText.endsWith(QLatin1Char(')'))) return gridText.chopped(1) + QStringLiteral("?)");
  return gridText + QLatin1Char('?');
}

QImage TPictureCell::Decode(const TField& field) {
  if (field.IsNull()) return QImage();
  const TBitmapReader reader(field.AsBytes());
  if (reader.IsEmpty() || !reader.HasPicture()) return QImage();
  QImage image = ToQImage(reader);
  if (image.isNull()) throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
  return image;
}

void TPictureCell::PaintImage(TCanvas& canvas, const TRect& cell, const QImage& image,
                              bool unreadable, const QString& gridText) {
  canvas.FillRect(cell);
  if (unreadable) {
    TRect textRect = cell.Inflated(-2, 0);
    canvas.TextRect(textRect, UnreadableText(gridText),
                    TTextFormats(tfSingleLine) | tfVerticalCenter | tfNoPrefix);
    return;
  }
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
  const TRect target = TPictureCellLayout::Target(cell, image.width(), image.height());
  if (target.IsEmpty()) return;  // too flat to leave anything inside the margin
  canvas.StretchDraw(target, image);
}

void TPictureCell::Paint(TCanvas& canvas, const TRect& cell, const TField& field,
                         TCellShow show) const {
  if (!show.images) return;
  QImage image;
  bool unreadable = false;
  try {
    image = Decode(field);
  } catch (const std::exception&) {
    unreadable = true;
  }
  PaintImage(canvas, cell, image, unreadable, unreadable ? field.GridText() : QString());
}
