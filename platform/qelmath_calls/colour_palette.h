// Palettes of the colour schemes: red, green and blue 0..255 for each colour style, from
// the numerical library's scheme colours (optionally blended from a colour table), the
// user's colours or a grey sun-shading model. Shared by the program's image display and
// the grid viewer, so that both show a style in the same colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrine::qelmath {

// The most colours a colour table holds.
inline constexpr int32_t colour_table_rows = 4096;

// Rows of red, green and blue, nominally 0..1, stored column by column (4096 reds, then
// greens, then blues) as the numerical library's colour routines take them.
struct ColourTable {
  int32_t count = 0;
  std::vector<float> values = std::vector<float>(3 * colour_table_rows, 0.0f);

  // 0-based row, component 0 red, 1 green, 2 blue.
  float& at(int32_t row, int component) { return values.at(index(row, component)); }
  float at(int32_t row, int component) const { return values.at(index(row, component)); }
  void set(int32_t row, float r, float g, float b) {
    at(row, 0) = r;
    at(row, 1) = g;
    at(row, 2) = b;
  }

 private:
  static size_t index(int32_t row, int component) {
    return static_cast<size_t>(component) * colour_table_rows + static_cast<size_t>(row);
  }
};

struct RgbFraction {
  float r = 0, g = 0, b = 0;
};

// Colour of a position 0..1 on a colour scheme (CLCRGB), blended from the table's colours
// when it holds at least two (a one-colour table cannot be blended: the scheme's own
// colours serve, as for an empty table). Throws std::runtime_error when the library's
// routine is not bound.
RgbFraction scheme_colour(float position, float shade, float exponent, int32_t scheme,
                          const ColourTable& table);

// Red, green and blue fractions of a colour given as hue, saturation and value (HSVRGB).
// Throws std::runtime_error when the library's routine is not bound.
RgbFraction hsv_colour(float hue, float saturation, float value);

using PaletteEntry = std::array<int32_t, 3>;
using Palette = std::vector<PaletteEntry>;

struct SunLight {
  float azimuth = 0;      // degrees
  float inclination = 0;  // degrees
  float contrast = 0;
};

// Whether the style blends the colours of a colour-table file.
bool style_reads_colour_table(int32_t style);

// Makes `palette` hold `count` entries for the style and returns the style. `count` is
// set from the style (left as given for styles without a fixed size); style 3 copies
// `user_colours` (0x00BBGGRR values), style 4 shades grey under `sun`; the scheme
// styles blend `table` when it holds colours. A ramp over a single entry cannot be built
// and throws std::domain_error.
int32_t build_scheme_palette(int32_t style, const SunLight& sun, int32_t& count, Palette& palette,
                             std::span<const int32_t> user_colours, const ColourTable& table);

// The palette as the renderers take it: 256 rows of red, green and blue, column by
// column; rows beyond 256 are dropped, missing rows are black.
inline constexpr int32_t renderer_palette_rows = 256;
std::vector<int32_t> palette_columns(const Palette& palette);

// The sun of the shaded renderer: light vector, base level and contrast.
struct SunVector {
  float x = 0, y = 0, z = 0, c180 = 0, contrast = 1;
};
// The light vector of a sun at `azimuth` and `elevation` (degrees): (sin a cos e,
// cos a cos e, sin e), the base level cos(180 - e), and the contrast of a shading
// factor: 1 / factor when it is positive (raised by the base level when it does not
// exceed it), else 1.
SunVector sun_vector(float azimuth, float elevation, float shading_factor);

// A colour component 0..1 as a palette byte: x 255 in single precision, rounded to the
// nearest integer with halves to even; a component below 0 (or not a number) gives 0,
// one above 1 gives 255.
int32_t palette_byte(float fraction);

}  // namespace kestrine::qelmath
