// The numerical library's grid routines as the image display calls them: header, window
// read, statistics, histogram and the three renderers. Each loads the library on first
// use; a library that is missing or lacks the routine throws std::runtime_error, which
// the display reports as an error of its own.
#pragma once

#include "display/image/colour_palette.h"
#include "imagefiles/colourtables/colour_table.h"
#include "display/image/grid_header.h"

#include <cstdint>
#include <span>
#include <string>

namespace orvex::display {

// GRDRDH: status 0 or the reader's negative code.
int32_t read_grid_header(const std::string& file, GridHeader& h, GridText& text);

// GRDRDGD of the window, every step-th column and row, into the working grid `out`;
// the window and steps are copies, so the caller's are not changed.
int32_t read_grid_window(const std::string& file, const std::string& out, GridHeader& h,
                         double x_min, double x_max, int32_t step_x, double y_min, double y_max,
                         int32_t step_y);

// GRDSTAT: the statistics into geometry slots 10 to 13.
int32_t grid_statistics(const std::string& file, GridHeader& h);

// GRDHST of the fraction of cells into the 4096 counts.
int32_t grid_histogram(const std::string& file, GridHeader& h, float fraction,
                       std::span<int32_t> counts);

// What every renderer takes besides its files.
struct RenderColours {
  int32_t scaling = 0;  // negative reverses the scale
  float range_min = 0, range_max = 0;
  std::span<const int32_t> table;  // 4096 equalisation entries
  const Palette* palette = nullptr;
  const imagefiles::ColourTable* colour_table = nullptr;
};

// The sun of the shaded renderer and its light vector (shared with the grid viewer).
using kestrine::qelmath::sun_vector;
using kestrine::qelmath::SunVector;

int32_t render_grid(const std::string& grid, const std::string& bitmap, const RenderColours& c);
int32_t render_grid_with_table(const std::string& grid, const std::string& bitmap,
                               const RenderColours& c);
int32_t render_grid_with_sun(const std::string& grid, const std::string& shade,
                             const std::string& bitmap, const RenderColours& c,
                             const SunVector& sun);

}  // namespace orvex::display
