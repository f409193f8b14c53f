#include "THTMLExport.h"

#include "Exception.h"
#include "TDBGridColumns.h"
#include "TRowSource.h"
#include "TField.h"
#include "THTMLCellWriter.h"
#include "THTMLText.h"
#include "TExportProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstring>
#include <exception>

// Everything a column needs per cell, worked out once per run so the record loop only
// appends bytes.
struct THTMLExport::TPlan {
  bool narrow = false;
  bool hasFont = false;
  bool escape = false;  // the content is a value, escaped where it is written
  const TField* field = nullptr;
  qsizetype valueIndex = 0;  // the field's value in a record of the source
  QByteArray tdOpen;         // "<TD ...>" CR LF
  QByteArray fontOpen;       // "<FONT ...>" CR LF, then the style tags
  QByteArray
      cellClose;  // CR LF, or the closing style tags, CR LF, "</FONT>" CR LF; then "</TD>" CR LF
  // The column's kind at work for this run; null for a column whose cells are all empty
  // (no field, or a kind switched off).
  std::unique_ptr<THTMLCellWriter> writer;
  // A data row is written as a run of joined pieces, one append between two contents:
  // this cell's end and the next shown cell's opening lines (or the row's end), after a
  // content and after the filler.
  std::string closeThenNext;
  std::string fillerThenNext;
  size_t openSize = 0;  // the bytes of tdOpen and fontOpen before the content
  size_t fontSize = 0;  // the bytes of fontOpen
};

namespace {

constexpr char kCrLf[] = "\r\n";
// The filler's line and the cell's end, as an empty data cell has them.
constexpr std::string_view kFillerCell("&nbsp; \r\n</TD>\r\n");
static_assert(kFillerCell.substr(0, 7) == std::string_view(THTMLText::kFiller, 7));

QByteArray ColorAttribute(TColor color, TColorToRGB toRGB) {
  return "#" + THTMLExport::HTMLColorText(color, toRGB);
}

QByteArray AlignText(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return QByteArrayLiteral("RIGHT");
    case taCenter: return QByteArrayLiteral("CENTER");
    default: return QByteArray();
  }
}

QByteArray FontLine(const TFont& font, TColorToRGB toRGB) {
  QByteArray line = "<FONT";
  THTMLText::AppendAttribute(line, "COLOR", ColorAttribute(font.Color(), toRGB));
  THTMLText::AppendAttribute(line, "SIZE", THTMLText::FontSize(font.Size()));
  THTMLText::AppendAttribute(line, "FACE", font.Name().toUtf8());
  line += '>';
  return line;
}

// A caption that follows the field's name is text from the database, as a value is.
QByteArray CaptionText(const THTMLExportColumn& column, bool rawValues) {
  const QByteArray caption = column.titleCaption.toUtf8();
  if (column.titleCaptionOwn || rawValues || !THTMLText::HoldsSpecial(caption)) return caption;
  std::string text(caption.constData(), static_cast<size_t>(caption.size()));
  THTMLText::EscapeFrom(text, 0);
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsFiller(std::string_view content) {
  return content.size() == 7 && std::memcmp(content.data(), THTMLText::kFiller, 7) == 0;
}

void Append(std::string& out, const QByteArray& bytes) {
  out.append(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A record's value at `index`; a null one where the record has none (a source with no
// current record, or fewer values than fields).
const TFieldValue kNullValue;
const TFieldValue& ValueAt(std::span<const TFieldValue> values, qsizetype index) {
  return static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)]
                                                    : kNullValue;
}

// Runs one clean-up step; a failure is kept only when no earlier one was.
template <typename F>
void CleanupStep(std::exception_ptr& first, F&& step) {
  try {
    step();
  } catch (...) {
    if (!first) first = std::current_exception();
  }
}

}  // namespace

THTMLExport::THTMLExport(TRowSource& rows, const TGridLook& look,
                         std::vector<THTMLExportColumn> columns, QString outputPath,
                         TColorToRGB toRGB)
    : m_rows(rows), m_look(look), m_toRGB(toRGB), m_columns(std::move(columns)),
      m_outputPath(std::move(outputPath)) {
  const int slash = m_outputPath.lastIndexOf(QLatin1Char('/'));
  m_outputDirPrefix = m_outputPath.left(slash + 1);
  m_pictureStem = THTMLText::PictureStem(m_outputPath.mid(slash + 1));
}

THTMLExport::~THTMLExport() = default;

std::vector<THTMLExportColumn> THTMLExport::ColumnsOf(const TDBGridColumns& grid) {
  std::vector<THTMLExportColumn> columns;
  columns.reserve(static_cast<size_t>(grid.Count()));
  for (int i = 0; i < grid.Count(); ++i) {
    const TColumn* column = grid.Items(i);
    THTMLExportColumn c;
    c.field = column->Field();
    c.kind = c.field ? CellKindOf(c.field->DataType()) : ckText;
    c.width = column->Width();
    c.alignment = column->Alignment();
    if (column->IsColorStored()) c.color = column->Color();
    if (column->IsFontStored()) c.font = column->Font();
    const TColumnTitle* title = column->Title();
    c.titleCaption = title->Caption();
    c.titleCaptionOwn = title->IsCaptionStored();
    if (title->IsColorStored()) c.titleColor = title->Color();
    if (title->IsFontStored()) c.titleFont = title->Font();
    columns.push_back(std::move(c));
  }
  return columns;
}

QByteArray THTMLExport::HTMLColorText(TColor color, TColorToRGB toRGB) {
  return THTMLText::ColorHex(IsSystemColor(color) ? toRGB(color) : color);
}

QString THTMLExport::ResolvePath(const QString& fileName, const QString& workingDirectory) {
  const QString joined = fileName.startsWith(QLatin1Char('/'))
                             ? fileName
                             : workingDirectory + QLatin1Char('/') + fileName;
  // Folded by hand rather than with QDir::cleanPath, which would drop a trailing "/"
  // and so turn "dir/" (no file name) into a file called "dir".
  const QStringList parts = joined.split(QLatin1Char('/'));
  QStringList kept;
  for (int i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part == QLatin1String(".") || (part.isEmpty() && !last)) continue;
    if (part == QLatin1String("..")) {
      if (!kept.isEmpty()) kept.removeLast();
      continue;
    }
    kept << part;
  }
  return QLatin1Char('/') + kept.join(QLatin1Char('/'));
}

std::optional<QString> THTMLExport::OutputPath(const QString& fileName) {
  const QString full = ResolvePath(fileName, QDir::currentPath());
  const int slash = full.lastIndexOf(QLatin1Char('/'));
  if (slash + 1 >= full.size()) return std::nullopt;
  // The directory must be there and searchable, as making it current would require; it
  // is only looked at, never made current.
  if (fileName.contains(QLatin1Char('/'))) {
    const QFileInfo dir(slash == 0 ? QStringLiteral("/") : full.left(slash));
    if (!dir.isDir() || !dir.isExecutable()) return std::nullopt;
  }
  return full;
}

std::optional<QString> THTMLExport::DocumentPath(const TGridLook& look,
                                                 const std::function<void(const QString&)>& say) {
  std::optional<QString> path = OutputPath(look.HTMLFileName());
  if (!path) say(QStringLiteral("Invalid FileName/Directory"));
  return path;
}

bool THTMLExport::WriteDocument(TRowSource& rows, const TGridLook& look,
                                const TDBGridColumns& columns, TColorToRGB toRGB,
                                const std::function<void(const QString&)>& say,
                                TExportProgress* progress, int documentDescriptor,
                                const QString& pictureLink) {
  const std::optional<QString> path = DocumentPath(look, say);
  if (!path || !rows.Available()) return false;
  THTMLExport run(rows, look, ColumnsOf(columns), *path, toRGB);
  run.Progress = progress;
  run.DocumentDescriptor = documentDescriptor;
  run.PictureLink = pictureLink;
  run.Run();
  return true;
}

void THTMLExport::Run() {
  std::exception_ptr first;
  m_reading = false;
  try {
    m_break = THTMLBreakRule::Parse(m_look.HTMLBreak());
    if (SetBusyPointer) SetBusyPointer(true);
    m_recordNumber = 0;
    Plan();
    CheckOutputs();
    m_pictureFiles.Start(m_outputDirPrefix, m_pictureStem, &m_guard, PictureLink);
    if (DocumentDescriptor >= 0) {
      m_out.Attach(DocumentDescriptor);
      if (Progress) Progress->Started(QStringLiteral("standard output"), m_rows);
    } else {
      m_out.Create(m_outputPath);
      if (Progress) Progress->Started(m_outputPath, m_rows);
    }
    if (Progress)
      for (const QString& warning : m_leftOut) Progress->Warned(warning);
    Walk();
    // Everything is written before anything takes its place: the pictures, then the
    // document that names them.
    m_out.Flush();
    m_pictureFiles.Commit();
    m_out.Commit();
  } catch (...) {
    first = std::current_exception();
  }
  // A run that did not complete leaves the earlier document and pictures as they were.
  if (first) CleanupStep(first, [&] { m_out.Abandon(); });
  m_pictureFiles.Close();
  // What the reading holds (a database lock) goes now, not when the source does.
  if (m_reading) m_rows.Close();
  CleanupStep(first, [&] {
    if (SetBusyPointer) SetBusyPointer(false);
  });
  if (first) std::rethrow_exception(first);
}

void THTMLExport::CheckOutputs() {
  m_guard = TOutputGuard(m_rows.SourceFiles());
  if (m_guard.IsEmpty()) return;
  m_guard.Check(m_outputPath);
  if (m_cellContext.pictureColumns == 0) return;
  // Picture files are named as their records come, each checked before it is opened;
  // those already there are checked now too, so that a clash stops the export before
  // it has written anything.
  const QString prefix = m_pictureStem + QLatin1Char('_');
  const QFileInfoList entries =
      QDir(m_outputDirPrefix).entryInfoList(QDir::Files | QDir::System | QDir::Hidden);
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    if (name.startsWith(prefix) && name.endsWith(QLatin1String(".bmp")))
      m_guard.Check(entry.filePath());
  }
}

void THTMLExport::Plan() {
  std::vector<int> widths;
  widths.reserve(m_columns.size());
  for (const auto& column : m_columns) widths.push_back(column.width);
  const auto layout =
      THTMLText::Widths(widths, m_look.HTMLTableWidth(), m_look.HTMLRelativeWidth());
  const QByteArray unit = m_look.HTMLRelativeWidth() ? QByteArrayLiteral("%") : QByteArray();

  m_tableOpen = "<TABLE";
  THTMLText::AppendAttribute(m_tableOpen, "WIDTH",
                             QByteArray::number(m_look.HTMLTableWidth()) + unit);
  THTMLText::AppendAttribute(m_tableOpen, "BORDER", m_look.HTMLBorder());
  THTMLText::AppendAttribute(m_tableOpen, "CELLSPACING", m_look.HTMLCellSpacing());
  THTMLText::AppendAttribute(m_tableOpen, "CELLPADDING", m_look.HTMLCellPadding());
  THTMLText::AppendAttribute(m_tableOpen, "COLS", layout.shownCount);
  // The colour value itself is compared: an RGB value that happens to equal the
  // button face is still written.
  if (m_look.Color() != clBtnFace)
    THTMLText::AppendAttribute(m_tableOpen, "BGCOLOR", ColorAttribute(m_look.Color(), m_toRGB));
  m_tableOpen += ">\r\n";

  // The regional settings are taken once for the whole run.
  m_cellContext.formatSettings = FormatSettings::Current();
  m_cellContext.summing = m_look.HTMLBreakAction() == baSum;
  m_cellContext.look = &m_look;
  m_cellContext.recordNumber = &m_recordNumber;
  m_cellContext.pictureColumns = 0;
  m_cellContext.pictureFiles = &m_pictureFiles;
  m_headerRow = "<TR>\r\n";
  m_plans.clear();
  m_plans.resize(m_columns.size());
  for (size_t i = 0; i < m_columns.size(); ++i) {
    const THTMLExportColumn& column = m_columns[i];
    TPlan& plan = m_plans[i];
    plan.narrow = layout.narrow[i];
    if (plan.narrow) {
      // Left out silently, a column looks lost: the user is told which and why.
      const QString name = column.field ? column.field->FieldName() : column.titleCaption;
      m_leftOut << QStringLiteral(
                       "Column \"%1\" is left out of the document: its width (%2%3) is not "
                       "more than 2% of HTMLTableWidth (%4)")
                       .arg(name, QString::number(layout.values[i]), QString::fromLatin1(unit),
                            QString::number(m_look.HTMLTableWidth()));
      continue;
    }
    const QByteArray align = AlignText(column.alignment);

    // Header cell.
    QByteArray th = "<TH";
    THTMLText::AppendAttribute(th, "WIDTH", QByteArray::number(layout.header[i]) + unit);
    if (column.titleColor)
      THTMLText::AppendAttribute(th, "BGCOLOR", ColorAttribute(*column.titleColor, m_toRGB));
    if (!align.isEmpty()) THTMLText::AppendAttribute(th, "ALIGN", align);
    m_headerRow += th + '>' + kCrLf;
    const QByteArray caption = CaptionText(column, m_look.HTMLRawValues());
    if (column.titleFont) {
      const TFontStyles style = column.titleFont->Style();
      m_headerRow += FontLine(*column.titleFont, m_toRGB) + kCrLf;
      m_headerRow +=
          THTMLText::HeaderStyled(caption, style.testFlag(fsBold), style.testFlag(fsItalic),
                                  style.testFlag(fsUnderline)) +
          kCrLf;
      m_headerRow += "</FONT>\r\n";
    } else {
      m_headerRow += caption + kCrLf;
    }
    m_headerRow += "</TH>\r\n";

    // Data and sum cells.
    plan.tdOpen = "<TD";
    if (column.color)
      THTMLText::AppendAttribute(plan.tdOpen, "BGCOLOR", ColorAttribute(*column.color, m_toRGB));
    if (!align.isEmpty()) THTMLText::AppendAttribute(plan.tdOpen, "ALIGN", align);
    plan.tdOpen += ">\r\n";
    if (column.font) {
      const TFontStyles style = column.font->Style();
      const bool bold = style.testFlag(fsBold);
      const bool italic = style.testFlag(fsItalic);
      const bool underline = style.testFlag(fsUnderline);
      plan.hasFont = true;
      plan.fontOpen = FontLine(*column.font, m_toRGB) + kCrLf +
                      THTMLText::DataStyleOpen(bold, italic, underline);
      plan.cellClose = THTMLText::DataStyleClose(bold, italic, underline) + kCrLf + "</FONT>\r\n";
    } else {
      plan.cellClose = kCrLf;
    }
    plan.cellClose += "</TD>\r\n";
    // Made in display order: a picture writer takes its place among the row's pictures.
    plan.field = column.field;
    if (column.field) plan.valueIndex = column.field->Index();
    if (column.field) plan.writer = THTMLCellWriter::For(column.kind, *column.field, m_cellContext);
    plan.escape = plan.writer && !plan.writer->WritesMarkup() && !m_look.HTMLRawValues();
  }
  m_headerRow += "</TR>\r\n";

  // Each shown cell's end joined to what follows it in a data row.
  constexpr std::string_view kRowEnd("</TR>\r\n");
  m_dataRowOpen = "<TR>\r\n";
  TPlan* previous = nullptr;
  auto join = [&previous, this](std::string_view next) {
    if (!previous) {
      m_dataRowOpen.append(next);
      return;
    }
    previous->closeThenNext.assign(previous->cellClose.constData(),
                                   static_cast<size_t>(previous->cellClose.size()));
    previous->closeThenNext.append(next);
    previous->fillerThenNext.assign(kFillerCell);
    previous->fillerThenNext.append(next);
  };
  for (TPlan& plan : m_plans) {
    if (plan.narrow) continue;
    std::string open(plan.tdOpen.constData(), static_cast<size_t>(plan.tdOpen.size()));
    if (plan.hasFont)
      open.append(plan.fontOpen.constData(), static_cast<size_t>(plan.fontOpen.size()));
    plan.openSize = open.size();
    plan.fontSize = plan.hasFont ? static_cast<size_t>(plan.fontOpen.size()) : 0;
    join(open);
    previous = &plan;
  }
  join(kRowEnd);
}

void THTMLExport::Walk() {
  WriteHead();
  WriteTableOpen();
  m_reading = true;
  m_rows.Open();
  bool more = m_rows.Next();
  // Taken once per record: every cell reads its value from here.
  std::span<const TFieldValue> values = m_rows.Values();
  m_breakField = nullptr;
  if (m_break.enabled) m_breakField = m_rows.FindField(m_break.fieldName);
  if (m_breakField && more) m_breakKey = BreakKeyOf(values);
  WriteHeaderRow();
  while (more) {
    WriteDataRow(values);
    more = m_rows.Next();
    values = m_rows.Values();
    ++m_recordNumber;
    if (Progress) Progress->Advanced(m_recordNumber);
    // After the last record there is no key to differ.
    if (m_breakField && more) {
      QString key = BreakKeyOf(values);
      if (key != m_breakKey) {
        WriteTableEnd();
        WriteTableOpen();
        WriteHeaderRow();
      }
      m_breakKey = std::move(key);
    }
    m_out.MaybeFlush();
  }
  WriteTableEnd();
  m_out.Line("</BODY>");
  m_out.Line("</HTML>");
}

QString THTMLExport::BreakKeyOf(std::span<const TFieldValue> values) const {
  return THTMLText::BreakKey(m_breakField->AsString(ValueAt(values, m_breakField->Index())),
                             m_break.start, m_break.length);
}

void THTMLExport::WriteHead() {
  const QByteArray title = m_look.HTMLTitle().toUtf8();
  m_out.Line("<HTML>");
  m_out.Line("<HEAD>");
  // Every text of the document is written as UTF-8; said first, before any of it.
  m_out.Line("  <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">");
  m_out.Line("  <TITLE>" + title + "</TITLE>");
  m_out.Line("</HEAD>");
  m_out.Line("");
  m_out.Line("<BODY>");
  m_out.Line("<CENTER><H1>" + title + "</H1></CENTER>");
}

void THTMLExport::WriteTableOpen() { m_out.Append(m_tableOpen); }

void THTMLExport::WriteHeaderRow() {
  m_out.Append(m_headerRow);
  if (m_look.HTMLBreakAction() == baSum)
    for (TPlan& plan : m_plans)
      if (plan.writer) plan.writer->ResetSum();
}

void THTMLExport::WriteSumCell(const TPlan& plan) {
  // The sum goes straight into the output after the opening lines; a failure ends the
  // output right after the previous cell (what a stream keeps).
  std::string& out = m_out.Buffer();
  const size_t cellStart = out.size();
  Append(out, plan.tdOpen);
  if (plan.hasFont) Append(out, plan.fontOpen);
  const size_t contentStart = out.size();
  try {
    if (plan.writer) plan.writer->AppendSum(out);
  } catch (...) {
    out.resize(cellStart);
    throw;
  }
  if (plan.escape) THTMLText::EscapeFrom(out, contentStart);
  Append(out, plan.cellClose);
}

// A data row's cells, each cell's end and the next one's opening lines appended together
// (joined in Plan). Contents are worked out cell by cell, each before its cell's first
// line is kept, so an unreadable picture ends the output right after the previous cell
// (what a stream keeps).
void THTMLExport::WriteDataRow(std::span<const TFieldValue> values) {
  std::string& out = m_out.Buffer();
  out.append(m_dataRowOpen);
  const TPlan* current = nullptr;
  try {
    for (TPlan& plan : m_plans) {
      if (plan.narrow) continue;
      current = &plan;
      const size_t contentStart = out.size();
      bool mayHoldSpecial;
      try {
        mayHoldSpecial = plan.writer && plan.writer->Write(ValueAt(values, plan.valueIndex), out);
      } catch (...) {
        // The output ends right after the previous cell.
        out.resize(contentStart - plan.openSize);
        throw;
      }
      if (plan.escape && mayHoldSpecial) THTMLText::EscapeFrom(out, contentStart);
      // An empty data cell holds the filler, which is never set in the column's font.
      const size_t size = out.size() - contentStart;
      if (size == 0 || IsFiller(std::string_view(out.data() + contentStart, size))) {
        out.resize(contentStart - plan.fontSize);
        out.append(plan.fillerThenNext);
      } else {
        out.append(plan.closeThenNext);
      }
    }
  } catch (Exception& e) {
    // The message alone names no place; the record counts from 1 in the walk's order.
    if (current && current->field)
      // One multi-argument arg(): a name holding "%2" must not be filled in again.
      e.SetWhere(QStringLiteral("In field \"%1\" of record %2")
                     .arg(current->field->FieldName(), QString::number(m_recordNumber + 1)));
    throw;
  }
  // With no shown cell the row's end came with its start.
}

void THTMLExport::WriteTableEnd() {
  if (m_look.HTMLBreakAction() == baSum) {
    m_out.Append(std::string_view("<TR>\r\n", 6));
    for (const TPlan& plan : m_plans) {
      if (plan.narrow) continue;
      WriteSumCell(plan);
    }
    m_out.Append(std::string_view("</TR>\r\n", 7));
  }
  m_out.Line("</TABLE><P>");
}
