#include "TColorDialog.h"
#include "QtConversions.h"

#include "ModalBox.h"

#include <QColorDialog>
#include <QWidget>

TColorDialog::TColorDialog(QObject* owner) : QObject(owner) {}

bool TColorDialog::Execute() {
  const TColor loaded = m_color;
  if (m_executeHook) {
    const bool confirmed = m_executeHook(*this);
    if (!confirmed) m_color = loaded;  // a cancelled dialog never changes the colour
    return confirmed;
  }
  // Qt's own dialog rather than a desktop portal: the same look everywhere and no
  // dependency on a running desktop session.
  QColorDialog dialog(qobject_cast<QWidget*>(parent()));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setOption(QColorDialog::ShowAlphaChannel, false);
  dialog.setCurrentColor(ToQColor(m_color));
  PrepareModalBox(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  m_color = FromQColor(dialog.selectedColor());
  return true;
}
