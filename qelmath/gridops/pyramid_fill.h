// Dummy fill of a grid from a pyramid of coarser copies of it: halved levels of 3 x 3
// weighted means, each widened by one ring of cells, the coarsest completed with a mean
// value; every dummy of a level then takes the cubic-convolution value of the level
// above. Levels that do not fit the work budget are worked row by row through
// temporary files, so grids larger than memory can be filled; the result is the same.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/grid_header.h"

namespace qel {

struct PyramidFillRequest {
  // The input: a Geosoft grid of 4-byte reals, described by ihdr/dhdr. Read unless
  // in_memory; its header kept when the result is written back into it.
  std::string grid_file;
  Ihdr ihdr{};
  Dhdr dhdr{};
  // The working grid: nx x ny cells (each at least 4), the input placed at column offset
  // ioff and row offset joff, every other cell a dummy.
  int32_t nx = 0, ny = 0;
  int32_t ioff = 0, joff = 0;
  // With in_memory the input's cells come from `values` (nx x ny, column index fastest,
  // row 1 the southern row) and the filled working grid goes back into it.
  bool in_memory = false;
  std::span<float> values;
  // Where the filled working grid goes: a new grid, or blank to rewrite the data of
  // grid_file in place (only when the working grid is the input grid itself).
  std::string out_file;
  float zmin = 0.0f, zmax = 0.0f;
};

// Statuses.
namespace pyramid_status {
constexpr int32_t kRefused = -1;  // sizes, offsets, input or output not usable; nothing written
// Too few values to build even the first level: the working grid is written unfilled
// and its dummies stay.
constexpr int32_t kTooFew = -2;
}  // namespace pyramid_status

struct PyramidFillResult {
  int32_t status = 0;
  // Dummy cells of the working grid replaced in the fill pass (the coarser levels' own
  // cells are not counted, so a grid without dummies reports 0).
  int64_t nfill = 0;
};

PyramidFillResult grid_pyramid_fill(const PyramidFillRequest& request);

}  // namespace qel
