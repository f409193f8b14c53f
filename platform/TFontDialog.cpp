#include "TFontDialog.h"
#include <QFontDialog>
#include <QFontInfo>
#include <QWidget>

TFontDialog::TExecuteHook TFontDialog::ExecuteHook;

TFontDialog::TFontDialog(QObject* owner) : QObject(owner) {}

bool TFontDialog::Execute() {
  const TFont loaded = m_font;
  if (ExecuteHook) {
    const bool confirmed = ExecuteHook(*this);
    if (!confirmed) m_font.Assign(loaded);  // a cancelled dialog never changes the font
    return confirmed;
  }
  const QFont initial = m_font.ToQFont();
  QFontDialog dialog(initial, qobject_cast<QWidget*>(parent()));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  // The dialog reports the face it resolved, not the stored name; keep the stored name
  // unless the user really picked another face.
  const QString family = chosen.family();
  const bool sameFace = family.compare(initial.family(), Qt::CaseInsensitive) == 0 ||
                        family.compare(QFontInfo(initial).family(), Qt::CaseInsensitive) == 0;
  TFont result = m_font;
  result.AssignQFont(chosen);
  if (sameFace) result.SetName(loaded.Name());
  m_font.Assign(result);
  return true;
}
