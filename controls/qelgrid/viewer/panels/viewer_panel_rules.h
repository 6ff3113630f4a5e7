// The rules of the image-details panel's entries: the sun angles a typed value or a spin
// stands for, the read increments the panel takes, and the MaxCells it records after
// reading the grid at a new increment.
#pragma once

#include <cstdint>
#include <optional>

namespace qelgrid::viewer {

// Rounded to a whole number (halves to even), modulo 360 with the sign of the value, plus
// 360 when negative: -30 gives 330, 720 gives 0.
float sun_azimuth_from_entry(double value);
// Rounded as above, modulo 91, plus 90 when negative: 100 gives 9, -5 gives 85, 90.5 gives
// 90.
float sun_inclination_from_entry(double value);

// One step of the azimuth spin (delta -1 down, +1 up): 0 down gives 359, 359 up gives 0.
float sun_azimuth_spin(float azimuth, int32_t delta);
// One step of the inclination spin; none while the inclination is not above 0. Above 90
// stays 90, below 0 adds 90: 1 down gives 0, 0.3 down gives 89.
std::optional<float> sun_inclination_spin(float inclination, int32_t delta);

// A new read increment v is taken when it is at least 1 and leaves at least 32 cells each
// way of the grid loaded at `current` with nx x ny cells.
bool read_increment_accepted(double v, int32_t current, int32_t nx, int32_t ny);

// After reading the grid again as nx x ny cells: round(sqrt((nx + 1)(ny + 1))) when that is
// above 256, else none (MaxCells stays).
std::optional<int32_t> max_cells_after_reload(int32_t nx, int32_t ny);

}  // namespace qelgrid::viewer
