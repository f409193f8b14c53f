#include "TPictureCell.h"

#include "EInvalidGraphic.h"
#include "TBitmapReader.h"
#include "TCanvas.h"
#include "TField.h"
#include "THTMLCellWriter.h"
#include "THTMLPictureFiles.h"
#include "THTMLText.h"
#include "TPictureCellLayout.h"

#include <exception>

namespace {

class TPictureWriter : public THTMLCellWriter {
public:
  TPictureWriter(const TField& field, THTMLCellContext& context)
      : m_field(field), m_context(context), m_ordinal(++context.pictureColumns) {}

  bool WritesMarkup() const override { return true; }

  void AppendContent(std::string& out) override {
    const QByteArray content = m_field.AsBytes();
    if (content.isEmpty()) return;
    const TBitmapReader bitmap(content);  // raises for content that is not a BMP
    if (bitmap.IsEmpty() || !bitmap.HasPicture()) return;
    const int rowHeight = m_context.rowHeight;
    const int width = THTMLText::PictureWidth(bitmap.Width(), bitmap.Height(), rowHeight);
    // Already a BMP file: written as it is, never decoded.
    const QByteArray bmp = bitmap.FileBytes();
    const std::string_view url = m_context.pictureFiles->Write(
        *m_context.recordNumber, m_ordinal, bmp.constData(), static_cast<size_t>(bmp.size()));
    // A relative URL, so that a document called "Q3 #1.htm" still finds "q3 #1_0.bmp".
    out.append("<IMG", 4);
    THTMLText::AppendAttribute(out, "SRC", url);
    THTMLText::AppendAttribute(out, "HEIGHT", rowHeight);
    THTMLText::AppendAttribute(out, "WIDTH", width);
    out += '>';
  }

private:
  const TField& m_field;
  const THTMLCellContext& m_context;
  int m_ordinal;  // this column's place among the row's picture columns, from 1
};

}  // namespace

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
  QImage image = reader.ToImage();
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

std::unique_ptr<THTMLCellWriter> TPictureCell::Writer(const TField& field,
                                                      THTMLCellContext& context) const {
  if (!context.showImages) return nullptr;
  return std::make_unique<TPictureWriter>(field, context);
}
