// The little the renderers need of Geosoft work grids, on top of the grid-file layer:
// IHDR/DHDR of a work grid, row positions, and the header of the files the shading
// derivatives are written to.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/byte_file.h"
#include "common/grid_header.h"

namespace qel::render {

// IHDR/DHDR of a grid file through the grid header reader; its status (negative when
// the file cannot be identified or read).
int32_t read_work_grid_header(const std::filesystem::path& path, Ihdr& ih, Dhdr& dh);

// 0-based byte offset of the first element of grid row `row` (0 = south row).
int64_t work_row_offset(const Ihdr& ih, int32_t row);

// The Geosoft header fields a derived file needs; everything else is written as blank,
// zero, or the unknown variance.
struct WorkHeader {
  int32_t es = 4, sf = 2, ne = 0, nv = 0, kx = -2;
  double x0 = 0, y0 = 0, de = 0, dv = 0, zbase = 0, zmult = 1;
  int32_t prcs = 0;
  float zmin = 0, zmax = 0, zmed = 0, zmean = 0;
};
bool write_work_header(ByteFile& f, const WorkHeader& h);

}  // namespace qel::render
