#pragma once
#include "TBorderStyle.h"
#include "TColumnsOwner.h"
#include "TDBGridColumns.h"
#include "THTMLExportOptions.h"
#include "TFont.h"
#include "Tcellstyle.h"

#include <QString>
#include <functional>

class TDataSet;
class TExportProgress;

// The settings and columns of a grid that is never shown, for an export from the command
// line: the program's grid's settings (TGridSettings) on Qt Core alone. It measures no
// text, so it loads no font: a column's width must be given, since the default is
// measured in the grid's font, and Font, TitleFont, DefaultRowHeight and CellSpacing,
// which size the program's rows and cells, are only held here. It has no palette either:
// system colours resolve by the classic scheme (ClassicColorToRGB). tessera-export gives
// a command that needs any of these to the program's grid instead.
//
// Every other setting reads and writes as on the program's grid after its table opened:
// the same defaults, the same limits (the export's settings are THTMLExportOptions', as
// the program grid's are), and DefaultRowHeight is the height the program's grid gives
// its rows before any font changes it.
class TExportGrid : public TColumnsOwner, public THTMLExportOptions {
public:
  TExportGrid() = default;
  TExportGrid(const TExportGrid&) = delete;
  TExportGrid& operator=(const TExportGrid&) = delete;

  // One column per field of the open dataset, as the program's grid makes them.
  void Open(TDataSet& dataSet);
  TDBGridColumns& Columns() { return m_columns; }
  const TDBGridColumns& Columns() const { return m_columns; }

  // Said where the program's grid would show a message box.
  std::function<void(const QString& text)> OnMessage;

  // The program grid's GenerateHTML on the open dataset: false, with nothing written,
  // when none is open, and after the message "Invalid FileName/Directory" when the file
  // name's directory does not exist (or cannot be entered) or it names no file.
  bool GenerateHTML(TExportProgress* progress = nullptr, int documentDescriptor = -1);

  // --- the grid's settings -------------------------------------------------------------
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle style) { m_borderStyle = style; }
  int CellSpacing() const { return m_cellSpacing; }
  void SetCellSpacing(int value) { m_cellSpacing = value; }
  Tcellstyle Cellstyle() const { return m_cellstyle; }
  void SetCellstyle(Tcellstyle value) { m_cellstyle = value; }
  TColor Color() const { return m_html.gridColor; }
  void SetColor(TColor color) { m_html.gridColor = color; }
  bool Ctl3D() const { return m_ctl3D; }
  void SetCtl3D(bool on) { m_ctl3D = on; }
  int DefaultRowHeight() const { return m_html.rowHeight; }
  void SetDefaultRowHeight(int height) { m_html.rowHeight = height; }
  TColor FixedColor() const { return m_fixedColor; }
  void SetFixedColor(TColor color) { m_fixedColor = color; }
  const TFont& Font() const { return m_font; }
  void SetFont(const TFont& font) { m_font = font; }
  const TFont& TitleFont() const { return m_titleFont; }
  void SetTitleFont(const TFont& font) { m_titleFont = font; }
  void SetShowImages(bool value) { m_html.showImages = value; }
  void SetShowMemoText(bool value) { m_html.showMemoText = value; }

  // The component has no name here, as the command-line tool's grid has none.
  void SetHTMLFileName(const QString& value) { SetFileName(value, QString()); }

  // --- TColumnsOwner ---------------------------------------------------------------------
  TColor ColumnsColor() const override { return Color(); }
  const TFont& ColumnsFont() const override { return m_font; }
  TColor ColumnsTitleColor() const override { return m_fixedColor; }
  const TFont& ColumnsTitleFont() const override { return m_titleFont; }
  // Raises: a default width is measured in a font, which this grid does not load.
  int ColumnsDefaultWidth(const TColumn& column) const override;
  TField* ColumnsFindField(const QString& fieldName) const override;
  void ColumnsChanged(TColumn*, TChange) override {}

private:
  TDataSet* m_dataSet = nullptr;
  TDBGridColumns m_columns{this};
  TBorderStyle m_borderStyle = bsSingle;
  int m_cellSpacing = 1;
  Tcellstyle m_cellstyle = csNone;
  bool m_ctl3D = true;
  TColor m_fixedColor = clBtnFace;
  TFont m_font;
  TFont m_titleFont;
};
