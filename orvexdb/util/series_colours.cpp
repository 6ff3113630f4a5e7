#include "util/series_colours.h"

#include <array>

namespace orvex::util {

namespace {

struct Rgb {
  int32_t r, g, b;
};

// The classic 16-colour palette order, with orange for the yellow that reads poorly on
// a white graph.
constexpr std::array<Rgb, 16> series_table = {{
    {0, 127, 255},
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {64, 64, 0},
    {50, 182, 182},
    {51, 255, 178},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 167, 0},
    {255, 127, 0},
}};

int16_t channel(int32_t colour, int64_t divisor) {
  return int16_t((int64_t(colour) / divisor) & 255);
}

}  // namespace

int32_t series_colour(int32_t series) {
  // Series numbers are 0 or more; a negative one takes its place in the same cycle.
  const Rgb& c = series_table[std::size_t(((series % 16) + 16) % 16)];
  return c.r + 256 * c.g + 65536 * c.b;
}

int16_t red_of_colour(int32_t colour) { return channel(colour, 1); }
int16_t green_of_colour(int32_t colour) { return channel(colour, 256); }
int16_t blue_of_colour(int32_t colour) { return channel(colour, 65536); }

}  // namespace orvex::util
