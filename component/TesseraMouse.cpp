// TTessera's mouse handling: the right press on a column title that opens the column
// properties window (or, from the keyboard, the context-menu key), the press and release
// events around the platform's handling, and the silenced click and double click.
#include "tessera.h"

#include "TComponent.h"
#include "TField.h"

#include <QPoint>

void TTessera::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  m_lastMouseX = X;
  m_lastMouseY = Y;
  if (Button == mbRight) {
    int col = -1;
    int row = -1;
    MouseToCell(X, Y, col, row);
    if (row == 0) {
      // Row 0 is the title row, or the top record with titles off; either way the press
      // belongs to the column. It is swallowed whole: no focus, no record move, no drag.
      SetSelectedIndex(col - IndicatorOffset());
      OpenColumnDialog(QPoint(X, Y));
      return;
    }
  }
  TDBGrid::MouseDown(Button, Shift, X, Y);
  // After the platform, so a handler sees the record and column the press moved to.
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TTessera::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Before the platform: a resize or move that this release ends is not yet applied.
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  TDBGrid::MouseUp(Button, Shift, X, Y);
}

void TTessera::Click() {}

void TTessera::DblClick() {}

void TTessera::KeyDown(int& Key, TShiftState Shift) {
  if (Key == VK_APPS || (Key == VK_F10 && Shift.testFlag(ssShift))) {
    Key = 0;
    const TRect cell = CellRect(Col(), Row());
    OpenColumnDialog(cell.IsEmpty() ? QPoint(0, 0) : QPoint(cell.Left, cell.Bottom));
    return;
  }
  TDBGrid::KeyDown(Key, Shift);
}

void TTessera::OpenColumnDialog(const QPoint& client) {
  if (FieldCount() == 0) return;
  const int index = SelectedIndex();
  if (index < 0 || index >= Columns().Count()) return;
  TColumn* column = Columns().Items(index);
  TField* field = column->Field();
  if (!field) return;
  const QPoint at = ClientToScreen(client);
  // The old window goes before the new one exists: the grid never owns two.
  DestroyColumnDialogs();
  if (!m_columnDialogFactory) return;
  QWidget* dialog = m_columnDialogFactory(this, column, field, ColumnKind(index));
  if (!dialog) return;
  TComponent::SetOwner(dialog, this);
  AdoptColumnDialog(dialog);
  TComponent::SetShowHint(dialog, TComponent::ShowHint(this));
  // move() places the frame's outer corner: the window's top left lies on the press.
  dialog->move(at);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}
