// Draping: a grid resampled onto a new mesh with every column shifted vertically by a
// profile curve, so that a section whose y axis is height hangs from a surface.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qel {

// The output mesh: column 1 at x0, row 1 (the southern row) at y0.
struct DrapeMesh {
  int32_t kx = 1;  // 1 rows stored from the south, any other value from the north
  double de = 0.0, dv = 0.0;
  double x0 = 0.0, y0 = 0.0;
  int32_t ne = 0, nv = 0;
};

// Writes `out_name` ("outfile.grd" when it is one character) on `mesh`: the value at
// (x, y) is the input's at (x + xshift, y - f(x) + yshift), f being the not-a-knot cubic
// spline through (px, py), flat beyond its ends. The input's nodes are held in memory
// when the work budget allows and read from the file otherwise; both give the same
// file. Returns 0, or -1 (blank name, input not a Geosoft grid of 2- or 4-byte cells
// with at least 2 x 2 nodes, fewer than 2 profile points or x not increasing, empty
// mesh, output naming the input, failed write) with nothing written.
int32_t drape_grid(const std::string& infile, const std::string& out_name, const DrapeMesh& mesh,
                   std::span<const double> px, std::span<const double> py, double xshift,
                   double yshift);

}  // namespace qel
