#pragma once
#include "TCellKind.h"
#include "TColumnDialogFactory.h"
#include "TDBGrid.h"
#include "THTMLBreakAction.h"
#include "THTMLExportOptions.h"
#include "Tcellstyle.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class TExportProgress;

// The data-aware grid with an HTML export. The export writes the grid's dataset as one
// HTML document (with a BMP file per picture) using the HTML settings below and
// the grid's columns, colours and fonts; its working code lives in THTMLExport.
//
// Construction defaults (those of THTMLExportSettings): Color clBtnFace, ShowImages and
// ShowMemoText true, RequestedRowHeight 17 (applied at the first layout pass; until
// then DefaultRowHeight reads the base grid's 24), and the HTML settings.
//
// The HTML settings and their loading rule are THTMLExportOptions'; Loaded() ends the
// loading.
class TTessera : public TDBGrid, public THTMLExportOptions {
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

  void SetShowImages(bool value);    // repaints only on a change
  void SetShowMemoText(bool value);  // repaints only on a change

  // Empty: the component's Name, or "tessera.htm" without one (THTMLExportOptions).
  void SetHTMLFileName(const QString& value) { SetFileName(value, objectName()); }

  // Writes the document. False, with nothing written, without a data source, dataset,
  // active link or open dataset, and (after the message "Invalid FileName/Directory"
  // through the application's message box) when the file name's directory does not
  // exist (or cannot be entered) or it names no file. Errors while writing are raised after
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

  void DestroyColumnDialogs();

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
};
