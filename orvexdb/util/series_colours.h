// Colours packed as red + 256 x green + 65536 x blue, and the colours of numbered
// data series on graphs.
#pragma once

#include <cstdint>

namespace orvex::util {

// The colour of data series i (0 or more), in a cycle of 16.
int32_t series_colour(int32_t series);

int16_t red_of_colour(int32_t colour);
int16_t green_of_colour(int32_t colour);
int16_t blue_of_colour(int32_t colour);

}  // namespace orvex::util
