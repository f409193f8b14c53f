#include "TFontDialog.h"
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

TFontDialog::TExecuteHook TFontDialog::ExecuteHook;

namespace {

// The face's own name for a weight and slant ("Book", "Bold Oblique", ...). The dialog
// picks its style entry by name, and the generic names Qt makes up ("Normal", "Italic")
// match no entry of many faces, so it would fall on an arbitrary style.
QString StyleNameFor(const QString& face, bool bold, bool italic) {
  QString best;
  int bestDistance = 0;
  const int wanted = bold ? QFont::Bold : QFont::Normal;
  for (const QString& style : QFontDatabase::styles(face)) {
    // QFontDatabase::italic() says no for oblique styles; the font made from the style
    // knows its slant.
    if (QFontDatabase::font(face, style, 10).italic() != italic) continue;
    const int distance = std::abs(QFontDatabase::weight(face, style) - wanted);
    if (best.isEmpty() || distance < bestDistance) {
      best = style;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

TFontDialog::TFontDialog(QObject* owner) : QObject(owner) {}

bool TFontDialog::Execute() {
  const TFont loaded = m_font;
  if (ExecuteHook) {
    const bool confirmed = ExecuteHook(*this);
    if (!confirmed) m_font.Assign(loaded);  // a cancelled dialog never changes the font
    return confirmed;
  }
  // The dialog lists real faces and sizes in points: hand it the face that actually draws
  // the stored name (a generic "Sans Serif" would match no entry) at the stored point size,
  // so that confirming without a change gives back the loaded font.
  const QString face = QFontInfo(m_font.ToQFont()).family();
  QFont initial(face);
  initial.setPointSize(std::max(1, std::abs(m_font.Size())));
  const bool bold = m_font.Style().testFlag(fsBold);
  const bool italic = m_font.Style().testFlag(fsItalic);
  initial.setBold(bold);
  initial.setItalic(italic);
  initial.setStyleName(StyleNameFor(face, bold, italic));
  initial.setUnderline(m_font.Style().testFlag(fsUnderline));
  initial.setStrikeOut(m_font.Style().testFlag(fsStrikeOut));
  QFontDialog dialog(initial, qobject_cast<QWidget*>(parent()));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  TFont result = m_font;
  result.AssignQFont(chosen);
  // Keep the stored name unless the user really picked another face.
  if (chosen.family().compare(face, Qt::CaseInsensitive) == 0) result.SetName(loaded.Name());
  m_font.Assign(result);
  return true;
}
