// The mouse over the shown profile, the graph of a data grid or the strip of a colour
// image: the position it stands for in the status bar and, through the picture's own
// mouse-move handler, on the map, which the host then hears of.
#include "qelgrid/viewer/grid_viewer.h"

#include "base/pattern_format.h"
#include "qelgrid/viewer/display/picture_box.h"
#include "qelgrid/viewer/profile/profile_views.h"
#include "qelplot/grapher.h"

namespace qelgrid::viewer {

namespace {

using kestrine::base::format_pattern;

}  // namespace

void GridViewer::connect_profile_views() {
  connect(Graph_profile, &qel::Grapher::MouseMove, this,
          [this](int button, int shift, float x, float y, int in_view, double xp, double yp, double,
                 double) {
            profile_graph_mouse_move(static_cast<qint16>(button), static_cast<qint16>(shift), x, y,
                                     in_view, xp, yp);
          });
  if (auto* strip = dynamic_cast<PictureBox*>(Picture_profile))
    strip->on_mouse_move = [this](qint16 button, qint16 shift, float x, float y) {
      profile_picture_mouse_move(button, shift, x, y);
    };
}

void GridViewer::show_profile_view_point(double x, double y) {
  const DisplayLimits& w = state_.display_window;
  const double upp = state_.units_per_pixel;
  if (!(upp > 0)) return;
  // Not busy here: the picture's handler runs in full.
  picture_mouse_move(0, 0, static_cast<float>((x - w[0]) / upp),
                     static_cast<float>(state_.picture_height_px - (y - w[2]) / upp));
}

void GridViewer::profile_graph_mouse_move(qint16 /*button*/, qint16 /*shift*/, float /*x*/,
                                          float /*y*/, qint32 /*in_view*/, double xp, double yp) {
  if (handler_busy_ || state_.action_in_progress) return;
  set_status_panel(6, "");
  set_status_panel(7, "");
  const std::optional<std::array<double, 2>> at =
      profile_graph_point(profile_.samples, state_.DHDR[4], xp);
  if (!at) {
    for (int panel = 1; panel <= 3; ++panel) set_status_panel(panel, "");
    return;
  }
  show_profile_view_point((*at)[0], (*at)[1]);
  // After the picture's read-out, which writes the position in its own format.
  set_status_panel(1, format_pattern((*at)[0], state_.coordinate_format));
  set_status_panel(2, format_pattern((*at)[1], state_.coordinate_format));
  set_status_panel(3, format_pattern(yp, "0.0000"));
}

void GridViewer::profile_picture_mouse_move(qint16 /*button*/, qint16 /*shift*/, float x, float y) {
  if (handler_busy_ || state_.action_in_progress) return;
  set_status_panel(6, "");
  set_status_panel(7, "");
  const ProfileLine& line = profile_.line;
  const bool has_line = line.vertex_count == 2 && Picture_profile->width() > 0;
  const ProfilePoint p = has_line ? profile_pixel_to_grid(x, y) : ProfilePoint{};
  if (!has_line || !(p.along >= 0 && p.along <= line.length)) {
    for (int panel = 1; panel <= 3; ++panel) set_status_panel(panel, "");
    return;
  }
  show_profile_view_point(p.x, p.y);
  set_status_panel(1, format_pattern(p.x, state_.coordinate_format));
  set_status_panel(2, format_pattern(p.y, state_.coordinate_format));
  set_status_panel(3, "");
}

}  // namespace qelgrid::viewer
