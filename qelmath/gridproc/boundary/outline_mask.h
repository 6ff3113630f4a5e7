// The work grid of the boundary outlines: cells 0 outside, 1 inside, -1 outline
// candidates, and during a walk the path and visited-cell marks; column-major, cell
// (c, r) 1-based standing for the map point (xw + (c-1) hx, yw + (r-1) hy).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace qel::gridproc {

struct OutlineMask {
  int32_t columns = 0, rows = 0;
  std::unique_ptr<int32_t[]> cells;
  double xw = 0, yw = 0, hx = 0, hy = 0;

  bool inside(int32_t c, int32_t r) const { return c >= 1 && c <= columns && r >= 1 && r <= rows; }
  int32_t& at(int32_t c, int32_t r) {
    return cells[static_cast<size_t>(c - 1) +
                 static_cast<size_t>(r - 1) * static_cast<size_t>(columns)];
  }
  // Cells beyond the work grid read as inside and cleared: nothing walks onto them.
  int32_t get(int32_t c, int32_t r) const {
    return inside(c, r) ? cells[static_cast<size_t>(c - 1) +
                                static_cast<size_t>(r - 1) * static_cast<size_t>(columns)]
                        : 1;
  }
};

// Allocates a zeroed mask; false when the memory cannot be had.
bool allocate_outline_mask(OutlineMask& mask, int32_t columns, int32_t rows);

enum class OutlineMode : int32_t { Data = 0, Grid = 1 };

// Walks every outline of the mask and writes each closed one as a DXF polyline of the
// file `dxf` (made only when at least one polyline is written; the last layer number in
// `count`). With inner option 1 outlines inside written ones are traced too; otherwise
// the candidates inside a written outline become interior. Returns 0, or -1 when the
// DXF cannot be written (no file is left then).
int32_t trace_grid_outlines(OutlineMode mode, const std::filesystem::path& dxf, int32_t inner,
                            OutlineMask& mask, int32_t& count);

}  // namespace qel::gridproc
