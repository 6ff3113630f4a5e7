// The graph under the mouse: point and polygon picks, pan and zoom drags, the measuring
// line and the overview pan. Marks on the picture are drawn in the not-xor mode, so
// drawing one again removes it.
#include "qelplot/chart_engine.h"

#include "desktop/desktop.h"
#include "qelmath_calls/qelmath_calls.h"

#include <cmath>

namespace qel {

using namespace chart;

namespace {

constexpr double kNotDrawn = -99999;
int R(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

std::array<double, 2> ChartEngine::plot_to_axis(double x, double y, int& code) const {
  if (!(x_scale_ > 0) || !(y_scale_ > 0)) return {view_limits_[0], view_limits_[2]};
  code = outcode(x, y, plot_area_);
  return {(x - plot_area_[0]) / x_scale_ + view_limits_[0],
          (y - plot_area_[2]) / y_scale_ + view_limits_[2]};
}

void ChartEngine::draw_highlight() {
  const double h = highlight_half_size_;
  const auto [x, y] = highlight_position_;
  draw_rectangle_at(x - h, y - h, x + h, y + h, 0, -1, default_draw_width_ + 1);
}

// The measuring line or the overview box, in picture twips from the top left.
void ChartEngine::draw_band(ChartSurface& surface, bool box) {
  ChartCanvas& c = surface.picture_canvas();
  const double s = 1 / kestrine::desktop::twips_per_pixel(c.dpi_x());
  const auto [x1, x2, y1, y2] = rubber_band_;
  const QPoint a(R(x1 * s), R(y1 * s)), b(R(x2 * s), R(y2 * s));
  const quint32 colour = surface.text_colour();
  if (!box) {
    c.line(a, b, colour, 1);
    return;
  }
  c.polygon({a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())}, colour, -1, 4);
}

bool ChartEngine::pick(ChartSurface& surface, int button, double X, double Y) {
  if (searching_point_) return false;
  searching_point_ = true;
  const double xm = X, ym = surface.height_twips() - Y;
  double best = 1.0e32, bx = 0, by = 0;
  int bg = 0, bs = 0, bp = 0;
  for (int g = 1; g <= group_count_; ++g) {
    for (int s = group_table_(g, 2); s >= group_table_(g, 1); --s) {
      if (!series_[static_cast<std::size_t>(s)].selectable) continue;
      for (int p = 1; p <= point_count_; ++p) {
        const double v = y_values_(s, p);
        if (!(v > kMissingBelow)) continue;
        const double px = (x_values_(g, p) - view_limits_[0]) * x_scale_ + plot_area_[0];
        const double py = (v - view_limits_[2]) * y_scale_ + plot_area_[2];
        const double d = std::hypot(ym - py, xm - px);
        if (d < best) {
          best = d;
          bx = px;
          by = py;
          bg = g;
          bs = s;
          bp = p;
        }
      }
    }
  }
  const double h = highlight_half_size_;
  if (best < 1.0e32 && std::fabs(xm - bx) < h && std::fabs(ym - by) < h) {
    current_dc_ = &surface.picture_canvas();
    if (point_highlighted_) draw_highlight();
    int code = 0;
    axis_to_plot(x_values_(bg, bp), y_values_(bs, bp), highlight_position_[0],
                 highlight_position_[1], code);
    selected_point_ = {bg, bs - group_table_(bg, 1) + 1, bp};
    draw_highlight();
    searching_point_ = false;
    point_highlighted_ = true;
    return true;
  }
  const auto inpoly = kestrine::qelmath::qelmath_calls().INPOLY8;
  for (int k = 1; k <= saved_graphics_.polygon_count && inpoly; ++k) {
    const auto& item =
        saved_graphics_.items[static_cast<std::size_t>(saved_graphics_.polygon_items[k])];
    const int n = item.poly.num_corn;
    if (n <= 0 || item.poly.pol_cof.size() < 5 * static_cast<std::size_t>(n + 1)) continue;
    int code = 0;
    const auto [ax, ay] = plot_to_axis(xm, ym, code);
    const double xd = from_axis_x(ax), yd = from_axis_y(ay);
    const double* box = item.poly.pol_cof.data() + 5 * n;  // the bounding-box row
    if (!(box[0] < xd && xd < box[1] && box[2] < yd && yd < box[3])) continue;
    const float tol = 0.001f;
    if (inpoly(&xd, &yd, &n, item.poly.pol_cof.data(), &tol) == 0) continue;
    searching_point_ = false;
    if (mouse_events.polygon_selected) mouse_events.polygon_selected(button, k, xd, yd);
    let_events_run();
    return false;
  }
  searching_point_ = false;
  return false;
}

void ChartEngine::mouse_press(ChartSurface& surface, int button, int shift, double X, double Y) {
  if (!has_plot_defined_ || mouse_busy_) return;
  mouse_busy_ = true;
  mouse_mode_ = 0;
  // Only a pick within the tolerance selects a point; a miss goes on to the drags.
  if (button == 1 && pick(surface, button, X, Y)) {
    let_events_run();
    const auto [g, s, p] = selected_point_;
    if (mouse_events.point_selected) mouse_events.point_selected(button, g, s, p);
    let_events_run();
    mouse_busy_ = false;
    return;
  }
  if (!((button == 1 || x_zoom_ != 1 || y_zoom_ != 1) && p_.ZoomEnabled)) {
    mouse_busy_ = false;
    return;
  }
  const double x = X, y = surface.height_twips() - Y;
  int code = 0;
  mouse_point_ = plot_to_axis(x, y, code);
  last_mouse_ = {x, y};
  drag_anchor_ = mouse_point_;
  if (button == 2) {
    mouse_mode_ = 1;
  } else if (button == 4) {
    mouse_mode_ = 2;
    suspend_saved_graphics();
    start_overview(surface, X, Y);
  } else if (button == 1 && code == 0) {
    if (shift == 1) {
      mouse_mode_ = 8;
      rubber_band_ = {x, kNotDrawn, surface.height_twips() - y, kNotDrawn};
      measure_anchor_ = {from_axis_x(mouse_point_[0]), from_axis_y(mouse_point_[1])};
    } else {
      mouse_mode_ = 4;
    }
  }
  let_events_run();
  mouse_busy_ = false;
}

void ChartEngine::start_overview(ChartSurface& surface, double, double) {
  pre_overview_view_ = view_limits_;
  saved_x_zoom_ = x_zoom_;
  saved_y_zoom_ = y_zoom_;
  clear_zoom_values();
  RefreshGraph(surface, 0);
  const auto& pre = pre_overview_view_;
  overview_width_ = (pre[1] - pre[0]) * x_scale_;
  overview_height_ = (pre[3] - pre[2]) * y_scale_;
  const double H = surface.height_twips();
  rubber_band_ = {(pre[0] - view_limits_[0]) * x_scale_ + plot_area_[0],
                  (pre[1] - view_limits_[0]) * x_scale_ + plot_area_[0],
                  H - ((pre[2] - view_limits_[2]) * y_scale_ + plot_area_[2]),
                  H - ((pre[3] - view_limits_[2]) * y_scale_ + plot_area_[2])};
  draw_band(surface, true);
  // The widget moves the cursor to the middle of the box.
  last_mouse_ = {(rubber_band_[0] + rubber_band_[1]) / 2, (rubber_band_[2] + rubber_band_[3]) / 2};
  int code = 0;
  drag_anchor_ = plot_to_axis(last_mouse_[0], last_mouse_[1], code);
}

ChartEngine::MoveReadout ChartEngine::mouse_move(ChartSurface& surface, int button, int, double X,
                                                 double Y) {
  MoveReadout out;
  if (!has_plot_defined_ || mouse_busy_) return out;
  if (button == 0 && mouse_mode_ > 0) mouse_release(surface, 0, 0, X, Y);
  mouse_busy_ = true;
  const double H = surface.height_twips();
  const double x = X, y = H - Y;
  int code = 0;
  mouse_point_ = plot_to_axis(x, y, code);
  out.inView = code;
  const bool moved = x != last_mouse_[0] || y != last_mouse_[1];
  switch (mouse_mode_) {
    case 1:
      if (moved) {
        const double cx = (view_limits_[0] + view_limits_[1]) / 2 - (x - last_mouse_[0]) / x_scale_;
        const double cy = (view_limits_[2] + view_limits_[3]) / 2 - (y - last_mouse_[1]) / y_scale_;
        apply_zoom_step(0, cx, cy);
        RefreshGraph(surface, 0);
      }
      last_mouse_ = {x, y};
      drag_anchor_ = mouse_point_;
      break;
    case 4: {
      int direction = 0;
      if (y > last_mouse_[1] + 5) direction = 1;
      if (y < last_mouse_[1] - 5) direction = -1;
      if (direction == 0) {
        let_events_run();
        mouse_busy_ = false;
        return MoveReadout{};
      }
      const auto centre = [&](int i, float zoom_centre) {
        const double span = axis_limits_[i + 1] - axis_limits_[i];
        const double f = (drag_anchor_[i / 2] - axis_limits_[i]) / span - zoom_centre;
        const double d = span * f;
        return direction < 0 ? drag_anchor_[i / 2] - d / 1.1 : drag_anchor_[i / 2] - d * 1.1;
      };
      const double cx = centre(0, x_zoom_centre_), cy = centre(2, y_zoom_centre_);
      mouse_mode_ = -4;
      apply_zoom_step(direction, cx, cy);
      RefreshGraph(surface, 0);
      last_mouse_ = {x, y};
      mouse_mode_ = 4;
      break;
    }
    case 8:
      if (moved) {
        if (rubber_band_[1] != kNotDrawn) draw_band(surface, false);
        rubber_band_[1] = x;
        rubber_band_[3] = H - y;
        draw_band(surface, false);
      }
      break;
    case 2:
      if (moved) {
        draw_band(surface, true);
        rubber_band_ = {x - overview_width_ / 2, x + overview_width_ / 2,
                        H - (y - overview_height_ / 2), H - (y + overview_height_ / 2)};
        draw_band(surface, true);
        last_mouse_ = {x, y};
        drag_anchor_ = mouse_point_;
      }
      break;
    default:
      break;
  }
  let_events_run();
  mouse_busy_ = false;
  out.xDist = out.yDist = kMissingValue;
  if (out.inView == 0) {
    out.xp = from_axis_x(mouse_point_[0]);
    out.yp = from_axis_y(mouse_point_[1]);
    if (mouse_mode_ == 8) {
      out.xDist = out.xp - measure_anchor_[0];
      out.yDist = out.yp - measure_anchor_[1];
    }
  }
  return out;
}

void ChartEngine::mouse_release(ChartSurface& surface, int, int, double, double) {
  if (!has_plot_defined_ || mouse_busy_) return;
  mouse_busy_ = true;
  if (mouse_mode_ == 2) {
    x_zoom_ = saved_x_zoom_;
    y_zoom_ = saved_y_zoom_;
    const auto& a = axis_limits_;
    x_zoom_centre_ = static_cast<float>((mouse_point_[0] - a[0]) / (a[1] - a[0]));
    y_zoom_centre_ = static_cast<float>((mouse_point_[1] - a[2]) / (a[3] - a[2]));
    const double w = pre_overview_view_[1] - pre_overview_view_[0];
    const double h = pre_overview_view_[3] - pre_overview_view_[2];
    view_limits_ = {mouse_point_[0] - w / 2, mouse_point_[0] + w / 2, mouse_point_[1] - h / 2,
                    mouse_point_[1] + h / 2};
    apply_zoom_step(0, mouse_point_[0], mouse_point_[1]);
    resume_saved_graphics();
    RefreshGraph(surface, 0);
  } else if (mouse_mode_ == 8 && rubber_band_[1] != kNotDrawn) {
    draw_band(surface, false);
  }
  mouse_mode_ = 0;
  let_events_run();
  mouse_busy_ = false;
}

bool ChartEngine::mouse_double_click(ChartSurface& surface) {
  if (!has_plot_defined_) return false;
  if (!mouse_busy_) {
    mouse_busy_ = true;
    clear_zoom_values();
    RefreshGraph(surface, 0);
    mouse_busy_ = false;
  }
  return true;
}

void ChartEngine::SelectPoint(ChartSurface& surface, int nGroup, int Series, int DataPoint,
                              bool value) {
  if (nGroup < 1 || nGroup > group_count_ || series_count_ <= 0 || point_count_ <= 0) return;
  if (Series < 1 || Series > series_count_ || DataPoint < 1 || DataPoint > point_count_) return;
  const int s = group_table_(nGroup, 1) + Series - 1;
  if (s > series_count_ || !series_[static_cast<std::size_t>(s)].selectable) return;
  current_dc_ = &surface.picture_canvas();
  if (point_highlighted_) {
    draw_highlight();
    point_highlighted_ = false;
  }
  if (!value) return;
  const double x = x_values_(nGroup, DataPoint), y = y_values_(s, DataPoint);
  if (!(y > kMissingBelow)) return;
  int code = 0;
  if (!axis_to_plot(x, y, highlight_position_[0], highlight_position_[1], code)) return;
  selected_point_ = {nGroup, Series, DataPoint};
  draw_highlight();
  point_highlighted_ = true;
}

bool ChartEngine::SelectPoint(int& nGroup, int& Series, int& DataPoint) const {
  if (!point_highlighted_) return false;
  nGroup = selected_point_[0];
  Series = selected_point_[1];
  DataPoint = selected_point_[2];
  return true;
}

}  // namespace qel
