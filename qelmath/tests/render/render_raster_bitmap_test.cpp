#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "qelmath/qel_colour.h"
#include "render/raster/raster_images.h"
#include "../support/render_older_bitmap_util.h"
#include "../support/render_raster_fixture.h"

namespace {

using render_test::Bitmap;
using render_test::Raster;
using C = std::array<int, 3>;

struct RasterBitmap : ::testing::Test {
  render_test::ScratchDir dir;
  std::string file = (dir.path() / "r.ers").string();
  std::string bmp = (dir.path() / "out.bmp").string();
  std::vector<char> htext = std::vector<char>(4 * 512, ' ');
  std::vector<int32_t> bandlut = std::vector<int32_t>(257 * 5, 0);
  std::vector<int32_t> cubepal = std::vector<int32_t>(257 * 4, 0);
  int32_t iraw = 0, ixstep = 1, iystep = 1, nchan = 3, imaplut = 0, nbits = 24, ineg = 0,
          npal = 217;

  void SetUp() override {
    for (int i = 0; i < 257; ++i)
      for (int c = 1; c <= 4; ++c) bandlut[size_t(i + 257 * c)] = 255 - std::min(i, 255);
  }
  int32_t run(const Raster& r, double x0, double x1, double y0, double y1) {
    int32_t st = 99;
    RAS2BMP(&iraw, file.data(), int32_t(file.size()), bmp.data(), int32_t(bmp.size()), r.ih.data(),
            r.dh.data(), htext.data(), 512, &x0, &x1, &ixstep, &y0, &y1, &iystep, &nchan, &imaplut,
            bandlut.data(), &nbits, &ineg, &npal, cubepal.data(), &st);
    return st;
  }
  int32_t whole(const Raster& r) { return run(r, -100, 1e6, -100, 1e6); }
};

TEST_F(RasterBitmap, StepsAreLimited) {
  Raster r(file, 200, 50, 3, [](int, int, int) { return 9; });
  struct Case {
    int32_t in_x, in_y, out_x, out_y;
  };
  for (const Case& c : {Case{0, -3, 1, 1}, Case{100, 100, 40, 10}, Case{7, 2, 7, 2}}) {
    ixstep = c.in_x, iystep = c.in_y;
    ASSERT_EQ(whole(r), 0);
    EXPECT_EQ(ixstep, c.out_x);
    EXPECT_EQ(iystep, c.out_y);
  }
}

TEST_F(RasterBitmap, ColumnsFollowTheStepWithinTheWindow) {
  // Pixel values tell the column; green the file row (1 = north).
  Raster r(file, 20, 6, 3, [](int c, int t, int b) { return b == 1 ? 10 * c : b == 2 ? t : 0; });
  ixstep = 3;
  // x 2..12: columns 2..12 (n = 10), lowered to 2..11: 2, 5, 8, 11.
  ASSERT_EQ(run(r, 2.0, 12.0, -100, 1e6), 0);
  Bitmap b(bmp);
  ASSERT_EQ(b.width(), 4u);
  ASSERT_EQ(b.height(), 6u);
  EXPECT_EQ(b.rgb(0, 0)[0], 20);
  EXPECT_EQ(b.rgb(3, 0)[0], 110);
  EXPECT_EQ(b.rgb(0, 0)[1], 6);  // bottom line: the south row
  EXPECT_EQ(b.rgb(0, 5)[1], 1);
}

TEST_F(RasterBitmap, ColourCube) {
  struct Case {
    int r, g, b, index;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 0, 0, 1}, Case{255, 255, 255, 216},
                        Case{255, 0, 0, 5 * 36 + 1}, Case{0, 0, 128, 4}})
    EXPECT_EQ(qel::render::cube_index(c.r, c.g, c.b), c.index) << c.r << " " << c.g << " " << c.b;
  Raster r(file, 5, 5, 3, [](int c, int, int) { return c == 1 ? 255 : c == 2 ? 0 : 1; });
  nbits = 8;
  ASSERT_EQ(whole(r), 0);
  Bitmap b(bmp);
  ASSERT_EQ(b.bpp(), 8u);
  EXPECT_EQ(b.data_offset(), 54u + 4 * 217);
  EXPECT_EQ(b.index(0, 0), 216);
  EXPECT_EQ(b.index(1, 0), 0);
  ineg = 2;  // white turns black, which has index 0
  ASSERT_EQ(whole(r), 0);
  Bitmap n(bmp);
  EXPECT_EQ(n.index(0, 0), 0);
  EXPECT_EQ(n.index(1, 0), 216);
}

TEST_F(RasterBitmap, AlphaScalesTheChannels) {
  Raster r(file, 5, 5, 4, [](int c, int, int b) {
    const std::array<int, 4> px{200, 100, 50, c == 1 ? 128 : c == 2 ? 0 : 255};
    return px[size_t(b - 1)];
  });
  r.ih[12] = 4;
  nchan = 4;
  ASSERT_EQ(whole(r), 0);
  Bitmap b(bmp);
  EXPECT_EQ(b.rgb(0, 0), (C{100, 50, 25}));
  EXPECT_EQ(b.rgb(1, 0), (C{0, 0, 0}));
  EXPECT_EQ(b.rgb(2, 0), (C{200, 100, 50}));
  // A PCI raster never runs in alpha mode.
  Raster p(
      file, 5, 5, 4, [](int, int, int band) { return band == 4 ? 128 : 200; }, 4);
  p.ih[12] = 4;
  ASSERT_EQ(whole(p), 0);
  Bitmap q(bmp);
  EXPECT_EQ(q.rgb(0, 0), (C{200, 200, 200}));
}

TEST_F(RasterBitmap, SingleBandThroughItsPaletteAndRawZeros) {
  Raster r(file, 6, 2, 1, [](int c, int, int) { return c; });
  nchan = 1;
  npal = 256;
  ASSERT_EQ(whole(r), 0);
  Bitmap b(bmp);
  ASSERT_EQ(b.bpp(), 8u);
  EXPECT_EQ(b.index(3, 0), 4);
  EXPECT_EQ(b.rgb(3, 0), (C{251, 251, 251}));
  iraw = 1;
  ASSERT_EQ(whole(r), 0);
  const auto raw = render_test::read_all(bmp);
  ASSERT_EQ(raw.size(), 2u * 18);
  EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.begin() + 6),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(std::all_of(raw.begin() + 6, raw.begin() + 18, [](uint8_t v) { return v == 0; }));
}

TEST_F(RasterBitmap, PciBandFilesNamedInTheHeaderText) {
  // Interleave 3: each band in a file of its own, named at characters 65..128.
  Raster r(
      file, 4, 3, 3, [](int, int, int) { return 0; }, 4);
  r.ih[qel::ih::ELEMENT_SIZE] = 3;
  for (int b = 1; b <= 3; ++b) {
    const std::string name = (dir.path() / ("band" + std::to_string(b))).string();
    std::vector<uint8_t> plane;
    for (int t = 1; t <= 3; ++t)
      for (int c = 1; c <= 4; ++c) plane.push_back(uint8_t(50 * b + 10 * t + c));
    render_test::write_all(name, plane);
    std::copy(name.begin(), name.end(), htext.begin() + 512 * (b - 1) + 64);
  }
  ASSERT_EQ(whole(r), 0);
  Bitmap b(bmp);
  EXPECT_EQ(b.rgb(1, 0), (C{50 + 30 + 2, 100 + 30 + 2, 150 + 30 + 2}));
  // A band without a file name is refused.
  std::fill(htext.begin() + 512 + 64, htext.begin() + 512 + 128, ' ');
  EXPECT_EQ(whole(r), -1);
}

TEST_F(RasterBitmap, PciPlaneInterleaves) {
  for (int32_t interleave : {1, 2}) {
    const int ne = 4, nv = 3, nb = 3;
    std::vector<uint8_t> bytes(size_t(ne * nv * nb));
    for (int t = 1; t <= nv; ++t)
      for (int b = 1; b <= nb; ++b)
        for (int c = 1; c <= ne; ++c) {
          const size_t at = interleave == 1 ? size_t(ne * ((t - 1) * nb + b - 1) + c - 1)
                                            : size_t(ne * ((b - 1) * nv + t - 1) + c - 1);
          bytes[at] = uint8_t(50 * b + 10 * t + c);
        }
    render_test::write_all(file, bytes);
    Raster r(
        dir.path() / "unused", ne, nv, nb, [](int, int, int) { return 0; }, 4);
    r.ih[qel::ih::ELEMENT_SIZE] = interleave;
    ASSERT_EQ(whole(r), 0) << interleave;
    Bitmap b(bmp);
    EXPECT_EQ(b.rgb(2, 2), (C{50 + 10 + 3, 100 + 10 + 3, 150 + 10 + 3})) << interleave;
  }
}

TEST_F(RasterBitmap, Refusals) {
  Raster r(file, 10, 10, 3, [](int, int, int) { return 9; });
  EXPECT_EQ(run(r, 20, 30, -100, 1e6), -1);  // window east of the raster
  Raster bad = r;
  bad.ih[10] = 4;
  EXPECT_EQ(whole(bad), -1);
  file = (dir.path() / "missing").string();
  std::filesystem::remove(bmp);
  EXPECT_EQ(whole(r), -1);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(bmp));
}

}  // namespace
