#pragma once
#include "TBorderStyle.h"
#include "TColor.h"
#include "TColumnsOwner.h"
#include "TDBGridColumns.h"
#include "TFont.h"
#include "THTMLBreakAction.h"
#include "Tcellstyle.h"

#include <QString>
#include <functional>

class TDataSet;
class TMeasure;

// The grid's look as a value: every setting that the grid's display or its export reads,
// each with the value a new grid has and its limits, and the columns of a grid that
// lives without a widget (the command-line tool's), whose colours and fonts follow these
// settings unless a column has its own. The settings table (TGridLookSettings) reads and
// writes it; the program's grid holds one and shows it.
//
// A look that no widget shows sizes what its export reads as the program's grid would:
// a column left to the font takes TGridMetrics' width, measured by the TMeasure it is
// handed, and Change() gives the rows the height that the grid's rows take after the
// same change (see there); a column's layout change (its width, visibility, title font)
// brings the rows back to the requested height, as the grid's layout pass does.
//
// Loading stored settings: HTMLTableWidth is clamped by the HTMLRelativeWidth in force
// when it is assigned, and stored forms list it before HTMLRelativeWidth. A loader
// calls BeginLoading() first; until EndLoading() the table width is clamped only to the
// union of both ranges (40..2000), so any pair the setters produced loads back
// unchanged.
class TGridLook : public TColumnsOwner {
public:
  TGridLook() = default;
  // A copy has the settings alone: columns belong to the grid they were made for.
  TGridLook(const TGridLook& other);
  TGridLook& operator=(const TGridLook& other);

  // --- the display's settings ------------------------------------------------------------
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle style) { m_borderStyle = style; }
  // The gap between cells, -1..32; any other value is ignored.
  int CellSpacing() const { return m_cellSpacing; }
  void SetCellSpacing(int value);
  Tcellstyle Cellstyle() const { return m_cellstyle; }
  void SetCellstyle(Tcellstyle value) { m_cellstyle = value; }
  TColor Color() const { return m_color; }
  void SetColor(TColor color) { m_color = color; }
  bool Ctl3D() const { return m_ctl3D; }
  void SetCtl3D(bool on) { m_ctl3D = on; }
  // The data rows' height, 0..32767; the picture cells of the document are as high.
  int DefaultRowHeight() const { return m_defaultRowHeight; }
  void SetDefaultRowHeight(int height);
  // The height last asked for (the rows go back to it on a layout change); opening
  // asks for 17.
  int RequestedRowHeight() const { return m_requestedRowHeight; }
  TColor FixedColor() const { return m_fixedColor; }
  void SetFixedColor(TColor color) { m_fixedColor = color; }
  const TFont& Font() const { return m_font; }
  void SetFont(const TFont& font) { m_font = font; }
  const TFont& TitleFont() const { return m_titleFont; }
  void SetTitleFont(const TFont& font) { m_titleFont = font; }
  bool ShowImages() const { return m_showImages; }
  void SetShowImages(bool value) { m_showImages = value; }
  bool ShowMemoText() const { return m_showMemoText; }
  void SetShowMemoText(bool value) { m_showMemoText = value; }

  // --- the export's settings -------------------------------------------------------------
  int HTMLBorder() const { return m_htmlBorder; }
  void SetHTMLBorder(int value);  // 0..64
  // "Field[,Start[,Length]]", read at each export.
  const QString& HTMLBreak() const { return m_htmlBreak; }
  void SetHTMLBreak(const QString& value) { m_htmlBreak = value; }
  THTMLBreakAction HTMLBreakAction() const { return m_htmlBreakAction; }
  void SetHTMLBreakAction(THTMLBreakAction value) { m_htmlBreakAction = value; }
  int HTMLCellPadding() const { return m_htmlCellPadding; }
  void SetHTMLCellPadding(int value);  // 0..64
  int HTMLCellSpacing() const { return m_htmlCellSpacing; }
  void SetHTMLCellSpacing(int value);  // 0..64
  const QString& HTMLFileName() const { return m_htmlFileName; }
  // Empty: the name of the grid that holds the look, or "tessera.htm" without one; ".htm"
  // is appended unless present from the second character on (case-sensitive).
  void SetHTMLFileName(const QString& value);
  // The name of the grid that holds the look (a component's Name); empty for none.
  void SetGridName(const QString& name) { m_gridName = name; }
  bool HTMLRelativeWidth() const { return m_htmlRelativeWidth; }
  // Stores the mode only; the table width is not clamped again.
  void SetHTMLRelativeWidth(bool value) { m_htmlRelativeWidth = value; }
  int HTMLTableWidth() const { return m_htmlTableWidth; }
  // 40..200 while HTMLRelativeWidth is true, else 100..2000 (see loading above).
  void SetHTMLTableWidth(int value);
  const QString& HTMLTitle() const { return m_htmlTitle; }
  void SetHTMLTitle(const QString& value) { m_htmlTitle = value; }
  // False (the default): field values, and captions that follow the field's name, are
  // escaped in the document. True: written as they are, so markup in the data takes
  // effect. The title and the captions the user set are never escaped; attribute values
  // (font names) always are.
  bool HTMLRawValues() const { return m_htmlRawValues; }
  void SetHTMLRawValues(bool value) { m_htmlRawValues = value; }

  void BeginLoading() { m_loading = true; }
  void EndLoading() { m_loading = false; }
  bool Loading() const { return m_loading; }

  // --- a grid without a widget ------------------------------------------------------------
  // What this look measures text in and resolves system colours with; null (the default)
  // for none, which a width left to the font or a font change then needs. Not owned;
  // not copied.
  void SetMeasure(const TMeasure* measure) { m_measure = measure; }
  const TMeasure* Measure() const { return m_measure; }
  // Runs `change` on the look, then sizes the rows as the program's grid sizes its own
  // after the same change, in the grid's order: a new Font gives the rows a line of it
  // plus margin (TGridMetrics::RowHeight, with the CellSpacing in force before), or, when
  // a line alone is taller than the requested height, that line, which becomes the
  // request; a new TitleFont brings them back to the request; a new DefaultRowHeight is
  // the height and the request. CellSpacing sizes nothing until the next Font.
  void Change(const std::function<void(TGridLook&)>& change);
  // One column per field of the open dataset, as the program's grid makes them.
  void Open(TDataSet& dataSet);
  TDBGridColumns& Columns() { return m_columns; }
  const TDBGridColumns& Columns() const { return m_columns; }

  TColor ColumnsColor() const override { return m_color; }
  const TFont& ColumnsFont() const override { return m_font; }
  TColor ColumnsTitleColor() const override { return m_fixedColor; }
  const TFont& ColumnsTitleFont() const override { return m_titleFont; }
  // TGridMetrics::DefaultColumnWidth in Font, with the title; raises without a measure.
  int ColumnsDefaultWidth(const TColumn& column) const override;
  TField* ColumnsFindField(const QString& fieldName) const override;
  void ColumnsChanged(TColumn*, TChange change) override;

private:
  void CopySettings(const TGridLook& other);

  TBorderStyle m_borderStyle = bsSingle;
  int m_cellSpacing = 1;
  Tcellstyle m_cellstyle = csNone;
  TColor m_color = clBtnFace;
  bool m_ctl3D = true;
  int m_defaultRowHeight = 17;
  int m_requestedRowHeight = 17;
  TColor m_fixedColor = clBtnFace;
  TFont m_font;
  TFont m_titleFont;
  bool m_showImages = true;
  bool m_showMemoText = true;
  int m_htmlBorder = 1;
  QString m_htmlBreak;
  THTMLBreakAction m_htmlBreakAction = baNone;
  int m_htmlCellPadding = 0;
  int m_htmlCellSpacing = 0;
  QString m_htmlFileName = QStringLiteral("tessera.htm");
  bool m_htmlRelativeWidth = true;
  int m_htmlTableWidth = 100;
  QString m_htmlTitle;
  bool m_htmlRawValues = false;
  bool m_loading = false;
  QString m_gridName;

  const TMeasure* m_measure = nullptr;
  TDataSet* m_dataSet = nullptr;
  TDBGridColumns m_columns{this};
};
