// The sixteen-band derivative stack made by convolution passes over a padded work grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "transforms/derivative_stack.h"
#include "transforms/design/filter_parameters.h"
#include "../support/transform_grids_test_util.h"

namespace {

using qel::ByteFile;
using namespace qel::transforms;
using transform_grids_test::D;
using transform_grids_test::TestGrid;

// A padded grid of 25 x 21 cells with a 9 x 7 window at column offset 8 and row offset
// 6 (offsets that differ, so rows and columns cannot be confused); kernels 5 cells wide.
constexpr int32_t kStackCols = 25, kStackRows = 21, kStackNx = 9, kStackNy = 7, kStackPx = 8,
                  kStackPy = 6, kStackN = 5;

class DerivativeStack : public ::testing::Test {
 protected:
  void SetUp() override {
    FilterParameters& p = filter_parameters();
    p.CELL_DX = p.CELL_DY = 10.0;
    p.HF_CUTOFF = 0.0f;
    p.IPARAM[1] = 0;
  }

  // The padded grid from f(column, row from the south), both 0-based, and an input of
  // the window's size holding 1 except at `holes` (column, row from the south).
  void make(int32_t sense, const std::function<float(int32_t, int32_t)>& f,
            const std::vector<std::pair<int32_t, int32_t>>& holes = {}) {
    TestGrid padded{kStackCols, kStackRows, sense};
    for (int32_t r = 0; r < kStackRows; ++r)
      for (int32_t i = 0; i < kStackCols; ++i) padded.z.push_back(f(i, r));
    TestGrid in{kStackNx, kStackNy, sense};
    in.z.assign(kStackNx * kStackNy, 1.0f);
    for (const auto& [i, r] : holes) in.at(i, r) = D;
    transform_grids_test::write_grid(dir_ / "padded.grd", padded);
    transform_grids_test::write_grid(dir_ / "in.grd", in);
    work_.close();
    input_.close();
    ASSERT_TRUE(work_.open(dir_ / "padded.grd", ByteFile::Mode::Read));
    ASSERT_TRUE(input_.open(dir_ / "in.grd", ByteFile::Mode::Read));
    sense_ = sense;
  }

  int32_t run(const std::string& output = "stack.grd") {
    WindowOutput o;
    o.output = (dir_ / output).string();
    o.input = &input_;
    o.nx = kStackNx;
    o.ny = kStackNy;
    o.sense = sense_;
    o.x0 = 500.0;
    o.y0 = 700.0;
    o.dx = o.dy = 10.0;
    o.ncols = kStackCols;
    o.nrows = kStackRows;
    o.px = kStackPx;
    o.py = kStackPy;
    o.work = &work_;
    std::vector<float> c(kStackN * kStackN);
    return SOM_CONVOLUTION_STACK(o, kStackN, c.data(), D);
  }

  std::filesystem::path band_path(int32_t band) const {
    return derivative_band_name((dir_ / "stack.grd").string(), band);
  }
  transform_grids_test::ReadBack band(int32_t band) const {
    return transform_grids_test::read_grid(band_path(band));
  }

  kestrine::testing::ScratchFolder dir_;
  ByteFile work_, input_;
  int32_t sense_ = 1;
};

TEST(DerivativeBandNames, BaseIsCutInTheFileNamePartOnly) {
  struct Case {
    std::string output;
    int32_t band;
    std::string name;
  };
  const Case cases[] = {
      {"/d/out.grd", 0, "/d/out_band00.grd"},
      {"/d/out.grd", 15, "/d/out_band15.grd"},
      {"/d.v2/out", 7, "/d.v2/out_band07.grd"},
      {"/d/out_QZtmp.ers.grd", 3, "/d/out_band03.grd"},
  };
  for (const Case& c : cases) EXPECT_EQ(derivative_band_name(c.output, c.band), c.name);
}

TEST_F(DerivativeStack, EveryBandIsAGridOfTheWindowWithTheInputsHoles) {
  const std::vector<std::pair<int32_t, int32_t>> holes = {{0, 0}, {4, 3}, {8, 6}};
  const auto f = [](int32_t i, int32_t r) {
    return static_cast<float>(std::sin(0.35 * i) * std::cos(0.25 * r) + 0.01 * i * r);
  };
  for (const int32_t sense : {1, -2}) {
    SCOPED_TRACE(sense);
    make(sense, f, holes);
    ASSERT_EQ(run(), 0);
    for (int32_t b = 0; b < kDerivativeStackBands; ++b) {
      SCOPED_TRACE(b);
      const auto g = band(b);
      ASSERT_EQ(g.bytes.size(), 512u + 4u * kStackNx * kStackNy);
      EXPECT_EQ(g.header.ne, kStackNx);
      EXPECT_EQ(g.header.nv, kStackNy);
      EXPECT_EQ(g.header.kx, sense);
      EXPECT_EQ(g.header.x0, 500.0);
      EXPECT_EQ(g.header.y0, 700.0);
      EXPECT_EQ(g.header.de, 10.0);
      for (int32_t r = 0; r < kStackNy; ++r)
        for (int32_t i = 0; i < kStackNx; ++i) {
          const bool hole = std::find(holes.begin(), holes.end(), std::pair{i, r}) != holes.end();
          const float v = g.grid.at(i, r);
          if (hole) {
            EXPECT_LE(v, -1.0E30f) << i << " " << r;
          } else if (b == 0) {
            EXPECT_EQ(v, f(kStackPx + i, kStackPy + r)) << i << " " << r;
          } else {
            EXPECT_GT(v, -1.0E30f) << i << " " << r;
            if (b == 14) {
              EXPECT_GE(v, 0.0f);  // a total gradient
            }
          }
        }
    }
  }
  // The block keeps the last band's integral.
  EXPECT_EQ(filter_parameters().CODE, 111);
}

TEST_F(DerivativeStack, DirectionalBandsFollowTheFieldInBothStorageSenses) {
  // Bands whose operator takes a y (north) factor vanish on a field varying only along
  // x; x derivatives vanish on one varying only along y; first derivatives keep the sign
  // of the slope whichever way the rows are stored.
  const std::vector<int32_t> y_bands = {2, 5, 7, 9, 12};
  const std::vector<int32_t> x_bands = {1, 4, 6, 9, 11};
  struct Case {
    int32_t sense;
    bool along_x;
  };
  const Case cases[] = {{1, true}, {-2, true}, {1, false}, {-2, false}};
  float slope_sign = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sense) + (c.along_x ? " x" : " y"));
    make(c.sense, [&](int32_t i, int32_t r) {
      const double t = c.along_x ? i : r;
      return static_cast<float>(3.0 * t + 2.0 * std::sin(0.3 * t));
    });
    ASSERT_EQ(run(), 0);
    const auto slope = band(c.along_x ? 1 : 2), flat = band(c.along_x ? 2 : 1);
    for (int32_t b : c.along_x ? y_bands : x_bands) {
      const auto g = band(b);
      for (float v : g.grid.z) EXPECT_NEAR(v, 0.0f, 1e-4f) << "band " << b;
    }
    // The slope band keeps one sign, the same for x and y and for both senses.
    if (slope_sign == 0.0f) slope_sign = slope.grid.z[0] > 0.0f ? 1.0f : -1.0f;
    for (float v : slope.grid.z) EXPECT_GT(v * slope_sign, 0.0f);
    for (float v : flat.grid.z) EXPECT_NEAR(v, 0.0f, 1e-4f);
  }
}

TEST_F(DerivativeStack, ExistingBandGridsAreReplaced) {
  make(1, [](int32_t i, int32_t r) { return static_cast<float>(i + 2 * r); });
  const std::string junk(8192, 'x');
  for (int32_t b : {0, 5, 15}) transform_grids_test::write_bytes(band_path(b), junk);
  ASSERT_EQ(run(), 0);
  for (int32_t b : {0, 5, 15}) {
    const auto g = band(b);
    EXPECT_EQ(g.bytes.size(), 512u + 4u * kStackNx * kStackNy) << b;
    EXPECT_EQ(g.header.ne, kStackNx) << b;
  }
  EXPECT_EQ(band(0).grid.at(0, 0), static_cast<float>(kStackPx + 2 * kStackPy));
}

TEST_F(DerivativeStack, AFailingBandLeavesNoPartialStack) {
  make(1, [](int32_t i, int32_t r) { return static_cast<float>(i - r); });
  // A folder in the way of band 3: bands 0 to 2 are written before it fails.
  std::filesystem::create_directory(band_path(3));
  EXPECT_EQ(run(), -1);
  for (int32_t b = 0; b < kDerivativeStackBands; ++b)
    if (b != 3) {
      EXPECT_FALSE(std::filesystem::exists(band_path(b))) << b;
    }
  EXPECT_TRUE(std::filesystem::is_directory(band_path(3)));
}

}  // namespace
