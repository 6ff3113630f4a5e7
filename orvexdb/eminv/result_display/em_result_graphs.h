// The misfit and elevation profiles of the inversion result display: their axes from
// the per-plot-point misfits and elevations, and their drawing on the two graphs. Plot
// points without a stored result are not drawn and take no part in the axes.
#pragma once

#include "display/graph_api.h"

#include <array>
#include <cstdint>
#include <span>

namespace orvex::eminv {

// Values of the graph data that the graphs do not draw.
inline constexpr double graph_missing_value = -1e32;

struct MisfitAxis {
  double y_max = 0;
  // Plot points whose misfit is above 0.
  int32_t ndat = 0;
};

// The largest misfit (1 when there is none above 0); with more than ten misfits above 0
// at most four times their mean; never below 5.
MisfitAxis misfit_axis(std::span<const float> misfits);

struct ElevationAxis {
  float zstep = 10, zmin = 0, zmax = 0;
};

// Over the DTM, sensor and transmitter elevations of the plot points that have them:
// the span (at least 10) and the range widened by a fifth of it on each side.
ElevationAxis elevation_axis(std::span<const std::array<float, 6>> geometry);

// What both profiles are drawn along: the plot points (entry 0 unused), their count,
// the current one (1..n, else no marker) and the x range of the line display.
struct ProfileLine {
  std::span<const double> plot_points;
  int32_t count = 0;
  int32_t current = 0;
  double x_min = 0, x_max = 0;
};

// Draws the misfit profile (misfits 1..n) and returns its axis.
MisfitAxis draw_misfit_profile(display::GraphApi& graph, display::GraphTable& data,
                               const ProfileLine& line, std::span<const float> misfits);
// Draws DTM, sensor and transmitter elevations (geometry[i][3..5]) and returns the axis.
ElevationAxis draw_elevation_profile(display::GraphApi& graph, display::GraphTable& data,
                                     const ProfileLine& line,
                                     std::span<const std::array<float, 6>> geometry);

}  // namespace orvex::eminv
