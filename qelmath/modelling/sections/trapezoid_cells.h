// Plan meshes whose nodes have moved off the regular lattice: the edge-line table of the
// quadrilateral ("trapezoid") cells, the inside test of one cell and the search for the
// cell that holds a point. Cell and node indices are 1-based, as callers see them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qel::sections {

// The caller's arrays of one deformed plan mesh of nx x ny cells, column-major:
// nodes (nx+1, ny+1, 2), lines (nx+1, ny+1, 2, 3), colrange (nx+1, 4), rowrange (ny+1, 4).
struct TrapezoidMesh {
  int32_t nx = 0, ny = 0;
  const double* nodes = nullptr;
  double* lines = nullptr;
  const double* colrange = nullptr;
  const double* rowrange = nullptr;
  double sinrot = 0.0, cosrot = 1.0;

  // Coordinate c (1: x, 2: y) of node (i, j).
  double node(int32_t i, int32_t j, int c) const { return nodes[node_index(i, j, c)]; }
  // Coefficient k (1: A, 2: B, 3: C) of edge e (1: row edge, 2: column edge) at node (i, j).
  double& line(int32_t i, int32_t j, int e, int k) const {
    const size_t ni = static_cast<size_t>(nx) + 1, nj = static_cast<size_t>(ny) + 1;
    return lines[static_cast<size_t>(i - 1) +
                 ni * (static_cast<size_t>(j - 1) +
                       nj * (static_cast<size_t>(e - 1) + 2 * static_cast<size_t>(k - 1)))];
  }
  double col(int32_t i, int k) const {
    return colrange[static_cast<size_t>(i - 1) + (static_cast<size_t>(nx) + 1) * (k - 1)];
  }
  double row(int32_t j, int k) const {
    return rowrange[static_cast<size_t>(j - 1) + (static_cast<size_t>(ny) + 1) * (k - 1)];
  }
  size_t node_index(int32_t i, int32_t j, int c) const {
    const size_t ni = static_cast<size_t>(nx) + 1, nj = static_cast<size_t>(ny) + 1;
    return static_cast<size_t>(i - 1) + ni * (static_cast<size_t>(j - 1) + nj * (c - 1));
  }
  size_t node_count() const {
    return (static_cast<size_t>(nx) + 1) * (static_cast<size_t>(ny) + 1);
  }
};

// Fills the edge-line table and returns the inside tolerance: the power of ten (at most
// 1000) just above the resolution of coordinates of the mesh's magnitude. A zero-length
// edge keeps its old entry.
double cnv_trapezoid(const TrapezoidMesh& mesh);

// True when (xp, yp) lies in cell (ix, iy), within tol of its four edges. The line table
// must exist.
bool in_trapezoid(const TrapezoidMesh& mesh, double xp, double yp, int32_t ix, int32_t iy,
                  double tol);

// The cell that holds (xp, yp), searched near the previous cell (ix, iy) first. Builds the
// line table (and tol) when tol <= 0 or the table is still empty. Outside the rotated
// extent along x: ix = -1 (iy unchanged), along y: iy = -1 (ix unchanged); in no cell:
// both -1.
void find_trapezoid(const TrapezoidMesh& mesh, double xp, double yp, int32_t& ix, int32_t& iy,
                    double& tol);

// The point's fractional position in cell (ix, iy): 0 at the (ix, iy) corner, 1 at the
// opposite sides of a rectangle.
struct CellFractions {
  double fx = 0.0, fy = 0.0;
};
CellFractions trapezoid_fractions(const TrapezoidMesh& mesh, double xp, double yp, int32_t ix,
                                  int32_t iy);

}  // namespace qel::sections
