#include "qelgrid/viewer/panels/viewer_panel_rules.h"

#include "base/numbers.h"

#include <cmath>

namespace qelgrid::viewer {

namespace {

using kestrine::base::round_half_even;

// Cells the panel keeps at the least each way.
constexpr double kFewestCells = 32;
// A grid read as fewer cells a side than this leaves MaxCells as it was.
constexpr double kSmallestRecordedCells = 256;

}  // namespace

float sun_azimuth_from_entry(double value) {
  double a = std::fmod(round_half_even(value), 360.0);
  if (a < 0) a += 360;
  return static_cast<float>(a);
}

float sun_inclination_from_entry(double value) {
  double i = std::fmod(round_half_even(value), 91.0);
  if (i < 0) i += 90;
  return static_cast<float>(i);
}

float sun_azimuth_spin(float azimuth, int32_t delta) {
  return sun_azimuth_from_entry(double(azimuth) + delta);
}

std::optional<float> sun_inclination_spin(float inclination, int32_t delta) {
  if (!(inclination > 0)) return std::nullopt;
  double i = round_half_even(double(inclination) + delta);
  if (i > 90) i = 90;
  if (i < 0) i += 90;
  return static_cast<float>(i);
}

bool read_increment_accepted(double v, int32_t current, int32_t nx, int32_t ny) {
  return v >= 1 && v <= double(nx) * current / kFewestCells &&
         v <= double(ny) * current / kFewestCells;
}

std::optional<int32_t> max_cells_after_reload(int32_t nx, int32_t ny) {
  const double n = round_half_even(std::sqrt((double(ny) + 1) * (double(nx) + 1)));
  if (!(n > kSmallestRecordedCells) || n > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(n);
}

}  // namespace qelgrid::viewer
