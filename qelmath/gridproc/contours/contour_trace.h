// The arithmetic of contour tracing inside one grid cell: where the level crosses an
// edge, which side a line leaves a cell by, and the slope of the surface across a line.
#pragma once

#include <cstdint>

namespace qel::gridproc {

// Directions, which are also the side a line entered its cell through.
enum ContourDirection : int32_t {
  HEADING_EAST = 1,   // entered through the west side
  HEADING_SOUTH = 2,  // through the top edge
  HEADING_WEST = 3,   // through the east side
  HEADING_NORTH = 4,  // through the bottom edge
};

// Position t (0 to 1, from p1's node) of the level on the edge between nodes of
// level-shifted values p1 and p2, p0 and p3 one node beyond each end: a Catmull-Rom
// cubic, five bisections and a secant step. 0 when p1 and p2 do not change sign.
float edge_crossing_fraction(float p0, float p1, float p2, float p3, float ztol);

// The side a line leaves the cell by, given the side it entered through and the corner
// values (top-left, top-right, bottom-left, bottom-right; top is the first processing
// row). Saddles are settled by the centre value.
ContourDirection contour_exit(ContourDirection entered, float tl, float tr, float bl, float br);

// Slope across the segment (u, v) -> (x, y) (grid column, processing row) in cell
// (c, r) of corners tl, tr, bl, br, per unit of the root mean square cell size.
float segment_gradient(float tl, float tr, float bl, float br, int32_t c, int32_t r, double u,
                       double v, double x, double y, double dx, double dy);

}  // namespace qel::gridproc
