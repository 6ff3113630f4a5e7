// The local quadratic rule: the value of a grid at a point from the 3 x 3 block of
// cells around it. With no dummy in the block it is the biquadratic Lagrange surface
// through the nine cells; otherwise a fixed cascade of one-dimensional, bilinear and
// planar rules picks the first whose cells are all valid. Every point-value routine of
// the library (grid files, grids in memory) samples through this one rule so that they
// agree to the last bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace qel::local_quadratic {

// Cells of the block, row by row from the south-west; cell i has validity bit 1 << i.
enum Cell : int { SW = 0, S, SE, W, C, E, NW, N, NE };

// Column and row offset of each cell from the centre C, in cells.
constexpr std::array<int, 9> CELL_DX = {-1, 0, 1, -1, 0, 1, -1, 0, 1};
constexpr std::array<int, 9> CELL_DY = {-1, -1, -1, 0, 0, 0, 1, 1, 1};

struct Block {
  std::array<float, 9> value{};  // in log mode already the log values
  uint16_t valid = 0;            // SW 1, S 2, SE 4, W 8, C 16, E 32, NW 64, N 128, NE 256
  int dummies = 9;

  bool ok(Cell c) const { return (valid >> c) & 1u; }
};

// A cell below -1.0E30 is a dummy (so is NaN: it never reaches the arithmetic).
bool is_dummy_cell(float v);

// Forms mask and dummy count of nine raw cells. With `log_values` every valid cell w
// becomes log10(w), or -8 when w <= 0, so that zero and negative cells still take part.
Block make_block(std::span<const float, 9> raw, bool log_values);

// Quadratic Lagrange weights of the nodes -1, 0, +1 at offset s.
std::array<double, 3> lagrange_weights(double s);

// The biquadratic stencil over three rows starting at values[first + k * ld], k = 0..2:
// each row summed with wx, then the row sums with wy, in double; narrowed at the end.
float weighted_3x3(const float* values, std::ptrdiff_t ld, std::ptrdiff_t first,
                   const std::array<double, 3>& wx, const std::array<double, 3>& wy);

// Which rule gave a value: 0 the full biquadratic stencil, 1..40 the cascade in order
// (1 centre; 2-5 along the centre row; 6-9 along the centre column; 10-15 bilinear
// over single and double cells; 16-31 planar over half cells; 32-34 bilinear over wide
// cells; 35-40 the bilinear cells of 10-15 again, whatever the signs of t and u).
struct Evaluation {
  float value;
  int rule;
};

// Value at offsets t (east) and u (north) from the centre, in cells; none when no rule
// has all its cells valid. Arithmetic in double on the single cells, result narrowed.
std::optional<Evaluation> evaluate(const Block& block, double t, double u);

inline std::optional<float> value(const Block& block, double t, double u) {
  auto e = evaluate(block, t, u);
  if (!e) return std::nullopt;
  return e->value;
}

// Places the block along one axis. `base` is the 0-based index of the cell at or below
// the point, `count` the cells on the axis and `offset` the point's distance from
// `base` in cells. The block's first cell is base - 1, except at the last cell (base - 2)
// and the first (0), and the offset is moved to be relative to the block's centre.
struct AxisPlacement {
  int32_t first;  // 0-based index of the block's first cell on this axis
  double offset;  // the point's offset from the block's centre cell
};
AxisPlacement place_axis(int32_t base, int32_t count, double offset);

// Log mode: 10^w rounded to single precision, and a node's own value as its log10 round
// trip in single precision (none for v <= 0).
float power_of_ten(double w);
std::optional<float> log_round_trip(float v);

// Grids of 16-bit integers: -32767 marks a point without a value, and a result is stored
// limited to -32767..32767 and cut toward zero (NaN has no value).
constexpr int16_t INT16_NO_VALUE = -32767;
int16_t int16_result(double v);
// The value stored for a point on a node. In log mode a node of 0 or less has none, and
// a positive node keeps its own value: the log10 round trip is the identity, and cutting
// its rounding error toward zero would turn many nodes (8, 11, 13, ...) one lower.
int16_t int16_node_value(double node, bool log_values);

}  // namespace qel::local_quadratic
