#include "qelsize/widget_layout.h"

#include "desktop/desktop.h"

#include <QVariant>
#include <QWidget>

namespace qel {

namespace {

using kestrine::desktop::pixels_to_twips;
using kestrine::desktop::twips_to_pixels;

class WidgetControl : public ResizableControl {
 public:
  WidgetControl(QWidget& w, double dpi_x, double dpi_y) : w_(w), dpi_x_(dpi_x), dpi_y_(dpi_y) {}

  std::string name() const override { return w_.objectName().toStdString(); }
  std::optional<int32_t> index() const override {
    const QVariant v = w_.property("Index");
    if (!v.isValid()) return std::nullopt;
    return v.toInt();
  }
  // Qt has no line control: every widget has a rectangle.
  bool is_line() const override { return false; }
  std::optional<double> get(LayoutProperty p) const override {
    const QRect g = w_.geometry();
    switch (p) {
      case LayoutProperty::Left:
        return pixels_to_twips(g.x(), dpi_x_);
      case LayoutProperty::Top:
        return pixels_to_twips(g.y(), dpi_y_);
      case LayoutProperty::Width:
        return pixels_to_twips(g.width(), dpi_x_);
      case LayoutProperty::Height:
        return pixels_to_twips(g.height(), dpi_y_);
      default:
        return std::nullopt;
    }
  }
  bool set(LayoutProperty, double) override { return false; }
  bool move(int count, double left, double top, double width, double height) override {
    QRect g = w_.geometry();
    g.moveTo(twips_to_pixels(left, dpi_x_), twips_to_pixels(top, dpi_y_));
    if (count >= 3) g.setWidth(twips_to_pixels(width, dpi_x_));
    if (count >= 4) g.setHeight(twips_to_pixels(height, dpi_y_));
    w_.setGeometry(g);
    return true;
  }
  void clear_integral_height() override {}

 private:
  QWidget& w_;
  double dpi_x_;
  double dpi_y_;
};

}  // namespace

WidgetForm::WidgetForm(QWidget& window) : window_(window) {
  const auto screen = kestrine::desktop::current_screen().info();
  dpi_x_ = screen.dpi_x;
  dpi_y_ = screen.dpi_y;
}

WidgetForm::~WidgetForm() = default;

std::string WidgetForm::name() const { return window_.objectName().toStdString(); }
double WidgetForm::top() const { return pixels_to_twips(window_.y(), dpi_y_); }
double WidgetForm::left() const { return pixels_to_twips(window_.x(), dpi_x_); }
double WidgetForm::height() const {
  return pixels_to_twips(window_.frameGeometry().height(), dpi_y_);
}
double WidgetForm::width() const {
  return pixels_to_twips(window_.frameGeometry().width(), dpi_x_);
}
double WidgetForm::scale_height() const { return pixels_to_twips(window_.height(), dpi_y_); }
double WidgetForm::scale_width() const { return pixels_to_twips(window_.width(), dpi_x_); }

std::vector<ResizableControl*> WidgetForm::controls() {
  controls_.clear();
  std::vector<ResizableControl*> out;
  for (QWidget* w : window_.findChildren<QWidget*>()) {
    controls_.push_back(std::make_unique<WidgetControl>(*w, dpi_x_, dpi_y_));
    out.push_back(controls_.back().get());
  }
  return out;
}

}  // namespace qel
