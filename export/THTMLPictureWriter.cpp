#include "THTMLCellWriter.h"

#include "TBitmapReader.h"
#include "TField.h"
#include "TGridLook.h"
#include "THTMLPictureFiles.h"
#include "THTMLText.h"

namespace {

class TPictureWriter : public THTMLCellWriter {
public:
  TPictureWriter(const TField& field, THTMLCellContext& context)
      : m_field(field), m_context(context), m_ordinal(++context.pictureColumns) {}

  bool WritesMarkup() const override { return true; }

  void AppendContent(const TFieldValue& value, std::string& out) override {
    const QByteArray content = m_field.AsBytes(value);
    if (content.isEmpty()) return;
    const TBitmapReader bitmap(content);  // raises for content that is not a BMP
    if (bitmap.IsEmpty() || !bitmap.HasPicture()) return;
    const int rowHeight = m_context.look->DefaultRowHeight();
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

std::unique_ptr<THTMLCellWriter> THTMLCellWriter::PictureWriter(const TField& field,
                                                                THTMLCellContext& context) {
  return std::make_unique<TPictureWriter>(field, context);
}
