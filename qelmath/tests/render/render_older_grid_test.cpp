#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "qelmath/qel_colour.h"
#include "render/work_grid_access.h"
#include "../support/render_grid_fixture.h"
#include "../support/render_older_bitmap_util.h"

namespace {

using render_test::Bitmap;
using C = std::array<int, 3>;
using render_test::D;

// A 5 x 3 grid from 0 to 10 with one dummy, and its header with the range 0..10.
struct OlderGrid : ::testing::Test {
  render_test::ScratchDir dir;
  std::string grid = (dir.path() / "g.grd").string();
  std::string bmp = (dir.path() / "out.bmp").string();
  qel::Ihdr ih{};
  qel::Dhdr dh{};
  std::vector<int32_t> ipal = std::vector<int32_t>(768, 0);
  std::vector<int32_t> hist = std::vector<int32_t>(4096);

  void SetUp() override {
    render_test::write_work_grid(grid, 5,
                                 {{0, 2.5f, 5, 7.5f, 10}, {0, D, 10, 10, 10}, {5, 5, 5, 5, 5}});
    ASSERT_GE(qel::render::read_work_grid_header(grid, ih, dh), 0);
    dh[qel::dh::HIST_LO] = 0, dh[qel::dh::HIST_HI] = 10;
    for (int i = 0; i < 256; ++i) ipal[i] = ipal[256 + i] = ipal[512 + i] = i;
    ipal[0] = ipal[256] = ipal[512] = 255;  // row 0 white, row 1 black as COLORMAP lays them
    ipal[1] = ipal[257] = ipal[513] = 0;
    for (int i = 0; i < 4096; ++i) hist[i] = i + 1;
  }

  int32_t grd2bmp(float& zmin, float& zmax, int32_t nbits, int32_t npal, int32_t ilevel = 1) {
    int32_t st = 99;
    GRD2BMP(grid.data(), int32_t(grid.size()), bmp.data(), int32_t(bmp.size()), ih.data(),
            dh.data(), &ilevel, &zmin, &zmax, hist.data(), &npal, ipal.data(), &nbits, &st);
    return st;
  }
  int32_t coltab(int32_t npal, int32_t ntab = 0, int32_t ilevel = 1) {
    std::vector<float> table(4096 * 3, 0.0f);
    int32_t st = 99;
    GRD2BMPCOLTAB(grid.data(), int32_t(grid.size()), bmp.data(), int32_t(bmp.size()), ih.data(),
                  dh.data(), &ilevel, hist.data(), &npal, ipal.data(), &ntab, table.data(), &st);
    return st;
  }
};

TEST_F(OlderGrid, EmptyRangeTakesHeaderLimitsAndReturnsThem) {
  float zmin = 0, zmax = 0;
  ih[qel::ih::SPARE] = 0;
  ASSERT_EQ(grd2bmp(zmin, zmax, 8, 236), 0);
  EXPECT_EQ(zmin, 0.0f);
  EXPECT_EQ(zmax, 10.0f);
  Bitmap b(bmp);
  ASSERT_EQ(b.bpp(), 8u);
  EXPECT_EQ(b.data_offset(), 54u + 4 * 236);
  EXPECT_EQ(b.index(0, 0), 2);    // at ZMIN
  EXPECT_EQ(b.index(4, 0), 235);  // at ZMAX
  EXPECT_EQ(b.index(1, 1), 0);    // dummy
  // Rows of 5 one-byte pixels are padded to 8 bytes.
  EXPECT_EQ(b.bytes.size(), 54u + 4 * 236 + 3 * 8);
}

TEST_F(OlderGrid, NegativeLevelSwapsTheEnds) {
  float zmin = 0, zmax = 10;
  ASSERT_EQ(grd2bmp(zmin, zmax, 8, 236, -1), 0);
  Bitmap b(bmp);
  EXPECT_EQ(b.index(0, 0), 235);
  EXPECT_EQ(b.index(4, 0), 2);
}

TEST_F(OlderGrid, WantedWidthEnlargesOrThins) {
  struct Case {
    int32_t wanted;
    unsigned width, height;
  };
  for (const Case& c : {Case{12, 10, 6}, Case{0, 5, 3}, Case{2, 2, 1}, Case{1, 1, 1}}) {
    float zmin = 0, zmax = 10;
    ih[qel::ih::SPARE] = c.wanted;
    ASSERT_EQ(grd2bmp(zmin, zmax, 24, 236), 0);
    EXPECT_EQ(ih[qel::ih::SPARE], 0) << c.wanted;
    Bitmap b(bmp);
    EXPECT_EQ(b.width(), c.width) << c.wanted;
    EXPECT_EQ(b.height(), c.height) << c.wanted;
  }
  // Thinned by 3 of a 9-wide grid: columns 1, 4, 7.
  render_test::write_work_grid(grid, 9, {{0, 1, 2, 3, 4, 5, 6, 7, 10}});
  ASSERT_GE(qel::render::read_work_grid_header(grid, ih, dh), 0);
  dh[qel::dh::HIST_LO] = 0, dh[qel::dh::HIST_HI] = 10;
  ih[qel::ih::SPARE] = 3;
  float zmin = 0, zmax = 10;
  ASSERT_EQ(grd2bmp(zmin, zmax, 8, 236), 0);
  Bitmap b(bmp);
  EXPECT_EQ(b.width(), 3u);
  const float step = 10.0f / 4095.0f;
  const int level = int(6.0f / step) + 1;
  EXPECT_EQ(b.index(2, 0), int(233.0f * (float(level - 1) / 4095.0f)) + 2);
}

TEST_F(OlderGrid, TrueColourKeepsDataOffBlackAndWhite) {
  float zmin = 0, zmax = 10;
  ipal[2] = ipal[258] = ipal[514] = 0;  // black data colour
  ASSERT_EQ(grd2bmp(zmin, zmax, 24, 4), 0);
  Bitmap b(bmp);
  ASSERT_EQ(b.bpp(), 24u);
  EXPECT_EQ(b.rgb(0, 0), (C{1, 1, 1}));
  EXPECT_EQ(b.rgb(1, 1), (C{255, 255, 255}));  // dummy
  EXPECT_EQ(b.bytes.size(), 54u + 3 * 16);     // 15 data bytes and one pad byte per row
  ASSERT_EQ(coltab(4), 0);                     // row t + 3 of 1-based rows: row 2 counted from 0
  Bitmap c(bmp);
  EXPECT_EQ(c.rgb(0, 0), (C{0, 0, 0}));
  EXPECT_EQ(c.rgb(1, 1), (C{255, 255, 255}));
}

TEST_F(OlderGrid, Refusals) {
  struct Case {
    const char* what;
    double lo, hi;
    int32_t format;
    bool missing;
    int32_t plain, coltab;
  };
  const int32_t fmt = ih[qel::ih::FORMAT];
  for (const Case& c :
       {Case{"equal limits", 5, 5, fmt, false, 0, -1},
        Case{"inverted limits", 6, 5, fmt, false, -1, -1}, Case{"BIL", 0, 10, 5, false, -1, -1},
        Case{"missing grid", 0, 10, fmt, true, -1, -1}}) {
    std::filesystem::remove(bmp);
    dh[qel::dh::HIST_LO] = c.lo, dh[qel::dh::HIST_HI] = c.hi;
    ih[qel::ih::FORMAT] = c.format;
    if (c.missing) grid = (dir.path() / "absent.grd").string();
    float zmin = 0, zmax = 0;
    EXPECT_EQ(grd2bmp(zmin, zmax, 8, 236), c.plain) << c.what;
    std::filesystem::remove(bmp);
    EXPECT_EQ(coltab(236), c.coltab) << c.what;
    EXPECT_EQ(std::filesystem::exists(bmp), c.coltab == 0) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent.grd"));
  }
}

TEST_F(OlderGrid, SinglePrecisionTwinsWriteTheSameImage) {
  float zmin = 0, zmax = 10;
  ASSERT_EQ(grd2bmp(zmin, zmax, 24, 200), 0);
  const auto expect = render_test::read_all(bmp);
  std::array<float, 22> sh{};
  for (int i = 0; i < 22; ++i) sh[i] = float(dh[i]);
  int32_t ilevel = 1, npal = 200, nbits = 24, st = 99;
  zmin = 0, zmax = 10;
  GRD2BMPS(grid.data(), int32_t(grid.size()), bmp.data(), int32_t(bmp.size()), ih.data(), sh.data(),
           &ilevel, &zmin, &zmax, hist.data(), &npal, ipal.data(), &nbits, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(render_test::read_all(bmp), expect);
  ASSERT_EQ(coltab(200), 0);
  const auto expect2 = render_test::read_all(bmp);
  std::vector<float> table(4096 * 3, 0.0f);
  int32_t ntab = 0;
  GRD2BMPCOLTABS(grid.data(), int32_t(grid.size()), bmp.data(), int32_t(bmp.size()), ih.data(),
                 sh.data(), &ilevel, hist.data(), &npal, ipal.data(), &ntab, table.data(), &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(render_test::read_all(bmp), expect2);
}

}  // namespace
