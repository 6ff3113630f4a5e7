// The viewer's picture: shows the image the view buffers last copied onto it and tells its
// owner when the window system asks it to paint.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPaintEvent;

namespace qelgrid::viewer {

class PictureBox : public QWidget {
 public:
  PictureBox(const QImage& shown, QWidget* parent) : QWidget(parent), shown_(shown) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  // Called for paints the window system asks for, not for the box's own updates.
  std::function<void()> on_outside_paint;
  std::function<void()> on_double_click;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  const QImage& shown_;
};

}  // namespace qelgrid::viewer
