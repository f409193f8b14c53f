#pragma once
#include "FormatSettings.h"
#include "TCellKind.h"
#include "TFieldValue.h"

#include <QString>
#include <memory>
#include <string>

class TField;
class TGridLook;
class THTMLPictureFiles;

// What one export run offers the cell writers of its columns. Made once per run; the
// record number is the run's own counter, read by a writer at every cell.
struct THTMLCellContext {
  std::shared_ptr<const FormatSettings> formatSettings;  // the regional settings of the run
  bool summing = false;  // baSum: data cells add to their column's sum
  // The run's settings: whether pictures and memos are shown, the rows' height.
  const TGridLook* look = nullptr;
  const long long* recordNumber = nullptr;  // the data rows written so far
  // Picture columns taken so far in display order: a picture writer takes the next one,
  // which tells apart the picture files of one row.
  int pictureColumns = 0;
  // Where picture files are written; set when a run starts.
  THTMLPictureFiles* pictureFiles = nullptr;
};

// The export's half of a cell kind for one column during one run: the content text of
// a record's cell, from the value the run hands in, and, under baSum, of the section's
// sum cell. The column's field describes the value (its kind, display format, words);
// the writer never reads a value through the field. Made for the
// column's kind once per run (For), so whatever a kind works out once (a parsed display
// format, the currency form) lives here and every cell costs one call. Each kind's
// writer has a file of its own (THTML<Kind>Writer.cpp); the grid's painting of the
// same kind is its TDataCell.
//
// Texts are appended as UTF-8 and as values, unescaped: the export escapes them where
// they were written (unless HTMLRawValues), except a kind whose content is markup of the
// export's own. An empty text means an empty cell (the export puts the filler into an
// empty data cell, never into a sum cell). A null value never reaches AppendContent: its
// cell is the filler, and the writer only hears of it through AddNull (see Write).
class THTMLCellWriter {
public:
  virtual ~THTMLCellWriter() = default;

  // The writer for one column of `kind` showing `field`, for one run; null when every
  // cell of the column is empty in this run (pictures while ShowImages is off, memos
  // while ShowMemoText is off). The context outlives the writer.
  static std::unique_ptr<THTMLCellWriter> For(TCellKind kind, const TField& field,
                                              THTMLCellContext& context);

  // True when AppendContent writes tags (a picture's IMG), which must not be escaped.
  virtual bool WritesMarkup() const { return false; }

  // The cell of a record whose value in the column is `value`: AddNull for a null value
  // (an empty cell), else AppendContent. A kind that learns whether the value is null
  // only by reading it overrides this to read the value once per cell. Gives false when
  // what it appended is known to hold none of the bytes the document escapes (a stored
  // number's digits, in a form whose texts hold none), so the export need not look; true
  // otherwise.
  virtual bool Write(const TFieldValue& value, std::string& out);

  // The record's value is null: under baSum it counts as 0 in the sum.
  virtual void AddNull() {}

  // The cell's content, for a value that is not null. Raises what reading the value
  // raises (a picture that is no bitmap, a picture file that cannot be written);
  // whatever was appended to out before then is the caller's to drop.
  virtual void AppendContent(const TFieldValue& value, std::string& out) = 0;
  // The sum cell's content: empty for kinds that do not sum.
  virtual void AppendSum(std::string& /*out*/) const {}
  // A new section starts: nothing added yet.
  virtual void ResetSum() {}

private:
  // Memos write as text does.
  static std::unique_ptr<THTMLCellWriter> TextWriter(const TField&, THTMLCellContext&);
  static std::unique_ptr<THTMLCellWriter> BooleanWriter(const TField&, THTMLCellContext&);
  static std::unique_ptr<THTMLCellWriter> IntegerWriter(const TField&, THTMLCellContext&);
  static std::unique_ptr<THTMLCellWriter> DecimalWriter(const TField&, THTMLCellContext&);
  static std::unique_ptr<THTMLCellWriter> DateTimeWriter(const TField&, THTMLCellContext&);
  static std::unique_ptr<THTMLCellWriter> PictureWriter(const TField&, THTMLCellContext&);
};
