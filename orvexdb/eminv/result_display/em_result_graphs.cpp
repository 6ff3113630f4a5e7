#include "eminv/result_display/em_result_graphs.h"

#include "eminv/result_display/em_station_results.h"
#include "util/math/small_math.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace orvex::eminv {

namespace {

using display::GraphAxis;

// Windows colour values 0x00BBGGRR.
constexpr int32_t kMarkerColour = 0xFF0000;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kRed = 0x0000FF;

bool real_elevation(float v) { return v != missing_elevation; }

// Sizes the table to rows 0..n when n changed and writes its header row.
void size_table(display::GraphTable& data, int32_t columns, int32_t count) {
  if (data.columns() != columns || data.rows() != count + 1) data.resize(columns, count + 1);
  data.at(0, 0) = 1.0;
  for (int32_t c = 1; c < columns; ++c) data.at(c, 0) = 0.0;
}

void set_line_axes(display::GraphApi& graph, const ProfileLine& line) {
  graph.set_axis(GraphAxis::XMin, line.x_min);
  graph.set_axis(GraphAxis::XMax, line.x_max);
  graph.set_chart_type(1);
  graph.set_display_axes(false);
}

bool has_current(const ProfileLine& line) {
  return line.current >= 1 && line.current <= line.count;
}

double current_position(const ProfileLine& line) {
  return line.plot_points[static_cast<std::size_t>(line.current)];
}

}  // namespace

MisfitAxis misfit_axis(std::span<const float> misfits) {
  MisfitAxis axis;
  double sum = 0;
  for (float m : misfits) {
    axis.y_max = std::max(axis.y_max, static_cast<double>(m));
    if (m > 0) {
      ++axis.ndat;
      sum += m;
    }
  }
  if (axis.y_max == 0)
    axis.y_max = 1;
  else if (axis.ndat > 10)
    axis.y_max = util::min_value(axis.y_max, 4 * sum / axis.ndat);
  if (axis.y_max < 5) axis.y_max = 5;
  return axis;
}

ElevationAxis elevation_axis(std::span<const std::array<float, 6>> geometry) {
  std::optional<float> lo, hi;
  for (const auto& g : geometry)
    for (std::size_t k = 3; k <= 5; ++k) {
      const float v = g[k];
      if (!real_elevation(v)) continue;
      if (!lo) {
        lo = hi = v;
      } else if (*hi >= v) {
        if (*lo > v) lo = v;
      } else {
        hi = v;
      }
    }
  ElevationAxis axis;
  const float low = lo.value_or(0.0f), high = hi.value_or(0.0f);
  axis.zstep = std::max(high - low, 10.0f);
  axis.zmin = low - axis.zstep / 5;
  axis.zmax = high + axis.zstep / 5;
  return axis;
}

MisfitAxis draw_misfit_profile(display::GraphApi& graph, display::GraphTable& data,
                               const ProfileLine& line, std::span<const float> misfits) {
  graph.ClearAll();
  size_table(data, 2, line.count);
  for (int32_t i = 1; i <= line.count; ++i) {
    const float m = misfits[static_cast<std::size_t>(i)];
    data.at(0, i) = line.plot_points[static_cast<std::size_t>(i)];
    data.at(1, i) = m == missing_misfit ? graph_missing_value : m;
  }
  const MisfitAxis axis = misfit_axis(misfits.subspan(1, static_cast<std::size_t>(line.count)));
  set_line_axes(graph, line);
  graph.set_axis(GraphAxis::YMin, 0);
  graph.set_axis(GraphAxis::YMax, axis.y_max);
  graph.RegisterData(data);
  graph.RefreshGraph(0);
  if (has_current(line)) {
    const double p = current_position(line);
    graph.DrawLine(p, graph.axis(GraphAxis::YMin), p, graph.axis(GraphAxis::YMax), kMarkerColour,
                   2);
  }
  graph.SetSeriesOptions(1, 1, 0, "", 0, 1);
  return axis;
}

ElevationAxis draw_elevation_profile(display::GraphApi& graph, display::GraphTable& data,
                                     const ProfileLine& line,
                                     std::span<const std::array<float, 6>> geometry) {
  graph.ClearAll();
  size_table(data, 4, line.count);
  for (int32_t i = 1; i <= line.count; ++i) {
    const auto& g = geometry[static_cast<std::size_t>(i)];
    data.at(0, i) = line.plot_points[static_cast<std::size_t>(i)];
    for (int32_t c = 1; c <= 3; ++c) {
      const float v = g[static_cast<std::size_t>(c + 2)];
      data.at(c, i) = real_elevation(v) ? v : graph_missing_value;
    }
  }
  const ElevationAxis axis =
      elevation_axis(geometry.subspan(1, static_cast<std::size_t>(line.count)));
  set_line_axes(graph, line);
  graph.set_axis(GraphAxis::YMin, axis.zmin);
  graph.set_axis(GraphAxis::YMax, axis.zmax);
  graph.RegisterData(data);
  graph.RefreshGraph(0);
  if (has_current(line)) {
    const double p = current_position(line);
    graph.DrawLine(p, axis.zmin, p, axis.zmax, kMarkerColour, 2);
  }
  const int32_t colours[] = {0, kGreen, kRed};
  for (int32_t s = 1; s <= 3; ++s) graph.SetSeriesOptions(1, s, colours[s - 1], "", 0, 1);
  return axis;
}

}  // namespace orvex::eminv
