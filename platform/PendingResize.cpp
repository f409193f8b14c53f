/*
 * Clears the pending flag, then sends the widget one synchronous resize event whose old size is
 * invalid.
 */
#include "PendingResize.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWidget>

bool DeliverPendingResize(QWidget& widget) {
  if (!widget.testAttribute(Qt::WA_PendingResizeEvent)) return false;
  widget.setAttribute(Qt::WA_PendingResizeEvent, false);
  QResizeEvent resize(widget.size(), QSize(-1, -1));
  QCoreApplication::sendEvent(&widget, &resize);
  return true;
}
