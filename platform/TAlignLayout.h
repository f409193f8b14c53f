#pragma once
#include <QLayout>
#include <QList>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Classic alignment of child controls inside a parent's client area (the parent's
// contentsRect(), so a panel's frame is left free by setting its contents margins).
// Aligned controls are placed in passes: every alTop control from the top down, every
// alBottom from the bottom up, then alLeft from the left, alRight from the right, and
// alClient takes what remains; within a pass in the order the controls were aligned.
// A top or bottom control keeps its height, a left or right one its width; hidden
// controls take no space. Controls left at alNone keep the geometry they are given.
//
// The layout re-runs whenever the parent is resized, its contents margins change, an
// aligned control is shown, hidden, destroyed or resized by the program (setting the
// width of an alLeft panel moves everything beside it at once).
class TAlignLayout : public QLayout {
  Q_OBJECT
public:
  // Sets control's alignment within its parent widget, creating the parent's
  // TAlignLayout when it has none. A control without a parent only remembers it and is
  // aligned once SetAlign is called again after parenting.
  static void SetAlign(QWidget* control, TAlign align);
  static TAlign Align(const QWidget* control);
  // The parent's alignment layout, created on first use.
  static TAlignLayout* Of(QWidget* parent);

  explicit TAlignLayout(QWidget* parent);
  ~TAlignLayout() override;

  // Lays the aligned controls out again now.
  void Realign();
  // Realigns root's layout and every descendant's, parents before children. A hidden
  // window gets no resize events until it is shown, so a window that needs its final
  // geometry before showing (a first resize handling) calls this once after sizing.
  static void RealignAll(QWidget* root);

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Arrange(const QRect& area);

  QList<QLayoutItem*> m_items;
  bool m_arranging = false;
};
