#pragma once
#include "TFont.h"
#include <QObject>
#include <functional>
#include <utility>

class QComboBox;
class QFontDialog;

// The platform's font dialog as the forms use it: load a font, run the dialog modally,
// learn whether the user confirmed, read the chosen font. No lower or upper size limit.
//
// The dialog chooses face, size and styles, and in its effects section underline,
// strike-out and the colour. The colour list holds the 16 fixed colours (Black .. White,
// named after their colour identifiers) and, when the loaded colour is none of them, that
// colour as a further entry (named after its identifier when it has one, such as
// "WindowText", else as its $00BBGGRR value), so that confirming without a change keeps
// it. Each entry shows a swatch. The loaded colour starts selected.
//
// A confirmed choice that keeps the face the loaded font is drawn with keeps the loaded
// Name (so "MS Sans Serif" stays "MS Sans Serif" rather than becoming the system face
// that stands in for it), and Font() takes the selected colour. A cancelled dialog leaves
// Font() as it was loaded.
//
// Owned by the QObject given as owner (the form); the dialog window itself (a
// QFontDialog, never the desktop's native one) exists only while Execute() runs, as a
// child window of the owner when the owner is a widget.
class TFontDialog : public QObject {
public:
  // Object name of the colour combo box inside the running dialog (for tests and
  // accessibility tools); each item's Qt::UserRole data is its TColor.
  static constexpr const char* kColorComboName = "TFontDialogColor";

  // Replaces this dialog's modal loop when set (tests, headless runs): Execute() calls
  // it with the dialog, whose Font() holds the loaded font; the hook may change Font()
  // and returns whether the user "confirmed". When it returns false, its changes are
  // undone.
  using TExecuteHook = std::function<bool(TFontDialog&)>;
  void SetExecuteHook(TExecuteHook hook) { m_executeHook = std::move(hook); }

  explicit TFontDialog(QObject* owner = nullptr);

  TFont& Font() { return m_font; }
  const TFont& Font() const { return m_font; }
  void SetFont(const TFont& font) { m_font.Assign(font); }

  // Runs the dialog modally; true when the user confirmed, and Font() then holds the choice.
  bool Execute();

private:
  TExecuteHook m_executeHook;
  // Adds the colour list to the dialog's effects section, the loaded colour selected.
  static QComboBox* AddColorChoice(QFontDialog& dialog, TColor loaded);

  TFont m_font;
};
