#pragma once
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

// Escape closes `window`, as its close box does (its close handling runs), from any of its
// controls; a drop-down list that is open takes the key first and only closes itself.
inline void CloseOnEscape(QWidget& window) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
  QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
}
