#pragma once
#include <QComboBox>
#include <functional>

class TCanvas;
struct TRect;

// The owner-drawn colour combo of the column window: its entries are colour names that
// the owner draws (OnDrawItem), each entry 12 pixels high, in the drop-down list and in
// the closed box alike. Before OnDrawItem runs, the canvas brush holds the background
// the platform chose: clHighlight for the selected entry (in the closed box: while the
// combo has the focus), clWindow otherwise. Without OnDrawItem an entry shows only that
// background.
class TColorCombo : public QComboBox {
  Q_OBJECT
public:
  using TDrawItem = std::function<void(TCanvas& canvas, int index, const TRect& rect)>;
  static constexpr int kItemHeight = 12;

  explicit TColorCombo(QWidget* parent = nullptr);
  TDrawItem OnDrawItem;

  // Draws entry `index` at rect as the list or the closed box does.
  void DrawItem(TCanvas& canvas, int index, const TRect& rect, bool selected);

protected:
  void paintEvent(QPaintEvent* event) override;
};
