// A real viewer for the zoom, pan and line steps: the grid of viewer_display_grid.h shown
// whole on a 400 x 200 picture (0.25 grid units a pixel: pixel (px, py) is the grid point
// (999.5 + px / 4, 549.5 - py / 4)), its renders and system-pointer moves recorded, and
// the events it raises to its host kept.
#pragma once

#include "qelgrid/viewer/grid_viewer.h"
#include "viewer_display_grid.h"
#include "viewer_test_support.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cmath>
#include <vector>

namespace qelgrid::testing {

class MouseStepsViewer : public viewer::GridViewer {
 public:
  struct Event {
    int event, button;
    double zoom, x, y;
    std::array<double, 4> window;
  };
  MouseStepsViewer() {
    QObject::connect(this, &GridViewer::ViewerEventActionD,
                     [this](qel::chart::enumViewerEvent e, qint16 b, double zoom, double x,
                            double y, float, double x0, double x1, double y0, double y1) {
                       events.push_back({static_cast<int>(e), b, zoom, x, y, {x0, x1, y0, y1}});
                     });
  }
  qint32 LoadGrid(bool& doReload) override {
    loads.push_back(doReload);
    return 0;
  }
  std::vector<bool> loads;
  std::vector<std::array<int32_t, 2>> pointer_moves;
  std::vector<Event> events;

 protected:
  void move_system_pointer(int32_t dx, int32_t dy) override { pointer_moves.push_back({dx, dy}); }
};

class MouseStepsTest : public ViewerHomeTest {
 protected:
  static constexpr double kUpp = 0.25;
  static constexpr viewer::DisplayLimits kFull{999.5, 1099.5, 499.5, 549.5};

  void SetUp() override {
    v.resize(800, 400);
    v.layout_viewer();
    picture()->resize(400, 200);
    load_display_grid(v, home(), 400, 200);
    v.repaint_picture();
  }
  QWidget* picture() { return v.findChild<QWidget*>(QStringLiteral("Picture_grid")); }
  const QImage& shown() const { return v.buffers().picture(); }
  std::string panel(int n) const { return v.state().status_panels[static_cast<size_t>(n - 1)]; }

  // The mouse as a user moves it: to `from` with no button, the press there, a move to each
  // point with the button held, and the release at the last point.
  void drag(qint16 button, QPoint from, const std::vector<QPoint>& path) {
    hover(from);
    v.picture_mouse_down(button, 0, static_cast<float>(from.x()), static_cast<float>(from.y()));
    QPoint last = from;
    for (QPoint p : path) {
      v.picture_mouse_move(button, 0, static_cast<float>(p.x()), static_cast<float>(p.y()));
      last = p;
    }
    v.picture_mouse_up(button, 0, static_cast<float>(last.x()), static_cast<float>(last.y()));
  }
  void click(QPoint at) { drag(1, at, {}); }
  void hover(QPoint at) {
    v.picture_mouse_move(0, 0, static_cast<float>(at.x()), static_cast<float>(at.y()));
  }

  // The colour of the grid cell under the middle of pixel (px, py) of the display window.
  QRgb cell_under(int px, int py) const {
    const viewer::GridViewerState& s = v.state();
    const double x = s.display_window[0] + (px + 0.5) * s.units_per_pixel;
    const double y = s.display_window[3] - (py + 0.5) * s.units_per_pixel;
    return display_cell_colour(static_cast<int>(std::floor(x - 999.5)),
                               static_cast<int>(std::floor(y - 499.5)));
  }
  // What the not-XOR black pen leaves on a pixel.
  static QRgb inverted(QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); }

  // The window set_zoom_window gives for zoom z above 1 about (x, y) on this picture.
  static viewer::DisplayLimits zoomed_window(double z, double x, double y) {
    return {x - 50 / z, x + 50 / z, y - 25 / z, y + 25 / z};
  }

  MouseStepsViewer v;
};

}  // namespace qelgrid::testing
