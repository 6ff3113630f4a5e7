#include "qelplot/chart_engine.h"

#include "prompt/prompt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qel {

using namespace chart;

ChartEngine::ChartEngine()
    : group_table_(1, 1, 1, 3),
      x_values_(1, 1, 1, 1),
      y_values_(1, 1, 0, 1),
      point_markers_(1, 1, 1, 1),
      point_marker_colours_(1, 1, 1, 1),
      series_(kInitialSeriesSlots + 1) {
  reset_view();
}

void ChartEngine::reset_view() {
  requested_limits_.fill(kAutoLimit);
  axis_limits_.fill(kAutoLimit);
  view_limits_.fill(kAutoLimit);
  x_zoom_ = y_zoom_ = saved_x_zoom_ = saved_y_zoom_ = 1;
  x_zoom_centre_ = y_zoom_centre_ = saved_x_zoom_centre_ = saved_y_zoom_centre_ = 0.5f;
  zoom_saved_ = false;
  mouse_mode_ = 0;
  x_scale_ = y_scale_ = 0;
  highlight_half_size_ = 50;
}

void ChartEngine::setXBaseLog(double v) {
  if (!(v > 0)) return;
  assign(&ChartProperties::XBaseLog, v, "XBaseLog");
}

void ChartEngine::setYBaseLog(double v) {
  if (!(v > 0)) return;
  assign(&ChartProperties::YBaseLog, v, "YBaseLog");
}

void ChartEngine::setXAxisCutoff(double v) {
  assign(&ChartProperties::XAxisCutoff, normalised_cutoff(v, p_.XBaseLog), "XAxisCutoff");
}

void ChartEngine::setYAxisCutoff(double v) {
  assign(&ChartProperties::YAxisCutoff, normalised_cutoff(v, p_.YBaseLog), "YAxisCutoff");
}

void ChartEngine::setTitleFont(const QFont& f) {
  title_font_ = f;
  notify("TitleFont");
}

void ChartEngine::load_properties(const ChartProperties& p) {
  p_ = p;
  if (!(p_.XBaseLog > 0)) p_.XBaseLog = 10;
  if (!(p_.YBaseLog > 0)) p_.YBaseLog = 10;
}

AxisSettings ChartEngine::x_axis() const {
  return {p_.XAxisType, p_.XAxisCutoff, std::log(p_.XBaseLog), p_.XBaseLog};
}

AxisSettings ChartEngine::y_axis() const {
  return {p_.YAxisType, p_.YAxisCutoff, std::log(p_.YBaseLog), p_.YBaseLog};
}

double ChartEngine::to_axis_y(double v) const {
  if (v < kMissingBelow || v == p_.DataNull) return kMissingValue;
  return chart::to_axis(v, y_axis());
}

// ---------------------------------------------------------------------------------------
// Registration

void ChartEngine::RegisterData(const HostArray2D<double>& reg) {
  const int rows = ArrayUBound(reg, 1);
  const int columns = ArrayUBound(reg, 2);
  if (rows < 1 || columns < 1) return;
  // Rows and columns are read from 0; an array starting elsewhere is not a registration.
  if (reg.lbound(1) != 0 || reg.lbound(2) != 0) return;
  let_events_run();
  if (registering_ || searching_point_ || drawing_) return;
  registering_ = true;

  auto is_group_row = [&](int r) { return r == 0 || reg(r, 0) == 1.0; };
  int groups = 0;
  for (int r = 0; r <= rows; ++r) groups += is_group_row(r) ? 1 : 0;
  if (group_table_.ubound(1) < groups) {
    group_table_.resize(1, groups, 1, 3);
    let_events_run();
  }

  int g = 0, s = 0;
  for (int r = 0; r <= rows; ++r) {
    if (is_group_row(r)) {
      ++g;
      group_table_(g, 1) = s + 1;
      group_table_(g, 2) = s;
      group_table_(g, 3) = columns;
    } else {
      ++s;
      group_table_(g, 2) = s;
    }
  }
  group_count_ = g;
  series_count_ = s;
  point_count_ = columns;
  if (g < 1 || s < 1) {
    let_events_run();
    registering_ = false;
    return;
  }

  // Growth only: arrays large enough keep whatever lies beyond the new data.
  if (x_values_.ubound(1) < g || x_values_.ubound(2) < columns) x_values_.resize(1, g, 1, columns);
  if (y_values_.ubound(1) < s || y_values_.ubound(2) < columns) {
    y_values_.resize(1, s, 0, columns);
    point_markers_.resize(1, s, 1, columns);
    point_marker_colours_.resize(1, s, 1, columns);
  }
  // New series slots start as at creation; the existing options are kept.
  if (static_cast<int>(series_.size()) - 1 < s) series_.resize(static_cast<std::size_t>(s) + 1);

  point_highlighted_ = false;
  const bool black_background =
      picture_background_is_black ? picture_background_is_black() : p_.BackColor == 0;
  g = s = 0;
  int j = 0;
  for (int r = 0; r <= rows; ++r) {
    if (is_group_row(r)) {
      ++g;
      j = 0;
      for (int p = 1; p <= columns; ++p) x_values_(g, p) = to_axis_x(reg(r, p));
      continue;
    }
    ++s;
    ++j;
    y_values_(s, 0) = reg(r, 0);
    for (int p = 1; p <= columns; ++p) {
      y_values_(s, p) = to_axis_y(reg(r, p));
      point_markers_(s, p) = 0;
      point_marker_colours_(s, p) = -1;
    }
    quint32 colour = black_background ? 0xFFFFFF : 0;
    if (j > 1) set_pen_colour(j - 1, colour);
    series_[static_cast<std::size_t>(s)].colour = colour;
    series_[static_cast<std::size_t>(s)].line_width = 1;
  }
  let_events_run();
  registering_ = false;
}

void ChartEngine::SetSeriesOptions(int nGroup, int series, qint32 plot_color, const QString& legend,
                                   qint32 plot_marker, qint32 selectable, qint32 line_weight) {
  if (nGroup < 1 || nGroup > group_count_) {
    kestrine::prompt::message_box("The group number is invalid");
    return;
  }
  const int idx = group_table_(nGroup, 1) + series - 1;
  if (series < 1 || idx > group_table_(nGroup, 2)) {
    kestrine::prompt::message_box("The series index is invalid");
    return;
  }
  SeriesOptions& o = series_[static_cast<std::size_t>(idx)];
  if (!legend.isEmpty()) o.legend = legend;
  if (plot_color >= 0) o.colour = static_cast<quint32>(plot_color);
  o.marker = plot_marker;
  if (selectable >= 0) o.selectable = selectable != 0;
  if (line_weight > 0) o.line_width = line_weight;
}

int ChartEngine::copy_point_array(HostArray2D<qint32>& target, const HostArray2D<qint32>& m,
                                  int nGroup, int nSeries, int nPoint) {
  int s_first = 1, s_last = ArrayUBound(m, 1), p_first = 1, p_last = ArrayUBound(m, 2);
  if (nGroup >= 1) {
    if (!group_table_.contains(nGroup, 2)) return -1;
    const int first = group_table_(nGroup, 1), last = group_table_(nGroup, 2);
    if (nSeries <= 0) {
      s_first = first;
      s_last = last;
    } else {
      const int s = first + nSeries - 1;
      s_first = s > last ? first : s;
      s_last = s > last ? last : s;
    }
    if (nPoint > 0) p_first = p_last = nPoint;
  }
  s_last = std::min(s_last, series_count_);
  p_last = std::min(p_last, point_count_);
  for (int s = s_first; s <= s_last; ++s) {
    for (int p = p_first; p <= p_last; ++p) {
      // The entries before a bad index stay copied, as a raised error would leave them.
      if (!m.contains(s, p) || !target.contains(s, p)) return -1;
      target(s, p) = m(s, p);
    }
  }
  return 0;
}

int ChartEngine::RegisterMarker(const HostArray2D<qint32>& m, int nGroup, int nSeries, int nPoint) {
  return copy_point_array(point_markers_, m, nGroup, nSeries, nPoint);
}

int ChartEngine::RegisterMarkerColour(const HostArray2D<qint32>& m, int nGroup, int nSeries,
                                      int nPoint) {
  return copy_point_array(point_marker_colours_, m, nGroup, nSeries, nPoint);
}

qint32 ChartEngine::PointMarker(int nGroup, int series, int point, int* ierr) const {
  if (ierr) *ierr = -1;
  if (!group_table_.contains(nGroup, 1)) return 0;
  const int s = group_table_(nGroup, 1) + series - 1;
  if (!point_markers_.contains(s, point)) return 0;
  if (ierr) *ierr = 0;
  return point_markers_(s, point);
}

int ChartEngine::setPointMarker(int nGroup, int series, int point, qint32 value) {
  if (!group_table_.contains(nGroup, 1)) return -1;
  const int s = group_table_(nGroup, 1) + series - 1;
  if (!point_markers_.contains(s, point)) return -1;
  point_markers_(s, point) = value;
  return 0;
}

int ChartEngine::set_pen_colour(int irpt, quint32& pCol) {
  static constexpr quint32 kPalette[16] = {
      bgr(0, 127, 255),   bgr(255, 0, 0),   bgr(0, 255, 0),   bgr(0, 0, 255),
      bgr(255, 0, 255),   bgr(255, 255, 0), bgr(0, 255, 255), bgr(51, 255, 178),
      bgr(128, 128, 128), bgr(0, 0, 255),   bgr(0, 255, 0),   bgr(0, 255, 255),
      bgr(255, 0, 0),     bgr(255, 0, 255), bgr(255, 255, 0), bgr(255, 127, 0)};
  const int r = irpt % 16;  // C++ keeps the dividend's sign, as the palette wants
  if (r < 0) return -1;
  pCol = kPalette[r];
  return 0;
}

void ChartEngine::Clear() {
  x_zoom_ = y_zoom_ = saved_x_zoom_ = saved_y_zoom_ = 1;
  x_zoom_centre_ = y_zoom_centre_ = saved_x_zoom_centre_ = saved_y_zoom_centre_ = 0.5f;
  zoom_saved_ = false;
  mouse_mode_ = 0;
  has_plot_defined_ = false;
  point_highlighted_ = false;
  group_count_ = series_count_ = point_count_ = 0;
  drawing_ = false;
  saved_graphics_.clear();
}

void ChartEngine::ClearAll() {
  group_count_ = series_count_ = point_count_ = 0;
  saved_graphics_.clear();
}

}  // namespace qel
