// Values of a delivered grid at points by the local quadratic rule, from the grid in
// memory or read block by block from the delivered grid file, so that scattered points
// can be sampled without loading the grid. Geometry: DHDR 17-22, IHDR 14, 15.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"

namespace qel {

struct GridFilePointOptions {
  bool single_cells = false;   // cell index and offsets formed in single precision
  bool name_required = false;  // a blank file name is refused in memory mode too
};

// mode 0 reads the nodes from `grid_file` (IHDR 4-6 place them), any other mode takes
// them from `grid` (rows from the north when IHDR 6 is -2). A negative `npts` means
// |npts| points in log10 mode. values get -1.0E32 where a point has none; a point on a
// node gets the node's stored value, a dummy too. Returns 0, or -1 for a blank name
// (values untouched), a multi-band format (IHDR 1 of 4, 5, 6), or a grid file that is
// missing, shorter than the delivered grid or not of 4-byte elements.
int32_t grid_file_point_values(int32_t mode, const std::string& grid_file, const Ihdr& ihdr,
                               const Dhdr& dhdr, std::span<const float> grid, int32_t npts,
                               std::span<const double> x, std::span<const double> y,
                               std::span<float> values, GridFilePointOptions options = {});

// The same for a grid of 16-bit integers: -32767 or below is a dummy and marks a point
// without a value; results are limited to -32767..32767 and cut toward zero.
int32_t grid_file_point_values_int16(int32_t mode, const std::string& grid_file, const Ihdr& ihdr,
                                     const Dhdr& dhdr, std::span<const int16_t> grid, int32_t npts,
                                     std::span<const double> x, std::span<const double> y,
                                     std::span<int16_t> values);

}  // namespace qel
