// The surface the image display draws on: cleared, measured in the caller's scale units
// and painted with a picture stretched into a rectangle of those units. The program's
// surface is a QImage canvas that a widget shows; tests record what was painted.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

namespace orvex::display {

class PictureSurface {
 public:
  virtual ~PictureSurface() = default;
  virtual void clear() = 0;
  virtual double scaleWidth() const = 0;
  virtual double scaleHeight() const = 0;
  virtual void paintStretched(const QImage& picture, const QRectF& target) = 0;
};

// A white QImage canvas of `size` pixels with `units_per_pixel` scale units per pixel.
class ImageCanvas : public PictureSurface {
 public:
  explicit ImageCanvas(QSize size, double units_per_pixel = 1.0);
  void clear() override;
  double scaleWidth() const override;
  double scaleHeight() const override;
  void paintStretched(const QImage& picture, const QRectF& target) override;
  const QImage& image() const { return canvas_; }

 private:
  QImage canvas_;
  double units_per_pixel_;
};

}  // namespace orvex::display
