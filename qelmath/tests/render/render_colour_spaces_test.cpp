#include <gtest/gtest.h>

#include "qelmath/qel_colour.h"
#include "render/colour/colour_spaces.h"

namespace {

using namespace qel::render;

TEST(RenderColourSpaces, HslKnownColoursAndRoundTrip) {
  float r = 1, g = 0, b = 0, h, s, l;
  RGBHSL(&r, &g, &b, &h, &s, &l);
  EXPECT_FLOAT_EQ(h, 0);
  EXPECT_FLOAT_EQ(s, 1);
  EXPECT_FLOAT_EQ(l, 0.5f);
  const Hsl grey = rgb_to_hsl({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(grey.h, 0);
  EXPECT_EQ(grey.s, 0);
  EXPECT_FLOAT_EQ(grey.l, 0.5f);
  EXPECT_NEAR(rgb_to_hsl({1, 0, 1}).h, -1.0f, 1e-6f);  // magenta
  EXPECT_NEAR(rgb_to_hsl({0, 0, 1}).h, 4.0f, 1e-6f);

  for (float rr = 0; rr <= 1.0f; rr += 0.25f)
    for (float gg = 0; gg <= 1.0f; gg += 0.2f)
      for (float bb = 0; bb <= 1.0f; bb += 0.125f) {
        const Rgb back = hsl_to_rgb(rgb_to_hsl({rr, gg, bb}));
        EXPECT_NEAR(back.r, rr, 2e-6f);
        EXPECT_NEAR(back.g, gg, 2e-6f);
        EXPECT_NEAR(back.b, bb, 2e-6f);
      }
}

TEST(RenderColourSpaces, CylinderClampsArgumentsAndRoundTrips) {
  float r = 2, g = -1, b = 0.5f, h, s, v;
  RGBHSV(&r, &g, &b, &h, &s, &v);
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(b, 0.5f);

  r = g = b = 0.3f;
  RGBHSV(&r, &g, &b, &h, &s, &v);
  EXPECT_EQ(h, 1.5707964f);
  EXPECT_EQ(s, 0.0f);
  EXPECT_NEAR(v, 0.5196152f, 1e-6f);
  float r2, g2, b2;
  HSVRGB(&h, &s, &v, &r2, &g2, &b2);
  EXPECT_NEAR(r2, 0.3f, 1e-6f);
  EXPECT_NEAR(b2, 0.3f, 1e-6f);

  h = 0, s = 0.81649655f, v = 0.57735026f;
  HSVRGB(&h, &s, &v, &r2, &g2, &b2);
  EXPECT_NEAR(r2, 0, 1e-6f);
  EXPECT_NEAR(g2, 0, 1e-6f);
  EXPECT_NEAR(b2, 1, 1e-6f);

  for (Rgb c : {Rgb{0.9f, 0.2f, 0.1f}, Rgb{0.1f, 0.7f, 0.3f}, Rgb{0.2f, 0.3f, 0.8f}}) {
    Rgb in = c;
    const Rgb back = cylinder_to_rgb(rgb_to_cylinder(in));
    EXPECT_NEAR(back.r, c.r, 2e-6f);
    EXPECT_NEAR(back.g, c.g, 2e-6f);
    EXPECT_NEAR(back.b, c.b, 2e-6f);
  }
}

TEST(RenderColourSpaces, HexconeDegreesWrapTheHue) {
  struct Case {
    HsvDegrees in;
    Rgb out;
  } cases[] = {
      {{30, 1, 1}, {1, 0.5f, 0}},
      {{360, 1, 1}, {1, 0, 0}},
      {{-60, 1, 1}, {1, 0, 1}},
      {{720 + 120, 1, 0.5f}, {0, 0.5f, 0}},
      {{200, 0, 0.4f}, {0.4f, 0.4f, 0.4f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.h);
    const Rgb o = hsv_degrees_to_rgb(c.in);
    EXPECT_NEAR(o.r, c.out.r, 1e-6f);
    EXPECT_NEAR(o.g, c.out.g, 1e-6f);
    EXPECT_NEAR(o.b, c.out.b, 1e-6f);
  }
  const HsvDegrees d = rgb_to_hsv_degrees({1, 0, 0.5f});
  EXPECT_NEAR(d.h, 330, 1e-4f);
  EXPECT_FLOAT_EQ(d.s, 1);
  EXPECT_FLOAT_EQ(d.v, 1);
  EXPECT_EQ(rgb_to_hsv_degrees({0.2f, 0.2f, 0.2f}).h, 0);
}

}  // namespace
