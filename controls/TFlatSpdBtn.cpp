#include "TFlatSpdBtn.h"

#include "TButtonPressedEvent.h"
#include "TDialogKeys.h"
#include "TImage.h"

#include <QCoreApplication>
#include <QMouseEvent>

TFlatSpdBtn::TFlatSpdBtn(QWidget* parent) : TCustomPanel(parent) {
  SetBevelOuter(bvNone);
  SetBevelWidth(1);
  SetBorderWidth(1);
  SetBorderStyle(bsNone);
  resize(25, 25);
  setFocusPolicy(Qt::NoFocus);
}

void TFlatSpdBtn::SetDown(bool value) {
  m_down = value;
  if (value) NotifyGroup();
  SetBevelOuter(m_down ? bvLowered : bvNone);
}

void TFlatSpdBtn::SetEnabled(bool value) {
  m_enabled = value;
  // The stored font colour is given up for the classic enabled/disabled caption colours.
  Font().SetColor(value ? clBtnText : clBtnShadow);
}

void TFlatSpdBtn::SetCursor(TCursor cursor) {
  m_cursor = cursor;
  if (cursor == crDefault) unsetCursor();
  else setCursor(ToQCursor(cursor));
}

void TFlatSpdBtn::NotifyGroup() {
  QWidget* parent = parentWidget();
  if (m_groupIndex == 0 || parent == nullptr) return;
  TButtonPressedEvent notice(m_groupIndex, this);
  for (QObject* child : parent->children()) {
    if (!child->isWidgetType()) continue;
    QCoreApplication::sendEvent(child, &notice);
    if (notice.Handled()) break;
  }
}

void TFlatSpdBtn::ButtonPressed(const TButtonPressedEvent& notice) {
  if (notice.GroupIndex() != m_groupIndex) return;
  if (notice.Sender() == this) return;
  // Written directly: no notice in turn, the font untouched.
  m_down = !notice.Sender()->Down();
  SetBevelOuter(m_down ? bvLowered : bvNone);
}

QChar TFlatSpdBtn::Accelerator() const {
  const QString& caption = Caption();
  const qsizetype amp = caption.indexOf(QLatin1Char('&'));
  if (amp < 0 || amp + 1 >= caption.size()) return QChar();
  return caption.at(amp + 1);
}

bool TFlatSpdBtn::DialogChar(QChar character) {
  const QChar accelerator = Accelerator();
  if (accelerator.isNull() || accelerator.toUpper() != character.toUpper()) return false;
  if (OnClick && m_enabled) OnClick(this);
  return true;
}

bool TFlatSpdBtn::event(QEvent* event) {
  if (event->type() == TButtonPressedEvent::EventType()) {
    ButtonPressed(*static_cast<TButtonPressedEvent*>(event));
    return true;
  }
  if (event->type() == TDialogCharEvent::EventType()) {
    auto* dialogChar = static_cast<TDialogCharEvent*>(event);
    if (DialogChar(dialogChar->Char())) dialogChar->SetHandled();
    return true;
  }
  return TCustomPanel::event(event);
}

void TFlatSpdBtn::MouseEnter() {
  TCustomPanel::MouseEnter();
  if (!m_enabled || (m_groupIndex != 0 && m_down)) return;
  m_savedFontColor = Font().Color();
  SetBevelOuter(bvRaised);
  Font().SetColor(clBlue);
  if (m_hoverUnderline) Font().SetStyle(Font().Style() | fsUnderline);
}

void TFlatSpdBtn::MouseLeave() {
  TCustomPanel::MouseLeave();
  // Also after an entry that showed no hover look: a down group member takes the saved
  // colour (clBtnText if the pointer never entered it while it was up).
  if (m_enabled) Font().SetColor(m_savedFontColor);
  SetBevelOuter(m_down ? bvLowered : bvNone);
  // Removed even when the stored font was underlined before the pointer came.
  if (m_hoverUnderline) Font().SetStyle(Font().Style() & ~TFontStyles(fsUnderline));
}

void TFlatSpdBtn::mousePressEvent(QMouseEvent* event) {
  TCustomPanel::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  SetBevelOuter(bvLowered);
  if (OnClick && m_enabled) OnClick(this);
}

void TFlatSpdBtn::mouseReleaseEvent(QMouseEvent* event) {
  TCustomPanel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // The pointer is taken to be still over the button; leaving flattens it.
  SetBevelOuter(m_down ? bvLowered : bvRaised);
}

void TFlatSpdBtn::Loaded() {
  TCustomPanel::Loaded();
  if (m_loaded) return;
  m_loaded = true;
  for (TImage* picture : findChildren<TImage*>(Qt::FindDirectChildrenOnly)) {
    picture->OnMouseDown = OnMouseDown;
    picture->OnMouseUp = OnMouseUp;
    picture->OnClick = OnClick;
  }
}
