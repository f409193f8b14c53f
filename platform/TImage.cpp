/*
 * Paints a stored picture and passes Qt's mouse events, with itself as sender, to the TMouseEvents
 * base. The setters store a value and schedule a repaint; paintEvent then picks the placement,
 * where stretch wins over centre.
 */
#include "TImage.h"

#include "TCanvas.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  resize(105, 105);
}

void TImage::SetPicture(const QImage& picture) {
  m_picture = picture;
  update();
}

void TImage::SetStretch(bool value) {
  m_stretch = value;
  update();
}

void TImage::SetCenter(bool value) {
  m_center = value;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  if (m_picture.isNull()) return;
  QPainter painter(this);
  TCanvas canvas(painter);
  if (m_stretch) {
    canvas.StretchDraw(TRect::FromQRect(rect()), m_picture);
  } else if (m_center) {
    // A picture larger than the control gets a negative origin and loses both edges equally: 205
    // wide in 105 draws at x = -50.
    canvas.Draw((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
  } else {
    canvas.Draw(0, 0, m_picture);
  }
}

void TImage::mousePressEvent(QMouseEvent* event) { MousePress(this, *event); }
void TImage::mouseDoubleClickEvent(QMouseEvent* event) { MouseDoubleClick(this, *event); }
void TImage::mouseMoveEvent(QMouseEvent* event) { MouseMove(this, *event); }
void TImage::mouseReleaseEvent(QMouseEvent* event) { MouseRelease(this, *event); }
