// Twips (1/1440 inch) and pixels at a screen or printer resolution.
#include "desktop/desktop.h"

#include <gtest/gtest.h>

namespace kestrine::desktop {
namespace {

TEST(Twips, ConvertAtTheResolutionAndTakeAnUnknownOneAs96Dpi) {
  struct Case {
    double dpi;
    double per_pixel;
    double twips;
    int pixels;
  };
  const Case cases[] = {
      {96, 15, 1440, 96},   {96, 15, 7, 0},    {96, 15, 8, 1},  {120, 12, 1440, 120},
      {600, 2.4, 300, 125}, {0, 15, 1440, 96}, {-1, 15, 30, 2},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(twips_per_pixel(c.dpi), c.per_pixel) << c.dpi;
    EXPECT_EQ(twips_to_pixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    EXPECT_DOUBLE_EQ(pixels_to_twips(c.pixels, c.dpi), c.pixels * c.per_pixel) << c.dpi;
  }
}

}  // namespace
}  // namespace kestrine::desktop
