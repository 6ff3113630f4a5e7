// The view as zoom factors and centres: setting it, stepping it about a point, and the
// saved copy hosts restore after a redraw.
#include "qelplot/chart_engine.h"

namespace qel {

void ChartEngine::clear_zoom_values() {
  x_zoom_ = y_zoom_ = 1;
  x_zoom_centre_ = y_zoom_centre_ = 0.5f;
  if (!has_plot_defined_) return;
  view_limits_ = axis_limits_;
  view_data_limits_ = requested_limits_;
}

void ChartEngine::save_zoom_values() {
  saved_x_zoom_ = x_zoom_;
  saved_y_zoom_ = y_zoom_;
  saved_x_zoom_centre_ = x_zoom_centre_;
  saved_y_zoom_centre_ = y_zoom_centre_;
  zoom_saved_ = true;
}

void ChartEngine::restore_zoom_values() {
  if (!zoom_saved_) return;
  // Copies: a clamped value must not change the saved one.
  float xz = saved_x_zoom_, xc = saved_x_zoom_centre_, yz = saved_y_zoom_,
        yc = saved_y_zoom_centre_;
  SetZoomValues(xz, xc, yz, yc);
}

bool ChartEngine::SetZoomValues(float& XZoomValue, float& XZoomCentre, float& YZoomValue,
                                float& YZoomCentre) {
  if (!has_plot_defined_) return false;
  if (XZoomValue < 1 || !p_.ZoomEnabled) XZoomValue = 1;
  if (YZoomValue < 1 || !p_.ZoomEnabled) YZoomValue = 1;
  const auto place = [this](int axis, float zoom, float centre) {
    const int i = 2 * axis;
    const double span = axis_limits_[i + 1] - axis_limits_[i];
    const double w = span / zoom;
    const double c = axis_limits_[i] + span * centre;
    double lo = c - w / 2, hi = c + w / 2;
    set_view(axis, lo, hi);
  };
  x_zoom_ = XZoomValue;
  place(0, XZoomValue, XZoomCentre);
  y_zoom_ = YZoomValue;
  place(1, YZoomValue, YZoomCentre);
  if (request_repaint) request_repaint();
  return true;
}

void ChartEngine::set_x_view(double& lo, double& hi) { set_view(0, lo, hi); }
void ChartEngine::set_y_view(double& lo, double& hi) { set_view(1, lo, hi); }

void ChartEngine::set_view(int axis, double& lo, double& hi) {
  const int i = 2 * axis;
  const double amin = axis_limits_[i], amax = axis_limits_[i + 1];
  if (lo < amin) {
    hi = amin + hi - lo;
    lo = amin;
  }
  if (hi > amax) {
    lo -= hi - amax;
    hi = amax;
  }
  // A view wider than the axis is cut at both ends.
  if (lo < amin) lo = amin;
  if (hi > amax) hi = amax;
  view_limits_[i] = lo;
  view_limits_[i + 1] = hi;
  float& centre = axis == 0 ? x_zoom_centre_ : y_zoom_centre_;
  centre = static_cast<float>(((hi + lo) / 2 - amin) / (amax - amin));
  view_data_limits_[i] = axis == 0 ? from_axis_x(lo) : from_axis_y(lo);
  view_data_limits_[i + 1] = axis == 0 ? from_axis_x(hi) : from_axis_y(hi);
}

void ChartEngine::zoom_about(int axis, int step, double c) {
  const int i = 2 * axis;
  const double w = view_limits_[i + 1] - view_limits_[i];
  double n = w;
  if (step >= 1)
    n = w + 0.1 * w;
  else if (step < 0)
    n = w - (1 - 1 / 1.1) * w;
  double lo = c - n / 2, hi = c + n / 2;
  set_view(axis, lo, hi);
}

void ChartEngine::apply_zoom_step(int step, double cx, double cy) {
  if (!p_.ZoomEnabled) {
    clear_zoom_values();
    return;
  }
  // A locked axis keeps its range while zooming but still follows a pan (step 0).
  const bool move_x = !x_zoom_locked_ || step == 0;
  const bool move_y = !y_zoom_locked_ || step == 0;
  if (move_x) zoom_about(0, step, cx);
  if (move_y) zoom_about(1, step, cy);
  const auto factor = [this](int i) {
    return static_cast<float>((axis_limits_[i + 1] - axis_limits_[i]) /
                              (view_limits_[i + 1] - view_limits_[i]));
  };
  if (move_x) x_zoom_ = factor(0);
  if (x_zoom_ < 1) x_zoom_ = 1;
  if (move_y) y_zoom_ = factor(2);
  if (y_zoom_ < 1) y_zoom_ = 1;
}

}  // namespace qel
