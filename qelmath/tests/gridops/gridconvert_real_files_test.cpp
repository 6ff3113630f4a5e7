// Real Geosoft grids written by another program, taken through the exported header reader
// and conversion exactly as the grid viewer and the main program call them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qelmath/qel_gridconvert.h"
#include "qelmath/qel_gridheader.h"
#include "../support/gridconvert_test_util.h"
#include "../support/sample_grid_values.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"

namespace fs = std::filesystem;

namespace {

using gridconvert_test::grids;

struct Exported {
  int32_t ihdr[17] = {};
  double dhdr[22] = {};
  char text[16 * 512] = {};
  int32_t status = 99;
};

class GridConvertRealFiles : public ::testing::Test {
 protected:
  static Exported header(const fs::path& p) {
    Exported e;
    const std::string name = p.string();
    GRDRDH(name.c_str(), static_cast<int32_t>(name.size()), e.ihdr, e.dhdr, e.text, 512, &e.status);
    return e;
  }
  // Whole grid (steps 0) into dir_/out.grd; returns the status.
  int32_t convert(const fs::path& p, Exported& e) {
    const std::string name = p.string(), out = (dir_ / "out.grd").string();
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int32_t xstep = 0, ystep = 0, status = 99;
    GRDRDG(name.c_str(), static_cast<int32_t>(name.size()), out.c_str(),
           static_cast<int32_t>(out.size()), e.ihdr, e.dhdr, &xmin, &xmax, &xstep, &ymin, &ymax,
           &ystep, &status);
    return status;
  }
  std::vector<char> output() const {
    std::ifstream f(dir_ / "out.grd", std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(f), {});
  }

  kestrine::testing::ScratchFolder scratch_;
  const fs::path& dir_ = scratch_.path();
};

using gridconvert_test::field;

TEST_F(GridConvertRealFiles, EveryStoredFormGivesTheExpectedWorkingGrid) {
  const auto want = test_support::sample_grid_rows();
  ASSERT_EQ(want.size(), 49u);
  // The rotated grid holds the same cells; its rotation is not part of the working grid.
  for (const char* file : {"om_byte.grd", "om_short.grd", "om_long.grd", "om_float.grd",
                           "om_double.grd", "om_compress.grd", "om_order.grd", "om_rotate.grd"}) {
    SCOPED_TRACE(file);
    Exported e = header(grids() / file);
    ASSERT_EQ(e.status, 0);
    EXPECT_EQ(e.ihdr[0], 2);
    // Integer cells hold the values scaled by the multiplier: half a step of it is the
    // most a stored value can differ; reals differ by the rounding to single precision.
    const bool integer_cells = e.ihdr[6] != 2;
    const double tol = integer_cells ? 0.5 / e.dhdr[8] + 1e-6 : 1e-5;
    ASSERT_EQ(convert(grids() / file, e), 0);

    const auto b = output();
    ASSERT_EQ(b.size(), 512u + 4u * 50 * 49);
    EXPECT_EQ(field<int32_t>(b, 0), 4);
    EXPECT_EQ(field<int32_t>(b, 4), 2);
    EXPECT_EQ(field<int32_t>(b, 8), 50);
    EXPECT_EQ(field<int32_t>(b, 12), 49);
    EXPECT_EQ(field<int32_t>(b, 16), -2);
    EXPECT_EQ(field<double>(b, 36), 1.0);
    EXPECT_EQ(field<double>(b, 44), -24.0);
    EXPECT_EQ(field<double>(b, 60), 0.0);
    EXPECT_EQ(field<double>(b, 68), 1.0);

    int bad = 0, dummies = 0;
    double sum = 0, lo = 1e300, hi = -1e300;
    for (size_t r = 0; r < 49; ++r)
      for (size_t col = 0; col < 50; ++col) {
        // The working grid holds its north row first.
        const float got = field<float>(b, 512 + 4 * ((48 - r) * 50 + col));
        const double w = want[r][col];
        if (std::isnan(w)) {
          ++dummies;
          bad += got != -1.0E32f;
          continue;
        }
        bad += !(std::fabs(got - w) <= tol);
        sum += got;
        lo = std::min(lo, static_cast<double>(got));
        hi = std::max(hi, static_cast<double>(got));
      }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(dummies, 0);
    EXPECT_EQ(e.ihdr[13], 50);
    EXPECT_EQ(e.ihdr[14], 49);
    EXPECT_EQ(e.ihdr[15], 50 * 49 - dummies);
    EXPECT_EQ(e.ihdr[16], dummies);
    EXPECT_EQ(e.dhdr[9], lo);
    EXPECT_EQ(e.dhdr[10], hi);
    EXPECT_NEAR(e.dhdr[11], sum / (50 * 49 - dummies), 1e-9);
    EXPECT_EQ(field<float>(b, 160), static_cast<float>(lo));
    EXPECT_EQ(field<float>(b, 164), static_cast<float>(hi));
    const double out_extent[6] = {1, 50, -24, 24, 1, 1};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(e.dhdr[16 + k], out_extent[k]) << k;
  }
}

TEST_F(GridConvertRealFiles, TruncatedGridIsAFailureNotAGrid) {
  // The header is whole; the rows run out before the last one.
  Exported e = header(grids() / "incomplete_grid.grd");
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(convert(grids() / "incomplete_grid.grd", e), -3000);
}

}  // namespace
