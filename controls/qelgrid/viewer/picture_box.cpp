#include "qelgrid/viewer/picture_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace qelgrid::viewer {

namespace {

qint16 button_code(Qt::MouseButtons buttons) {
  qint16 code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

qint16 shift_code(Qt::KeyboardModifiers modifiers) {
  qint16 code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

void hand_on(const PictureBox::MouseHandler& handler, Qt::MouseButtons buttons,
             QMouseEvent* event) {
  if (handler) {
    const QPointF at = event->position();
    handler(button_code(buttons), shift_code(event->modifiers()), static_cast<float>(at.x()),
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
