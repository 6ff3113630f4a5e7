// Values of a grid at points by cubic convolution (Catmull-Rom) over the 4 x 4 nodes
// around each point, from a grid in memory or read node by node from its file. Used by
// the viewer's cursor read-out and profiles and by the library's resampling routines.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"

namespace qel {

// Value transforms of the interpolation (LOGTYPE).
namespace cell_log {
constexpr int32_t NATURAL = 2;          // ln v, with v <= 0 taken as e^-18
constexpr int32_t SIGN_PRESERVING = 3;  // 1 + ln v above 1, -1 - ln(-v) below -1, else v
}  // namespace cell_log

// Fills values[i] for the points (x[i], y[i]); -1.0E32 where a point has no value.
// mode 0 reads the nodes from `grid_file` (IHDR slots 4-6, 8, 9 place them), any other
// mode takes them from `grid` (NC x NR, rows from the north when the sense is -2).
// A negative `npts` means |npts| points with `logtype` set to 2. x, y and values hold
// |npts| entries. Returns 0, or -1 for a blank name in file mode or npts 0 (values
// untouched) and for a grid file that cannot be read as its header describes.
int32_t geo_cell_interpolation(int32_t mode, const std::string& grid_file, const Ihdr& ihdr,
                               const Dhdr& dhdr, std::span<const float> grid, int32_t& logtype,
                               int32_t npts, std::span<const double> x, std::span<const double> y,
                               std::span<float> values);

}  // namespace qel
