#include "qelgrid/viewer/picture_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace qelgrid::viewer {

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!shown_.isNull()) p.drawImage(0, 0, shown_);
  if (event->spontaneous() && on_outside_paint) on_outside_paint();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (on_double_click) on_double_click();
  event->accept();
}

}  // namespace qelgrid::viewer
