#pragma once
#include "THTMLBreakAction.h"
#include "THTMLExportSettings.h"

#include <QString>
#include <functional>

class TDBGridColumns;
class TDataSet;
class TExportProgress;

// The export's settings as a grid holds them, with their limits: the program's grid and
// the grid of an export that shows nothing (TExportGrid) hold them alike. Each grid
// adds what only it does: the file name's component name, and repainting when the
// image and memo flags change.
//
// Loading stored settings: HTMLTableWidth is clamped by the HTMLRelativeWidth in force
// when it is assigned, and stored forms list it before HTMLRelativeWidth. A loader
// calls BeginLoading() first; until EndLoading() the table width is clamped only to the
// union of both ranges (40..2000), so any pair the setters produced loads back
// unchanged.
class THTMLExportOptions {
public:
  bool ShowImages() const { return m_html.showImages; }
  bool ShowMemoText() const { return m_html.showMemoText; }

  const QString& HTMLFileName() const { return m_html.fileName; }
  int HTMLCellSpacing() const { return m_html.cellSpacing; }
  void SetHTMLCellSpacing(int value);  // 0..64
  int HTMLCellPadding() const { return m_html.cellPadding; }
  void SetHTMLCellPadding(int value);  // 0..64
  int HTMLBorder() const { return m_html.border; }
  void SetHTMLBorder(int value);  // 0..64
  int HTMLTableWidth() const { return m_html.tableWidth; }
  // 40..200 while HTMLRelativeWidth is true, else 100..2000 (see loading above).
  void SetHTMLTableWidth(int value);
  const QString& HTMLTitle() const { return m_html.title; }
  void SetHTMLTitle(const QString& value) { m_html.title = value; }
  // "Field[,Start[,Length]]", read at each export.
  const QString& HTMLBreak() const { return m_html.breakText; }
  void SetHTMLBreak(const QString& value) { m_html.breakText = value; }
  bool HTMLRelativeWidth() const { return m_html.relativeWidth; }
  // Stores the mode only; the table width is not clamped again.
  void SetHTMLRelativeWidth(bool value) { m_html.relativeWidth = value; }
  THTMLBreakAction HTMLBreakAction() const { return m_html.breakAction; }
  void SetHTMLBreakAction(THTMLBreakAction value) { m_html.breakAction = value; }
  // False (the default): field values, and captions that follow the field's name, are
  // escaped in the document. True: written as they are, so markup in the data takes
  // effect. The title and the captions the user set are never escaped; attribute values
  // (font names) always are.
  bool HTMLRawValues() const { return m_html.rawValues; }
  void SetHTMLRawValues(bool value) { m_html.rawValues = value; }

  void BeginLoading() { m_loading = true; }
  bool Loading() const { return m_loading; }

protected:
  // Empty: `componentName`, or "tessera.htm" without one; ".htm" is appended unless
  // present from the second character on (case-sensitive).
  void SetFileName(const QString& value, const QString& componentName);
  void EndLoading() { m_loading = false; }

  // A grid's GenerateHTML once it has its dataset: resolves the output path of
  // `settings` (when it cannot, `say` gets "Invalid FileName/Directory"), then writes
  // the document of `dataSet` with `columns`. False, with nothing written, on that
  // message or when the dataset is not open. `busyPointer` may be empty.
  static bool WriteDocument(TDataSet& dataSet, const THTMLExportSettings& settings,
                            const TDBGridColumns& columns,
                            const std::function<void(const QString&)>& say,
                            TExportProgress* progress, int documentDescriptor,
                            std::function<void(bool busy)> busyPointer = nullptr);

  // The settings as a run takes them, with the image and memo flags; a new grid's
  // colour and row height come from them too.
  THTMLExportSettings m_html;

private:
  bool m_loading = false;
};
