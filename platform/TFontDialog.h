#pragma once
#include "TFont.h"
#include <QObject>
#include <functional>

// The platform's font dialog as the forms use it: load a font, run the dialog modally,
// learn whether the user confirmed, read the chosen font. No lower or upper size limit.
//
// The dialog chooses face, size and styles; the colour is not offered and stays as
// loaded. A confirmed choice that keeps the face the loaded font is drawn with keeps the
// loaded Name (so "MS Sans Serif" stays "MS Sans Serif" rather than becoming the system
// face that stands in for it). A cancelled dialog leaves Font() as it was loaded.
//
// Owned by the QObject given as owner (the form); the dialog window itself exists only
// while Execute() runs, as a child window of the owner when the owner is a widget.
class TFontDialog : public QObject {
public:
  // Replaces the modal loop when set (tests, headless runs): Execute() calls it with the
  // dialog, whose Font() holds the loaded font; the hook may change Font() and returns
  // whether the user "confirmed". When it returns false, its changes are undone.
  using TExecuteHook = std::function<bool(TFontDialog&)>;
  static TExecuteHook ExecuteHook;

  explicit TFontDialog(QObject* owner = nullptr);

  TFont& Font() { return m_font; }
  const TFont& Font() const { return m_font; }
  void SetFont(const TFont& font) { m_font.Assign(font); }

  // Runs the dialog modally; true when the user confirmed, and Font() then holds the choice.
  bool Execute();

private:
  TFont m_font;
};
