#include "TPropertyInspector.h"

#include "TApplication.h"
#include "TColorDialog.h"
#include "TFlatSpdBtn.h"
#include "TFontDialog.h"
#include "TStringGrid.h"
#include "tessera.h"

#include <QPoint>
#include <QWidget>

#include <utility>

TPropertyInspector::TPropertyInspector(TStringGrid& sg1, TFlatSpdBtn& bitbtn, TFlatSpdBtn& ellipbtn,
                                       TTessera& grid, TColorDialog& color1, TFontDialog& font1)
    : m_sg1(sg1), m_bitbtn(bitbtn), m_ellipbtn(ellipbtn), m_grid(grid), m_color1(color1),
      m_font1(font1) {
  m_sg1.OnSelectCell = [this](QObject* sender, int col, int row, bool& canSelect) {
    sg1SelectCell(sender, col, row, canSelect);
  };
  m_sg1.OnClick = [this](QObject* sender) { sg1Click(sender); };
  m_sg1.OnTopLeftChanged = [this](QObject* sender) { sg1TopLeftChanged(sender); };
  m_sg1.OnKeyDown = [this](QObject* sender, int& key, TShiftState) { sg1KeyDown(sender, key); };
  m_bitbtn.OnClick = [this](QObject* sender) { bitbtnClick(sender); };
  m_ellipbtn.OnClick = [this](QObject* sender) { elipbtnClick(sender); };
  // The row height also changes without the inspector (a row edge dragged in the grid, a
  // font): the row must show it, or leaving the row would apply the stale text.
  m_grid.OnDefaultRowHeightChange = [this](QObject*) { ShowPropertyValue(rowDefaultRowHeight); };
}

TPropertyInspector::~TPropertyInspector() {
  // The widgets may outlive the inspector by a little (their owner goes later); no event
  // they raise meanwhile may reach a destroyed inspector.
  m_sg1.OnSelectCell = nullptr;
  m_sg1.OnClick = nullptr;
  m_sg1.OnTopLeftChanged = nullptr;
  m_sg1.OnKeyDown = nullptr;
  m_bitbtn.OnClick = nullptr;
  m_ellipbtn.OnClick = nullptr;
  m_grid.OnDefaultRowHeightChange = nullptr;
}

void TPropertyInspector::Setup() {
  // Applying row 0 below reads its value cell; an unfilled cell would reset the grid's
  // border style to the first name.
  if (!m_laidOut) LayoutInspector();
  for (int row = 0; row < kRowCount; ++row)
    m_sg1.SetCells(0, row, QString::fromLatin1(PropertyNames[row]));
  m_sg1.SetCol(1);
  m_sg1.SetRow(0);
  sg1Click(&m_sg1);
  m_sg1.setFocus();
}

void TPropertyInspector::LayoutInspector() {
  m_laidOut = true;
  // The window's first layout pass runs before it is shown, and until then sg1's client
  // area keeps its initial size whatever geometry the layout gave it: take the new size
  // now, so that column 1 is fitted to the real client width.
  m_sg1.FlushPendingResize();
  m_bitbtn.hide();
  m_ellipbtn.hide();
  for (int row = 0; row < kRowCount; ++row) {
    // Column 0 only ever grows: a user who narrowed it by hand gets it back on the next
    // resize, one who widened it keeps the extra room.
    const int wanted = m_sg1.TextWidth(m_sg1.Cells(0, row)) + 4;
    if (wanted > m_sg1.ColWidths(0)) m_sg1.SetColWidths(0, wanted);
    ShowPropertyValue(row);
  }
  m_sg1.SetColWidths(1, m_sg1.ClientWidth() - m_sg1.ColWidths(0) - 2);
}

const TGridLookSettings::TRow* TPropertyInspector::SettingOf(int row) {
  if (row < 0 || row >= kRowCount) return nullptr;
  return &TGridLookSettings::InspectorRows()[static_cast<std::size_t>(row)];
}

void TPropertyInspector::ShowPropertyValue(int row) {
  const TGridLookSettings::TRow* setting = SettingOf(row);
  if (!setting) return;
  switch (setting->kind) {
    case TSettingKind::Color: SetValueText(row, QString::fromLatin1(kColorLabel)); break;
    case TSettingKind::Font: SetValueText(row, QString::fromLatin1(kFontLabel)); break;
    default: SetValueText(row, setting->Text(m_grid.Look())); break;
  }
}

void TPropertyInspector::ApplyPropertyValue(int row) {
  const TGridLookSettings::TRow* setting = SettingOf(row);
  // Colours and fonts change only through their dialogs; their cells hold labels.
  if (!setting || setting->kind == TSettingKind::Color || setting->kind == TSettingKind::Font)
    return;
  const QString text = ValueText(row);
  m_grid.ChangeLook([&](TGridLook& look) { setting->Assign(look, text); });
}

TNameTable TPropertyInspector::NamesOfRow(int row) {
  const TGridLookSettings::TRow* setting = SettingOf(row);
  return setting ? setting->names : TNameTable();
}

void TPropertyInspector::sg1SelectCell(QObject*, int ACol, int ARow, bool& CanSelect) {
  CanSelect = ACol == 1;
  m_nameAsked.reset();
  if (!CanSelect) m_nameAsked = NameAsked{ARow, m_sg1.Row()};
  // The row being left takes effect whatever the target, so a refused click on a name
  // still commits what was typed.
  const int leaving = m_sg1.Row();
  ApplyPropertyValue(leaving);
  ShowPropertyValue(leaving);
  // A refused move keeps the in-place editor open over the cell just shown again; close
  // it so that the user sees the value the grid took, not the text that was typed.
  if (!CanSelect && m_sg1.EditorMode()) m_sg1.SetEditorMode(false);
}

void TPropertyInspector::sg1Click(QObject*) {
  HideButtons();
  const int row = m_sg1.Row();
  TRect cell = m_sg1.CellRect(m_sg1.Col(), row).Inflated(1, 1);
  TFlatSpdBtn* button = nullptr;
  const TGridLookSettings::TRow* setting = SettingOf(row);
  if (!NamesOfRow(row).empty()) button = &m_bitbtn;
  else if (setting && (setting->kind == TSettingKind::Color || setting->kind == TSettingKind::Font))
    button = &m_ellipbtn;
  if (button) {
    // Cell rectangles are in the grid's viewport; the buttons live in the panel that
    // holds the grid, whose border puts the two origins apart.
    if (QWidget* parent = button->parentWidget()) {
      const QPoint origin = m_sg1.viewport()->mapTo(parent, QPoint(cell.Left, cell.Top));
      cell = TRect(origin.x(), origin.y(), origin.x() + cell.Width(), origin.y() + cell.Height());
    }
    PlaceValueButton(*button, cell);
  }
  m_sg1.setFocus();
}

void TPropertyInspector::sg1TopLeftChanged(QObject*) { HideButtons(); }

void TPropertyInspector::sg1KeyDown(QObject*, int& Key) {
  if (Key != VK_F1) return;
  const int row =
      m_nameAsked && m_nameAsked->currentRow == m_sg1.Row() ? m_nameAsked->row : m_sg1.Row();
  if (const TGridLookSettings::TRow* setting = SettingOf(row))
    TApplication::HelpContext(setting->helpTopic);
}

void TPropertyInspector::bitbtnClick(QObject*) {
  const int row = m_sg1.Row();
  const TNameTable names = NamesOfRow(row);
  if (!names.empty()) {
    const int next = (FindEnumIndex(names, ValueText(row)) + 1) % static_cast<int>(names.size());
    SetValueText(row, QString::fromLatin1(names[next]));
    ApplyPropertyValue(row);
  }
  m_bitbtn.SetCaption(ValueText(row));
}

void TPropertyInspector::elipbtnClick(QObject*) {
  const TGridLookSettings::TRow* setting = SettingOf(m_sg1.Row());
  if (!setting) return;
  if (setting->kind == TSettingKind::Color) {
    const auto& color = setting->Access<TColor>();
    m_color1.SetColor(color.get(m_grid.Look()));
    if (m_color1.Execute())
      m_grid.ChangeLook([&](TGridLook& look) { color.set(look, m_color1.Color()); });
  } else if (setting->kind == TSettingKind::Font) {
    const auto& font = setting->Access<TFont>();
    m_font1.SetFont(font.get(m_grid.Look()));
    // A font confirmed unchanged is not set again: setting one runs the grid's layout pass,
    // which would undo row heights the user dragged.
    if (m_font1.Execute() && !(m_font1.Font() == font.get(m_grid.Look())))
      m_grid.ChangeLook([&](TGridLook& look) { font.set(look, m_font1.Font()); });
  }
}

void TPropertyInspector::PlaceValueButton(TFlatSpdBtn& button, const TRect& rect) {
  button.resize(rect.Width(), rect.Height());
  button.move(rect.Right - button.width(), rect.Top);
  button.SetCaption(ValueText(m_sg1.Row()));
  button.show();
  button.raise();
}

QString TPropertyInspector::ValueText(int row) const { return m_sg1.Cells(1, row); }

void TPropertyInspector::SetValueText(int row, const QString& text) {
  m_sg1.SetCells(1, row, text);
}

void TPropertyInspector::HideButtons() {
  m_ellipbtn.hide();
  m_bitbtn.hide();
}

void ConfigureInspectorGrid(TStringGrid& sg1) {
  sg1.SetColCount(2);
  sg1.SetRowCount(TPropertyInspector::kRowCount);
  sg1.SetFixedCols(0);
  sg1.SetFixedRows(0);
  sg1.SetDefaultColWidth(80);
  sg1.SetDefaultRowHeight(16);
  sg1.SetBorderStyle(bsNone);
  sg1.SetColor(clBtnFace);
  sg1.SetCtl3D(false);
  TFont font;
  font.SetName(QStringLiteral("MS Sans Serif"));
  font.SetHeight(-11);
  font.SetColor(clBlack);
  font.SetStyle({});
  sg1.SetFont(font);
  sg1.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                 goEditing);
  // A freshly loaded grid without fixed cells starts on the top-left cell; set-up then
  // moves it to column 1 through the select-cell rule. Handlers already installed must not
  // see this move: it is part of the stored form, not a user's or the program's move.
  if (sg1.Col() != 0 || sg1.Row() != 0) {
    const TSelectCellEvent onSelectCell = std::exchange(sg1.OnSelectCell, nullptr);
    const TNotifyEvent onClick = std::exchange(sg1.OnClick, nullptr);
    sg1.FocusCell(0, 0);
    sg1.OnSelectCell = onSelectCell;
    sg1.OnClick = onClick;
  }
}

void ConfigureValueButton(TFlatSpdBtn& button) {
  button.SetAlignment(taLeftJustify);
  button.SetBorderStyle(bsSingle);
  button.SetCtl3D(false);
  TFont font = button.Font();
  font.SetColor(clBlue);
  font.SetStyle(fsUnderline);
  button.SetFont(font);
  button.SetBorderWidth(1);
  button.SetHoverUnderline(true);
  button.hide();
}
