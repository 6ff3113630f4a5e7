// The geometry of a grid stitch: the stitch line closed when its ends meet, measured,
// resampled at the mesh spacing, and the feather codes of the window round it. Grid 1
// lies on the right of the line as it is walked from its first point, grid 2 on its
// left; the feather band lies on grid 2's side.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace qel::stitch {

// Feather codes besides the band's weights 0..1; cells far from the line hold the dummy.
constexpr float kGrid2Side = -1.0f;  // left of the line, beyond the band
constexpr float kGrid1Side = -2.0f;  // right of the line

// A rectangle of whole output cells: cell (i, j), 0-based, lies at
// (west + i * dx, south + j * dy).
struct Window {
  double west = 0.0, south = 0.0, east = 0.0, north = 0.0;
  int32_t nw = 0, nh = 0;  // columns, rows
  bool contains(double x, double y) const {
    return west <= x && x <= east && south <= y && y <= north;
  }
};

struct LinePoint {
  double x = 0.0, y = 0.0;
};

// The line after closing, with its segments (segment k runs from point k to k + 1).
struct StitchLine {
  std::vector<double> x, y;
  bool closed = false;
  std::vector<double> length;  // rounded to single precision
  std::vector<double> ux, uy;  // unit direction
  std::vector<int32_t> turn;   // per point: +1 clockwise, -1 otherwise, 0 at the ends
  float total = 0.0f;          // summed in single precision, as the walk sums it
  size_t segments() const { return length.size(); }
};

// Closes the line when its last point lies closer than `dx` to its first: point 2 is
// appended, so the last segment wraps round. Returns whether it closed.
bool close_line(std::vector<double>& x, std::vector<double>& y, double dx);

// Segments, turn signs and total length of a line of at least two points.
StitchLine measure_line(std::vector<double> x, std::vector<double> y, bool closed);

// Steps of the walk along the line at spacing dx: trunc(L / dx + 1).
int64_t resampling_steps(const StitchLine& line, double dx);

// Points every dx along the line (the first point included) that lie inside `window`.
std::vector<LinePoint> resample_line(const StitchLine& line, double dx, const Window& window);

// One code per window cell, columns running fastest: the dummy, kGrid2Side, kGrid1Side or
// the band weight s^2 (2 - s^2) falling from 1 on the line to 0 at distance w. `cells`
// holds window.nw * window.nh values.
void feather_codes(const StitchLine& line, float w, float e, const Window& window, double dx,
                   double dy, float* cells);

}  // namespace qel::stitch
