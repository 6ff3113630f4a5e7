// The viewer's picture: shows the image the view buffers last copied onto it and tells its
// owner when the window system asks it to paint.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QPaintEvent;

namespace qelgrid::viewer {

class PictureBox : public QWidget {
 public:
  PictureBox(const QImage& shown, QWidget* parent) : QWidget(parent), shown_(shown) {}
  // Called for paints the window system asks for, not for the box's own updates.
  std::function<void()> on_outside_paint;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage& shown_;
};

}  // namespace qelgrid::viewer
