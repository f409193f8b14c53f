#pragma once
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// The classic component rules over QObject, as static helpers so that any QObject
// (widgets, dialogs, non-visual objects) can take part.
//
// Owner rule: a component created with an owner is destroyed with it. SetOwner records
// the owner (and makes it the QObject parent when the component has none yet, so Qt
// destroys it with the owner); a widget whose parent is another widget (its visual
// parent) is still destroyed when its owner is. An owner lists what it owns in the order
// it was given, and can destroy one of them.
//
// Names are objectName(); Tag is a plain integer stored on the object.
//
// Hints: Hint is the text, ShowHint whether the control shows it as a tool tip.
// ParentShowHint (true by default) makes ShowHint follow the parent widget's; setting
// ShowHint clears ParentShowHint. A top-level window with neither set shows no hints.
class TComponent {
public:
  TComponent() = delete;

  static void SetOwner(QObject* component, QObject* owner);
  static QObject* Owner(const QObject* component);
  static QList<QObject*> Components(const QObject* owner);  // still alive, in order given
  static int ComponentCount(const QObject* owner) {
    return static_cast<int>(Components(owner).size());
  }
  static QObject* FindComponent(const QObject* owner, const QString& name);  // case-insensitive
  // Destroys an owned component now (it leaves its owner's list).
  static void DestroyComponent(QObject* component);

  static int Tag(const QObject* component);
  static void SetTag(QObject* component, int tag);

  static QString Hint(const QWidget* control);
  static void SetHint(QWidget* control, const QString& hint);
  static bool ShowHint(const QWidget* control);  // the effective value
  static void SetShowHint(QWidget* control, bool show);
  static bool ParentShowHint(const QWidget* control);
  static void SetParentShowHint(QWidget* control, bool follow);

private:
  static void RefreshToolTips(QWidget* control);
};
