#pragma once
#include <optional>
#include "TGridLookSettings.h"
#include "tessera.h"

#include <QString>
#include <array>

class QObject;

class TStringGrid;
class TFlatSpdBtn;
class TTessera;
class TColorDialog;
class TFontDialog;
struct TRect;

// The property inspector beside the main grid: a two-column string grid (sg1) whose column 0
// names twenty settings of Tessera1 and whose column 1 holds their values as text, plus two
// flat value buttons laid over the current value cell (bitbtn cycles a name, ellipbtn opens
// the colour or font dialog). The rows are the grid's settings table (TGridLookSettings),
// shown and applied by their kinds: integers, texts, Booleans and enumerations are typed
// (the last two also cycled by bitbtn), colours and fonts show a fixed label and change
// only through their dialogs.
//
// Ownership: the main window owns every widget and dialog passed in; the inspector only
// keeps references and must be destroyed before them. The constructor installs the
// inspector's handlers on sg1's OnSelectCell, OnClick, OnTopLeftChanged and OnKeyDown and
// on the two buttons' OnClick, replacing whatever was assigned there; the destructor
// takes them off again.
//
// Typed values take effect only when sg1's current cell is about to move (sg1SelectCell);
// the row is then shown again from the grid, so a value cell always ends up holding the
// value the grid really took.
class TPropertyInspector {
public:
  static constexpr int kRowCount = static_cast<int>(TGridLookSettings::InspectorRows().size());

  // Row numbers, in the order of column 0 (the settings table's order).
  enum Row : int {
    rowBorderStyle = TGridLookSettings::RowOf("BorderStyle"),
    rowCellSpacing = TGridLookSettings::RowOf("CellSpacing"),
    rowCellStyle = TGridLookSettings::RowOf("CellStyle"),
    rowColor = TGridLookSettings::RowOf("Color"),
    rowCtl3D = TGridLookSettings::RowOf("Ctl3D"),
    rowDefaultRowHeight = TGridLookSettings::RowOf("DefaultRowHeight"),
    rowFixedColor = TGridLookSettings::RowOf("FixedColor"),
    rowFont = TGridLookSettings::RowOf("Font"),
    rowHTMLBorder = TGridLookSettings::RowOf("HTMLBorder"),
    rowHTMLBreak = TGridLookSettings::RowOf("HTMLBreak"),
    rowHTMLBreakAction = TGridLookSettings::RowOf("HTMLBreakAction"),
    rowHTMLCellPadding = TGridLookSettings::RowOf("HTMLCellPadding"),
    rowHTMLCellSpacing = TGridLookSettings::RowOf("HTMLCellSpacing"),
    rowHTMLFileName = TGridLookSettings::RowOf("HTMLFileName"),
    rowHTMLRelativeWidth = TGridLookSettings::RowOf("HTMLRelativeWidth"),
    rowHTMLTableWidth = TGridLookSettings::RowOf("HTMLTableWidth"),
    rowHTMLTitle = TGridLookSettings::RowOf("HTMLTitle"),
    rowShowImages = TGridLookSettings::RowOf("ShowImages"),
    rowShowMemoText = TGridLookSettings::RowOf("ShowMemoText"),
    rowTitleFont = TGridLookSettings::RowOf("TitleFont"),
  };

  // A name's position in its table is the ordinal of the value it names.
  static constexpr const auto& BorderStyleNames = TGridLookSettings::kBorderStyleNames;
  static constexpr const auto& CellStyleNames = TGridLookSettings::kCellStyleNames;
  static constexpr const auto& BooleanNames = TSettingReaders::kBooleanNames;
  static constexpr const auto& BreakActionNames = TGridLookSettings::kBreakActionNames;
  // Column 0's texts, row by row.
  static constexpr std::array<const char*, kRowCount> PropertyNames = [] {
    std::array<const char*, kRowCount> names{};
    for (int row = 0; row < kRowCount; ++row)
      names[row] = TGridLookSettings::InspectorRows()[row].name;
    return names;
  }();
  static constexpr const char* kColorLabel = "(TColor)...";
  static constexpr const char* kFontLabel = "(TFont)...";

  TPropertyInspector(TStringGrid& sg1, TFlatSpdBtn& bitbtn, TFlatSpdBtn& ellipbtn, TTessera& grid,
                     TColorDialog& color1, TFontDialog& font1);
  // Takes its handlers off sg1 and the buttons again.
  ~TPropertyInspector();
  TPropertyInspector(const TPropertyInspector&) = delete;
  TPropertyInspector& operator=(const TPropertyInspector&) = delete;

  // Set-up, run once by the main window's creation handling: names into column 0, current
  // cell to column 1 (through the select-cell rule), row 0, the click rule, keyboard focus.
  // It expects the value column to be filled by a layout pass already; if LayoutInspector()
  // has never run, Setup() runs it first so that applying row 0 cannot reset the grid's
  // border style from an empty cell.
  void Setup();
  // The layout pass, run on every resize of the main window: hides both buttons, grows
  // column 0 to the widest name + 4 (never shrinks it), shows every row, and makes column 1
  // fill the rest of the client width (less 2 pixels).
  void LayoutInspector();
  // Writes the value cell of `row` from the grid's current setting; rows outside 0..19: nothing.
  void ShowPropertyValue(int row);
  // Reads the value cell of `row` and writes the grid's setting; colour and font rows
  // (3, 6, 7, 19) and rows outside 0..19: nothing.
  void ApplyPropertyValue(int row);
  // Index of the first name equal to `text`, ASCII letters compared without regard to case,
  // no trimming; 0 when none matches (the enumeration reader).
  static int FindEnumIndex(TNameTable names, const QString& text) {
    return TSettingReaders::Enumeration(names, text);
  }

  // Event handlers, installed by the constructor.
  void sg1SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
  void sg1Click(QObject* Sender);
  void sg1TopLeftChanged(QObject* Sender);
  // F1 asks the help system for the topic numbered like the current row; the key is left
  // to the grid.
  void sg1KeyDown(QObject* Sender, int& Key);
  void bitbtnClick(QObject* Sender);
  void elipbtnClick(QObject* Sender);
  // Covers `rect` (the current value cell grown by 1 pixel, in the coordinates of the
  // button's parent) with `button`, captioned with the current row's value text, and
  // shows it above the inspector.
  void PlaceValueButton(TFlatSpdBtn& button, const TRect& rect);

  // The name table a row cycles through (Booleans and enumerations); empty for rows
  // without one.
  static TNameTable NamesOfRow(int row);

private:
  // The settings table's row shown in `row`; null outside it.
  static const TGridLookSettings::TRow* SettingOf(int row);
  QString ValueText(int row) const;
  void SetValueText(int row, const QString& text);
  void HideButtons();

  TStringGrid& m_sg1;
  TFlatSpdBtn& m_bitbtn;
  TFlatSpdBtn& m_ellipbtn;
  TTessera& m_grid;
  TColorDialog& m_color1;
  TFontDialog& m_font1;
  bool m_laidOut = false;
  // A click on a setting's name keeps the current row where it is; the row clicked is
  // still the one the user asks F1 about, as long as the current row has not moved since.
  struct NameAsked {
    int row;
    int currentRow;
  };
  std::optional<NameAsked> m_nameAsked;
};

// sg1's stored form: 2 columns, 20 rows, no fixed rows or columns, default column width 80,
// row height 16, no border, clBtnFace, flat, black "MS Sans Serif" height -11, grid lines,
// column sizing and in-place editing (the editor opens only when the user starts to edit;
// Tab leaves the grid). The main window calls it right after creating sg1 in Panel3.
void ConfigureInspectorGrid(TStringGrid& sg1);
// The value buttons' stored look: caption left-justified, single-line border, flat, blue
// underlined font, BorderWidth 1, HoverUnderline on, hidden.
void ConfigureValueButton(TFlatSpdBtn& button);
