/*
 * Docks child widgets to the edges of their parent through a custom QLayout. SetAlign stores the
 * alignment on the control as a dynamic property and adds the control to the parent's layout or
 * removes it; the layout also watches its controls with an event filter. Parent resizes reach
 * setGeometry through Qt, control resizes reach Realign through the filter, and both end in
 * Arrange, the one place that moves widgets.
 */
#include "TAlignLayout.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace {
constexpr char kAlignProperty[] = "tesseraAlign";
}

TAlign TAlignLayout::Align(const QWidget* control) {
  const QVariant value = control->property(kAlignProperty);
  return value.isValid() ? static_cast<TAlign>(value.toInt()) : alNone;
}

TAlignLayout* TAlignLayout::Of(QWidget* parent) {
  if (auto* existing = qobject_cast<TAlignLayout*>(parent->layout())) return existing;
  return new TAlignLayout(parent);
}

void TAlignLayout::SetAlign(QWidget* control, TAlign align) {
  control->setProperty(kAlignProperty, static_cast<int>(align));
  QWidget* parent = control->parentWidget();
  if (parent == nullptr) return;
  TAlignLayout* layout = Of(parent);
  const int index = layout->indexOf(control);
  if (align == alNone) {
    if (index >= 0) {
      // takeAt hands over ownership of the item, so it is deleted here; the widget itself lives on
      // with its current geometry.
      delete layout->takeAt(index);
      control->removeEventFilter(layout);
    }
  } else if (index < 0) {
    layout->addWidget(control);
    control->installEventFilter(layout);
  }
  // Runs even for a control already in the layout, since its edge may have changed; its place in
  // the order stays the same.
  layout->Realign();
}

TAlignLayout::TAlignLayout(QWidget* parent) : QLayout(parent) {
  // The parent's size is the program's to set; the layout never imposes a minimum.
  setSizeConstraint(QLayout::SetNoConstraint);
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);
}

// Frees the layout items only; the widgets belong to their parent.
TAlignLayout::~TAlignLayout() {
  while (!m_items.isEmpty()) delete m_items.takeFirst();
}

void TAlignLayout::addItem(QLayoutItem* item) { m_items.append(item); }
int TAlignLayout::count() const { return static_cast<int>(m_items.size()); }
QLayoutItem* TAlignLayout::itemAt(int index) const {
  return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}
QLayoutItem* TAlignLayout::takeAt(int index) {
  if (index < 0 || index >= m_items.size()) return nullptr;
  QLayoutItem* item = m_items.takeAt(index);
  if (QWidget* w = item->widget()) w->removeEventFilter(this);
  return item;
}

QSize TAlignLayout::sizeHint() const {
  return parentWidget() ? parentWidget()->size() : QSize(0, 0);
}
QSize TAlignLayout::minimumSize() const { return QSize(0, 0); }

void TAlignLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect.marginsRemoved(contentsMargins()));
}

void TAlignLayout::Realign() {
  if (QWidget* parent = parentWidget()) setGeometry(parent->contentsRect());
}

void TAlignLayout::RealignAll(QWidget* root) {
  // findChildren leaves out root itself, so its layout is handled first.
  if (auto* own = qobject_cast<TAlignLayout*>(root->layout())) own->Realign();
  // findChildren lists a parent before its descendants.
  for (QWidget* w : root->findChildren<QWidget*>())
    if (auto* layout = qobject_cast<TAlignLayout*>(w->layout())) layout->Realign();
}

bool TAlignLayout::eventFilter(QObject* watched, QEvent* event) {
  // A program-made resize of an aligned control (the left panel collapsing) moves the
  // others; our own placement is not a reason to place again.
  if (!m_arranging && event->type() == QEvent::Resize) Realign();
  return QLayout::eventFilter(watched, event);
}

void TAlignLayout::Arrange(const QRect& area) {
  // Placing a visible widget sends its resize event at once, which comes back through eventFilter;
  // the flag stops that recursion.
  if (m_arranging) return;
  m_arranging = true;
  int left = area.left(), top = area.top();
  // right and bottom are one past the last pixel, unlike QRect::right(), so widths are plain
  // differences.
  int right = area.left() + area.width(), bottom = area.top() + area.height();
  // In a 200 by 100 area at the origin, a 20 high alTop and a 50 wide alLeft leave alClient the
  // rectangle at (50, 20), 150 by 80.
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (QLayoutItem* item : std::as_const(m_items)) {
      QWidget* w = item->widget();
      if (w == nullptr || w->isHidden() || Align(w) != pass) continue;
      const int width = std::max(0, right - left), height = std::max(0, bottom - top);
      switch (pass) {
        case alTop:
          w->setGeometry(left, top, width, w->height());
          top += w->height();
          break;
        case alBottom:
          w->setGeometry(left, bottom - w->height(), width, w->height());
          bottom -= w->height();
          break;
        case alLeft:
          w->setGeometry(left, top, w->width(), height);
          left += w->width();
          break;
        case alRight:
          w->setGeometry(right - w->width(), top, w->width(), height);
          right -= w->width();
          break;
        case alClient: w->setGeometry(left, top, width, height); break;
        case alNone: break;
      }
    }
  }
  m_arranging = false;
}
