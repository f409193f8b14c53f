/*
 * Edits the look of one grid column and its title on copies, and writes them back only on request.
 * LoadFromColumn takes the values over when the window is shown or freshly activated; ShowTab then
 * puts the working ones into the controls, and does so again after a tab change. The handlers
 * change the copies, except that the caption, display format and read-only state live in their
 * controls alone until applybtnClick writes everything. SetInputs must run before the first
 * showing, because loading needs the column, field and cell kind.
 */
#include "Tcolprops.h"
#include "CloseOnEscape.h"
#include "QtConversions.h"

#include "TAlignLayout.h"
#include "TApplication.h"
#include "TCanvas.h"
#include "TColumn.h"
#include "TColumnTitle.h"
#include "TComponent.h"
#include "TCustomPanel.h"
#include "TDataCell.h"
#include "TDialogKeys.h"
#include "TField.h"
#include "TFlatSpdBtn.h"
#include "TFontDialog.h"
#include "TRect.h"
#include "tessera.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabBar>

#include <utility>

namespace {

constexpr int kClientWidth = 142;
constexpr int kClientHeight = 109;
constexpr int kRowHeight = 20;
constexpr int kAlignButtonWidth = 22;
constexpr int kCommandButtonWidth = 35;
constexpr int kDisplayFormatWidth = 36;

// The colours the combo offers: the platform's identifiers without clScrollBar and
// clNone, in the platform's order.
QStringList OfferedColorNames() {
  QStringList names;
  for (const TColorIdent& ident : ColorIdents())
    if (ident.Value != clScrollBar && ident.Value != clNone)
      names << QString::fromLatin1(ident.Name);
  return names;
}

TCustomPanel* MakeRow(QWidget* parent, const char* name, TAlign align) {
  auto* panel = new TCustomPanel(parent);
  panel->SetName(QString::fromLatin1(name));
  panel->SetCaption(QString());
  panel->SetBevelOuter(bvNone);
  panel->resize(panel->width(), kRowHeight);
  panel->SetAlign(align);
  return panel;
}

TFont ButtonFont() {
  TFont font;
  font.SetColor(clBlack);
  return font;
}

}  // namespace

// The dialog gets its inputs before it is returned, so that the first showEvent already finds
// them. It is not shown here, and as the owner's child it is deleted with the owner at the latest.
TColumnDialogFactory Tcolprops::Factory() {
  return [](TTessera* owner, TColumn* column, TField* field, TCellKind kind) -> QWidget* {
    auto* dialog = new Tcolprops(owner);
    dialog->SetInputs(column, field, kind);
    return dialog;
  };
}

Tcolprops::Tcolprops(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("colprops"));
  // A separate window even with the grid as parent: a fixed frame with the system menu
  // (close box) only, above every other window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  setWindowTitle(QStringLiteral("Properties"));
  setFixedSize(kClientWidth, kClientHeight);
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(ToQFont(TFont()));
  if (owner) TComponent::SetOwner(this, owner);

  // TabControl1: the tabs along the top, the page (Panel3) below them.
  m_tabArea = new QWidget(this);
  m_tabArea->setObjectName(QStringLiteral("TabControl1Area"));
  m_tabArea->setGeometry(0, 0, kClientWidth, kClientHeight);
  // A bare QTabBar has no pages of its own: both tabs share Panel3, and ShowTab changes what its
  // rows show.
  m_TabControl1 = new QTabBar(m_tabArea);
  m_TabControl1->setObjectName(QStringLiteral("TabControl1"));
  m_TabControl1->setDrawBase(false);
  m_TabControl1->setExpanding(false);
  m_TabControl1->addTab(QStringLiteral("Column"));
  m_TabControl1->addTab(QStringLiteral("Title"));
  m_TabControl1->setCurrentIndex(0);
  m_TabControl1->setGeometry(2, 2, kClientWidth - 4, 22);

  m_Panel3 = new TCustomPanel(m_tabArea);
  m_Panel3->SetName(QStringLiteral("Panel3"));
  m_Panel3->SetCaption(QString());
  m_Panel3->SetBevelOuter(bvNone);
  m_Panel3->SetBevelInner(bvLowered);
  m_Panel3->setGeometry(4, 24, 134, 81);

  // Rows from the bottom up; Panel5 takes the height the other three leave.
  m_Panel1 = MakeRow(m_Panel3, "Panel1", alBottom);
  m_Panel1->SetBorderStyle(bsSingle);
  m_Panel1->SetCtl3D(false);
  m_Panel4 = MakeRow(m_Panel3, "Panel4", alBottom);
  m_Panel2 = MakeRow(m_Panel3, "Panel2", alBottom);
  m_Panel5 = MakeRow(m_Panel3, "Panel5", alClient);
  m_Panel5->SetCaption(QStringLiteral("B/G Color"));
  m_Panel5->SetAlignment(taLeftJustify);

  // Panel5: the colour combo.
  m_ComboBox1 = new TColorCombo(m_Panel5);
  m_ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  m_ComboBox1->setGeometry(75, 1, 46, 18);
  m_ComboBox1->addItems(OfferedColorNames());
  m_ComboBox1->setCurrentIndex(-1);
  m_ComboBox1->OnDrawItem = [this](TCanvas& canvas, int index, const TRect& rect) {
    ComboBox1DrawItem(canvas, index, rect);
  };
  // currentIndexChanged would also fire for ShowTab's own selection and treat a merely displayed
  // colour as an edit.
  connect(m_ComboBox1, &QComboBox::activated, this,
          [this] { TApplication::Guard([this] { ComboBox1Change(m_ComboBox1); }); });

  // Panel2: display format (label and edit), caption edit, read-only toggle.
  m_Label1 = new QLabel(QStringLiteral("DFmt"), m_Panel2);
  m_Label1->setObjectName(QStringLiteral("Label1"));
  m_Label1->setAlignment(Qt::AlignCenter);
  m_Label1->resize(32, kRowHeight);
  TAlignLayout::SetAlign(m_Label1, alLeft);
  m_dpfmt = new QLineEdit(m_Panel2);
  m_dpfmt->setObjectName(QStringLiteral("dpfmt"));
  m_dpfmt->setFrame(false);
  TComponent::SetHint(m_dpfmt, QStringLiteral("DisplayFormat"));
  m_caption1 = new QLineEdit(m_Panel2);
  m_caption1->setObjectName(QStringLiteral("caption1"));
  m_caption1->setFrame(false);
  connect(m_caption1, &QLineEdit::textChanged, this,
          [this] { TApplication::Guard([this] { caption1Change(m_caption1); }); });
  m_ronly = MakeButton(m_Panel2, "ronly", QStringLiteral("R/Only"));
  m_ronly->Font().SetColor(clRed);
  m_ronly->SetHoverUnderline(true);
  m_ronly->resize(57, kRowHeight);
  m_ronly->SetAlign(alRight);
  m_ronly->OnClick = [this](QObject* sender) {
    TApplication::Guard([this, sender] { ronlyClick(sender); });
  };

  // Panel4: the font button and the alignment group; right-aligned controls are placed
  // from the right edge in the order they are aligned.
  TFont alignFont;
  alignFont.SetName(QStringLiteral("MS Serif"));
  alignFont.SetHeight(-8);
  alignFont.SetStyle(fsBold);
  struct AlignSpec {
    TFlatSpdBtn** button;
    const char* name;
    const char* caption;
    const char* hint;
    int tag;
  };
  // Aligned from the right, this order reads lj, ctr, rj on screen. The tag carries the TAlignment
  // value, which lets ljClick serve all three.
  const AlignSpec aligns[] = {{&m_rj, "rj", "->|", "Right Justify", taRightJustify},
                              {&m_ctr, "ctr", "<->", "Center", taCenter},
                              {&m_lj, "lj", "|<-", "Left Justify", taLeftJustify}};
  for (const AlignSpec& spec : aligns) {
    TFlatSpdBtn* button = MakeButton(m_Panel4, spec.name, QString::fromLatin1(spec.caption));
    button->SetFont(alignFont);
    button->SetHint(QString::fromLatin1(spec.hint));
    button->SetTag(spec.tag);
    // ShowTab sets just one button down and leaves it to the shared group to release the other
    // two.
    button->SetGroupIndex(1);
    button->SetHoverUnderline(false);
    button->resize(kAlignButtonWidth, kRowHeight);
    button->SetAlign(alRight);
    button->OnClick = [this](QObject* sender) {
      TApplication::Guard([this, sender] { ljClick(sender); });
    };
    *spec.button = button;
  }
  m_fontbutton = MakeButton(m_Panel4, "fontbutton", QStringLiteral("&Font"));
  m_fontbutton->SetFont(ButtonFont());
  m_fontbutton->SetAlign(alClient);
  m_fontbutton->OnClick = [this](QObject* sender) {
    TApplication::Guard([this, sender] { fontbuttonClick(sender); });
  };

  // Panel1: eXit, Apply, Abort, Revert.
  struct CommandSpec {
    TFlatSpdBtn** button;
    const char* name;
    const char* caption;
    void (Tcolprops::*handler)(QObject*);
  };
  // From the right edge: Revert, Abort, Apply. At 35 each they take 105 of the panel's width,
  // which is at most 134, and eXit gets the rest.
  const CommandSpec commands[] = {
      {&m_FlatSpdBtn1, "FlatSpdBtn1", "Revert", &Tcolprops::RestorebtnClick},
      {&m_FlatSpdBtn2, "FlatSpdBtn2", "Abort", &Tcolprops::BitBtn1Click},
      {&m_FlatSpdBtn3, "FlatSpdBtn3", "Apply", &Tcolprops::applybtnClick}};
  for (const CommandSpec& spec : commands) {
    TFlatSpdBtn* button = MakeButton(m_Panel1, spec.name, QString::fromLatin1(spec.caption));
    button->SetFont(ButtonFont());
    button->SetHoverUnderline(true);
    button->resize(kCommandButtonWidth, kRowHeight);
    button->SetAlign(alRight);
    // A copy, because the button's closure outlives the local table that spec refers to.
    const auto handler = spec.handler;
    button->OnClick = [this, handler](QObject* sender) {
      TApplication::Guard([this, handler, sender] { (this->*handler)(sender); });
    };
    *spec.button = button;
  }
  m_okbtn = MakeButton(m_Panel1, "okbtn", QStringLiteral("eXit"));
  m_okbtn->SetFont(ButtonFont());
  m_okbtn->SetHoverUnderline(true);
  m_okbtn->SetAlign(alClient);
  m_okbtn->OnClick = [this](QObject* sender) {
    TApplication::Guard([this, sender] { okbtnClick(sender); });
  };

  m_FontDialog1 = new TFontDialog(this);
  m_FontDialog1->setObjectName(QStringLiteral("FontDialog1"));

  // Connected only now: adding the first tab above emits currentChanged, which would run ShowTab
  // before the controls exist and before SetInputs has set m_cell.
  connect(m_TabControl1, &QTabBar::currentChanged, this,
          [this] { TApplication::Guard([this] { TabControl1Change(m_TabControl1); }); });

  // The rows' final sizes are needed before the first showing (ShowTab places the edits
  // from them).
  TAlignLayout::RealignAll(this);
  // Typed characters no control takes reach the flat buttons as accelerators ("&Font").
  TDialogKeys::Install(this);
  CloseOnEscape(*this);
}

Tcolprops::~Tcolprops() = default;

TFlatSpdBtn* Tcolprops::MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new TFlatSpdBtn(parent);
  button->SetName(QString::fromLatin1(name));
  button->SetCaption(caption);
  return button;
}

// Only stores the inputs; the controls stay as they are until LoadFromColumn runs. The kind
// matters here for one thing: whether the cell has a display format to edit.
void Tcolprops::SetInputs(TColumn* column, TField* field, TCellKind kind) {
  m_column = column;
  m_field = field;
  m_cell = &TDataCell::Of(kind);
}

bool Tcolprops::TitleTab() const { return m_TabControl1->currentIndex() == 1; }

// The caption names the present state, not what a click would do: down is read-only.
void Tcolprops::SetReadOnlyCaption() {
  m_ronly->SetCaption(m_ronly->Down() ? QStringLiteral("R/Only") : QStringLiteral("R/Write"));
}

// Replaces every working value, so changes not yet applied are lost. Without a column or field it
// returns before ShowTab and the controls keep what they had.
void Tcolprops::LoadFromColumn() {
  if (!m_column || !m_field) return;
  m_columnColor = m_column->Color();
  m_columnFont = m_column->Font();
  m_columnAlignment = m_column->Alignment();
  const TColumnTitle* title = m_column->Title();
  m_titleColor = title->Color();
  m_titleFont = title->Font();
  m_titleAlignment = title->Alignment();
  m_caption1->setText(title->Caption());
  // Needed besides caption1Change: setText emits nothing when the text stays the same, so an empty
  // caption on the first load would leave the title at "Properties".
  setWindowTitle(title->Caption());
  m_ronly->SetDown(m_field->ReadOnly());
  SetReadOnlyCaption();
  if (m_cell->EditsDisplayFormat()) m_dpfmt->setText(m_field->DisplayFormat());
  ShowTab();
}

void Tcolprops::ShowTab() {
  const bool title = TitleTab();
  // setCurrentIndex and SetDown raise no user-choice handlers (activated, OnClick).
  QString name;
  // A colour without an identifier, or one left out of the list such as clScrollBar, gives -1 and
  // a blank combo. The working colour itself stays, so Apply writes it back unchanged unless the
  // user picks another.
  const int entry = ColorToIdent(WorkingColor(), name) ? m_ComboBox1->findText(name) : -1;
  m_ComboBox1->setCurrentIndex(entry);
  switch (WorkingAlignment()) {
    case taRightJustify: m_rj->SetDown(true); break;
    case taCenter: m_ctr->SetDown(true); break;
    default: m_lj->SetDown(true); break;
  }
  // The edits have no alignment of their own, so they are placed from the row's current size: a
  // client height of 20 gives an edit 17 high, starting at 1.
  const TRect row = m_Panel2->ClientRect();
  if (title) m_caption1->setGeometry(1, 1, row.Width() - 3, row.Height() - 3);
  else m_dpfmt->setGeometry(m_Label1->width(), 1, kDisplayFormatWidth, row.Height() - 3);
  // One row serves both tabs: the title tab has the caption edit alone, the column tab the
  // read-only button and, where the cell edits a display format, its label and edit.
  const bool showFormat = !title && m_cell->EditsDisplayFormat();
  m_dpfmt->setVisible(showFormat);
  m_Label1->setVisible(showFormat);
  m_caption1->setVisible(title);
  m_ronly->setVisible(!title);
}

void Tcolprops::FormActivate(QObject*) { LoadFromColumn(); }

void Tcolprops::TabControl1Change(QObject*) { ShowTab(); }

void Tcolprops::ComboBox1Change(QObject*) {
  TColor color = 0;
  if (IdentToColor(m_ComboBox1->currentText(), color)) WorkingColor() = color;
}

void Tcolprops::ComboBox1DrawItem(TCanvas& canvas, int Index, const TRect& Rect) {
  // Filled before the brush changes, so the one-pixel margin keeps the brush the canvas came with
  // and only the inner rectangle takes the entry's colour.
  canvas.FillRect(Rect);
  TColor color = 0;
  IdentToColor(m_ComboBox1->itemText(Index), color);
  canvas.Brush().Color = color;
  canvas.Rectangle(TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1));
}

void Tcolprops::fontbuttonClick(QObject*) {
  m_FontDialog1->SetFont(WorkingFont());
  if (m_FontDialog1->Execute()) WorkingFont() = m_FontDialog1->Font();
}

void Tcolprops::ljClick(QObject* Sender) {
  auto* button = qobject_cast<TFlatSpdBtn*>(Sender);
  if (!button) return;
  // Set down even if it was down already, so a second click cannot leave the group without a
  // choice.
  button->SetDown(true);
  WorkingAlignment() = static_cast<TAlignment>(button->Tag());
}

void Tcolprops::ronlyClick(QObject*) {
  m_ronly->SetDown(!m_ronly->Down());
  SetReadOnlyCaption();
}

void Tcolprops::caption1Change(QObject*) { setWindowTitle(m_caption1->text()); }

// Writes both the column's and the title's values whichever tab is in front. The display format is
// skipped under the same test as in LoadFromColumn, so an edit that was never filled cannot
// overwrite the field's format.
void Tcolprops::applybtnClick(QObject*) {
  if (!m_column || !m_field) return;
  // Also from the tab "Title", where the edit is hidden; the text is not checked.
  if (m_cell->EditsDisplayFormat()) m_field->SetDisplayFormat(m_dpfmt->text());
  m_column->SetColor(m_columnColor);
  m_column->SetFont(m_columnFont);
  m_column->SetAlignment(m_columnAlignment);
  TColumnTitle* title = m_column->Title();
  title->SetCaption(m_caption1->text());
  title->SetColor(m_titleColor);
  title->SetFont(m_titleFont);
  title->SetAlignment(m_titleAlignment);
  m_field->SetReadOnly(m_ronly->Down());
}

// If applying raises, close is not reached: the window stays open with the entries, and Guard
// deals with the exception.
void Tcolprops::okbtnClick(QObject* Sender) {
  applybtnClick(Sender);
  close();
}

// Drops only what was not yet applied; an earlier Apply or Revert stays in effect.
void Tcolprops::BitBtn1Click(QObject*) { close(); }

// Acts on the column at once, not on the copies. No call here resets the field: its display format
// and read-only state are just read again, which also undoes unapplied edits to them. Without a
// field the column is still restored, but the controls are not reloaded.
void Tcolprops::RestorebtnClick(QObject*) {
  if (!m_column) return;
  m_column->RestoreDefaults();
  m_column->Title()->RestoreDefaults();
  LoadFromColumn();
}

void Tcolprops::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first showing counts as an activation even where the window system does not
  // hand the new window the activation (focus-stealing rules): the window must never
  // show empty controls. An activation that follows loads the same values again.
  if (!event->spontaneous()) TApplication::Guard([this] { FormActivate(this); });
}

void Tcolprops::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only a fresh activation reloads, since each reload discards unapplied changes.
  if (m_activation.IsFreshActivation(*this, event))
    TApplication::Guard([this] { FormActivate(this); });
}
