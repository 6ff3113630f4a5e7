// Axis limits, the plot area's margins and scales, and the axis ticks with their labels.
#include "qelplot/axis_labels.h"
#include "qelplot/chart_engine.h"

#include <algorithm>
#include <cmath>

namespace qel {

using namespace chart;

namespace {

constexpr double kTickTolerance = 0.0001;
constexpr double kTickLength = 60;
constexpr double kNoLabelYet = 99999;

bool labels_top(int pos) { return pos == XAxisTop || pos == XAxisBoth; }
bool labels_bottom(int pos) { return pos == XAxisBottom || pos == XAxisBoth; }
bool labels_left(int pos) { return pos == YAxisLeft || pos == YAxisBoth; }
bool labels_right(int pos) { return pos == YAxisRight || pos == YAxisBoth; }

// More ticks than this cannot be told apart on any target; a step that would need more
// (a huge range at a small interval) is taken in powers of ten, so the tick loop ends.
constexpr double kMostTicks = 100000;

double drawable_step(double step, double view_min, double view_max) {
  const double span = view_max - view_min;
  while (span / step > kMostTicks) step *= 10;
  return step;
}

// The first tick at or below the view minimum's multiple of the step.
double first_tick(double view_min, double step) {
  const double q = view_min / step;
  return q == std::nearbyint(q) ? view_min : std::nearbyint(q) * step;
}

// The extent of values above the missing mark; an extent of one value is widened so the
// scales stay finite (half its size each way, or 1 around 0).
bool data_extent(const HostArray2D<double>& values, int rows, int first_col, int last_col,
                 double& lo, double& hi) {
  bool any = false;
  for (int r = 1; r <= rows; ++r) {
    for (int c = first_col; c <= last_col; ++c) {
      if (!values.contains(r, c)) continue;
      const double v = values(r, c);
      if (!(v > kMissingBelow) || !std::isfinite(v)) continue;
      lo = any ? std::min(lo, v) : v;
      hi = any ? std::max(hi, v) : v;
      any = true;
    }
  }
  if (any && lo == hi) {
    const double d = lo == 0 ? 1.0 : 0.5 * std::fabs(lo);
    lo -= d;
    hi += d;
  }
  return any;
}

}  // namespace

void ChartEngine::set_x_axis_limits() { set_axis_limits(0); }
void ChartEngine::set_y_axis_limits() { set_axis_limits(1); }

void ChartEngine::set_axis_limits(int axis) {
  const bool x = axis == 0;
  const std::size_t i = x ? 0 : 2;
  double& lo = requested_limits_[i];
  double& hi = requested_limits_[i + 1];
  const AxisSettings settings = x ? x_axis() : y_axis();
  // Only the x axis takes a maximum above 1e30 as a request for the data extent.
  const bool fixed = lo != kAutoLimit && hi != kAutoLimit && (!x || hi <= 1.0e30) && lo < hi;
  if (!fixed) {
    double a = kAutoLimit, b = kAutoLimit;
    if (data_extent(x ? x_values_ : y_values_, x ? group_count_ : series_count_, 1, point_count_, a,
                    b)) {
      lo = from_axis(a, settings);
      hi = from_axis(b, settings);
    } else {
      lo = hi = kAutoLimit;
    }
  }
  const double interval = x ? p_.XTickInterval : p_.YTickInterval;
  (x ? x_tick_step_ : y_tick_step_) = interval > 0 ? interval : 1.0;
  float& zoom = x ? x_zoom_ : y_zoom_;
  float& centre = x ? x_zoom_centre_ : y_zoom_centre_;
  if (!(zoom != 1 && p_.ZoomEnabled)) {
    // Limits are not data: the y transform of DataNull to "missing" does not apply.
    axis_limits_[i] = view_limits_[i] = to_axis(lo, settings);
    axis_limits_[i + 1] = view_limits_[i + 1] = to_axis(hi, settings);
    zoom = 1;
    centre = 0.5f;
  }
}

int ChartEngine::layout_plot_area() {
  set_x_axis_limits();
  set_y_axis_limits();
  const double T = text_height_;
  const bool outside = p_.AxisLabellingLocation == AxisOutside;
  const bool axes = p_.DisplayAxes;
  const int xpos = p_.XAxisLabellingPosition, ypos = p_.YAxisLabellingPosition;

  top_margin_ = p_.YAxisTopMargin;
  bottom_margin_ = p_.YAxisBottomMargin;
  if (outside && axes) {
    if (labels_top(xpos)) top_margin_ += T / 2;
    if (labels_bottom(xpos)) bottom_margin_ += T / 2;
  }
  if (!p_.Title.isEmpty()) top_margin_ += 1.5 * T;
  if (axes && !p_.XAxisLabel.isEmpty()) {
    if (labels_top(xpos)) top_margin_ += 1.5 * T;
    if (labels_bottom(xpos)) bottom_margin_ += 1.5 * T;
  }
  if (axes && outside) {
    if (labels_top(xpos)) top_margin_ += 1.5 * T;
    if (labels_bottom(xpos)) bottom_margin_ += 1.5 * T;
  }
  const double y_span = view_limits_[3] - view_limits_[2];
  const double x_span = view_limits_[1] - view_limits_[0];
  // An empty view (no data at all in an automatic range) has no scale: report it rather
  // than draw with the scales of an earlier chart.
  layout_ok_ = y_span > 0 && x_span > 0;
  if (!layout_ok_) {
    x_scale_ = y_scale_ = 0;
    return -1;
  }
  y_scale_ = (chart_frame_[3] - top_margin_ - bottom_margin_) / y_span;

  left_margin_ = p_.XAxisLeftMargin;
  right_margin_ = p_.XAxisRightMargin;
  if (outside && axes) {
    if (labels_left(ypos)) left_margin_ += T / 2;
    if (labels_right(ypos)) right_margin_ += T / 2;
  }
  if (axes && !p_.YAxisLabel.isEmpty()) {
    if (labels_left(ypos)) left_margin_ += 1.5 * T;
    if (labels_right(ypos)) right_margin_ += 1.5 * T;
  }
  if (axes && outside) {
    if (labels_left(ypos)) left_margin_ += draw_y_axis(false, 0) + T / 2;
    if (labels_right(ypos)) right_margin_ += draw_y_axis(false, 1) + T / 2;
  }
  x_scale_ = (chart_frame_[1] - right_margin_ - left_margin_) / x_span;
  return 0;
}

bool ChartEngine::axis_to_plot(double x, double y, double& px, double& py, int& code) const {
  if (!(x_scale_ > 0) || !(y_scale_ > 0)) return false;
  px = (x - view_limits_[0]) * x_scale_ + plot_area_[0];
  py = (y - view_limits_[2]) * y_scale_ + plot_area_[2];
  code = outcode(px, py, plot_area_);
  return true;
}

bool ChartEngine::data_to_plot(double x, double y, double& px, double& py, int& code) const {
  return axis_to_plot(to_axis_x(x), to_axis_y(y), px, py, code);
}

void ChartEngine::draw_x_axis(int side) {
  const double T = text_height_;
  const double vmin = view_limits_[0], vmax = view_limits_[1];
  const double step = drawable_step(x_tick_step_, vmin, vmax);
  const QString fmt = tick_label_format(step);
  const bool inside = p_.AxisLabellingLocation == AxisInside;
  const double edge = side == 1 ? plot_area_[3] : plot_area_[2];
  const double tick_end = side == 1 ? edge - kTickLength : edge + kTickLength;
  double vfactor = side == 1 ? 0.5 : -1.5;
  if (inside) vfactor = side == 1 ? -1.5 : 0.5;
  double last_right = plot_area_[0] - kNoLabelYet;
  for (double t = first_tick(vmin, step); t <= vmax + kTickTolerance; t += step) {
    if (t < vmin - kTickTolerance) continue;
    const QString label = format_tick_label(t, p_.XAxisType, p_.XAxisCutoff, fmt, p_.XBaseLog);
    const double w = metrics_->text_width(label);
    const double x = (t - vmin) * x_scale_ + plot_area_[0];
    draw_line_at(x, edge, x, tick_end, 0, 1);
    if (!(x - w / 2 > last_right)) continue;
    if (inside && !(x - w / 2 > plot_area_[0] && x + w / 2 < plot_area_[1])) continue;
    draw_aligned_text(x, edge, 0, label, vfactor, -0.5);
    last_right = x + w / 2 + T;
  }
}

double ChartEngine::draw_y_axis(bool draw, int side) {
  if (view_limits_[2] >= view_limits_[3]) return 0;
  // The labelled value t sits at the axis-space value a t + b: the y axis' own values,
  // or on the right the second quantity laid linearly over the y axis' limits.
  double a = 1, b = 0, step = y_tick_step_;
  const double r_min = p_.YRightAxisMin, r_max = p_.YRightAxisMax;
  const bool own_right = side == 1 && r_min != kAutoLimit && r_max != kAutoLimit && r_min < r_max &&
                         axis_limits_[2] < axis_limits_[3];
  if (own_right) {
    a = (axis_limits_[3] - axis_limits_[2]) / (r_max - r_min);
    b = axis_limits_[2] - a * r_min;
    step = p_.YRightTickInterval > 0 ? p_.YRightTickInterval : 1.0;
  }
  const double vmin = (view_limits_[2] - b) / a, vmax = (view_limits_[3] - b) / a;
  const double T = text_height_;
  step = drawable_step(step, vmin, vmax);
  const QString fmt = tick_label_format(step);
  const bool inside = p_.AxisLabellingLocation == AxisInside;
  const double edge = side == 1 ? plot_area_[1] : plot_area_[0];
  const double tick_end = side == 1 ? edge - kTickLength : edge + kTickLength;
  double anchor = 0, hfactor = 0;
  if (side == 0) {
    anchor = inside ? edge + T / 2 : edge - T / 2;
    hfactor = inside ? 0 : -1;
  } else {
    anchor = inside ? edge - T / 2 : edge + T / 2;
    hfactor = inside ? -1 : 0;
  }
  double last_top = plot_area_[2] - kNoLabelYet;
  double widest = 0;
  for (double t = first_tick(vmin, step); t <= vmax + kTickTolerance; t += step) {
    if (t < vmin - kTickTolerance) continue;
    const QString label =
        own_right ? format_with_pattern(t, fmt)
                  : format_tick_label(t, p_.YAxisType, p_.YAxisCutoff, fmt, p_.YBaseLog);
    const double y = (a * t + b - view_limits_[2]) * y_scale_ + plot_area_[2];
    if (!draw) {
      if (y > last_top) {
        widest = std::max(widest, metrics_->text_width(label));
        last_top = y + 2 * T;
      }
      continue;
    }
    draw_line_at(edge, y, tick_end, y, 0, 1);
    if (!(y > last_top)) continue;
    if (inside && !(y - T > plot_area_[2] && y + T < plot_area_[3])) continue;
    draw_aligned_text(anchor, y, 0, label, -0.5, hfactor);
    last_top = y + 2 * T;
  }
  return draw ? 0 : widest;
}

void ChartEngine::draw_axis_titles() {
  const double T = text_height_;
  const double centre = (plot_area_[0] + plot_area_[1]) / 2;
  double top_reference = chart_frame_[3];
  if (!p_.Title.isEmpty()) {
    draw_aligned_text(centre, chart_frame_[3], 0, p_.Title, -1.25, -0.5);
    top_reference -= 1.5 * T;
  }
  if (!p_.DisplayAxes) return;
  const int xpos = p_.XAxisLabellingPosition;
  if (!p_.XAxisLabel.isEmpty()) {
    if (labels_top(xpos)) draw_aligned_text(centre, top_reference, 0, p_.XAxisLabel, -1.5, -0.5);
    if (labels_bottom(xpos)) draw_aligned_text(centre, 0, 0, p_.XAxisLabel, 0.5, -0.5);
  }
  if (labels_top(xpos)) draw_x_axis(1);
  if (labels_bottom(xpos)) draw_x_axis(0);
  // The y label reads upwards in the band the layout keeps at the left, downwards in
  // the one at the right; centred on the plot area's height.
  const int ypos = p_.YAxisLabellingPosition;
  const double middle = (plot_area_[2] + plot_area_[3]) / 2;
  if (!p_.YAxisLabel.isEmpty()) {
    if (labels_left(ypos))
      draw_aligned_text(chart_frame_[0], middle, 90, p_.YAxisLabel, -1.5, -0.5);
    if (labels_right(ypos))
      draw_aligned_text(chart_frame_[1], middle, -90, p_.YAxisLabel, -1.5, -0.5);
  }
  if (labels_left(ypos)) draw_y_axis(true, 0);
  if (labels_right(ypos)) draw_y_axis(true, 1);
}

}  // namespace qel
