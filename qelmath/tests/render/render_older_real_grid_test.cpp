// The older renderers on a grid written by another program, read back with FreeImage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/test_data.h"
#include "qelmath/qel_colour.h"
#include "qelmath/qel_gridheader.h"
#include "../support/render_older_bitmap_util.h"
#include "../support/sample_grid_values.h"

namespace {

namespace fs = std::filesystem;

TEST(OlderRealGrid, EightBitImageShowsEveryCellAtItsIndex) {
  const fs::path grid_path = kestrine::testing::testdata("geosoft-grids/om_float.grd");
  const std::string grid = grid_path.string();
  std::array<int32_t, 17> ihdr{};
  std::array<double, 22> dhdr{};
  std::vector<char> text(16 * 512);
  int32_t status = 99;
  GRDRDH(grid.data(), int32_t(grid.size()), ihdr.data(), dhdr.data(), text.data(), 512, &status);
  ASSERT_EQ(status, 0);

  const std::vector<double> want = test_support::sample_grid_values();
  const int nc = test_support::kSampleColumns, nr = test_support::kSampleRows;
  ASSERT_EQ(want.size(), size_t(nc * nr));
  double lo = std::numeric_limits<double>::max(), hi = -lo;
  for (double v : want)
    if (!std::isnan(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  dhdr[13] = lo, dhdr[14] = hi;

  render_test::ScratchDir dir;
  const std::string bmp = (dir.path() / "om.bmp").string();
  std::vector<int32_t> ipal(768, 0), hist(4096, 1);
  int32_t ilevel = 1, npal = 256, nbits = 8;
  float zmin = 0, zmax = 0;
  GRD2BMP(grid.data(), int32_t(grid.size()), bmp.data(), int32_t(bmp.size()), ihdr.data(),
          dhdr.data(), &ilevel, &zmin, &zmax, hist.data(), &npal, ipal.data(), &nbits, &status);
  ASSERT_EQ(status, 0);
  render_test::Bitmap b(bmp);
  ASSERT_EQ(b.width(), unsigned(nc));
  ASSERT_EQ(b.height(), unsigned(nr));
  int worst = 0;
  for (int r = 0; r < nr; ++r)
    for (int c = 0; c < nc; ++c) {
      const double v = want[size_t(r * nc + c)];
      const int index = b.index(unsigned(c), unsigned(r));
      if (std::isnan(v)) {
        EXPECT_EQ(index, 0) << c << "," << r;
        continue;
      }
      // Palette rows 2..255 spread over the range.
      const int expect = 2 + int(std::floor((v - lo) / (hi - lo) * 253.0));
      worst = std::max(worst, std::abs(index - expect));
    }
  EXPECT_LE(worst, 1);
}

}  // namespace
