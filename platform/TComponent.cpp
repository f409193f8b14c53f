/*
 * Attaches ownership, tag and hint state to plain QObjects through dynamic properties, so the
 * objects need no common base class. Ownership is held twice: the component's property names its
 * owner, and a hidden OwnedList child of the owner holds the components in order. SetOwner and
 * DestroyComponent keep the two in step. The hint setters write their properties first and then
 * have RefreshToolTips bring the control and the widgets below it up to date.
 */
#include "TComponent.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kTag[] = "tesseraTag";
constexpr char kHint[] = "tesseraHint";
constexpr char kShowHint[] = "tesseraShowHint";
constexpr char kParentShowHint[] = "tesseraParentShowHint";
constexpr char kOwnerListName[] = "tesseraOwnedComponents";

// Lives as a child of the owner: its destruction, which comes with the owner's, takes
// every owned component still alive along, whatever their QObject parent.
class OwnedList : public QObject {
public:
  explicit OwnedList(QObject* owner) : QObject(owner) { setObjectName(kOwnerListName); }
  ~OwnedList() override {
    // Later components first, as their owner's construction order suggests they may
    // depend on earlier ones.
    for (auto it = m_components.rbegin(); it != m_components.rend(); ++it)
      if (*it) delete it->data();
  }
  QList<QPointer<QObject>> m_components;
};

// Finds the owner's list among its children. With create set, a missing list is made on the spot,
// so objects that own nothing carry none. OwnedList has no Q_OBJECT, hence dynamic_cast rather
// than qobject_cast.
OwnedList* ListOf(const QObject* owner, bool create) {
  if (owner == nullptr) return nullptr;
  for (QObject* child : owner->children())
    if (child->objectName() == QLatin1String(kOwnerListName))
      if (auto* list = dynamic_cast<OwnedList*>(child)) return list;
  return create ? new OwnedList(const_cast<QObject*>(owner)) : nullptr;
}

constexpr char kOwner[] = "tesseraOwner";

}  // namespace

void TComponent::SetOwner(QObject* component, QObject* owner) {
  // Leaving the previous owner's list first keeps the component in one list at a time; setting the
  // same owner again moves it to the end.
  if (QObject* previous = Owner(component))
    if (OwnedList* list = ListOf(previous, false)) list->m_components.removeAll(component);
  component->setProperty(kOwner, QVariant::fromValue(QPointer<QObject>(owner)));
  if (owner == nullptr) return;
  ListOf(owner, true)->m_components.append(component);
  // A widget under a non-widget owner stays without a parent, since Qt wants widgets to have
  // widget parents; the owner's list alone then destroys it.
  if (component->parent() == nullptr && !(component->isWidgetType() && !owner->isWidgetType()))
    component->setParent(owner);
}

QObject* TComponent::Owner(const QObject* component) {
  return component->property(kOwner).value<QPointer<QObject>>().data();
}

QList<QObject*> TComponent::Components(const QObject* owner) {
  QList<QObject*> out;
  if (OwnedList* list = ListOf(owner, false))
    for (const QPointer<QObject>& c : list->m_components)
      if (c) out.append(c.data());
  return out;
}

QObject* TComponent::FindComponent(const QObject* owner, const QString& name) {
  for (QObject* c : Components(owner))
    if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

void TComponent::DestroyComponent(QObject* component) {
  // Off the list before the delete, so that code run by the component's destructor no longer finds
  // it through Components.
  if (QObject* owner = Owner(component))
    if (OwnedList* list = ListOf(owner, false)) list->m_components.removeAll(component);
  delete component;
}

int TComponent::Tag(const QObject* component) { return component->property(kTag).toInt(); }
void TComponent::SetTag(QObject* component, int tag) { component->setProperty(kTag, tag); }

QString TComponent::Hint(const QWidget* control) { return control->property(kHint).toString(); }

void TComponent::SetHint(QWidget* control, const QString& hint) {
  control->setProperty(kHint, hint);
  RefreshToolTips(control);
}

bool TComponent::ParentShowHint(const QWidget* control) {
  const QVariant v = control->property(kParentShowHint);
  return v.isValid() ? v.toBool() : true;
}

void TComponent::SetParentShowHint(QWidget* control, bool follow) {
  control->setProperty(kParentShowHint, follow);
  RefreshToolTips(control);
}

bool TComponent::ShowHint(const QWidget* control) {
  for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
    // The value comes from the nearest widget that does not follow its parent, or else from the
    // top-level window. An unset property reads as false.
    if (!ParentShowHint(w) || w->parentWidget() == nullptr) return w->property(kShowHint).toBool();
  }
  return false;
}

void TComponent::SetShowHint(QWidget* control, bool show) {
  control->setProperty(kShowHint, show);
  control->setProperty(kParentShowHint, false);
  RefreshToolTips(control);
}

void TComponent::RefreshToolTips(QWidget* control) {
  // Only controls given a Hint are touched: tool tips set by other means stay.
  if (control->property(kHint).isValid())
    control->setToolTip(ShowHint(control) ? Hint(control) : QString());
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    RefreshToolTips(child);
}
