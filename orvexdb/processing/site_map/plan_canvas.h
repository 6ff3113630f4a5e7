// The drawing surface of the site map: a picture with a downward y axis, pen widths in
// pixels and clipping to its bounds; and the scale bar beside it. ImageCanvas draws into
// a QImage, which the windows show and the tests read.
#pragma once

#include <QImage>

#include <cstdint>

namespace orvex::processing {

// Colours are 24-bit values with red in the low byte.
inline constexpr int32_t colour_black = 0x000000;
inline constexpr int32_t colour_red = 0x0000FF;
inline constexpr int32_t colour_green = 0x00FF00;
inline constexpr int32_t colour_blue = 0xFF0000;
inline constexpr int32_t colour_magenta = 0xFF00FF;
inline constexpr int32_t colour_white = 0xFFFFFF;

class PlanCanvas {
 public:
  virtual ~PlanCanvas() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void clear() = 0;
  virtual void set_pen_width(int pixels) = 0;
  // A round dot of the pen width centred on the position.
  virtual void dot(double x, double y, int32_t colour) = 0;
  virtual void line(double x1, double y1, double x2, double y2, int32_t colour) = 0;
};

class ImageCanvas final : public PlanCanvas {
 public:
  explicit ImageCanvas(QImage& image) : image_(image) {}
  int width() const override { return image_.width(); }
  int height() const override { return image_.height(); }
  void clear() override;
  void set_pen_width(int pixels) override { pen_width_ = pixels < 1 ? 1 : pixels; }
  void dot(double x, double y, int32_t colour) override;
  void line(double x1, double y1, double x2, double y2, int32_t colour) override;

 private:
  QImage& image_;
  int pen_width_ = 1;
};

// The calling window's scale bar (values -5 to 5).
class ScaleBar {
 public:
  virtual ~ScaleBar() = default;
  virtual int value() const = 0;
  virtual void set_value(int value) = 0;
};

// A scale bar that only holds its value (windows mirror it into their scroll bar).
class ScaleValue final : public ScaleBar {
 public:
  explicit ScaleValue(int v = 0) : value_(v) {}
  int value() const override { return value_; }
  void set_value(int v) override { value_ = v; }

 private:
  int value_;
};

}  // namespace orvex::processing
