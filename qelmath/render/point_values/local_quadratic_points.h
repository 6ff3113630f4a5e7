// Sampling a grid at points by the shared local quadratic rule: placing a point in the
// grid, loading and keeping the 3 x 3 block around it, and evaluating the rule with the
// planar fall-backs formed as blends of single-precision edge values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "gridops/local_quadratic.h"

namespace qel::quad_points {

// Columns and rows 0-based from the west and the south; node (c, r) at
// (x0 + c * dx, y0 + r * dy).
struct Geometry {
  double x0, x1, y0, y1, dx, dy;
  int32_t nc, nr;
};

// The lower-left node of the cell holding a point (limited to the grid) and the point's
// offsets from it in cells.
struct NodeOffset {
  int32_t c, r;
  double t, u;
};

// None for a point beyond the half-cell margin.
std::optional<NodeOffset> locate(const Geometry& g, double x, double y);
// The same with index and offsets formed in single precision, then widened.
std::optional<NodeOffset> locate_single(const Geometry& g, double x, double y);

// The nine values of the block whose south-west node is (first_c, first_r), row by row
// from the south-west; nodes outside the grid are dummies. None when the block cannot be
// read.
using BlockReader =
    std::function<std::optional<std::array<float, 9>>(int32_t first_c, int32_t first_r)>;

// The block of the last point, kept while consecutive points fall into it.
class BlockMemory {
 public:
  explicit BlockMemory(bool log_values) : log_(log_values) {}
  // The block, loaded unless it is the one kept; null when it cannot be read (nothing is
  // kept then, so the next point tries afresh).
  const local_quadratic::Block* get(int32_t first_c, int32_t first_r, const BlockReader& read);

 private:
  bool log_;
  bool held_ = false;
  int32_t c_ = 0, r_ = 0;
  local_quadratic::Block block_;
};

// The rule's value at a located point whose lower-left node is valid: the block is
// centred one node in from the grid's edges; none when no rule has all its nodes valid
// or the block cannot be read. In log mode the value is still the log10 value.
std::optional<float> rule_value(const Geometry& g, const NodeOffset& p, BlockMemory& memory,
                                const BlockReader& read);

// Plane through three nodes of the block at (t, u), formed from the values on the
// triangle's vertical edge and on its diagonal at height u, each rounded to single
// precision, blended linearly in t.
float planar_blend(const local_quadratic::Block& b, local_quadratic::Cell p,
                   local_quadratic::Cell q, local_quadratic::Cell r, double t, double u);

}  // namespace qel::quad_points
