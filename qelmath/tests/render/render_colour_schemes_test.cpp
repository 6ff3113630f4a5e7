#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qelmath/qel_colour.h"
#include "render/colour/colour_schemes.h"

namespace {

using qel::render::clcrgb;
using qel::render::ColourTable;
using qel::render::Rgb;

constexpr float kTol = 2e-6f;

void expect_rgb(Rgb c, float r, float g, float b, float tol = kTol) {
  EXPECT_NEAR(c.r, r, tol);
  EXPECT_NEAR(c.g, g, tol);
  EXPECT_NEAR(c.b, b, tol);
}

struct TableStore {
  std::vector<float> v = std::vector<float>(4096 * 3, 0.0f);
  void set(int row, float r, float g, float b) { v[row] = r, v[row + 4096] = g, v[row + 8192] = b; }
  ColourTable view(int n) const { return {v, n}; }
};

TEST(RenderColourSchemes, NegativeValuesPaintFixedColoursInEveryScheme) {
  TableStore t;
  t.set(0, 0.3f, 0.3f, 0.3f);
  for (int scheme : {-9, -5, -2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) {
    SCOPED_TRACE(scheme);
    expect_rgb(clcrgb(-1.0f, 0, 1, scheme, t.view(2)), 1, 1, 1, 0);
    expect_rgb(clcrgb(-1.5f, 0, 1, scheme, t.view(2)), 0, 0, 0, 0);
  }
}

TEST(RenderColourSchemes, FourSegmentRainbowHitsPrimariesAndReshapesMixedHues) {
  const ColourTable none{};
  struct Case {
    float t, r, g, b;
  } cases[] = {
      {0.0f, 0, 0, 1}, {0.25f, 0, 1, 1}, {0.5f, 0, 1, 0}, {0.75f, 1, 1, 0}, {1.0f, 1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    expect_rgb(clcrgb(c.t, 0, 1, 2, none), c.r, c.g, c.b, 1e-5f);
  }
  // Between blue and cyan the plain segment colour is (0, 0.71, 1); the re-shaped one
  // keeps its hue but lies closer to the grey axis.
  Rgb mixed = clcrgb(0.125f, 0, 1, 2, none);
  Rgb plain{0.0f, std::sqrt(0.5f), 1.0f};
  Rgb m2 = mixed, p2 = plain;
  const auto cm = qel::render::rgb_to_cylinder(m2);
  const auto cp = qel::render::rgb_to_cylinder(p2);
  EXPECT_LT(cm.s, cp.s - 0.05f);
  EXPECT_NEAR(cm.h, cp.h, 1e-4f);
  // Scheme 0 and -9 without a table share the ramp.
  for (int scheme : {0, -9, -3}) {
    const Rgb ref = clcrgb(0.3f, 0, 1, 2, none);
    expect_rgb(clcrgb(0.3f, 0, 1, scheme, none), ref.r, ref.g, ref.b, 0);
  }
}

TEST(RenderColourSchemes, GreyCubeAndBlueWhiteRed) {
  const ColourTable none{};
  expect_rgb(clcrgb(0.25f, 0, 1, 1, none), 0.5f, 0.5f, 0.5f);
  expect_rgb(clcrgb(0.36f, 0, 1, 11, none), 0.6f, 0.6f, 0.6f);
  expect_rgb(clcrgb(1.0f / 215.0f, 0, 1, 7, none), 0, 0, 0.2f);
  expect_rgb(clcrgb(1.0f, 0, 1, -8, none), 1, 1, 1);
  expect_rgb(clcrgb(43.0f / 215.0f, 0, 1, 7, none), 0.2f, 0.2f, 0.2f);  // 43 = 1 + 6 + 36
  expect_rgb(clcrgb(0.5f, 0, 1, 9, none), 1, 1, 1);
  expect_rgb(clcrgb(0.0f, 0, 1, 9, none), 0, 0, 1);
  expect_rgb(clcrgb(0.75f, 0, 1, 9, none), 1, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(qel::render::colour_cube_level(-1), 0.0f);
  EXPECT_FLOAT_EQ(qel::render::colour_cube_level(3), 0.6f);
  EXPECT_FLOAT_EQ(qel::render::colour_cube_level(9), 1.0f);
}

TEST(RenderColourSchemes, SixSegmentRainbowAndShadedSchemes) {
  const ColourTable none{};
  expect_rgb(clcrgb(0.0f, 0, 1, -2, none), 0.36f, 0, 1, 1e-6f);
  expect_rgb(clcrgb(1.0f, 0, 1, -2, none), 1, 1, 1);
  for (float t : {0.0f, 0.1f, 0.3f, 0.5f, 0.6f, 0.8f, 0.9f, 1.0f}) {
    SCOPED_TRACE(t);
    const Rgb ref = clcrgb(t, 0, 1, -2, none);
    expect_rgb(clcrgb(t, 0.0f, 1.0f, 5, none), ref.r, ref.g, ref.b, 0);
    expect_rgb(clcrgb(t, 0.0f, 1.0f, 6, none), ref.r, ref.g, ref.b, 0);
  }
  // Light and dark columns: a positive shade mixes towards white, a negative darkens.
  const Rgb base = clcrgb(0.6f, 0.0f, 1.0f, 5, none);
  const Rgb light = clcrgb(0.6f, 1.0f, 1.0f, 5, none);
  const Rgb dark = clcrgb(0.6f, -1.0f, 1.0f, 5, none);
  EXPECT_GT(light.r + light.g + light.b, base.r + base.g + base.b + 0.5f);
  EXPECT_LT(dark.r + dark.g + dark.b, 0.5f * (base.r + base.g + base.b));
  // SHADE 1: c = 2.6 (sqrt(1) - 0.70710677); segment 3 light column at x = 3.2.
  const float c = 2.6f * (1.0f - 0.70710677f);
  const Rgb s3 = qel::render::six_segment_rainbow(0.6f, c);
  const float f = (4.0f * 0.6f + 0.8f - 3.0f) / 0.6f;
  expect_rgb(s3, c + f * (1 - c), 1, c, 1e-5f);
  // A contrast exponent other than 1 bends the shade factor.
  const Rgb bent = clcrgb(0.6f, 0.5f, 2.0f, 5, none);
  const Rgb straight = clcrgb(0.6f, 0.5f, 1.0f, 5, none);
  EXPECT_GT(std::fabs(bent.b - straight.b), 0.01f);
}

TEST(RenderColourSchemes, TablesInterpolateAndShadeByLightness) {
  TableStore t;
  t.set(0, 1, 0, 0);
  t.set(1, 0, 0, 1);
  expect_rgb(clcrgb(0.0f, 0, 1, 2, t.view(2)), 1, 0, 0, 0);
  expect_rgb(clcrgb(1.0f, 0, 1, 2, t.view(2)), 0, 0, 1, 0);
  expect_rgb(clcrgb(0.25f, 0, 1, -9, t.view(2)), 0.75f, 0, 0.25f);
  expect_rgb(clcrgb(0.7f, 0, 1, 2, t.view(1)), 1, 0, 0, 0);  // one colour
  // Counts above the table size are held to the table.
  expect_rgb(clcrgb(0.0f, 0, 1, 2, t.view(100000)), 1, 0, 0, 0);

  // Shaded table colours keep hue and saturation and take the lightness (1 + c) / 2.
  const Rgb lit = clcrgb(0.0f, 1.0f, 1.0f, 5, t.view(2));
  const auto hsl = qel::render::rgb_to_hsl(lit);
  const float c = 2.6f * (1.0f - 0.70710677f);
  EXPECT_NEAR(hsl.l, (1 + c) / 2, 1e-5f);
  EXPECT_NEAR(hsl.h, 0.0f, 1e-5f);
  expect_rgb(clcrgb(1.0f, 0.0f, 1.0f, 6, t.view(2)), 0, 0, 1, 0);

  // Scheme 3: the nearest of eight colours in rows 2..9; values past 1 stay in the table.
  for (int r = 1; r <= 8; ++r) t.set(r, r / 10.0f, 0, 0);
  expect_rgb(clcrgb(0.0f, 0, 1, 3, t.view(9)), 0.1f, 0, 0, 0);
  expect_rgb(clcrgb(0.5f, 0, 1, 3, t.view(9)), 0.5f, 0, 0, 0);  // NINT(3.5) = 4
  expect_rgb(clcrgb(1.0f, 0, 1, 3, t.view(9)), 0.8f, 0, 0, 0);
  expect_rgb(clcrgb(1.0e9f, 0, 1, 3, t.view(9)), 0, 0, 0, 0);
}

TEST(RenderColourSchemes, ColormapBuildsPalettesThroughTheExport) {
  int32_t ipal[256 * 3] = {};
  int32_t npal = 0, scheme = 2, ncol = 0;
  float az = 45, el = 45, table[1] = {0};
  COLORMAP(&scheme, &az, &el, nullptr, &ncol, table, &npal, ipal);
  EXPECT_EQ(npal, 238);
  EXPECT_EQ(ipal[0], 255);
  EXPECT_EQ(ipal[256], 255);
  EXPECT_EQ(ipal[512], 255);
  EXPECT_EQ(ipal[1] + ipal[257] + ipal[513], 0);
  const Rgb first = clcrgb(1.0f / 237.0f, 0, 1, 2, {});
  EXPECT_EQ(ipal[2], qel::render::nint(255 * first.r));
  EXPECT_EQ(ipal[2 + 256], qel::render::nint(255 * first.g));
  EXPECT_EQ(ipal[2 + 512], qel::render::nint(255 * first.b));

  // Packed colours: red + 256 green + 65536 blue.
  int32_t packed[16] = {};
  packed[0] = 0x40 + 256 * 0x80 + 65536 * 0xFF;
  scheme = 3;
  COLORMAP(&scheme, &az, &el, packed, &ncol, table, &npal, ipal);
  EXPECT_EQ(npal, 18);
  EXPECT_EQ(ipal[2], 0x40);
  EXPECT_EQ(ipal[2 + 256], 0x80);
  EXPECT_EQ(ipal[2 + 512], 0xFF);

  // Sun model: the level plane (colour 113) under an overhead sun has shade 1.
  scheme = 4;
  el = 90;
  COLORMAP(&scheme, &az, &el, nullptr, &ncol, table, &npal, ipal);
  EXPECT_EQ(npal, 227);
  EXPECT_EQ(ipal[114], 244);  // NINT(255 * 1.15 / 1.2)
  EXPECT_EQ(ipal[114], ipal[114 + 512]);
  // Tilted planes are darker and symmetric under an overhead sun.
  EXPECT_LT(ipal[2], 244);
  EXPECT_EQ(ipal[2 + 14], ipal[2 + 210]);

  // Schemes 5 and 6: 15 shade steps of 15 values; the middle step is unshaded.
  scheme = 5;
  COLORMAP(&scheme, &az, &el, nullptr, &ncol, table, &npal, ipal);
  EXPECT_EQ(npal, 227);
  const Rgb mid = clcrgb(0.0f, 0.0f, 1.0f, -2, {});
  EXPECT_EQ(ipal[2 + 105], qel::render::nint(255 * mid.r));

  // A scheme without a fixed count takes NPAL, held to the palette's 254 colours.
  scheme = 12;
  npal = 400;
  COLORMAP(&scheme, &az, &el, nullptr, &ncol, table, &npal, ipal);
  EXPECT_EQ(npal, 256);
}

TEST(RenderColourSchemes, ClcrgbExportPassesTheTable) {
  float tbl[4096 * 3] = {};
  tbl[0] = 0.2f, tbl[4096] = 0.4f, tbl[8192] = 0.6f;
  float v = 0.0f, shade = 0.0f, expo = 1.0f, r, g, b;
  int32_t scheme = 2, ncol = 1;
  CLCRGB(&v, &shade, &expo, &scheme, &ncol, tbl, &r, &g, &b);
  EXPECT_FLOAT_EQ(r, 0.2f);
  EXPECT_FLOAT_EQ(g, 0.4f);
  EXPECT_FLOAT_EQ(b, 0.6f);
}

}  // namespace
