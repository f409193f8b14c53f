#pragma once
#include <QChar>
#include <QEvent>
#include <QObject>

class QWidget;

// The dialog-character notice: a character typed in a window that no focused control
// took, offered to every control of the window in turn (the caption accelerators of
// flat buttons, "&Font" answering to F). A receiver that acts on it calls SetHandled,
// which stops the offer.
class TDialogCharEvent : public QEvent {
public:
  static QEvent::Type EventType();
  explicit TDialogCharEvent(QChar character) : QEvent(EventType()), m_char(character) {}
  QChar Char() const { return m_char; }
  bool Handled() const { return m_handled; }
  void SetHandled() { m_handled = true; }

private:
  QChar m_char;
  bool m_handled = false;
};

// How key presses reach the controls as dialog characters: installed on a window, it
// watches the key presses that arrive at the window itself, which in Qt are the presses
// no focused child accepted (they propagate up to the window) plus those sent to the
// window directly. Each such press with a character (or an Alt+letter/digit) is offered
// as a TDialogCharEvent to the window's descendants, depth first in child order; a
// handled character consumes the key press.
class TDialogKeys : public QObject {
  Q_OBJECT
public:
  static void Install(QWidget* window);
  // Offers character to window's descendants; true when one handled it.
  static bool Dispatch(QWidget* window, QChar character);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit TDialogKeys(QObject* parent) : QObject(parent) {}
};
