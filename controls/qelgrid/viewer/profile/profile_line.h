// The profile along a line drawn over the grid picture, as plain geometry: the line set up
// from its two end points, the sample positions one cell width apart, their statistics and
// graph data, the mapping between the profile strip's pixels and grid positions, the line
// in picture pixels, and where the strip of a colour image comes from in the turned image.
#pragma once

#include "qelplot/host_array.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qelgrid::viewer {

// A line's vertices in grid units, vertex 1 (index 0) at the end with the smaller value of
// the dominant coordinate (y when the line's y extent is at least its x extent, else x).
struct ProfileLine {
  static constexpr int max_vertices = 64;
  int32_t vertex_count = 0;  // 2 while a line exists
  std::array<double, max_vertices> vertex_x{}, vertex_y{};
  double dir_x = 0, dir_y = 1;  // unit vector from vertex 1 to vertex 2
  double length = 0;
  double azimuth = 0;  // degrees clockwise from grid north
};

// x1, x2, y1, y2 of a line or box in grid units (the drag box).
using LineEnds = std::array<double, 4>;

// The unit direction, length and azimuth (degrees clockwise from grid north, above -180 up
// to 180) of the line from (x1, y1) to (x2, y2); a line of length 0, or one whose ends are
// not numbers, has the direction (0, 1), length 0 and azimuth 0.
struct LineGeometry {
  double dir_x = 0, dir_y = 1;
  double length = 0;
  double azimuth = 0;
};
LineGeometry line_geometry(double x1, double y1, double x2, double y2);

// The line from the drag box's start (x1, y1) to its end (x2, y2), the end being the
// cursor's position: direction, length, azimuth and the two vertices in the profile's
// order. A reversed line swaps a drag_end of 1 or 2. A line of length 0 (or one whose
// ends are not numbers) has no vertices and the direction (0, 1).
void setup_profile_line(ProfileLine& line, const LineEnds& ends, int32_t& drag_end);

struct ProfileSamples {
  std::vector<double> x, y;
  std::vector<float> value;  // -1.0E32 where the grid gives none
};

// Samples dx apart from vertex 1 across every segment, the last up to 0.01 dx beyond the
// final vertex; none when the line is longer than 15 x nx cell widths.
std::optional<ProfileSamples> profile_sample_positions(const ProfileLine& line, double dx,
                                                       int32_t nx);

struct ProfileStatistics {
  int32_t count = 0;  // values above -1.0E30
  float minimum = 1.0e7f, maximum = -1.0e7f;
  double sum = 0;
  double mean() const { return count > 0 ? sum / count : 0; }
};
ProfileStatistics profile_statistics(const std::vector<float>& values);

// The graph's data: column 0 the distances (i - 1) dx of the samples, marked as x by 1 in
// row 0; column 1 their values.
qel::HostArray2D<double> profile_graph_data(const std::vector<float>& values, double dx);

// The axis range of the values of a profile: the statistics' range, or, when all the
// values are one, a range around it; none when no sample holds a value.
std::optional<std::array<float, 2>> profile_value_range(const ProfileStatistics& s);

struct ProfilePoint {
  double along = 0, across = 0;  // grid units from vertex 1, across positive to the right
  double x = 0, y = 0;
};
// A pixel of the profile strip of width x height pixels: the strip's width spans the line
// from vertex 1 at the left edge to vertex 2 at the right, its middle row on the line.
ProfilePoint profile_pixel_to_grid(const ProfileLine& line, double px, double py, double width,
                                   double height);

// Vertices 1 and 2 in pixels of the grid picture: x1, y1, x2, y2.
std::array<double, 4> profile_line_to_pixels(const ProfileLine& line,
                                             const std::array<double, 4>& display_window,
                                             double units_per_pixel, int32_t picture_height);

// The turn of a colour image that makes the line run to the right: the line's azimuth
// less 90 degrees (positive turns counter-clockwise), a whole number of quarter turns for
// a line along an axis.
double strip_rotation(const ProfileLine& line);

// The grid's cells as the strip reads them: the centres of the west column and south row,
// cell sizes and the row count.
struct StripGrid {
  double x0 = 0, y0 = 0, dx = 1, dy = 1;
  int32_t rows = 0;
};
// The rectangle of the turned image (of an image of image_width x image_height pixels,
// turned by `rotation` degrees onto a canvas that holds it whole) that fills the strip:
// left, top, right, bottom in the turned image's pixels.
std::array<double, 4> strip_source_rectangle(const ProfileLine& line, double strip_width,
                                             double strip_height, double image_width,
                                             double image_height, double rotation,
                                             const StripGrid& grid);

}  // namespace qelgrid::viewer
