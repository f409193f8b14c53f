#pragma once
#include "TMouseEvents.h"

#include <QImage>
#include <QWidget>

// A picture control: shows Picture at its top-left (or centred with Center, or scaled to
// the control with Stretch, nearest pixel). It takes the pointer input over it and
// raises the classic mouse events; its OnClick fires on a left release inside it after a
// left press on it.
class TImage : public QWidget, public TMouseEvents {
  Q_OBJECT
public:
  explicit TImage(QWidget* parent = nullptr);

  const QImage& Picture() const { return m_picture; }
  void SetPicture(const QImage& picture);
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool value);
  bool Center() const { return m_center; }
  void SetCenter(bool value);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QImage m_picture;
  bool m_stretch = false;
  bool m_center = false;
};
