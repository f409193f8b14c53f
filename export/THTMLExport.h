#pragma once
#include "TCellKind.h"
#include "TColor.h"
#include "TAlignment.h"
#include "TFieldType.h"
#include "TFieldValue.h"
#include "TFont.h"
#include "THTMLBreakAction.h"
#include "THTMLBreakRule.h"
#include "THTMLCellWriter.h"
#include "TGridLook.h"
#include "THTMLOutput.h"
#include "THTMLPictureFiles.h"
#include "TOutputGuard.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TDBGridColumns;
class TExportProgress;
class TField;
class TRowSource;

// One grid column as the export sees it, in display order. Colours and fonts are set
// only when they are the column's own values: a value that follows the grid is not
// written to the document at all. `alignment` is the column's effective alignment.
struct THTMLExportColumn {
  // A field of the run's row source, which describes the column's values (its Index is
  // their place in a record); a column without a field exports empty cells.
  const TField* field = nullptr;
  TCellKind kind = ckText;
  int width = 64;
  TAlignment alignment = taLeftJustify;
  std::optional<TColor> color;
  std::optional<TFont> font;
  QString titleCaption;
  // Whether the caption is the user's own (set on the column's title): then it is
  // markup, as the title is. A caption that follows the field's name comes from the
  // database and is written as text, escaped unless the settings ask for raw values.
  bool titleCaptionOwn = false;
  std::optional<TColor> titleColor;
  std::optional<TFont> titleFont;
};

// One run of the HTML export over a row source: the document head, one table
// section per break-key run (opening element, header row, a row per record, sum row
// under baSum), the closing lines, and a BMP file beside the document per picture.
// The head declares UTF-8, the encoding every text is written in. Field values (data and
// sum cells) and captions that come from the field's name are escaped as document text
// unless the settings ask for raw values; the title and the captions the user set go in
// as given. Attribute values (a font's FACE among them) are always escaped. A null value of any
// kind is an empty cell. An error raised while a cell's content is worked out gets, as its second
// line, the field and the record (counting from 1) it happened in.
//
// Nothing is written over the files the source reads from: a document or picture path
// that is one of them (by file identity) stops the run with "Cannot write '<path>': it
// is the database file '<file>'" before the file is opened.
//
// The document and the pictures take their names only when the run is complete: an
// error or a stop leaves the document and pictures of an earlier run as they were (a
// document streamed to a descriptor has the lines written before the stop).
//
// Run() reads the source once, from its first record to its last, and knows nothing
// else of it: a source that is a dataset some grid shows is left on its last record,
// and keeping the grid's record is the caller's (TRecordReturn). On every path
// (success or error) it ends the files, closes the source (once opened) and sets the
// default pointer, in that order; the first error is the one raised.
class THTMLExport {
public:
  // `rows` and `look` are read while the run lives, never copied; `toRGB` resolves
  // system colours.
  THTMLExport(TRowSource& rows, const TGridLook& look, std::vector<THTMLExportColumn> columns,
              QString outputPath, TColorToRGB toRGB = ClassicColorToRGB);
  ~THTMLExport();
  THTMLExport(const THTMLExport&) = delete;
  THTMLExport& operator=(const THTMLExport&) = delete;

  // Called with true before the walk (hourglass) and false at the end of the
  // clean-up (the default pointer); may be empty.
  std::function<void(bool busy)> SetBusyPointer;
  // Told of the run's start and of each data row; may stop it by raising. May be null.
  TExportProgress* Progress = nullptr;
  // An open descriptor (standard output) that takes the document instead of the file at
  // the output path, which then only places and names the pictures; -1 for the file.
  // The descriptor is written to and left open.
  int DocumentDescriptor = -1;
  // Where a reader of the document finds the pictures' folder, as a URL's text ending in
  // "/": it goes before each picture's file name in IMG SRC. Empty for the document's own
  // folder, where they lie. A document streamed to a descriptor has no folder of its own.
  QString PictureLink;

  void Run();

  // The output path of the look's HTMLFileName (OutputPath); when there is none, `say`
  // gets "Invalid FileName/Directory" and the result is nothing.
  static std::optional<QString> DocumentPath(const TGridLook& look,
                                             const std::function<void(const QString&)>& say);

  // An export of a look that nothing shows (the tool's): writes the document of `rows`
  // with `columns` to the DocumentPath, its pictures named after `pictureLink` (see
  // PictureLink). False, with nothing written, when there is none (after the message) or
  // the source is not available.
  static bool WriteDocument(TRowSource& rows, const TGridLook& look, const TDBGridColumns& columns,
                            TColorToRGB toRGB, const std::function<void(const QString&)>& say,
                            TExportProgress* progress, int documentDescriptor,
                            const QString& pictureLink = QString());

  // One export column per grid column, in display order: a colour or font only where it
  // is the column's or title's own, the effective alignment and width.
  static std::vector<THTMLExportColumn> ColumnsOf(const TDBGridColumns& columns);

  // The HTML colour value of a colour ("FF0000" for clRed); system colours are resolved
  // by `toRGB`.
  static QByteArray HTMLColorText(TColor color, TColorToRGB toRGB);

  // The output path of an HTMLFileName, resolved once against the working directory
  // (lexically, "." and ".." folded, a trailing "/" kept), which stays as it is. Gives
  // nothing when the file-name part is empty, or when the name holds a "/" and its
  // directory is not one that can be entered: the caller reports "Invalid
  // FileName/Directory".
  static std::optional<QString> OutputPath(const QString& fileName);
  // Lexical resolution alone (no file system access), for the rule above.
  static QString ResolvePath(const QString& fileName, const QString& workingDirectory);

private:
  struct TPlan;
  void Plan();
  // Refuses, before anything is opened, a document or an existing picture file that is
  // one of the source's own files.
  void CheckOutputs();
  void Walk();
  void WriteHead();
  void WriteTableOpen();
  void WriteHeaderRow();
  void WriteDataRow(std::span<const TFieldValue> values);
  void WriteTableEnd();
  // Writes one cell of the sum row (data rows join their cells in WriteDataRow).
  void WriteSumCell(const TPlan& plan);
  QString BreakKeyOf(std::span<const TFieldValue> values) const;

  TRowSource& m_rows;
  bool m_reading = false;  // the source was opened, so it is closed at the end
  const TGridLook& m_look;
  TColorToRGB m_toRGB;
  std::vector<THTMLExportColumn> m_columns;
  QString m_outputPath;
  QString m_outputDirPrefix;  // the output path up to its last "/"
  QString m_pictureStem;

  TOutputGuard m_guard;  // the source's files, which no output may overwrite
  THTMLPictureFiles m_pictureFiles;
  THTMLOutput m_out;
  std::vector<TPlan> m_plans;  // one per grid column
  QStringList m_leftOut;       // a warning per column the width rule leaves out
  QByteArray m_tableOpen;      // the opening element line, CR LF included
  QByteArray m_headerRow;      // the whole header row, CR LF included
  std::string m_dataRowOpen;   // "<TR>" CR LF and the first shown cell's opening lines
  long long m_recordNumber = 0;
  THTMLBreakRule m_break;
  const TField* m_breakField = nullptr;
  QString m_breakKey;
  THTMLCellContext m_cellContext;  // what the columns' writers read of this run
};
