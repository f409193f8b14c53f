#pragma once
#include "TCellKind.h"
#include "TDataCell.h"
#include "TColor.h"
#include "TAlignment.h"
#include "TFont.h"

#include "TActivationWatch.h"
#include "TColorCombo.h"
#include "TColumnDialogFactory.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTabBar;
class TCanvas;
class TColumn;
class TCustomPanel;
class TField;
class TFlatSpdBtn;
class TFontDialog;
class TTessera;
struct TRect;

// The column properties window: edits one grid column's colour, font and alignment, its
// field's display format (decimal fields only) and read-only flag on the tab "Column",
// and the title's caption, colour, font and alignment on the tab "Title".
//
// Edits live in working values and the controls until Apply (or eXit) writes all seven
// column and title values as the column's own, the caption, and the field's read-only
// flag and, for ckDecimal, its display format. Every activation of the window (the first
// showing, every return from another window of the program; not the return from a
// modal box it ran itself) reloads everything from the column: LoadFromColumn.
//
// Inputs: SetInputs before the window is shown; the column must have the field. The
// window never changes them. Closing only hides it; the grid that made it destroys it.
// Always on top, fixed size 142 x 109.
class Tcolprops : public QWidget {
  Q_OBJECT
public:
  explicit Tcolprops(QWidget* owner = nullptr);
  ~Tcolprops() override;

  // The factory a grid takes to open this window on a right press on a column title.
  static TColumnDialogFactory Factory();

  void SetInputs(TColumn* column, TField* field, TCellKind kind);
  TColumn* Column() const { return m_column; }
  TField* Field() const { return m_field; }

  // Working values.
  TColor ColumnColor() const { return m_columnColor; }
  const TFont& ColumnFont() const { return m_columnFont; }
  TColor TitleColor() const { return m_titleColor; }
  const TFont& TitleFont() const { return m_titleFont; }

  // Controls, by their object names.
  QTabBar* TabControl1() const { return m_TabControl1; }
  TColorCombo* ComboBox1() const { return m_ComboBox1; }
  QLabel* Label1() const { return m_Label1; }
  QLineEdit* dpfmt() const { return m_dpfmt; }
  QLineEdit* caption1() const { return m_caption1; }
  TFlatSpdBtn* ronly() const { return m_ronly; }
  TFlatSpdBtn* fontbutton() const { return m_fontbutton; }
  TFlatSpdBtn* lj() const { return m_lj; }
  TFlatSpdBtn* ctr() const { return m_ctr; }
  TFlatSpdBtn* rj() const { return m_rj; }
  TFlatSpdBtn* okbtn() const { return m_okbtn; }
  TFlatSpdBtn* FlatSpdBtn3() const { return m_FlatSpdBtn3; }  // Apply
  TFlatSpdBtn* FlatSpdBtn2() const { return m_FlatSpdBtn2; }  // Abort
  TFlatSpdBtn* FlatSpdBtn1() const { return m_FlatSpdBtn1; }  // Revert
  TCustomPanel* Panel2() const { return m_Panel2; }
  TFontDialog* FontDialog1() const { return m_FontDialog1; }

  // Fills the working values and the controls from the column, its title and the field.
  void LoadFromColumn();
  // Shows the selected tab's controls and working values; selects no combo entry and
  // presses no button as a user choice (no handler runs).
  void ShowTab();

  // Handlers, each named after the control and the event it handles.
  void FormActivate(QObject* Sender);
  void TabControl1Change(QObject* Sender);
  void ComboBox1Change(QObject* Sender);
  void ComboBox1DrawItem(TCanvas& canvas, int Index, const TRect& Rect);
  void fontbuttonClick(QObject* Sender);
  void ljClick(QObject* Sender);
  void ronlyClick(QObject* Sender);
  void caption1Change(QObject* Sender);
  void applybtnClick(QObject* Sender);
  void okbtnClick(QObject* Sender);
  void BitBtn1Click(QObject* Sender);
  void RestorebtnClick(QObject* Sender);

protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  bool TitleTab() const;
  TColor& WorkingColor() { return TitleTab() ? m_titleColor : m_columnColor; }
  TFont& WorkingFont() { return TitleTab() ? m_titleFont : m_columnFont; }
  TAlignment& WorkingAlignment() { return TitleTab() ? m_titleAlignment : m_columnAlignment; }
  void SetReadOnlyCaption();
  TFlatSpdBtn* MakeButton(QWidget* parent, const char* name, const QString& caption);

  TColumn* m_column = nullptr;
  TField* m_field = nullptr;
  const TDataCell* m_cell = &TDataCell::Of(ckText);  // the field's kind

  TColor m_columnColor = clWindow;
  TFont m_columnFont;
  TAlignment m_columnAlignment = taLeftJustify;
  TColor m_titleColor = clBtnFace;
  TFont m_titleFont;
  TAlignment m_titleAlignment = taLeftJustify;

  // Coming back from the font chooser is no fresh activation: reloading would throw
  // away the font just chosen.
  TActivationWatch m_activation;

  QWidget* m_tabArea = nullptr;
  QTabBar* m_TabControl1 = nullptr;
  TCustomPanel* m_Panel3 = nullptr;
  TCustomPanel* m_Panel5 = nullptr;
  TCustomPanel* m_Panel2 = nullptr;
  TCustomPanel* m_Panel4 = nullptr;
  TCustomPanel* m_Panel1 = nullptr;
  TColorCombo* m_ComboBox1 = nullptr;
  QLabel* m_Label1 = nullptr;
  QLineEdit* m_dpfmt = nullptr;
  QLineEdit* m_caption1 = nullptr;
  TFlatSpdBtn* m_ronly = nullptr;
  TFlatSpdBtn* m_fontbutton = nullptr;
  TFlatSpdBtn* m_lj = nullptr;
  TFlatSpdBtn* m_ctr = nullptr;
  TFlatSpdBtn* m_rj = nullptr;
  TFlatSpdBtn* m_okbtn = nullptr;
  TFlatSpdBtn* m_FlatSpdBtn3 = nullptr;
  TFlatSpdBtn* m_FlatSpdBtn2 = nullptr;
  TFlatSpdBtn* m_FlatSpdBtn1 = nullptr;
  TFontDialog* m_FontDialog1 = nullptr;
};
