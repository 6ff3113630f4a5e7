#include "mainwin_qt/display/site_map_picture_widget.h"

#include "display/display_refresh.h"
#include "display/node/node_display_state.h"
#include "mainwin/panels/display_interaction_state.h"
#include "mainwin/panels/site_map_pick.h"
#include "processing/processing_state.h"
#include "qeltree/input_codes.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace orvex::mainwin_qt {

// Draws into the image and asks for a repaint, so every drawing of the map shows
// without the drawing code knowing about the window.
class SiteMapPictureWidget::Canvas final : public processing::PlanCanvas {
 public:
  Canvas(processing::PlanCanvas& target, SiteMapPictureWidget& owner)
      : target_(target), owner_(owner) {}
  int width() const override { return target_.width(); }
  int height() const override { return target_.height(); }
  // Every drawing starts here: the picture takes the widget's size first, also while the
  // widget is still hidden (the window shows the node before its panels), so the view is
  // fitted to the picture the user will see.
  void clear() override {
    owner_.fit_image();
    target_.clear();
    owner_.update();
  }
  void set_pen_width(int pixels) override { target_.set_pen_width(pixels); }
  void dot(double x, double y, int32_t colour) override {
    target_.dot(x, y, colour);
    owner_.update();
  }
  void line(double x1, double y1, double x2, double y2, int32_t colour) override {
    target_.line(x1, y1, x2, y2, colour);
    owner_.update();
  }

 private:
  processing::PlanCanvas& target_;
  SiteMapPictureWidget& owner_;
};

// The zoom bar as the map's scale bar. The drawing sets it back to 0 when it fits the
// view anew; that setting must not start another redraw through the bar's own change.
class SiteMapPictureWidget::ZoomScale final : public processing::ScaleBar {
 public:
  int value() const override { return bar_ ? bar_->value() : held_.value(); }
  void set_value(int v) override {
    held_.set_value(v);
    if (!bar_) return;
    const QSignalBlocker quiet(bar_);
    bar_->setValue(v);
  }
  void attach(QScrollBar* bar) { bar_ = bar; }

 private:
  QPointer<QScrollBar> bar_;
  processing::ScaleValue held_;
};

SiteMapPictureWidget::SiteMapPictureWidget(QWidget* parent)
    : QWidget(parent),
      image_(1, 1, QImage::Format_RGB32),
      drawing_(std::make_unique<processing::ImageCanvas>(image_)),
      canvas_(std::make_unique<Canvas>(*drawing_, *this)),
      scale_(std::make_unique<ZoomScale>()) {
  image_.fill(Qt::white);
  redraw_.setSingleShot(true);
  connect(&redraw_, &QTimer::timeout, this, [] {
    // A map drawn for another size is drawn again for this one (the panels only repaint).
    if (processing::processing_state().site_map.site_map_drawn == 0)
      display::refresh_database_display(false);
  });
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  display::NodeDisplayState& n = display::node_display_state();
  n.site_map_picture = canvas_.get();
  n.site_map_scale = scale_.get();
}

SiteMapPictureWidget::~SiteMapPictureWidget() {
  display::NodeDisplayState& n = display::node_display_state();
  if (n.site_map_picture == canvas_.get()) n.site_map_picture = nullptr;
  if (n.site_map_scale == scale_.get()) n.site_map_scale = nullptr;
}

void SiteMapPictureWidget::attach(QScrollBar* zoom, QLabel* status) {
  scale_->attach(zoom);
  status_ = status;
}

void SiteMapPictureWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

bool SiteMapPictureWidget::fit_image() {
  // The canvas draws into image_ by reference: the image is replaced in place.
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (size == image_.size()) return false;
  image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(Qt::white);
  return true;
}

void SiteMapPictureWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!fit_image()) return;
  // The map is drawn for the old size: it is drawn anew once the resizing settles,
  // rather than left blank until something else redraws the display.
  processing::processing_state().site_map.site_map_drawn = 0;
  redraw_.start(0);
  update();
}

void SiteMapPictureWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  mainwin::site_map_mouse_down(static_cast<int16_t>(qel::button_code(event->button())),
                               static_cast<int16_t>(qel::shift_state(event->modifiers())),
                               static_cast<float>(p.x()), static_cast<float>(p.y()));
  event->accept();
}

void SiteMapPictureWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  mainwin::site_map_mouse_move(static_cast<float>(p.x()), static_cast<float>(p.y()));
  show_pointer_position();
}

void SiteMapPictureWidget::show_pointer_position() {
  if (!status_) return;
  const auto& panels = mainwin::display_interaction_state().Status_site_map;
  status_->setText(QStringLiteral("X: %1    Y: %2")
                       .arg(QString::fromStdString(panels[1]), QString::fromStdString(panels[2])));
}

}  // namespace orvex::mainwin_qt
