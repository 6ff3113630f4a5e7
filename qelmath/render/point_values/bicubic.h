// Values of a grid at points by bicubic (Catmull-Rom) interpolation along four rows and
// then across them, dummy neighbours replaced by the nearest valid value in their row.
// The grid forms use the grid's own geometry (DHDR 1-6, IHDR 8, 9); the geo forms use
// the geometry as delivered (DHDR 17-22, IHDR 14, 15) and can read a grid file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"

namespace qel {

enum class BicubicArithmetic {
  Single,  // fractions, weights and sums in single precision
  Double,  // double precision throughout, the result stored in single precision
};

// Grid in memory, NC values a row; only nodes of columns below NXA and rows below NYA
// are present, and with storage sense -2 row j is stored at NYA - 1 - j. values[i]
// gets the value at (x[i], y[i]) or -1.0E32. Returns -1 when NC or NR is below 1.
int32_t bicubic_grid_interpolation(std::span<const float> grid, const Ihdr& ihdr, const Dhdr& dhdr,
                                   int32_t nxa, int32_t nya, std::span<const double> x,
                                   std::span<const double> y, std::span<float> values,
                                   BicubicArithmetic arithmetic = BicubicArithmetic::Single);

// As above with NXA = NC and NYA = NR, in double precision (rows from the north at
// NR - 1 - j when the sense is -2).
int32_t bicubic_grid_interpolation_d(std::span<const float> grid, const Ihdr& ihdr,
                                     const Dhdr& dhdr, std::span<const double> x,
                                     std::span<const double> y, std::span<float> values);

// The delivered grid, from `grid` (NXA values a row, NYA rows) when mode is not 0, or
// from the grid file (4-byte reals after a 512-byte header) when mode is 0. Returns -1
// for a blank file name in either mode, and in file mode for a file that is missing or
// shorter than the delivered grid.
int32_t bicubic_geo_interpolation(int32_t mode, const std::string& grid_file, const Ihdr& ihdr,
                                  const Dhdr& dhdr, int32_t nxa, int32_t nya,
                                  std::span<const float> grid, std::span<const double> x,
                                  std::span<const double> y, std::span<float> values);

}  // namespace qel
