#pragma once
#include "TCellKind.h"
#include "TColumnDialogFactory.h"
#include "TDBGrid.h"
#include "THTMLBreakAction.h"
#include "THTMLExportSettings.h"
#include "Tcellstyle.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class TExportProgress;
class THTMLExport;
struct THTMLExportColumn;

// The data-aware grid with an HTML export. The export writes the grid's dataset as one
// HTML document (with a BMP file per picture) using the HTML settings below and
// the grid's columns, colours and fonts; its working code lives in THTMLExport.
//
// Construction defaults (those of THTMLExportSettings): Color clBtnFace, ShowImages and
// ShowMemoText true, RequestedRowHeight 17 (applied at the first layout pass; until
// then DefaultRowHeight reads the base grid's 24), and the HTML settings.
//
// Loading stored settings: HTMLTableWidth is clamped by the HTMLRelativeWidth in force
// when it is assigned, and stored forms list it before HTMLRelativeWidth. A loader
// calls BeginLoading() first; until Loaded() the table width is clamped only to the
// union of both ranges (40..2000), so any pair the setters produced loads back
// unchanged.
class TTessera : public TDBGrid {
  Q_OBJECT

public:
  explicit TTessera(QWidget* owner = nullptr);
  ~TTessera() override;

  // The data link's activity as last reported to the grid; false after construction.
  bool DataLinkActive() const { return m_dataLinkActive; }
  // The data row height re-applied after every layout pass.
  int RequestedRowHeight() const { return m_requestedRowHeight; }
  // Sets RequestedRowHeight and applies it: every row takes the height; with titles on
  // the title row then takes the title font's "Wg" height plus 4. No bounds.
  void SetDefaultRowHeight(int height);
  // Raised after DefaultRowHeight() has changed, whatever changed it (the setter, a row
  // edge dragged by the user, a font or layout change), once the rows have the height.
  TNotifyEvent OnDefaultRowHeightChange;

  // --- display ---------------------------------------------------------------------
  // The 3-D frame of every cell; setting always repaints, even to the same value.
  Tcellstyle Cellstyle() const { return m_cellstyle; }
  void SetCellstyle(Tcellstyle value);
  // The grid's own press and release handlers; they hide the base control's fields of
  // the same names, which stay unassigned.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  // The gap between cells: another name for GridLineWidth. A value from -1 to 32 is
  // taken; any other is ignored.
  int CellSpacing() const { return GridLineWidth(); }
  void SetCellSpacing(int value);
  // Client coordinates of the latest mouse press on the grid; 0 after construction.
  int LastMouseX() const { return m_lastMouseX; }
  int LastMouseY() const { return m_lastMouseY; }

  // Column dialogs the grid owns: destroyed when the data link goes inactive and with
  // the grid. A dialog destroyed elsewhere simply drops out of the list.
  void AdoptColumnDialog(QWidget* dialog);
  // The owned dialogs still alive.
  std::vector<QWidget*> ColumnDialogs() const;
  // The maker of the column properties window that a right press on a column title
  // opens, set by the window that owns the grid. Without one the press is still
  // swallowed and selects the column, but nothing opens.
  const TColumnDialogFactory& ColumnDialogFactory() const { return m_columnDialogFactory; }
  void SetColumnDialogFactory(TColumnDialogFactory factory) {
    m_columnDialogFactory = std::move(factory);
  }

  bool ShowImages() const { return m_html.showImages; }
  void SetShowImages(bool value);  // repaints only on a change
  bool ShowMemoText() const { return m_html.showMemoText; }
  void SetShowMemoText(bool value);  // repaints only on a change

  // --- HTML export settings ---------------------------------------------------------
  const QString& HTMLFileName() const { return m_html.fileName; }
  // Empty: the component's Name, or "tessera.htm" without one; ".htm" is appended
  // unless present from the second character on (case-sensitive).
  void SetHTMLFileName(const QString& value);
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
  // False (the default): field values are escaped in the document. True: written as
  // they are, so markup in the data takes effect. Titles, captions and font names are
  // never escaped.
  bool HTMLRawValues() const { return m_html.rawValues; }
  void SetHTMLRawValues(bool value) { m_html.rawValues = value; }

  void BeginLoading() { m_loading = true; }
  bool Loading() const { return m_loading; }

  // Writes the document. False, with nothing written, without a data source, dataset,
  // active link or open dataset, and (after the message "Invalid FileName/Directory"
  // through the application's message box) when the file name's directory cannot be
  // made the working directory or names no file. Errors while writing are raised after
  // the clean-up: the dataset back on its record, its controls refreshing again, the
  // default pointer. `progress`, when given, watches the run and may stop it, which ends
  // it through the same clean-up as an error. `documentDescriptor`, when not -1, is an open
  // descriptor that takes the document (standard output); HTMLFileName then only places and names
  // the pictures.
  bool GenerateHTML(TExportProgress* progress = nullptr, int documentDescriptor = -1);

  // The cell kind of the field shown in column `index` (display order, from 0); a
  // column without a field is ckText. Raises "List index out of bounds" outside the
  // columns.
  TCellKind ColumnKind(int index) const;

protected:
  void LinkActive(bool active) override;
  void LayoutChanged() override;
  void Loaded() override;
  // Row geometry and painting (display side).
  void RowHeightsChanged() override;
  void FontChanged() override;
  void Resize() override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column,
                      TGridDrawState State) override;
  // Mouse (TesseraMouse.cpp). Every press records LastMouseX/Y. A right press on row 0
  // selects that column and opens the column window, and nothing else happens: no
  // platform handling, no OnMouseDown. Other presses: the platform, then OnMouseDown.
  // Releases: OnMouseUp, then the platform. Click and DblClick do nothing.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Click() override;
  void DblClick() override;

private:
  // Destroys the owned column windows and opens a new one for the selected column at
  // the latest press, unless no dataset is open or the column has no field.
  void OpenColumnDialog();
  THTMLExportSettings ExportSettings() const;
  std::vector<THTMLExportColumn> ExportColumns() const;

  void DestroyColumnDialogs();

  // The export settings and the image and memo flags; first, so that the constructor
  // can take a new grid's colour and row height from them.
  THTMLExportSettings m_html;
  bool m_dataLinkActive = false;
  Tcellstyle m_cellstyle = csNone;
  int m_lastMouseX = 0;
  int m_lastMouseY = 0;
  // The width of the grid lines drawn in the latest paint that drew any (1 before any):
  // the frames' pen, so that a frame always matches the lines beside it.
  int m_framePenWidth = 1;
  bool m_destroying = false;
  std::vector<QPointer<QWidget>> m_columnDialogs;
  TColumnDialogFactory m_columnDialogFactory;
  int m_requestedRowHeight = m_html.rowHeight;
  int m_reportedRowHeight = 0;  // DefaultRowHeight as OnDefaultRowHeightChange last saw it
  bool m_loading = false;
};
