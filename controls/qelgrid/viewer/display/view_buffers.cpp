#include "qelgrid/viewer/display/view_buffers.h"

#include "base/numbers.h"

#include <QPainter>

namespace qelgrid::viewer {

namespace {

constexpr QImage::Format kBufferFormat = QImage::Format_RGB32;

// White inside a one-pixel black frame.
QImage framed_white_buffer(int width, int height) {
  QImage img(width, height, kBufferFormat);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 0));
  p.setBrush(Qt::white);
  p.drawRect(0, 0, width - 1, height - 1);
  return img;
}

int nearest(double v) { return kestrine::base::round_half_even_to_int32(v); }

}  // namespace

void draw_cursor_shape(QImage& target, const std::function<void(QPainter&)>& shape) {
  QPainter p(&target);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  shape(p);
}

void ViewBuffers::clear_picture(int width, int height) {
  picture_ = QImage(width, height, kBufferFormat);
  picture_.fill(Qt::white);
  ++picture_generation_;
}

void ViewBuffers::draw_view(const QImage& image, int32_t image_rows, const ViewDrawPlan& plan,
                            int width, int height) {
  if (view_.isNull()) {
    view_ = framed_white_buffer(width, height);
    blank_ = framed_white_buffer(width, height);
    clear_picture(width, height);
  }
  view_ = blank_.copy();
  {
    QPainter p(&view_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect dest(nearest(plan.left), nearest(plan.top), nearest(plan.right - plan.left),
                     nearest(plan.bottom - plan.top));
    const QRect source(plan.c1, image_rows - 1 - plan.r2, plan.c2 - plan.c1 + 1,
                       plan.r2 - plan.r1 + 1);
    p.drawImage(dest, image, source);
  }
  picture_ = view_.copy();
  ++picture_generation_;
}

void ViewBuffers::reset_overlay(int width, int height) {
  if (overlay_.isNull()) {
    overlay_ = QImage(width, height, kBufferFormat);
    repaint_suppressed = false;
  }
  // Without a view yet the clean picture is white, so that nothing drawn before stays.
  if (view_.isNull())
    overlay_.fill(Qt::white);
  else
    overlay_ = view_.copy();
  overlay_target_ = true;
}

void ViewBuffers::copy_overlay_to_picture() {
  if (overlay_.isNull()) return;
  picture_ = overlay_.copy();
  ++picture_generation_;
}

void ViewBuffers::release() {
  view_ = QImage();
  overlay_ = QImage();
  repaint_suppressed = false;
  overlay_target_ = false;
  blank_ = QImage();
}

}  // namespace qelgrid::viewer
