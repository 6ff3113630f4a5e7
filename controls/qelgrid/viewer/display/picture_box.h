// The viewer's picture: shows the image the view buffers last copied onto it, tells its
// owner when the window system asks it to paint, and hands on its mouse events with the
// buttons and shift state as the viewer's handlers count them (1 left, 2 right, 4 middle;
// 1 Shift, 2 Ctrl, 4 Alt) at the pointer's position in pixels.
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
    // Moves with no button held move the cross-hair too.
    setMouseTracking(true);
  }
  using MouseHandler = std::function<void(qint16 button, qint16 shift, float x, float y)>;
  // Called for paints the window system asks for, not for the box's own updates.
  std::function<void()> on_outside_paint;
  std::function<void()> on_double_click;
  // Down and up carry the button that changed, a move the buttons held.
  MouseHandler on_mouse_down, on_mouse_move, on_mouse_up;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  const QImage& shown_;
};

}  // namespace qelgrid::viewer
