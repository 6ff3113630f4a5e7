#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "qelmath/qel_colour.h"
#include "render/raster/raster_images.h"
#include "../support/render_raster_fixture.h"

namespace {

using render_test::Raster;

struct RasterHistogram : ::testing::Test {
  render_test::ScratchDir dir;
  std::string file = (dir.path() / "r.ers").string();
  std::vector<int32_t> hist = std::vector<int32_t>(4 * 4096, -7);
  std::vector<char> htext = std::vector<char>(4 * 512, ' ');

  int32_t run(const Raster& r, double x0 = 0, double x1 = 0, double y0 = 0, double y1 = 0) {
    int32_t st = 99;
    RASHST(file.data(), int32_t(file.size()), r.ih.data(), r.dh.data(), htext.data(), 512,
           hist.data(), &x0, &x1, &y0, &y1, &st);
    return st;
  }
  int32_t bin(int band, int v) const { return hist[size_t(4096 * (band - 1) + v)]; }
  int64_t total(int band) const {
    return std::accumulate(hist.begin() + 4096 * (band - 1), hist.begin() + 4096 * (band - 1) + 256,
                           int64_t{0});
  }
};

TEST_F(RasterHistogram, WideWindowIsThinnedToAbout512Columns) {
  EXPECT_EQ(qel::render::histogram_step(2000), 4);
  EXPECT_EQ(qel::render::histogram_step(512), 1);
  EXPECT_EQ(qel::render::histogram_step(513), 2);
  Raster r(file, 2001, 2, 3, [](int, int, int b) { return 10 * b; });
  ASSERT_EQ(run(r), 0);
  EXPECT_EQ(bin(1, 10), 2 * 501);
  EXPECT_EQ(bin(2, 20), 2 * 501);
  EXPECT_EQ(bin(3, 30), 2 * 501);
  EXPECT_EQ(bin(1, 256), -7);  // bins above 255 are left alone
  EXPECT_EQ(bin(4, 10), -7);   // no alpha band counted
}

TEST_F(RasterHistogram, ExtremeValuesDoNotCount) {
  Raster r(file, 6, 3, 3, [](int c, int, int) { return c == 1 ? 0 : c == 2 ? 255 : 100; });
  ASSERT_EQ(run(r), 0);
  EXPECT_EQ(bin(1, 0), 0);
  EXPECT_EQ(bin(1, 255), 0);
  EXPECT_EQ(bin(1, 100), 4 * 3);
  EXPECT_EQ(total(1), 12);
}

TEST_F(RasterHistogram, OneBandFillsThreeEqualHistograms) {
  Raster r(file, 5, 4, 1, [](int c, int t, int) { return c * 10 + t; });
  ASSERT_EQ(run(r), 0);
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(bin(2, v), bin(1, v)) << v;
    EXPECT_EQ(bin(3, v), bin(1, v)) << v;
  }
  EXPECT_EQ(total(1), 20);
}

TEST_F(RasterHistogram, FourthBandCountsIntoFourthHistogram) {
  for (int format : {6, 5}) {
    Raster r(
        file, 4, 3, 4, [](int, int, int b) { return 40 + b; }, format);
    r.ih[12] = 4;
    ASSERT_EQ(run(r), 0) << format;
    EXPECT_EQ(bin(4, 44), 12) << format;
    EXPECT_EQ(bin(1, 41), 12) << format;
  }
}

TEST_F(RasterHistogram, WindowSelectsCellsFromTheNorth) {
  // Values tell the file row (1 = north) and column.
  Raster r(file, 10, 10, 3, [](int c, int t, int) { return 10 * t + c; });
  // x 2..5 and y 7..9.5: columns 2..5, rows counted from the north 1..4.
  ASSERT_EQ(run(r, 2.0, 5.0, 7.0, 9.5), 0);
  EXPECT_EQ(bin(1, 10 * 1 + 2), 1);
  EXPECT_EQ(bin(1, 10 * 4 + 5), 1);
  EXPECT_EQ(bin(1, 10 * 5 + 2), 0);
  EXPECT_EQ(bin(1, 10 * 1 + 6), 0);
  EXPECT_EQ(total(1), 4 * 4);
}

TEST_F(RasterHistogram, Refusals) {
  Raster r(file, 10, 10, 3, [](int, int, int) { return 9; });
  EXPECT_EQ(run(r, 2.0, 2.4, 1.0, 8.0), -2);  // a single column
  Raster bad_band = r;
  bad_band.ih[11] = 5;  // a band beyond the raster's three
  EXPECT_EQ(run(bad_band), -1);
  Raster bad_format = r;
  bad_format.ih[qel::ih::FORMAT] = 2;
  EXPECT_EQ(run(bad_format), -1);
  EXPECT_EQ(hist[0], -7);  // untouched on refusal
  file = (dir.path() / "missing.ers").string();
  EXPECT_EQ(run(r), -1);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(RasterHistogram, SinglePrecisionTwinCountsTheSame) {
  Raster r(file, 30, 20, 3, [](int c, int t, int b) { return (c * t + b) % 256; });
  ASSERT_EQ(run(r, 3.0, 20.0, 2.0, 15.0), 0);
  const auto expect = hist;
  std::fill(hist.begin(), hist.end(), -7);
  qel::Shdr sh{};
  for (size_t i = 0; i < sh.size(); ++i) sh[i] = float(r.dh[i]);
  float x0 = 3, x1 = 20, y0 = 2, y1 = 15;
  int32_t st = 99;
  RASHSTS(file.data(), int32_t(file.size()), r.ih.data(), sh.data(), htext.data(), 512, hist.data(),
          &x0, &x1, &y0, &y1, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(hist, expect);
}

}  // namespace
