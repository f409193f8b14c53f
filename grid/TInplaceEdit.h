#pragma once
#include <QLineEdit>

class TCustomGrid;

// The grid's in-place editor: a frameless line edit laid over the current cell. The
// grid's text follows it on every keystroke (TCustomGrid::SetEditText). Keys that move
// between cells go to the grid: Up, Down, Page Up/Down, Enter, Escape, the function keys,
// Tab under goTabs, Left at the start of the text and Right at its end (without a
// selection), Ctrl+Home and Ctrl+End. Every other key raises the grid's OnKeyDown first
// (a handler may consume it) and then edits the text.
class TInplaceEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TInplaceEdit(TCustomGrid* grid);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

private:
  bool GoesToGrid(int key, Qt::KeyboardModifiers modifiers) const;

  TCustomGrid* m_grid;
};
