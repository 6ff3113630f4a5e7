#include "display/image/picture_surface.h"

#include <QPainter>

namespace orvex::display {

ImageCanvas::ImageCanvas(QSize size, double units_per_pixel)
    : canvas_(size, QImage::Format_ARGB32),
      units_per_pixel_(units_per_pixel > 0 ? units_per_pixel : 1.0) {
  clear();
}

void ImageCanvas::clear() { canvas_.fill(Qt::white); }

double ImageCanvas::scaleWidth() const { return canvas_.width() * units_per_pixel_; }

double ImageCanvas::scaleHeight() const { return canvas_.height() * units_per_pixel_; }

void ImageCanvas::paintStretched(const QImage& picture, const QRectF& target) {
  if (picture.isNull() || canvas_.isNull()) return;
  const double k = 1.0 / units_per_pixel_;
  const QRectF pixels(target.x() * k, target.y() * k, target.width() * k, target.height() * k);
  QPainter painter(&canvas_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(pixels, picture);
}

}  // namespace orvex::display
