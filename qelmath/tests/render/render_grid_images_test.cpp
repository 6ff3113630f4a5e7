#include <FreeImage.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "qelmath/qel_colour.h"
#include "render/grid_render.h"
#include "render/work_grid_access.h"
#include "../support/render_grid_fixture.h"
#include "../support/render_test_util.h"

namespace {

using namespace qel::render;
using C = std::array<int, 3>;
using render_test::D;

struct Image {
  FIBITMAP* dib = nullptr;
  explicit Image(const std::filesystem::path& p) {
    dib = FreeImage_Load(FreeImage_GetFileType(p.c_str(), 0), p.c_str(), 0);
  }
  ~Image() {
    if (dib) FreeImage_Unload(dib);
  }
  // Grid row 0 is the south row, the bottom line of the picture.
  C at(unsigned col, unsigned row) const {
    RGBQUAD q{};
    if (FreeImage_GetBPP(dib) == 8) {
      BYTE i = 0;
      FreeImage_GetPixelIndex(dib, col, row, &i);
      q = FreeImage_GetPalette(dib)[i];
    } else {
      FreeImage_GetPixelColor(dib, col, row, &q);
    }
    return {q.rgbRed, q.rgbGreen, q.rgbBlue};
  }
};

std::vector<int32_t> palette3() {
  std::vector<int32_t> ipal(768, 0);
  // Colour 1 black, 2 mid grey-green, 3 white.
  ipal[0] = 0, ipal[256] = 0, ipal[512] = 0;
  ipal[1] = 10, ipal[257] = 120, ipal[513] = 30;
  ipal[2] = 255, ipal[258] = 255, ipal[514] = 255;
  return ipal;
}

int32_t grid_to_bmp_call(const std::string& grid, const std::string& image, int32_t dummysel,
                         int32_t invert, int32_t mapmode, float& zmin, float& zmax,
                         const std::vector<int32_t>& ipal, int32_t npal, int32_t bits,
                         const int32_t* hist = nullptr) {
  std::vector<int32_t> h(4096);
  for (int i = 0; i < 4096; ++i) h[static_cast<size_t>(i)] = i + 1;
  int32_t epsg = 0, spare = 0, status = 99;
  GRID_TO_BMP(grid.data(), static_cast<int32_t>(grid.size()), image.data(),
              static_cast<int32_t>(image.size()), &dummysel, &invert, &mapmode, &zmin, &zmax,
              hist ? hist : h.data(), &npal, ipal.data(), &bits, &epsg, &spare, &status);
  return status;
}

TEST(RenderGridImages, GridToBmpColoursRangeEndsAndDummies) {
  render_test::ScratchDir dir;
  const auto grid = (dir / "g.grd").string();
  render_test::write_work_grid(grid, 3, {{5, 10, D}, {8, 5, 10}});
  const auto ipal = palette3();
  float zmin = 0, zmax = 0;
  const auto bmp = (dir / "g.bmp").string();
  ASSERT_EQ(grid_to_bmp_call(grid, bmp, 1, 0, 1, zmin, zmax, ipal, 3, 24), 0);
  EXPECT_EQ(zmin, 5.0f);
  EXPECT_EQ(zmax, 10.0f);
  {
    Image img(bmp);
    ASSERT_NE(img.dib, nullptr);
    EXPECT_EQ(img.at(0, 0), (C{1, 1, 1}));        // black colour 1 kept apart from dummies
    EXPECT_EQ(img.at(1, 0), (C{254, 254, 254}));  // white colour 3 likewise
    EXPECT_EQ(img.at(2, 0), (C{0, 0, 0}));        // dummy, DUMMYSEL 1
    EXPECT_EQ(img.at(0, 1), (C{10, 120, 30}));    // mid value, colour 2
  }
  const auto rows = render_test::read_all(bmp);
  EXPECT_EQ(rows.size(), 54u + 2 * 12);  // width 3: 12-byte rows
  EXPECT_EQ(rows[54 + 9], 0);
  EXPECT_EQ(rows[54 + 11], 0);

  // Reversed: ZMIN takes the last colour, ZMAX the first; dummies white with DUMMYSEL 0.
  ASSERT_EQ(grid_to_bmp_call(grid, bmp, 0, 2, 1, zmin, zmax, ipal, 3, 24), 0);
  Image inv(bmp);
  EXPECT_EQ(inv.at(0, 0), (C{254, 254, 254}));
  EXPECT_EQ(inv.at(1, 0), (C{1, 1, 1}));
  EXPECT_EQ(inv.at(2, 0), (C{255, 255, 255}));
}

TEST(RenderGridImages, EightBitPalettesWithAndWithoutDummyEntry) {
  render_test::ScratchDir dir;
  const auto grid = (dir / "g.grd").string();
  render_test::write_work_grid(grid, 3, {{5, 10, D}, {8, 5, 10}});
  auto ipal = palette3();
  ipal[0] = 200;  // colour 1 red-ish, so it differs from the dummy colours
  for (int dummysel : {0, 1, -1}) {
    SCOPED_TRACE(dummysel);
    float zmin = 5, zmax = 10;
    const auto bmp = (dir / "p.bmp").string();
    ASSERT_EQ(grid_to_bmp_call(grid, bmp, dummysel, 0, 1, zmin, zmax, ipal, 3, 8), 0);
    Image img(bmp);
    ASSERT_EQ(FreeImage_GetBPP(img.dib), 8u);
    EXPECT_EQ(img.at(0, 0), (C{200, 0, 0}));
    EXPECT_EQ(img.at(1, 0), (C{255, 255, 255}));
    EXPECT_EQ(img.at(0, 1), (C{10, 120, 30}));
    if (dummysel >= 0) {
      EXPECT_EQ(img.at(2, 0), dummysel == 1 ? (C{0, 0, 0}) : (C{255, 255, 255}));
    }
  }
}

TEST(RenderGridImages, GridToBmpRefusals) {
  render_test::ScratchDir dir;
  const auto grid = (dir / "g.grd").string();
  render_test::write_work_grid(grid, 2, {{1, 2}, {3, 4}});
  const auto ipal = palette3();
  const auto out = (dir / "o.bmp").string();
  struct Case {
    std::string what, grid, image;
    float zmin, zmax;
  } cases[] = {
      {"missing grid", (dir / "none.grd").string(), out, 0, 0},
      {"blank grid", "   ", out, 0, 0},
      {"short image name", grid, "o.bm", 0, 0},
      {"output is the grid", grid, grid, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    float zmin = c.zmin, zmax = c.zmax;
    EXPECT_EQ(grid_to_bmp_call(c.grid, c.image, 0, 0, 1, zmin, zmax, ipal, 3, 24), -1);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // A constant grid and one of dummies only have no range; a grid shorter than its
  // header says is refused.
  float zmin = 0, zmax = 0;
  for (float v : {3.0f, -1.0E32f}) {
    render_test::write_work_grid(grid, 2, {{v, v}, {v, v}});
    zmin = zmax = 0;
    EXPECT_EQ(grid_to_bmp_call(grid, out, 0, 0, 1, zmin, zmax, ipal, 3, 24), -1) << v;
  }
  render_test::write_work_grid(grid, 2, {{1, 2}, {3, 4}});
  std::filesystem::resize_file(grid, 512 + 12);
  EXPECT_EQ(grid_to_bmp_call(grid, out, 0, 0, 1, zmin, zmax, ipal, 3, 24), -1);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(RenderGridImages, LevelRules) {
  const float zmin = 0, zmax = 4095, dz = 1;
  const LevelRule linear{0, 1, {}};
  EXPECT_EQ(grid_level(-5, zmin, zmax, dz, linear), 1);
  EXPECT_EQ(grid_level(0.5f, zmin, zmax, dz, linear), 1);
  EXPECT_EQ(grid_level(100.5f, zmin, zmax, dz, linear), 101);
  EXPECT_EQ(grid_level(5000, zmin, zmax, dz, linear), 4096);
  EXPECT_EQ(grid_level(100.5f, zmin, zmax, dz, {0, -1, {}}), 4096 - 100);
  // Logarithmic: the lowest step stays level 1, the highest reaches 4096.
  const LevelRule logr{0, 3, {}};
  EXPECT_EQ(grid_level(0.5f, zmin, zmax, dz, logr), 1);
  EXPECT_EQ(grid_level(4094.5f, zmin, zmax, dz, {0, 3, {}}), 4095);  // k = 4094
  EXPECT_EQ(grid_level(9.5f, zmin, zmax, dz, logr),
            static_cast<int>(std::log10(10.0f) / 3.61236f * 4095.0f + 1.0f));
  // Equalisation through the table; entries outside 1..4096 are held to it.
  std::vector<int32_t> hist(4096, 7);
  hist[100] = 9999;
  EXPECT_EQ(grid_level(50.5f, zmin, zmax, dz, {0, 2, hist}), 7);
  EXPECT_EQ(grid_level(100.5f, zmin, zmax, dz, {0, 2, hist}), 4096);
  EXPECT_EQ(grid_level(50.5f, zmin, zmax, dz, {0, -2, hist}), 4090);
  // Colour-table levels: log of the level itself; never past 4096 even reversed.
  EXPECT_EQ(coltab_level(4094.5f, zmin, zmax, dz, {0, -3, {}}), 1);
}

TEST(RenderGridImages, ColourTableRendererAndSingleValues) {
  const auto ipal = palette3();
  int32_t invert = 0, mapmode = 1, npal = 3, ncolt = 0, status = 5;
  float zmin = 0, zmax = 4095, table[1] = {0};
  struct Case {
    float v;
    int colour;
  } cases[] = {{0, 1}, {2046.5f, 1}, {2047.5f, 1}, {2048.5f, 2}, {4095, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    int32_t r = -1, g = -1, b = -1;
    float v = c.v;
    GRIDVAL_TO_COLOUR(&v, &invert, &mapmode, &zmin, &zmax, nullptr, &npal, ipal.data(), &ncolt,
                      table, &r, &g, &b, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r, ipal[static_cast<size_t>(c.colour - 1)]);
    EXPECT_EQ(g, ipal[static_cast<size_t>(c.colour - 1 + 256)]);
  }
  int32_t r = 7, g = 8, b = 9;
  float v = 1, same = 3;
  GRIDVAL_TO_COLOUR(&v, &invert, &mapmode, &same, &same, nullptr, &npal, ipal.data(), &ncolt, table,
                    &r, &g, &b, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(r + g + b, 7 + 8 + 9);

  // With a user table the colour comes from scheme 2, truncated; dummies stay opaque.
  render_test::ScratchDir dir;
  const auto grid = (dir / "g.grd").string();
  render_test::write_work_grid(grid, 3, {{0, 10, D}, {5, 5, 5}});
  std::vector<float> tbl(4096 * 3, 0.0f);
  tbl[0] = 1, tbl[4096 + 1] = 1;  // red to green
  ncolt = 2;
  int32_t dummysel = 0, epsg = 0, spare = 0;
  float z0 = 0, z1 = 0;
  const auto tif = (dir / "c.tif").string();
  GRIDCOLTAB_TO_BMP(grid.data(), static_cast<int32_t>(grid.size()), tif.data(),
                    static_cast<int32_t>(tif.size()), &dummysel, &invert, &mapmode, &z0, &z1,
                    nullptr, &npal, ipal.data(), &ncolt, tbl.data(), &epsg, &spare, &status);
  ASSERT_EQ(status, 0);
  Image img(tif);
  ASSERT_NE(img.dib, nullptr);
  EXPECT_EQ(img.at(0, 0), (C{255, 0, 0}));
  EXPECT_EQ(img.at(1, 0), (C{0, 255, 0}));
  EXPECT_EQ(img.at(2, 0), (C{255, 255, 255}));
  const Rgb mid = clcrgb(2047.0f / 4095.0f, 0, 1, 2, {tbl, 2});
  EXPECT_EQ(img.at(0, 1), (C{int(255 * mid.r), int(255 * mid.g), 0}));
  // Dummy cells of this renderer keep an opaque alpha byte.
  const auto bytes = render_test::read_all(tif);
  const auto dirents = render_test::tiff_directory(bytes);
  const uint32_t south_strip =
      render_test::u32(bytes, render_test::tag_entry(dirents, 273).value + 4);
  EXPECT_EQ(bytes[south_strip + 8 + 3], 255);
}

// A shading-derivative file with the given codes per record (north record first).
void write_sun_file(const std::filesystem::path& p, int nc,
                    const std::vector<std::vector<int16_t>>& records) {
  std::vector<uint8_t> bytes(512, ' ');
  for (const auto& rec : records) {
    EXPECT_EQ(rec.size(), static_cast<size_t>(2 * nc));
    for (int16_t c : rec)
      bytes.push_back(static_cast<uint8_t>(c & 0xFF)),
          bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  render_test::write_all(p, bytes);
}

struct SunCall {
  std::string grid, sun, image;
  float sx = 0, sy = 0, sz = 1, c0 = 0, c1 = 1;
  int32_t invert = 0, mapmode = 1, dummysel = 1;
  std::vector<float> tilt = std::vector<float>(64, 0.0f);
  float zmin = 0, zmax = 0;
  int32_t run() {
    int32_t npal = 0, ncolt = 0, bits = 24, epsg = 0, spare = 0, status = 99;
    std::vector<int32_t> ipal(768, 0);
    float table[1] = {0};
    GRIDSUN_TO_BMP(grid.data(), static_cast<int32_t>(grid.size()), sun.data(),
                   static_cast<int32_t>(sun.size()), image.data(),
                   static_cast<int32_t>(image.size()), &dummysel, &invert, &mapmode, &zmin, &zmax,
                   nullptr, &npal, ipal.data(), &ncolt, table, &sx, &sy, &sz, &c0, &c1, tilt.data(),
                   &bits, &epsg, &spare, &status);
    return status;
  }
};

C sun_colour(int k, int shade) {
  const Rgb c = clcrgb(k / 4095.0f, (shade - 31.5f) / 35.0f, 1.0f, 5, {});
  C out{int(255 * c.r), int(255 * c.g), int(255 * c.b)};
  if (out == C{255, 255, 255}) out = {254, 254, 254};
  if (out == C{0, 0, 0}) out = {1, 1, 1};
  return out;
}

TEST(RenderGridImages, SunShadedLevelGroundAndDummies) {
  render_test::ScratchDir dir;
  // Level ground everywhere except the south record's first cell, whose x code is 0.
  const std::vector<int16_t> flat(6, 129);
  std::vector<int16_t> hole = flat;
  hole[0] = 0;
  for (int kx : {-2, 1}) {
    SCOPED_TRACE(kx);
    SunCall call;
    call.grid = (dir / "g.grd").string();
    call.sun = (dir / "g.sun").string();
    call.image = (dir / "s.bmp").string();
    render_test::write_work_grid(call.grid, 3, {{0, 4095, 2047}, {0, 1000, D}}, kx);
    write_sun_file(call.sun, 3, {flat, hole});  // north record, then south
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(sun_shade_level(129, 129, 0, {0, 0, 1, 0, 1, call.tilt}), 63);
    Image img(call.image);
    ASSERT_NE(img.dib, nullptr);
    EXPECT_EQ(img.at(0, 0), (C{0, 0, 0}));  // x code 0: dummy
    EXPECT_EQ(img.at(1, 0), sun_colour(4095, 63));
    EXPECT_EQ(img.at(2, 0), sun_colour(2047, 63));
    EXPECT_EQ(img.at(0, 1), sun_colour(0, 63));
    EXPECT_EQ(img.at(2, 1), (C{0, 0, 0}));  // dummy value
  }
  // Darkest shade everywhere: only the lowest value turns into a dummy.
  SunCall dark;
  dark.grid = (dir / "g.grd").string();
  dark.sun = (dir / "g.sun").string();
  dark.image = (dir / "d.bmp").string();
  dark.c0 = 1, dark.c1 = 2;
  write_sun_file(dark.sun, 3, {flat, flat});
  ASSERT_EQ(dark.run(), 0);
  Image img(dark.image);
  EXPECT_EQ(img.at(0, 0), (C{0, 0, 0}));
  EXPECT_EQ(img.at(1, 0), sun_colour(4095, 0));
}

TEST(RenderGridImages, SunShadedRefusals) {
  render_test::ScratchDir dir;
  SunCall call;
  call.grid = (dir / "g.grd").string();
  call.sun = (dir / "g.sun").string();
  call.image = (dir / "s.bmp").string();
  render_test::write_work_grid(call.grid, 3, {{0, 1, 2}, {3, 4, 5}});
  EXPECT_EQ(call.run(), -1);  // no derivative file
  EXPECT_FALSE(std::filesystem::exists(call.sun));
  write_sun_file(call.sun, 3, {std::vector<int16_t>(6, 129)});  // one record short
  EXPECT_EQ(call.run(), -1);
  write_sun_file(call.sun, 3, {std::vector<int16_t>(6, 129), std::vector<int16_t>(6, 129)});
  call.c1 = call.c0;
  EXPECT_EQ(call.run(), -1);
  EXPECT_FALSE(std::filesystem::exists(call.image));
  call.c1 = 1;
  call.sun = "";
  EXPECT_EQ(call.run(), -1);
}

TEST(RenderGridImages, GeoTiffOfAGridStandsNorthUp) {
  render_test::ScratchDir dir;
  const auto grid = (dir / "g.grd").string();
  render_test::write_work_grid(grid, 2, {{1, 1}, {2, 2}, {3, 3}}, 1);
  const auto ipal = palette3();
  float zmin = 1, zmax = 3;
  const auto tif = (dir / "g.TIF").string();
  ASSERT_EQ(grid_to_bmp_call(grid, tif, 0, 0, 1, zmin, zmax, ipal, 3, 24), 0);
  Image img(tif);
  ASSERT_NE(img.dib, nullptr);
  EXPECT_EQ(img.at(0, 2), (C{254, 254, 254}));  // top line: north row, highest value
  EXPECT_EQ(img.at(0, 0), (C{1, 1, 1}));
}

}  // namespace
