#include "qelgrid/viewer/profile/profile_line.h"

#include "base/angles.h"
#include "base/numbers.h"
#include "qelgrid/viewer/geometry_routines.h"

#include <algorithm>
#include <cmath>

namespace qelgrid::viewer {

namespace {

constexpr float kNoValue = -1.0e32f;
constexpr float kValueLimit = -1.0e30f;
// A profile longer than this many grid widths is not sampled.
constexpr double kLongestProfile = 15;

double azimuth_of(double x1, double y1, double x2, double y2) {
  double a = 0;
  kestrine::base::segment_azimuth(x1, y1, x2, y2, a);
  return a;
}

}  // namespace

LineGeometry line_geometry(double x1, double y1, double x2, double y2) {
  LineGeometry g;
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::hypot(dx, dy);
  // A length whose square underflows has no azimuth either: it counts as 0.
  if (!(length > 0) || !std::isfinite(length) || !(dx * dx + dy * dy > 0)) return g;
  g.dir_x = dx / length;
  g.dir_y = dy / length;
  g.length = length;
  g.azimuth = azimuth_of(x1, y1, x2, y2);
  return g;
}

void setup_profile_line(ProfileLine& line, const LineEnds& ends, int32_t& drag_end) {
  const double x1 = ends[0], x2 = ends[1], y1 = ends[2], y2 = ends[3];
  const LineGeometry g = line_geometry(x1, y1, x2, y2);
  line.dir_x = g.dir_x;
  line.dir_y = g.dir_y;
  line.length = g.length;
  line.azimuth = g.azimuth;
  if (!(g.length > 0)) {
    line.vertex_count = 0;
    return;
  }
  line.vertex_count = 2;
  const bool by_y = std::fabs(line.dir_y) >= std::fabs(line.dir_x);
  const bool reverse = by_y ? line.dir_y < 0 : line.dir_x < 0;
  line.vertex_x[0] = reverse ? x2 : x1;
  line.vertex_y[0] = reverse ? y2 : y1;
  line.vertex_x[1] = reverse ? x1 : x2;
  line.vertex_y[1] = reverse ? y1 : y2;
  if (reverse) {
    line.dir_x = -line.dir_x;
    line.dir_y = -line.dir_y;
    // The bearing of the line as it now runs (negating it would be right only for lines
    // along the axes).
    line.azimuth =
        azimuth_of(line.vertex_x[0], line.vertex_y[0], line.vertex_x[1], line.vertex_y[1]);
    if (drag_end == 1 || drag_end == 2) drag_end = 3 - drag_end;
  }
}

std::optional<ProfileSamples> profile_sample_positions(const ProfileLine& line, double dx,
                                                       int32_t nx) {
  if (line.vertex_count < 2 || !(dx > 0)) return std::nullopt;
  std::vector<double> segment(static_cast<size_t>(line.vertex_count - 1));
  double total = 0;
  for (size_t i = 0; i < segment.size(); ++i) {
    segment[i] = std::hypot(line.vertex_x[i + 1] - line.vertex_x[i],
                            line.vertex_y[i + 1] - line.vertex_y[i]);
    total += segment[i];
  }
  if (total / dx > kLongestProfile * nx) return std::nullopt;
  ProfileSamples s;
  const auto room = static_cast<size_t>(
      std::max<int32_t>(1, kestrine::base::round_half_even_to_int32(total / dx + 1)));
  s.x.reserve(room);
  s.y.reserve(room);
  double d = 0;
  for (size_t i = 0; i < segment.size(); ++i) {
    const double li = segment[i];
    if (!(li > 0)) continue;
    const double ci = (line.vertex_x[i + 1] - line.vertex_x[i]) / li;
    const double si = (line.vertex_y[i + 1] - line.vertex_y[i]) / li;
    // The spacing runs on across vertices; the last sample may lie 0.01 dx beyond one.
    while (d <= li + 0.01 * dx) {
      s.x.push_back(line.vertex_x[i] + ci * d);
      s.y.push_back(line.vertex_y[i] + si * d);
      d += dx;
    }
    d -= li;
  }
  s.value.assign(s.x.size(), kNoValue);
  return s;
}

ProfileStatistics profile_statistics(const std::vector<float>& values) {
  ProfileStatistics s;
  for (float v : values) {
    if (!(v > kValueLimit) || !std::isfinite(v)) continue;
    ++s.count;
    s.minimum = std::min(s.minimum, v);
    s.maximum = std::max(s.maximum, v);
    s.sum += v;
  }
  return s;
}

qel::HostArray2D<double> profile_graph_data(const std::vector<float>& values, double dx) {
  const int n = static_cast<int>(values.size());
  qel::HostArray2D<double> data(0, 1, 0, n, 0.0);
  data(0, 0) = 1;
  for (int i = 1; i <= n; ++i) {
    data(0, i) = (i - 1) * dx;
    data(1, i) = values[static_cast<size_t>(i - 1)];
  }
  return data;
}

std::optional<std::array<float, 2>> profile_value_range(const ProfileStatistics& s) {
  if (s.count == 0) return std::nullopt;
  if (s.maximum > s.minimum) return std::array<float, 2>{s.minimum, s.maximum};
  // One value all along: the axis is laid round it, so the line stays in view.
  const float half = std::max(0.5f, std::fabs(s.minimum) * 1e-6f);
  return std::array<float, 2>{s.minimum - half, s.maximum + half};
}

ProfilePoint profile_pixel_to_grid(const ProfileLine& line, double px, double py, double width,
                                   double height) {
  ProfilePoint p;
  p.along = px / width * line.length;
  p.across = (py - height / 2) / width * line.length;
  p.x = line.vertex_x[0] + p.along * line.dir_x + p.across * line.dir_y;
  p.y = line.vertex_y[0] + p.along * line.dir_y - p.across * line.dir_x;
  return p;
}

std::array<double, 4> profile_line_to_pixels(const ProfileLine& line,
                                             const std::array<double, 4>& window,
                                             double units_per_pixel, int32_t picture_height) {
  std::array<double, 4> px{};
  for (int k = 0; k < 2; ++k) {
    px[2 * k] = (line.vertex_x[k] - window[0]) / units_per_pixel;
    px[2 * k + 1] = picture_height - (line.vertex_y[k] - window[2]) / units_per_pixel;
  }
  return px;
}

double strip_rotation(const ProfileLine& line) {
  const double turn =
      azimuth_of(line.vertex_x[0], line.vertex_y[0], line.vertex_x[1], line.vertex_y[1]) - 90;
  // The azimuth's short pi leaves a line along an axis a few millionths of a degree off a
  // quarter turn; taken as the quarter turn, the image is turned exactly, not resampled.
  const double quarters = std::nearbyint(turn / 90);
  return std::fabs(turn - quarters * 90) < 1e-4 ? quarters * 90 : turn;
}

std::array<double, 4> strip_source_rectangle(const ProfileLine& line, double strip_width,
                                             double strip_height, double image_width,
                                             double image_height, double rotation,
                                             const StripGrid& grid) {
  // Where the turned image's canvas starts: the least corner of the turned picture.
  const CellBounds turned = rotated_cell_bounds(
      0, image_width, 0, image_height, 1, 1, static_cast<float>(rotation), 0, 0, 0, 0, 1, 1, false);
  std::array<double, 4> source{};
  const double corners[2][2] = {{0, 0}, {strip_width, strip_height}};
  for (int k = 0; k < 2; ++k) {
    const ProfilePoint p =
        profile_pixel_to_grid(line, corners[k][0], corners[k][1], strip_width, strip_height);
    // The image's column and row of the point, counted from its top-left corner.
    const double c = std::trunc((p.x - (grid.x0 - grid.dx / 2)) / grid.dx);
    const double r = grid.rows - std::trunc((p.y - (grid.y0 - grid.dy / 2)) / grid.dy);
    source[2 * k] = c * line.dir_x - r * line.dir_y - turned.x_min;
    source[2 * k + 1] = r * line.dir_x + c * line.dir_y - turned.y_min;
  }
  return {source[0], source[1], source[2], source[3]};
}

}  // namespace qelgrid::viewer
