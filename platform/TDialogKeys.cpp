/*
 * Turns key presses that reach a window into characters offered to its child widgets. eventFilter
 * picks a character from the press, Dispatch wraps it in a TDialogCharEvent, and Offer sends that
 * one event from widget to widget until a receiver marks it handled.
 */
#include "TDialogKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

QEvent::Type TDialogCharEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void TDialogKeys::Install(QWidget* window) {
  for (QObject* child : window->children())
    if (qobject_cast<TDialogKeys*>(child)) return;  // once per window
  window->installEventFilter(new TDialogKeys(window));
}

namespace {
bool Offer(QWidget* parent, TDialogCharEvent& event) {
  for (QObject* child : parent->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Nested windows, such as an open dialog, are skipped with everything below them.
    if (widget == nullptr || widget->isWindow()) continue;
    QCoreApplication::sendEvent(widget, &event);
    if (event.Handled()) return true;
    if (Offer(widget, event)) return true;
  }
  return false;
}
}  // namespace

bool TDialogKeys::Dispatch(QWidget* window, QChar character) {
  TDialogCharEvent event(character);
  return Offer(window, event);
}

bool TDialogKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* window = qobject_cast<QWidget*>(watched);
    QChar character;
    // Alt with a letter may carry no text, so the key code stands in. These codes equal the ASCII
    // capitals and digits: Alt+F yields "F" even without Shift.
    if (!key->text().isEmpty() && key->text().at(0).isPrint()) character = key->text().at(0);
    else if ((key->modifiers() & Qt::AltModifier) &&
             ((key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) ||
              (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)))
      character = QChar(key->key());
    // Presses with Ctrl held are not offered and pass on as ordinary keys.
    if (window != nullptr && !character.isNull() && !(key->modifiers() & Qt::ControlModifier) &&
        Dispatch(window, character))
      return true;
  }
  return QObject::eventFilter(watched, event);
}
