#pragma once
#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>

// A command added at the end of `menu`, under an object name (by which tests and the
// accessibility tree find it), with its shortcuts.
inline QAction* AddMenuCommand(QMenu& menu, const char* name, const char* caption,
                               const QList<QKeySequence>& shortcuts = {}) {
  QAction* action = menu.addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcuts(shortcuts);
  return action;
}
