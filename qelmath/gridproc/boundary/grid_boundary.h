// Outlines of an area as closed DXF polylines: the area of a grid's valid cells, or the
// area that scattered points cover within a search radius.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qel::gridproc {

// Outlines the valid cells of the grid `grid` (4-byte real cells). status 0; the header
// reader's negative code; -1 for fewer than 4 valid cells, cells of another type, a grid
// that cannot be read or a DXF that cannot be written; 1 when memory runs out. `count`
// is left alone unless the walk ran.
int32_t grid_boundary_from_grid(const std::filesystem::path& grid, const std::filesystem::path& dxf,
                                int32_t inner, int32_t& count);

struct PointOutlineRequest {
  std::filesystem::path dxf, points;
  double x0 = 0, y0 = 0, dx = 0, dy = 0;
  int32_t nx = 0, ny = 0;
  float radius = 0;
  int32_t channel = 0;  // 1-based value tested against the dummy
  float dummy = 0;
  int32_t nvalues = 0;  // values stored with each point
};

// The work grid of a point outline: coarsening factor m, search radius g in work cells,
// cell sizes, the map position of cell (1, 1) and the size (ncx + 4g + 2 by ncy + 4g + 2).
struct PointOutlineGrid {
  int32_t m = 1, g = 0;
  double hx = 0, hy = 0, xw = 0, yw = 0;
  int64_t columns = 0, rows = 0;
};
PointOutlineGrid point_outline_grid(const PointOutlineRequest& q);

// Outlines the points of the point file (records of x, y and nvalues 4-byte reals).
// status 0 (also when no outline closes: count 0); -1 for arguments that cannot describe
// a point file or a work grid, a point file that cannot be opened, fewer than 4 usable
// points or a DXF that cannot be written; 1 when memory runs out.
int32_t grid_boundary_from_data(const PointOutlineRequest& q, int32_t& count);

}  // namespace qel::gridproc
