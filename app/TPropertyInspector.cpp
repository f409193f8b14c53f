#include "TPropertyInspector.h"

#include "IntegerText.h"
#include "TApplication.h"
#include "TColorDialog.h"
#include "TFlatSpdBtn.h"
#include "TFontDialog.h"
#include "TStringGrid.h"
#include "tessera.h"

#include <QPoint>
#include <QWidget>

#include <utility>

namespace {

// Yes when the text starts with "t" or "T" ("True", "true", "tralala"); everything else,
// the empty text included, is no.
bool YesNoValue(const QString& text) {
  return !text.isEmpty() && (text.front() == u't' || text.front() == u'T');
}

int IntegerValue(const QString& text) { return StrToIntDef(text, 0); }

QString NameAt(TNameTable names, int ordinal) {
  // A setting outside its table cannot come from the grid's setters; show the first name
  // rather than read past the table.
  if (ordinal < 0 || ordinal >= static_cast<int>(names.size())) ordinal = 0;
  return QString::fromLatin1(names[ordinal]);
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Only the 26 ASCII letters fold: Qt's case-insensitive compare would also fold letters
// such as the long s or the Kelvin sign onto ASCII ones and accept names nobody typed.
bool SameNameIgnoringAsciiCase(const char* name, const QString& text) {
  const QLatin1StringView expected(name);
  if (expected.size() != text.size()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t a = text.at(i).unicode();
    const char16_t b = static_cast<unsigned char>(expected.at(i).toLatin1());
    if (a == b) continue;
    if (!IsAsciiLetter(a) || !IsAsciiLetter(b) || AsciiLower(a) != AsciiLower(b)) return false;
  }
  return true;
}

}  // namespace

TPropertyInspector::TPropertyInspector(TStringGrid& sg1, TFlatSpdBtn& bitbtn,
                                       TFlatSpdBtn& ellipbtn, TTessera& grid,
                                       TColorDialog& color1, TFontDialog& font1)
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

void TPropertyInspector::ShowPropertyValue(int row) {
  QString text;
  switch (row) {
    case rowBorderStyle: text = NameAt(BorderStyleNames, m_grid.BorderStyle()); break;
    case rowCellSpacing: text = QString::number(m_grid.CellSpacing()); break;
    case rowCellStyle: text = NameAt(CellStyleNames, m_grid.Cellstyle()); break;
    case rowColor:
    case rowFixedColor: text = QString::fromLatin1(kColorLabel); break;
    case rowCtl3D: text = NameAt(BooleanNames, m_grid.Ctl3D() ? 1 : 0); break;
    case rowDefaultRowHeight: text = QString::number(m_grid.DefaultRowHeight()); break;
    case rowFont:
    case rowTitleFont: text = QString::fromLatin1(kFontLabel); break;
    case rowHTMLBorder: text = QString::number(m_grid.HTMLBorder()); break;
    case rowHTMLBreak: text = m_grid.HTMLBreak(); break;
    case rowHTMLBreakAction:
      text = NameAt(BreakActionNames, static_cast<int>(m_grid.HTMLBreakAction()));
      break;
    case rowHTMLCellPadding: text = QString::number(m_grid.HTMLCellPadding()); break;
    case rowHTMLCellSpacing: text = QString::number(m_grid.HTMLCellSpacing()); break;
    case rowHTMLFileName: text = m_grid.HTMLFileName(); break;
    case rowHTMLRelativeWidth: text = NameAt(BooleanNames, m_grid.HTMLRelativeWidth() ? 1 : 0); break;
    case rowHTMLTableWidth: text = QString::number(m_grid.HTMLTableWidth()); break;
    case rowHTMLTitle: text = m_grid.HTMLTitle(); break;
    case rowShowImages: text = NameAt(BooleanNames, m_grid.ShowImages() ? 1 : 0); break;
    case rowShowMemoText: text = NameAt(BooleanNames, m_grid.ShowMemoText() ? 1 : 0); break;
    default: return;
  }
  SetValueText(row, text);
}

void TPropertyInspector::ApplyPropertyValue(int row) {
  if (row < 0 || row >= kRowCount) return;
  const QString text = ValueText(row);
  switch (row) {
    case rowBorderStyle:
      m_grid.SetBorderStyle(static_cast<TBorderStyle>(FindEnumIndex(BorderStyleNames, text)));
      break;
    case rowCellSpacing: m_grid.SetCellSpacing(IntegerValue(text)); break;
    case rowCellStyle:
      m_grid.SetCellstyle(static_cast<Tcellstyle>(FindEnumIndex(CellStyleNames, text)));
      break;
    case rowCtl3D: m_grid.SetCtl3D(YesNoValue(text)); break;
    case rowDefaultRowHeight: m_grid.SetDefaultRowHeight(IntegerValue(text)); break;
    case rowHTMLBorder: m_grid.SetHTMLBorder(IntegerValue(text)); break;
    case rowHTMLBreak: m_grid.SetHTMLBreak(text); break;
    case rowHTMLBreakAction:
      m_grid.SetHTMLBreakAction(static_cast<THTMLBreakAction>(FindEnumIndex(BreakActionNames, text)));
      break;
    case rowHTMLCellPadding: m_grid.SetHTMLCellPadding(IntegerValue(text)); break;
    case rowHTMLCellSpacing: m_grid.SetHTMLCellSpacing(IntegerValue(text)); break;
    case rowHTMLFileName: m_grid.SetHTMLFileName(text); break;
    case rowHTMLRelativeWidth: m_grid.SetHTMLRelativeWidth(YesNoValue(text)); break;
    case rowHTMLTableWidth: m_grid.SetHTMLTableWidth(IntegerValue(text)); break;
    case rowHTMLTitle: m_grid.SetHTMLTitle(text); break;
    case rowShowImages: m_grid.SetShowImages(YesNoValue(text)); break;
    case rowShowMemoText: m_grid.SetShowMemoText(YesNoValue(text)); break;
    default: break;  // colours and fonts change only through their dialogs
  }
}

int TPropertyInspector::FindEnumIndex(TNameTable names, const QString& text) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameNameIgnoringAsciiCase(names[i], text)) return static_cast<int>(i);
  return 0;
}

TNameTable TPropertyInspector::NamesOfRow(int row) {
  switch (row) {
    case rowBorderStyle: return BorderStyleNames;
    case rowCellStyle: return CellStyleNames;
    case rowHTMLBreakAction: return BreakActionNames;
    case rowCtl3D:
    case rowHTMLRelativeWidth:
    case rowShowImages:
    case rowShowMemoText: return BooleanNames;
    default: return {};
  }
}

void TPropertyInspector::sg1SelectCell(QObject*, int ACol, int, bool& CanSelect) {
  CanSelect = ACol == 1;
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
  if (!NamesOfRow(row).empty())
    button = &m_bitbtn;
  else if (row == rowColor || row == rowFixedColor || row == rowFont || row == rowTitleFont)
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
  if (Key == VK_F1) TApplication::HelpContext(m_sg1.Row());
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
  switch (m_sg1.Row()) {
    case rowColor:
      m_color1.SetColor(m_grid.Color());
      if (m_color1.Execute()) m_grid.SetColor(m_color1.Color());
      break;
    case rowFixedColor:
      m_color1.SetColor(m_grid.FixedColor());
      if (m_color1.Execute()) m_grid.SetFixedColor(m_color1.Color());
      break;
    case rowFont:
      m_font1.SetFont(m_grid.Font());
      if (m_font1.Execute()) m_grid.Font().Assign(m_font1.Font());
      break;
    case rowTitleFont:
      m_font1.SetFont(m_grid.TitleFont());
      if (m_font1.Execute()) m_grid.TitleFont().Assign(m_font1.Font());
      break;
    default: break;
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

void TPropertyInspector::SetValueText(int row, const QString& text) { m_sg1.SetCells(1, row, text); }

void TPropertyInspector::HideButtons() {
  m_ellipbtn.hide();
  m_bitbtn.hide();
}

void ConfigureInspectorGrid(TStringGrid& sg1) {
  sg1.SetColCount(2);
  sg1.SetRowCount(20);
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
