#pragma once
#include "TCellKind.h"
#include "TColumnDialogFactory.h"
#include "TDBGrid.h"
#include "THTMLBreakAction.h"
#include "TGridLook.h"
#include "Tcellstyle.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

class TExportProgress;

// The data-aware grid with an HTML export. The export writes the grid's dataset as one
// HTML document (with a BMP file per picture) using the HTML settings below and
// the grid's columns, colours and fonts; its working code lives in THTMLExport.
//
// The grid's look (TGridLook) is one value that the grid holds and shows: the settings
// table (TGridLookSettings) changes it through ChangeLook, and the export reads it. Its
// construction defaults are the look's: Color clBtnFace, ShowImages and ShowMemoText
// true, RequestedRowHeight 17 (applied at the first layout pass; until then
// DefaultRowHeight reads the base grid's 24), and the HTML settings. The settings that
// the base grid draws with (colours, fonts, border, cell spacing, row height) are the
// widget's to show: a change to the look is passed on to it, and what the widget
// changes by itself (a row edge dragged, a font that makes the rows grow) is what the
// look reads.
//
// The HTML settings' loading rule is the look's; Loaded() ends the loading.
class TTessera : public TDBGrid {
  Q_OBJECT

public:
  explicit TTessera(QWidget* owner = nullptr);
  ~TTessera() override;

  // The data link's activity as last reported to the grid; false after construction.
  bool DataLinkActive() const { return m_dataLinkActive; }
  // The data row height re-applied after every layout pass.
  int RequestedRowHeight() const { return m_requestedRowHeight; }
  // The grid's look as the grid shows it.
  const TGridLook& Look() const;
  // Runs `change` on the look, then shows the result: what the base grid draws with is
  // passed on to it, and the grid repaints.
  void ChangeLook(const std::function<void(TGridLook&)>& change);

  // Sets RequestedRowHeight and applies it: every row takes the height; with titles on
  // the title row then takes the title font's "Wg" height plus 4. No bounds.
  void SetDefaultRowHeight(int height);
  // Raised after DefaultRowHeight() has changed, whatever changed it (the setter, a row
  // edge dragged by the user, a font or layout change), once the rows have the height.
  TNotifyEvent OnDefaultRowHeightChange;

  // --- display ---------------------------------------------------------------------
  // The 3-D frame of every cell; setting always repaints, even to the same value.
  Tcellstyle Cellstyle() const { return m_look.Cellstyle(); }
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

  // --- the look's export settings, as TGridLook has them -------------------------------
  bool ShowImages() const { return m_look.ShowImages(); }
  void SetShowImages(bool value);  // repaints only on a change
  bool ShowMemoText() const { return m_look.ShowMemoText(); }
  void SetShowMemoText(bool value);  // repaints only on a change
  const QString& HTMLFileName() const { return m_look.HTMLFileName(); }
  // Empty: the component's Name, or "tessera.htm" without one.
  void SetHTMLFileName(const QString& value);
  int HTMLCellSpacing() const { return m_look.HTMLCellSpacing(); }
  void SetHTMLCellSpacing(int value) { m_look.SetHTMLCellSpacing(value); }
  int HTMLCellPadding() const { return m_look.HTMLCellPadding(); }
  void SetHTMLCellPadding(int value) { m_look.SetHTMLCellPadding(value); }
  int HTMLBorder() const { return m_look.HTMLBorder(); }
  void SetHTMLBorder(int value) { m_look.SetHTMLBorder(value); }
  int HTMLTableWidth() const { return m_look.HTMLTableWidth(); }
  void SetHTMLTableWidth(int value) { m_look.SetHTMLTableWidth(value); }
  const QString& HTMLTitle() const { return m_look.HTMLTitle(); }
  void SetHTMLTitle(const QString& value) { m_look.SetHTMLTitle(value); }
  const QString& HTMLBreak() const { return m_look.HTMLBreak(); }
  void SetHTMLBreak(const QString& value) { m_look.SetHTMLBreak(value); }
  bool HTMLRelativeWidth() const { return m_look.HTMLRelativeWidth(); }
  void SetHTMLRelativeWidth(bool value) { m_look.SetHTMLRelativeWidth(value); }
  THTMLBreakAction HTMLBreakAction() const { return m_look.HTMLBreakAction(); }
  void SetHTMLBreakAction(THTMLBreakAction value) { m_look.SetHTMLBreakAction(value); }
  bool HTMLRawValues() const { return m_look.HTMLRawValues(); }
  void SetHTMLRawValues(bool value) { m_look.SetHTMLRawValues(value); }
  void BeginLoading() { m_look.BeginLoading(); }
  bool Loading() const { return m_look.Loading(); }

  // Writes the document. False, with nothing written, without a data source, dataset,
  // active link or open dataset, and (after the message "Invalid FileName/Directory"
  // through the application's message box) when the file name's directory does not
  // exist (or cannot be entered) or it names no file. Errors while writing are raised after
  // the clean-up: the dataset back on its record, its controls refreshing again, the
  // default pointer. When the document was written whole and only the return to the
  // record fails, that is raised as EReturnToRecordError (the document is complete).
  // `progress`, when given, watches the run and may stop it, which ends
  // it through the same clean-up as an error. `documentDescriptor`, when not -1, is an open
  // descriptor that takes the document (standard output); HTMLFileName then only places and names
  // the pictures.
  bool GenerateHTML(TExportProgress* progress = nullptr, int documentDescriptor = -1);

  // The cell kind of the field shown in column `index` (display order, from 0); a
  // column without a field is ckText. Raises "List index out of bounds" outside the
  // columns.
  TCellKind ColumnKind(int index) const;

  // The most of a cut memo's text its tool tip shows.
  static constexpr qsizetype kTipChars = 1000;
  // What hovering over the cell at viewport point (x, y) shows: a memo's text where its
  // cell cuts it (up to kTipChars, then "…"); empty for every other cell.
  QString CellTip(int x, int y);

protected:
  bool viewportEvent(QEvent* event) override;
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
  // The context-menu key and Shift+F10 open the column window of the current cell's
  // column, at the cell's lower left corner; other keys go to the data grid.
  void KeyDown(int& Key, TShiftState Shift) override;

private:
  // Destroys the owned column windows and opens a new one for the selected column with
  // its top left corner at `at` (client coordinates), unless no dataset is open or the
  // column has no field.
  void OpenColumnDialog(const QPoint& at);
  // Takes into the look what the base grid shows of it.
  void ReadWidget() const;

  void DestroyColumnDialogs();

  // Mutable: reading the look first takes what the widget changed by itself.
  mutable TGridLook m_look;
  bool m_dataLinkActive = false;
  int m_lastMouseX = 0;
  int m_lastMouseY = 0;
  // The width of the grid lines drawn in the latest paint that drew any (1 before any):
  // the frames' pen, so that a frame always matches the lines beside it.
  int m_framePenWidth = 1;
  bool m_destroying = false;
  std::vector<QPointer<QWidget>> m_columnDialogs;
  TColumnDialogFactory m_columnDialogFactory;
  int m_requestedRowHeight = m_look.DefaultRowHeight();
  int m_reportedRowHeight = 0;  // DefaultRowHeight as OnDefaultRowHeightChange last saw it
};
