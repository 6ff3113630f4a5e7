#include "export_qt/mesh_picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace orvex::export_qt {

QImage draw_mesh_picture(QSize size, const std::vector<output::MeshLine>& lines,
                         const QPalette& palette) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(palette.color(QPalette::Base));
  QPainter painter(&image);
  painter.setPen(QPen(palette.color(QPalette::Text), 1));
  for (const auto& line : lines)
    painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
  return image;
}

MeshPicture::MeshPicture(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void MeshPicture::set_image(QImage image) {
  image_ = std::move(image);
  update();
}

void MeshPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.drawImage(0, 0, image_);
}

void MeshPicture::mouseMoveEvent(QMouseEvent* event) {
  if (on_mouse_move) on_mouse_move(event->position().x(), event->position().y());
  QWidget::mouseMoveEvent(event);
}

}  // namespace orvex::export_qt
