/*
 * A line edit that shares its key presses with the grid it lies on. event() sees a press first and
 * routes Tab to keyPressEvent before Qt can use it to change focus. keyPressEvent then gives the
 * key to the grid's EditorKeyDown, or offers it to OnKeyDown and lets QLineEdit edit.
 */
#include "TInplaceEdit.h"

#include "Events.h"
#include "TCustomGrid.h"

#include <QKeyEvent>

// The viewport is the Qt parent: it owns the editor, whose position is in viewport coordinates.
TInplaceEdit::TInplaceEdit(TCustomGrid* grid) : QLineEdit(grid->viewport()), m_grid(grid) {
  setFrame(false);
  hide();
}

bool TInplaceEdit::GoesToGrid(int key, Qt::KeyboardModifiers modifiers) const {
  const bool ctrl = modifiers & Qt::ControlModifier;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_RETURN:
    case VK_ESCAPE: return true;
    case VK_TAB: return m_grid->Options().testFlag(goTabs);
    // A selection keeps the key here, since Left and Right first collapse it.
    case VK_LEFT: return !hasSelectedText() && cursorPosition() == 0;
    case VK_RIGHT: return !hasSelectedText() && cursorPosition() == text().length();
    case VK_HOME:
    case VK_END: return ctrl;
    case VK_APPS: return true;
    default: return key >= VK_F1 && key <= VK_F12;
  }
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKeyFromQtKey(event->key());
  const TShiftState shift = ShiftStateFromQt(event->modifiers());
  if (key != 0 && GoesToGrid(key, event->modifiers())) {
    m_grid->EditorKeyDown(key, shift);
    event->accept();
    return;
  }
  if (key != 0 && m_grid->OnKeyDown) {
    // Keys the editor keeps are still the grid's keys to its handler.
    m_grid->OnKeyDown(m_grid, key, shift);
    // Only 0 has an effect; any other code the handler puts in `key` is ignored, as QLineEdit gets
    // the original event.
    if (key == 0) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

bool TInplaceEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress && m_grid->LeaveOnCtrlTab(*static_cast<QKeyEvent*>(event)))
    return true;
  if (event->type() == QEvent::KeyPress && m_grid->Options().testFlag(goTabs)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt reports Shift+Tab as Key_Backtab; both become VK_TAB, with ssShift telling them apart.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      keyPressEvent(key);
      return true;
    }
  }
  return QLineEdit::event(event);
}
