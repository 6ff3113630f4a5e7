#include "processing/site_map/plan_canvas.h"
#include "qcolour/bgr_colour.h"

#include <QColor>
#include <QPainter>
#include <QPen>

namespace orvex::processing {

namespace {

QColor colour_of(int32_t colour) {
  return kestrine::qcolour::from_bgr(static_cast<uint32_t>(colour));
}

}  // namespace

void ImageCanvas::clear() { image_.fill(Qt::white); }

void ImageCanvas::dot(double x, double y, int32_t colour) {
  QPainter painter(&image_);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour_of(colour));
  if (pen_width_ <= 1) {
    painter.drawRect(QRectF(x - 0.5, y - 0.5, 1, 1));
    return;
  }
  const double r = pen_width_ / 2.0;
  painter.drawEllipse(QPointF(x, y), r, r);
}

void ImageCanvas::line(double x1, double y1, double x2, double y2, int32_t colour) {
  QPainter painter(&image_);
  QPen pen(colour_of(colour));
  pen.setWidth(pen_width_);
  painter.setPen(pen);
  painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

}  // namespace orvex::processing
