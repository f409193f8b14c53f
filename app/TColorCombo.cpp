/*
 * Draws the rows of the drop-down list and the closed box through one routine, DrawItem. The
 * delegate wraps Qt's painter in a TCanvas for a list row, and paintEvent does the same for the
 * current entry once the style has drawn the frame. DrawItem sets brush and pen before it calls
 * the owner's handler, so each entry starts from the same state.
 */
#include "TColorCombo.h"

#include "TCanvas.h"
#include "TColor.h"
#include "TRect.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// Hands every list entry to the combo's owner drawing, at the fixed item height.
class TColorItemDelegate : public QStyledItemDelegate {
public:
  explicit TColorItemDelegate(TColorCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    TCanvas canvas(*painter);
    const QRect r = option.rect;
    // QRect's right() and bottom() name the last pixel inside, while TRect gets the edge just past
    // it: a row at left 0 and 100 wide has right() 99 and passes 100.
    m_combo->DrawItem(canvas, index.row(), TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                      option.state.testFlag(QStyle::State_Selected));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), TColorCombo::kItemHeight);
  }

private:
  TColorCombo* m_combo;
};

}  // namespace

TColorCombo::TColorCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new TColorItemDelegate(this));
  setEditable(false);
  setMaxVisibleItems(8);
}

void TColorCombo::DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected) {
  canvas.Brush().Color = selected ? clHighlight : clWindow;
  canvas.Brush().Style = bsSolid;
  canvas.Pen().Color = clBlack;
  canvas.Pen().Width = 1;
  canvas.Pen().Style = psSolid;
  if (OnDrawItem) OnDrawItem(canvas, index, rect);
  else canvas.FillRect(rect);
}

void TColorCombo::paintEvent(QPaintEvent*) {
  // The style draws the box and its arrow without text; the entry itself is the owner's.
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // Without a current entry the index is -1, which the owner's handler must not be asked to draw.
  if (currentIndex() < 0) return;
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  TCanvas canvas(painter);
  DrawItem(canvas, currentIndex(),
           TRect(field.left(), field.top(), field.right() + 1, field.bottom() + 1), hasFocus());
}
