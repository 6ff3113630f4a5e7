#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "qelmath/qel_colour.h"
#include "render/raster/bitmap_mosaic.h"
#include "../support/render_older_bitmap_util.h"

namespace {

using render_test::Bitmap;
using C = std::array<int, 3>;
using qel::render::MosaicImage;

// An input image as raw rows (bottom row first) of blue, green, red or palette bytes.
struct Input {
  std::string name;
  int width, height;
  bool indexed;
  double west, south, pixel;
};

void write_rows(const Input& in, const std::vector<std::vector<uint8_t>>& rows_bottom_first) {
  std::vector<uint8_t> bytes;
  for (const auto& r : rows_bottom_first) bytes.insert(bytes.end(), r.begin(), r.end());
  render_test::write_all(in.name, bytes);
}

struct Mosaic : ::testing::Test {
  render_test::ScratchDir dir;
  std::string bmp = (dir.path() / "out.bmp").string();
  std::vector<int32_t> greytab = std::vector<int32_t>(257 * 2, 0);
  std::vector<int32_t> pals = std::vector<int32_t>(257 * 4 * 3, 0);
  int32_t icolour = 1, istyle = 0;

  // Output: w x h cells of size 1 with the south-west corner at (0, 0).
  void run(const std::vector<Input>& in, int32_t w, int32_t h, double cell = 1.0) {
    const int32_t n = int32_t(in.size());
    std::vector<float> geo(7 * size_t(n + 1), 0);
    std::vector<int32_t> dim(3 * size_t(n + 1), 0), off(size_t(n + 1), 0), stride(size_t(n + 1)),
        kind(size_t(n + 1)), unit(size_t(n + 1), 5), cur(size_t(n + 1), 0);
    std::string names;
    for (int32_t k = 1; k <= n; ++k) {
      const Input& i = in[size_t(k - 1)];
      float* g = &geo[7 * size_t(k)];
      g[1] = float(i.west), g[3] = float(i.south), g[4] = float(i.south + i.height * i.pixel);
      g[5] = g[6] = float(i.pixel);
      dim[3 * size_t(k) + 1] = i.width, dim[3 * size_t(k) + 2] = i.height;
      stride[size_t(k)] = i.width * (i.indexed ? 1 : 3);
      kind[size_t(k)] = i.indexed ? 1 : 3;
      names += i.name + "\r";
    }
    const int32_t rowbytes = (3 * w + 3) / 4 * 4;
    int32_t lastcol = -1;
    const double dy = cell, dx = cell, xw = 0, ytop = h * cell, unused = 0;
    MRGBMP(nullptr, &w, &h, &unused, &dy, &xw, &unused, &unused, &ytop, geo.data(), dim.data(),
           off.data(), nullptr, stride.data(), kind.data(), unit.data(), cur.data(), &n, &rowbytes,
           greytab.data(), nullptr, pals.data(), &icolour, &xw, &dx, &lastcol, &istyle,
           names.data(), int32_t(names.size()), bmp.data(), int32_t(bmp.size()), nullptr);
    for (int32_t k = 1; k <= n; ++k) EXPECT_EQ(unit[size_t(k)], 0);
  }
};

TEST_F(Mosaic, FirstImageWinsExceptWhereWhite) {
  Input a{(dir.path() / "a").string(), 2, 1, false, 0, 0, 1};
  Input b{(dir.path() / "b").string(), 2, 1, false, 1, 0, 1};
  // a: red, white; b: green, blue (bytes blue, green, red).
  write_rows(a, {{0, 0, 200, 255, 255, 255}});
  write_rows(b, {{0, 200, 0, 200, 0, 0}});
  run({a, b}, 4, 2);
  Bitmap m(bmp);
  ASSERT_EQ(m.bpp(), 24u);
  ASSERT_EQ(m.width(), 4u);
  EXPECT_EQ(m.rgb(0, 0), (C{200, 0, 0}));
  EXPECT_EQ(m.rgb(1, 0), (C{0, 200, 0}));  // a is white here: b shows through
  EXPECT_EQ(m.rgb(2, 0), (C{0, 0, 200}));
  EXPECT_EQ(m.rgb(3, 0), (C{255, 255, 255}));  // uncovered
  EXPECT_EQ(m.rgb(0, 1), (C{255, 255, 255}));  // north of both images
  EXPECT_EQ(render_test::u32(m.bytes, 2), 54u + 2 * 12);
  // Padding bytes of an output row stay white as well.
  EXPECT_EQ(m.bytes.size(), 54u + 2 * 12);
}

TEST_F(Mosaic, GreyDrawingOfBothKinds) {
  Input a{(dir.path() / "a").string(), 1, 1, false, 0, 0, 1};
  Input b{(dir.path() / "b").string(), 1, 1, true, 1, 0, 1};
  write_rows(a, {{90, 60, 30}});
  write_rows(b, {{7}});
  greytab[7 + 257] = 77;
  pals[257 * 4 * 2 + 7 + 257 * 1] = 10, pals[257 * 4 * 2 + 7 + 257 * 2] = 20,
                               pals[257 * 4 * 2 + 7 + 257 * 3] = 30;
  run({a, b}, 2, 1);
  Bitmap colour(bmp);
  EXPECT_EQ(colour.rgb(0, 0), (C{30, 60, 90}));
  EXPECT_EQ(colour.rgb(1, 0), (C{10, 20, 30}));
  icolour = 0;
  istyle = 5;
  run({a, b}, 2, 1);
  Bitmap grey(bmp);
  EXPECT_EQ(grey.rgb(0, 0), (C{60, 60, 60}));
  EXPECT_EQ(grey.rgb(1, 0), (C{77, 77, 77}));
}

TEST_F(Mosaic, FinerOutputReadsEachInputRowOnce) {
  qel::render::MosaicRequest req;
  req.bmp = bmp;
  req.width = 4, req.height = 8, req.rowbytes = 12, req.dx = 0.5, req.dy = 0.5, req.ytop = 4;
  MosaicImage img;
  img.name = (dir.path() / "a").string();
  img.width = 2, img.height = 4, img.north = 4, img.stride = 6;
  std::vector<uint8_t> rows;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) rows.insert(rows.end(), {uint8_t(10 * r), uint8_t(c), 100});
  render_test::write_all(img.name, rows);
  std::vector<MosaicImage> images{img};
  const auto res = qel::render::merge_bitmaps(req, images);
  ASSERT_TRUE(res.written);
  EXPECT_EQ(res.rows_read, 4);
  EXPECT_EQ(images[0].cur, 4);
  Bitmap m(bmp);
  for (unsigned l = 0; l < 8; ++l) {
    EXPECT_EQ(m.rgb(0, l)[2], int(10 * (l / 2))) << l;  // blue tells the input row
    EXPECT_EQ(m.rgb(3, l)[1], 1) << l;                  // green tells the input column
  }
}

TEST_F(Mosaic, ImagesWestOfTheWindowStartAtColumnOne) {
  // Pixels 0 and 1 end at or before the window's west edge (x = 0) and are skipped.
  Input a{(dir.path() / "a").string(), 4, 1, false, -2, 0, 1};
  write_rows(a, {{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}});
  run({a}, 3, 1);
  Bitmap m(bmp);
  EXPECT_EQ(m.rgb(0, 0), (C{3, 3, 3}));
  EXPECT_EQ(m.rgb(1, 0), (C{4, 4, 4}));
  EXPECT_EQ(m.rgb(2, 0), (C{255, 255, 255}));
}

}  // namespace
