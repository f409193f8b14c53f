/*
 * Splits null from non-null values for kinds that keep the default step, and picks each column's
 * writer by its kind.
 */
#include "THTMLCellWriter.h"

#include "TField.h"
#include "TGridLook.h"

bool THTMLCellWriter::Write(const TFieldValue& value, std::string& out) {
  // A null of any kind is an empty cell: no invented 0 or 30 December 1899.
  if (value.IsNull()) {
    AddNull();
    return false;
  }
  AppendContent(value, out);
  // Unless a kind overrides this, its text is assumed to need the escaping scan.
  return true;
}

std::unique_ptr<THTMLCellWriter> THTMLCellWriter::For(TCellKind kind, const TField& field,
                                                      THTMLCellContext& context) {
  switch (kind) {
    // With no writer the column keeps its cells, filled with the filler, and takes no picture
    // number.
    case ckPicture: return context.look->ShowImages() ? PictureWriter(field, context) : nullptr;
    case ckDecimal: return DecimalWriter(field, context);
    case ckInteger: return IntegerWriter(field, context);
    case ckDateTime: return DateTimeWriter(field, context);
    case ckMemo: return context.look->ShowMemoText() ? TextWriter(field, context) : nullptr;
    case ckBoolean: return BooleanWriter(field, context);
    case ckText: break;
  }
  return TextWriter(field, context);
}
