#include "qelgrid/viewer/display/picture_box.h"

#include "qelplot/mouse_codes.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace qelgrid::viewer {

namespace {

void hand_on(const PictureBox::MouseHandler& handler, Qt::MouseButtons buttons,
             QMouseEvent* event) {
  if (handler) {
    const QPointF at = event->position();
    handler(static_cast<qint16>(qel::button_mask(buttons)),
            static_cast<qint16>(qel::shift_mask(event->modifiers())), static_cast<float>(at.x()),
            static_cast<float>(at.y()));
  }
  event->accept();
}

}  // namespace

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

void PictureBox::mousePressEvent(QMouseEvent* event) {
  hand_on(on_mouse_down, event->button(), event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
  hand_on(on_mouse_move, event->buttons(), event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
  hand_on(on_mouse_up, event->button(), event);
}

}  // namespace qelgrid::viewer
