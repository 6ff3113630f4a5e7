// Writers of whole Geosoft grids from the caller's values: 4-byte reals (with the
// caller's dummy replaced and an optional log back-transform) and 16-bit integers.
// The values come from arrays or from a file the caller holds open on a unit.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qel {

struct GridPlacement {
  int32_t ne = 0;  // columns
  int32_t nv = 0;  // rows
  double x0 = 0.0, y0 = 0.0, de = 0.0, dv = 0.0;
};

// Smallest and largest valid value written.
struct ValueRange {
  float zmin = 0.0f;
  float zmax = 0.0f;
};

// Where the real writer takes grid row r (1-based, row 1 the southern row) from.
constexpr int32_t SOURCE_ROWS_SOUTH_FIRST = 0;   // values: NE x NV, row r is array row r
constexpr int32_t SOURCE_ROWS_NORTH_FIRST = -1;  // row r is array row NV + 1 - r
constexpr int32_t SOURCE_CONSTANT = -999;        // one constant in every cell
// Any other mode: an open unit (bare rows of NE reals, south row first, from its first
// byte), or else an NV x NE array holding the grid column by column.

// e as the writers' back-transforms take it.
constexpr float LOG_BASE = 2.7182817f;

// Back-transform of a valid real: 2 gives e^v; 3 gives e^(v-1) above 1, -e^(-v-1) below
// -1 and v between; any other type leaves v.
float back_transform(float v, int32_t transform);
// The same with integer powers of e, truncated toward zero and held within 16 bits.
int32_t back_transform_i2(int32_t v, int32_t transform);

// Writes `name` (its trimmed text: -1 when shorter than 3 characters). `constant` is
// the value of every cell with SOURCE_CONSTANT. Returns 0 or -1; on -1 no file is left.
// `range` is 1.0E32 / -1.0E32 when no value is valid.
int32_t write_real_grid(const std::string& name, int32_t mode, std::span<const float> values,
                        const GridPlacement& g, int32_t kx, float dummy, int32_t transform,
                        float constant, ValueRange& range);

// Arrangement of the 16-bit values (the row-order codes): 1 rows south first, -2 rows
// north first, -1 columns each south to north, 2 columns each north to south; any
// other code is taken as -2.
// `mode` 0 takes `rows` (layouts 1, -2) or `columns` (-1, 2); an open unit takes the
// values from its file at byte `offset` on; -1 writes a grid without values (all
// dummies). A name shorter than 2 characters writes "outfile.grd". Returns 0, or -1
// (unit not open, no columns or rows, no file, short input) with no file left.
// `range` is 1.0E30 / -1.0E30 when no value is valid.
int32_t write_short_grid(const std::string& name, int32_t mode, int32_t layout,
                         std::span<const int16_t> rows, std::span<const int16_t> columns,
                         int64_t offset, const GridPlacement& g, int16_t dummy, int32_t transform,
                         ValueRange& range);

}  // namespace qel
