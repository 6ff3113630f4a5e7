// The viewer's built-in colour tables as hosts receive them (colour i, component 1 red,
// 2 green, 3 blue, written at those indices of the host's array), and the colour sources
// that the loading prepares for each colour style.
#pragma once

#include "qelgrid/viewer/host_table.h"
#include "qelgrid/viewer/viewer_types.h"
#include "qelmath_calls/colour_palette.h"

#include <cstdint>

namespace qelgrid::viewer {

// 255 colours from blue through green and brown to light grey, components 0 to 1. A
// table without room for a colour throws std::out_of_range with `ncol` at that colour and
// the rows before written on the 0-255 scale, not yet divided.
void define_elevation_table(int32_t& ncol, HostSingleTable& table);
// Blue, white, red (0 to 1); `ncol` 3.
void define_seismic_table(int32_t& ncol, HostSingleTable& table);
// (1, 1, 1) and (254, 254, 254) on the 0-255 scale; `ncol` 2.
void define_grey_table(int32_t& ncol, HostSingleTable& table);
// The rainbow palette's 236 colours as whole numbers on the 0-255 scale; `ncol` 236.
void define_rainbow_table(int32_t& ncol, HostSingleTable& table);

// What the renderers get for a colour style: the palette (0-255) or the colour table
// (0-1) with its count; the other is left empty or as it was.
struct ColourSources {
  int32_t palette_count = 0;
  kestrine::qelmath::Palette palette;
  kestrine::qelmath::ColourTable colour_table;  // count 0: render through the palette
};

// Prepares the sources of `style` in place: elevation and seismic fill the colour table
// (palette count 0); user-defined with two or more user colours copies them (the palette
// keeps what it held); greyscale builds palette style 1, everything else style 2.
void prepare_colour_sources(ImageColourStyles style,
                            const kestrine::qelmath::ColourTable& user_colours,
                            ColourSources& sources);

// Whether the colour table renders: a style other than greyscale with table colours.
bool renders_through_colour_table(ImageColourStyles style, const ColourSources& sources);

}  // namespace qelgrid::viewer
