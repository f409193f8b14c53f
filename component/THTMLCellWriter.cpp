#include "THTMLCellWriter.h"

#include "TField.h"

bool THTMLCellWriter::Write(const TField& field, std::string& out) {
  // A null of any kind is an empty cell: no invented 0 or 30 December 1899.
  if (field.IsNull()) {
    AddNull();
    return false;
  }
  AppendContent(out);
  return true;
}
