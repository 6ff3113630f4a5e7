#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "qelmath/qel_colour.h"
#include "render/older_grid_render.h"
#include "render/work_grid_access.h"
#include "../support/render_grid_fixture.h"
#include "../support/render_image_compose_fixture.h"
#include "../support/render_older_bitmap_util.h"

namespace {

using render_test::Bitmap;
using render_test::D;

using render_test::write_sun;

struct OlderSun : ::testing::Test {
  render_test::ScratchDir dir;
  std::string grid = (dir.path() / "g.grd").string();
  std::string sun = (dir.path() / "g.sun").string();
  std::string bmp = (dir.path() / "out.bmp").string();
  qel::Ihdr ih{};
  qel::Dhdr dh{};
  std::vector<int32_t> ipal = std::vector<int32_t>(768, 0);
  std::vector<int32_t> hist = std::vector<int32_t>(4096);
  std::array<float, 64> sintab{};
  std::vector<float> table = std::vector<float>(4096 * 3, 0.0f);
  float sx = 0, sy = 0, sz = 1, c0 = 0, c1 = 1;

  // Row 0 (south): min, max, dummy; row 1 (north): mid values, the last without slope.
  void SetUp() override {
    for (int i = 0; i < 64; ++i) sintab[i] = std::fabs(i - 32) / 33.0f;
    for (int i = 0; i < 4096; ++i) hist[i] = 4096 - i;  // reversing equalisation
    make(-2);
  }
  void make(int kx) {
    render_test::write_work_grid(grid, 3, {{0, 10, D}, {5, 5, 5}}, kx);
    ASSERT_GE(qel::render::read_work_grid_header(grid, ih, dh), 0);
    dh[qel::dh::HIST_LO] = 0, dh[qel::dh::HIST_HI] = 10;
    write_sun(sun, {{129, 129, 0, 129, 129, 129}, {129, 129, 129, 129, 129, 129}});
  }
  int32_t run(int32_t nbits, int32_t ilevel = 1, int32_t iflip = 0) {
    int32_t npal = 226, ntab = 0, st = 99;
    GRDSUN2BMP(grid.data(), int32_t(grid.size()), sun.data(), int32_t(sun.size()), bmp.data(),
               int32_t(bmp.size()), ih.data(), dh.data(), &nbits, &iflip, &ilevel, hist.data(),
               &npal, ipal.data(), &sx, &sy, &sz, &c0, &c1, sintab.data(), &ntab, table.data(),
               &st);
    return st;
  }
};

TEST_F(OlderSun, LevelCellUnderOverheadSunIsBrightest) {
  qel::render::SunLight light{0, 0, 1, 0, 1, sintab};
  EXPECT_EQ(qel::render::sun_shade_level(129, 129, 0, light), 63);
  ASSERT_EQ(run(8), 0);
  Bitmap b(bmp);
  ASSERT_EQ(b.bpp(), 8u);
  EXPECT_EQ(b.data_offset(), 54u + 4 * 226);
  EXPECT_EQ(b.index(0, 0), 14 * 15 + 0 + 1);   // brightest shade, lowest level
  EXPECT_EQ(b.index(1, 0), 14 * 15 + 14 + 1);  // brightest shade, highest level: 225
  EXPECT_EQ(b.index(2, 0), 0);                 // dummy
  EXPECT_EQ(b.index(0, 1), 15 * 14 + 7 + 1);
  EXPECT_EQ(b.index(2, 1), 0);  // valid value without slope
}

TEST_F(OlderSun, LevelsFollowTheScaling) {
  const float dz = 10.0f / 4095.0f;
  struct Case {
    int32_t ilevel, iflip;
    float v;
    int32_t level;
  };
  for (const Case& c :
       {Case{1, 0, 11, 4095}, Case{1, 0, 0, 0}, Case{1, 2, 11, 0}, Case{1, 2, 0, 4095},
        Case{2, 0, 5, 2049}, Case{-2, 0, 5, 2047},
        Case{-3, 0, 5, int(std::log10(2048.0f) / 3.61236f * 4096)}, Case{3, 0, 10, 4095}})
    EXPECT_EQ(qel::render::sun_value_level(c.v, 0, dz, c.ilevel, hist, c.iflip), c.level)
        << c.ilevel << " " << c.iflip << " " << c.v;
}

TEST_F(OlderSun, TrueColourLeavesWhiteAndBlackToBlankCells) {
  sz = -1;  // every shade darkest: colours near black must not become black
  ASSERT_EQ(run(24), 0);
  Bitmap b(bmp);
  ASSERT_EQ(b.bpp(), 24u);
  using Rgb = std::array<int, 3>;
  EXPECT_EQ(b.rgb(2, 0), (Rgb{255, 255, 255}));  // dummy
  EXPECT_EQ(b.rgb(2, 1), (Rgb{255, 255, 255}));  // no slope code
  for (unsigned col = 0; col < 2; ++col)
    for (unsigned row = 0; row < 2; ++row) {
      EXPECT_NE(b.rgb(col, row), (Rgb{0, 0, 0}));
      EXPECT_NE(b.rgb(col, row), (Rgb{255, 255, 255}));
    }
}

TEST_F(OlderSun, SouthFirstGridPairsItsRowsWithTheirOwnRecords) {
  ASSERT_EQ(run(8), 0);
  const auto north_first = render_test::read_all(bmp);
  make(1);
  ASSERT_EQ(run(8), 0);
  EXPECT_EQ(render_test::read_all(bmp), north_first);
}

TEST_F(OlderSun, Refusals) {
  c1 = c0;
  EXPECT_EQ(run(8), -1);
  EXPECT_FALSE(std::filesystem::exists(bmp));
  c1 = 1;
  sun = (dir.path() / "none.sun").string();
  EXPECT_EQ(run(8), -1);
  EXPECT_FALSE(std::filesystem::exists(sun));
  EXPECT_FALSE(std::filesystem::exists(bmp));
}

}  // namespace
