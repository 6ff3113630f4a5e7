// The colour of a value on the site map, by the display's colour settings.
#pragma once

#include <cstdint>

namespace orvex::processing {

// Places the value in the colour range of its colour index (resistivity on a log or
// reversed scale, primary voltage by absolute value, z-scores by absolute value) and
// returns the colour of the standard ramp (red in the low byte); the value is replaced
// by its position 0..1. A value that cannot be placed stays as it is and gives white.
// A logarithmic scale whose range starts at 0 or below falls back to the linear scale.
int32_t get_colour_for_value(int32_t colour_index, float range_min, float range_max, float& value);

// The colour of a position 0..1 on the standard blue-to-red ramp of the numerical
// library, as a colour value (red in the low byte).
int32_t ramp_colour(float t);

}  // namespace orvex::processing
