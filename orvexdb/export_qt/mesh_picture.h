// A picture of the mesh editor: it keeps the image of its last drawing (repainting the
// window does not redraw the mesh) and reports the mouse position in picture units.
#pragma once

#include "export/ubc3d/mesh/mesh_view.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace orvex::export_qt {

// The node lines on a blank picture of the given size, one pixel wide, in the window's
// text colour on its window colour.
QImage draw_mesh_picture(QSize size, const std::vector<output::MeshLine>& lines,
                         const QPalette& palette);

class MeshPicture : public QWidget {
 public:
  explicit MeshPicture(QWidget* parent = nullptr);

  void set_image(QImage image);
  const QImage& image() const { return image_; }
  // Called with the mouse position while it moves over the picture.
  std::function<void(double x, double y)> on_mouse_move;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

}  // namespace orvex::export_qt
