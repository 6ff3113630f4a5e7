// Gridding by linear interpolation on the Delaunay triangulation of scattered points.
#pragma once

#include <cstdint>
#include <string>

namespace qel {

struct TriangulateRequest {
  std::string grid_file;  // as cut from the caller's text
  double x0 = 0, y0 = 0, dx = 0, dy = 0;
  int32_t nx = 0, ny = 0;
  float blank_distance = 0;  // > 0: blank nodes whose triangle's vertices are all this far
  std::string data_file;
  int32_t valcol = 1;
  float dummy = -1.0e32f;
  int32_t nval = 1;
  bool xy_double = false;
  int32_t transform = 0;
  int32_t roworder = 1;
};

struct TriangulateResult {
  float zmin = 0, zmax = 0;
  int32_t status = 0;  // 0, -1 (too few points, duplicates only, collinear), -1001
                       // (work storage), or the grid writer's code
};

// Writes "trngl.log" in the current folder and the grid file.
TriangulateResult grid_by_triangulation(const TriangulateRequest& r);

}  // namespace qel
