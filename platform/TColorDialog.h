#pragma once
#include "TColor.h"
#include <QObject>
#include <functional>
#include <utility>

class QWidget;

// The platform's colour dialog as the forms use it: load a colour, run the dialog modally,
// learn whether the user confirmed, read the chosen colour. Only solid colours are offered
// and any colour may be chosen (no alpha channel, the full colour picker).
//
// A system colour (clBtnFace, ...) is shown as its current RGB value; a confirmed choice is
// always an RGB colour. A cancelled dialog leaves Color() as it was loaded.
//
// Owned by the QObject given as owner (the form); the dialog window itself exists only
// while Execute() runs, as a child window of the owner when the owner is a widget.
class TColorDialog : public QObject {
public:
  // Replaces this dialog's modal loop when set (tests, headless runs): Execute() calls
  // it with the dialog, whose Color() holds the loaded colour; the hook may SetColor()
  // and returns whether the user "confirmed". When it returns false, any SetColor() it
  // made is undone.
  using TExecuteHook = std::function<bool(TColorDialog&)>;
  void SetExecuteHook(TExecuteHook hook) { m_executeHook = std::move(hook); }

  explicit TColorDialog(QObject* owner = nullptr);

  TColor Color() const { return m_color; }
  void SetColor(TColor color) { m_color = color; }

  // Runs the dialog modally; true when the user confirmed, and Color() then holds the choice.
  bool Execute();

private:
  TExecuteHook m_executeHook;
  TColor m_color = clBlack;
};
