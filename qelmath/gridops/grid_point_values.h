// Values of a grid at arbitrary points, by the local quadratic rule over the 3 x 3 block
// of cells around each point. The grid is the delivered grid of IHDR slots 14-15 and
// DHDR slots 17-22, held by the caller in memory or read from the working grid file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "common/grid_header.h"

namespace qel {

// Where a point falls: the base cell (0-based, row 0 the southern row) and the point's
// offset from it in cells. The base cell lies one column west and one row south of the
// cell nearest to the point, except at the grid's western and southern edges.
struct PointLocation {
  int32_t column;
  int32_t row;
  double tx;
  double ty;
};

// Locates a point in double precision; none when it lies beyond the half-cell margin.
std::optional<PointLocation> locate_point(double x, double y, const Ihdr& ihdr, const Dhdr& dhdr);
// The same in single precision throughout, for the single-precision entry point; only
// the offsets are widened to double at the end.
std::optional<PointLocation> locate_point_single(float x, float y, const Ihdr& ihdr,
                                                 const Dhdr& dhdr);

// The grid's cells: `Cell` is float for grids of reals, int16_t for 16-bit grids.
template <typename Cell>
struct BasicPointGridSource {
  bool in_memory = false;
  std::string_view file;       // the working grid file (file mode)
  std::span<const Cell> grid;  // IHDR(14) x IHDR(15) cells (memory mode)
};
using PointGridSource = BasicPointGridSource<float>;
using PointGridSource16 = BasicPointGridSource<int16_t>;

// The routine's body: `count` points, a negative count meaning logarithmic interpolation;
// `locate` gives point j's location (0-based j). Fills values[0..|count|) and returns
// the status: 0, or -1 for a blank name in file mode, a format code 4, 5 or 6 or a file
// that cannot be opened. Points without a value get -1.0E32: those outside the grid and
// those whose nearest cell is a dummy. A point whose nearest cell is valid gets the
// rule's value over the block around its base cell, or, where that block cannot give
// one, the value over the block centred on its nearest cell.
int32_t grid_values_at_points(const PointGridSource& source, const Ihdr& ihdr, int32_t count,
                              const std::function<std::optional<PointLocation>(int32_t)>& locate,
                              std::span<float> values);

// Convenience form over double-precision points.
int32_t grid_values_at_points(const PointGridSource& source, const Ihdr& ihdr, const Dhdr& dhdr,
                              int32_t count, std::span<const double> x, std::span<const double> y,
                              std::span<float> values);

// The same body over a grid of 16-bit integers (2-byte elements in file mode): cells
// below -32767 are dummies, a point without a value gets -32767, and results are limited
// to -32767..32767 and cut toward zero, with logarithms and powers in double precision.
int32_t grid_values_at_points_int16(const PointGridSource16& source, const Ihdr& ihdr,
                                    const Dhdr& dhdr, int32_t count, std::span<const double> x,
                                    std::span<const double> y, std::span<int16_t> values);

}  // namespace qel
