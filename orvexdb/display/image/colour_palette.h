// The image display's palettes: red, green and blue 0..255 for each colour style, from a
// colour scheme (optionally blended from a colour-table file), the user's colours, or a
// grey sun-shading model.
#pragma once

#include "imagefiles/colourtables/colour_table.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvex::display {

using PaletteEntry = std::array<int32_t, 3>;
using Palette = std::vector<PaletteEntry>;

struct SunLight {
  float azimuth = 0;      // degrees
  float inclination = 0;  // degrees
  float contrast = 0;
};

// Makes `palette` hold `count` entries for the style and returns the style. `count` is
// set from the style (left as given for styles without a fixed size); style 3 copies
// `user_colours` (0x00BBGGRR values), style 4 shades grey under `sun`. The colour table
// is read from `table_file` for styles 2, -2, 5, -5, 6 and 8 only; `status` is the
// reader's and is untouched when no file is read. A ramp over a single entry cannot be
// built and throws std::domain_error.
int32_t build_colour_palette(int32_t style, const SunLight& sun, int32_t& count, Palette& palette,
                             std::span<const int32_t> user_colours, const std::string& table_file,
                             ColourTable& table, int32_t& status);

// A colour component 0..1 as a palette byte: x 255 in single precision, rounded to the
// nearest integer with halves to even.
int32_t palette_byte(float fraction);

}  // namespace orvex::display
