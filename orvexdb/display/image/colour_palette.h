// The image display's palettes: red, green and blue 0..255 for each colour style, from a
// colour scheme (optionally blended from a colour-table file), the user's colours, or a
// grey sun-shading model. The palette itself is built by the shared builder beside the
// numerical library's binding; this adds the reading of the colour-table file.
#pragma once

#include "imagefiles/colourtables/colour_table.h"
#include "qelmath_calls/colour_palette.h"

#include <cstdint>
#include <span>
#include <string>

namespace orvex::display {

using kestrine::qelmath::Palette;
using kestrine::qelmath::palette_byte;
using kestrine::qelmath::PaletteEntry;
using kestrine::qelmath::SunLight;

// Makes `palette` hold `count` entries for the style and returns the style. `count` is
// set from the style (left as given for styles without a fixed size); style 3 copies
// `user_colours` (0x00BBGGRR values), style 4 shades grey under `sun`. The colour table
// is read from `table_file` for styles 2, -2, 5, -5, 6 and 8 only; `status` is the
// reader's and is untouched when no file is read. A ramp over a single entry cannot be
// built and throws std::domain_error.
int32_t build_colour_palette(int32_t style, const SunLight& sun, int32_t& count, Palette& palette,
                             std::span<const int32_t> user_colours, const std::string& table_file,
                             imagefiles::ColourTable& table, int32_t& status);

}  // namespace orvex::display
