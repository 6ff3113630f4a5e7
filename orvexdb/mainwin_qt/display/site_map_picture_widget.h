// The site-map picture of the main window: the map is drawn into an image that the widget
// shows, the zoom bar is the map's scale bar, and the pointer reports positions and picks
// the reading under it.
#pragma once

#include "processing/site_map/plan_canvas.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollBar;

namespace orvex::mainwin_qt {

class SiteMapPictureWidget : public QWidget {
 public:
  explicit SiteMapPictureWidget(QWidget* parent = nullptr);
  ~SiteMapPictureWidget() override;

  // The zoom bar that is the map's scale (its value is held here while none is given)
  // and the status bar that shows the position under the pointer.
  void attach(QScrollBar* zoom, QLabel* status);
  // The picture as last drawn.
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  class Canvas;
  class ZoomScale;

  void show_pointer_position();
  // Gives the image the widget's size; true when it had another (and is now blank).
  bool fit_image();

  QImage image_;
  std::unique_ptr<processing::ImageCanvas> drawing_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<ZoomScale> scale_;
  QPointer<QLabel> status_;
  QTimer redraw_;
};

}  // namespace orvex::mainwin_qt
