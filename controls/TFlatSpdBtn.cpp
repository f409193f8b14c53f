#include "TFlatSpdBtn.h"

#include "TButtonPressedEvent.h"
#include "TDialogKeys.h"
#include "TImage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <utility>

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
  // The toolkit's own entry after a grab may follow one already seen by the mouse moves:
  // entering twice would save the hover colour as the button's own.
  if (std::exchange(m_pointerOver, true)) return;
  if (!m_enabled || (m_groupIndex != 0 && m_down)) return;
  m_savedFontColor = Font().Color();
  SetBevelOuter(bvRaised);
  Font().SetColor(clBlue);
  if (m_hoverUnderline) Font().SetStyle(Font().Style() | fsUnderline);
}

void TFlatSpdBtn::MouseLeave() {
  TCustomPanel::MouseLeave();
  if (!std::exchange(m_pointerOver, false)) return;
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
  m_pointerGone = false;
  SetBevelOuter(bvLowered);
  if (OnClick && m_enabled) OnClick(this);
}

void TFlatSpdBtn::mouseMoveEvent(QMouseEvent* event) {
  TCustomPanel::mouseMoveEvent(event);
  // While a button is held the toolkit keeps the mouse and reports no entry or exit until
  // the release; the pointer crossing the edge still ends or starts the hover look.
  if (event->buttons() == Qt::NoButton) return;
  const bool inside = rect().contains(event->position().toPoint());
  if (inside == m_pointerOver) return;
  m_pointerGone = !inside;
  inside ? MouseEnter() : MouseLeave();
}

void TFlatSpdBtn::mouseReleaseEvent(QMouseEvent* event) {
  TCustomPanel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // The pointer is taken to be still over the button, unless it was seen to leave or the
  // button was hidden under it (a press that closes the window): then the button rests.
  if (m_down) SetBevelOuter(bvLowered);
  else SetBevelOuter(std::exchange(m_pointerGone, false) ? bvNone : bvRaised);
}

void TFlatSpdBtn::hideEvent(QHideEvent* event) {
  TCustomPanel::hideEvent(event);
  // No exit is reported for a hidden button: it takes its resting look and its own colour
  // back now, so that it shows again at rest.
  m_pointerGone = true;
  MouseLeave();
}

void TFlatSpdBtn::keyPressEvent(QKeyEvent* event) {
  const bool clickKey = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                        event->key() == Qt::Key_Enter;
  if (!TabStop() || !clickKey || event->modifiers() & ~Qt::KeypadModifier) {
    TCustomPanel::keyPressEvent(event);
    return;
  }
  event->accept();
  if (OnClick && m_enabled) OnClick(this);
}

void TFlatSpdBtn::paintEvent(QPaintEvent* event) {
  TCustomPanel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = rect().adjusted(2, 2, -2, -2);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void TFlatSpdBtn::focusInEvent(QFocusEvent* event) {
  TCustomPanel::focusInEvent(event);
  update();
}

void TFlatSpdBtn::focusOutEvent(QFocusEvent* event) {
  TCustomPanel::focusOutEvent(event);
  update();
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
