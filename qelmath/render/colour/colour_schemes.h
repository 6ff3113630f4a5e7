// Numbered colour schemes: the one place where a normalised value becomes a colour,
// and the 256-entry integer palettes built from them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "render/colour/colour_spaces.h"

namespace qel::render {

inline constexpr int kTableRows = 4096;

// A user colour table: three columns (red, green, blue) of 4096 rows, column after
// column; only the first `count` rows are meaningful. An empty view is allowed when
// count is 0.
struct ColourTable {
  std::span<const float> values;
  int32_t count = 0;

  // A row outside the table the caller handed over reads as black.
  float at(int row, int column) const {
    const size_t i = static_cast<size_t>(row) + static_cast<size_t>(kTableRows) * column;
    return row >= 0 && row < kTableRows && i < values.size() ? values[i] : 0.0f;
  }
  Rgb row(int r) const { return {at(r, 0), at(r, 1), at(r, 2)}; }
};

// The table behind a caller's pointer: the whole 4096 x 3 array when the scheme or
// count says there is one, nothing otherwise (callers may then pass any array).
ColourTable caller_table(const float* table, int32_t count, int32_t scheme);

// A colour as three 0..255 components.
struct Rgb8 {
  int32_t r = 0, g = 0, b = 0;
};

// The integer palette: 256 rows of red, green, blue (0..255), column after column.
struct IntPalette {
  std::array<int32_t, 256 * 3> v{};
  int32_t& at(int row, int column) { return v[static_cast<size_t>(row + 256 * column)]; }
  int32_t at(int row, int column) const { return v[static_cast<size_t>(row + 256 * column)]; }
};

// Level of one digit (0..5) of the 216-colour cube.
float colour_cube_level(int32_t k);

// The six-segment rainbow (violet through white) lightened (c > 0) or darkened (c < 0).
Rgb six_segment_rainbow(float t, float c);
// The four-segment rainbow (blue, cyan, green, yellow, red) with its saturation
// re-shaped about the grey axis.
Rgb four_segment_rainbow(float t);

// Colour of value v (normally 0..1) in a scheme; shade and expo serve schemes 5 and 6.
Rgb clcrgb(float v, float shade, float expo, int32_t scheme, const ColourTable& table);

// Fills the palette for a scheme; returns the number of entries used (colours + 2).
// `requested` is the colour count for schemes without a fixed one.
int32_t colormap(int32_t scheme, float azimuth, float elevation, std::span<const int32_t> packed,
                 const ColourTable& table, int32_t requested, IntPalette& pal);

// Nearest integer with halves away from zero, as the scheme rules round.
int32_t nint(float x);

}  // namespace qel::render
