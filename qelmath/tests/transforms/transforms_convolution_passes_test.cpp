// The row-streaming convolution passes over grid files, in place.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "support/scratch_folder.h"
#include "transforms/convolution_passes.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/transform_log.h"
#include "../support/transform_grids_test_util.h"

namespace {

using qel::ByteFile;
using namespace qel::transforms;

class ConvolutionPass : public ::testing::Test {
 protected:
  // A grid file of ncols x nrows values (row 1 first) after a blank 512-byte header.
  void make(int32_t ncols, int32_t nrows, const std::vector<float>& rows) {
    ncols_ = ncols;
    nrows_ = nrows;
    std::vector<char> header(512, ' ');
    ASSERT_TRUE(file_.open(dir_ / "g.grd", ByteFile::Mode::Create));
    ASSERT_TRUE(file_.write_at(0, header.data(), header.size()));
    for (int32_t r = 1; r <= nrows; ++r)
      ASSERT_TRUE(write_stored_row(file_, ncols, r, rows.data() + (r - 1) * ncols));
  }
  std::vector<float> rows() {
    std::vector<float> v(static_cast<size_t>(ncols_ * nrows_));
    for (int32_t r = 1; r <= nrows_; ++r)
      EXPECT_TRUE(read_stored_row(file_, ncols_, r, v.data() + (r - 1) * ncols_));
    return v;
  }
  float at(const std::vector<float>& v, int32_t c, int32_t r) const {
    return v[static_cast<size_t>((r - 1) * ncols_ + (c - 1))];
  }

  kestrine::testing::ScratchFolder dir_;
  ByteFile file_;
  int32_t ncols_ = 0, nrows_ = 0;
};

std::vector<float> field(int32_t ncols, int32_t nrows) {
  std::vector<float> v;
  for (int32_t r = 1; r <= nrows; ++r)
    for (int32_t c = 1; c <= ncols; ++c)
      v.push_back(static_cast<float>(std::sin(0.3 * c) * std::cos(0.2 * r) + 0.05 * c * r));
  return v;
}

TEST_F(ConvolutionPass, GeneralPassIsACorrelationWithZeroBorders) {
  // An asymmetric 5 x 3 kernel in place over a 12 x 9 grid, against the direct sum.
  const int32_t nx = 5, ny = 3;
  std::vector<float> k;
  for (int32_t j = 0; j < ny; ++j)
    for (int32_t i = 0; i < nx; ++i)
      k.push_back(0.1f * (i + 1) - 0.07f * j * j + (i == 2 ? 0.3f : 0));
  const std::vector<float> in = field(12, 9);
  for (const int32_t sense : {1, -2}) {
    make(12, 9, in);
    ASSERT_TRUE(CONVOLVE_GRID_GENERAL(nx, ny, k.data(), 12, 9, -1.0E32f, sense, file_, file_));
    const auto out = rows();
    for (int32_t r = 1; r <= 9; ++r)
      for (int32_t c = 1; c <= 12; ++c) {
        if (r < 2 || r > 8 || c < 3 || c > 10) {
          EXPECT_EQ(at(out, c, r), 0.0f) << c << " " << r;
          continue;
        }
        // Coefficient row 1 meets the southern row: stored row r - 1 when rows run from
        // the south, stored row r + 1 when they run from the north.
        double want = 0.0;
        for (int32_t j = 0; j < ny; ++j)
          for (int32_t i = 0; i < nx; ++i) {
            const int32_t rr = sense == 1 ? r - 1 + j : r + 1 - j;
            want += k[static_cast<size_t>(i + nx * j)] * at(in, c - 2 + i, rr);
          }
        EXPECT_NEAR(at(out, c, r), want, 1e-5 * (1 + std::fabs(want))) << c << " " << r;
      }
  }
  // A 3 x 3 kernel on three rows: rows 1 and 3 and the end cells of row 2 are zero.
  const std::vector<float> ones(9, 1.0f);
  make(5, 3, std::vector<float>(15, 2.0f));
  ASSERT_TRUE(CONVOLVE_GRID_GENERAL(3, 3, ones.data(), 5, 3, -1.0E32f, 1, file_, file_));
  EXPECT_EQ(rows(), (std::vector<float>{0, 0, 0, 0, 0, 0, 18, 18, 18, 0, 0, 0, 0, 0, 0}));
  // A 1 x 1 kernel has no border.
  const float half = 0.5f;
  make(4, 2, std::vector<float>(8, 3.0f));
  ASSERT_TRUE(CONVOLVE_GRID_GENERAL(1, 1, &half, 4, 2, -1.0E32f, 1, file_, file_));
  EXPECT_EQ(rows(), std::vector<float>(8, 1.5f));
}

TEST_F(ConvolutionPass, SymmetricPassFoldsTheMirrorCells) {
  filter_parameters().CODE = 101;
  const std::vector<float> q = {0.4f, 0.1f, 0.02f, 0.05f, 0.03f, 0.01f};  // 3 x 2 quadrant
  const std::vector<float> in = field(11, 8);
  make(11, 8, in);
  ASSERT_TRUE(CONVOLVE_GRID_SYMMETRIC(3, 2, q.data(), 11, 8, -1.0E32f, file_, file_));
  const auto out = rows();
  for (int32_t r = 1; r <= 8; ++r)
    for (int32_t c = 1; c <= 11; ++c) {
      if (r < 2 || r > 7 || c < 3 || c > 9) {
        EXPECT_EQ(at(out, c, r), -1.0E32f);
        continue;
      }
      double want = 0.0;
      for (int32_t j = -1; j <= 1; ++j)
        for (int32_t i = -2; i <= 2; ++i)
          want += q[static_cast<size_t>(std::abs(i) + 3 * std::abs(j))] * at(in, c + i, r + j);
      EXPECT_NEAR(at(out, c, r), want, 1e-5) << c << " " << r;
    }
}

TEST_F(ConvolutionPass, GradientCodesOfTheSymmetricPass) {
  // A plane 3x - 4y on cells 2 x 1: horizontal gradient magnitude 5; a flat grid gives a
  // tilt of 90 and, with a unit kernel, the total gradient of s alone.
  FilterParameters& p = filter_parameters();
  p.CELL_DX = 2.0;
  p.CELL_DY = 1.0;
  std::vector<float> plane;
  for (int32_t r = 1; r <= 6; ++r)
    for (int32_t c = 1; c <= 7; ++c) plane.push_back(3.0f * 2.0f * c - 4.0f * r);
  const float unit = 1.0f;
  struct Case {
    int32_t code, option;
    bool flat;
    float want;
  };
  for (const Case k : {Case{110, 0, false, 5.0f}, Case{109, 1, true, 90.0f},
                       Case{106, 0, true, 7.0f}, Case{106, 0, false, 0.0f}}) {
    p.CODE = k.code;
    p.IPARAM[1] = k.option;
    make(7, 6, k.flat ? std::vector<float>(42, 7.0f) : plane);
    ASSERT_TRUE(CONVOLVE_GRID_SYMMETRIC(1, 1, &unit, 7, 6, -1.0E32f, file_, file_));
    const auto out = rows();
    for (int32_t r = 2; r <= 5; ++r)
      for (int32_t c = 2; c <= 6; ++c) {
        const float s = at(k.flat ? std::vector<float>(42, 7.0f) : plane, c, r);
        const float want = k.code == 106 && !k.flat ? std::sqrt(s * s + 25.0f) : k.want;
        EXPECT_NEAR(at(out, c, r), want, 1e-4) << k.code << " " << c << " " << r;
      }
    EXPECT_EQ(at(out, 1, 3), -1.0E32f);  // a one-cell border for the gradients
  }
}

TEST_F(ConvolutionPass, VrmiMagnitudeMarksCellsWithAMissingComponent) {
  const std::vector<float> in = field(9, 9);
  make(9, 9, in);
  std::array<ByteFile, 3> components;
  std::vector<float> c(9);
  filter_parameters().LOG_HANDLE = 0;
  testing::internal::CaptureStderr();
  VRMI_CONVOLUTION(9, 9, 1, file_, components, 3, c.data(), -1.0E32f);
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(components[2].is_open());
  // Every cell is the magnitude of its three components.
  std::vector<float> row(9);
  const auto out = rows();
  for (int32_t r = 1; r <= 9; ++r)
    for (int32_t col = 1; col <= 9; ++col) {
      float v[3];
      for (size_t g = 0; g < 3; ++g) {
        ASSERT_TRUE(read_stored_row(components[g], 9, r, row.data()));
        v[g] = row[static_cast<size_t>(col - 1)];
      }
      EXPECT_FLOAT_EQ(at(out, col, r), std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    }
  // The same grid with a hole: the hole spreads through each component's kernel, and
  // every cell where a component is at or below -1.0E30 is a hole in the magnitude.
  std::vector<float> holed = in;
  holed[4 * 9 + 4] = -1.0E32f;
  make(9, 9, holed);
  std::array<ByteFile, 3> again;
  testing::internal::CaptureStderr();
  VRMI_CONVOLUTION(9, 9, 1, file_, again, 3, c.data(), -1.0E32f);
  testing::internal::GetCapturedStderr();
  const auto magnitude = rows();
  int32_t holes = 0;
  for (int32_t r = 1; r <= 9; ++r)
    for (int32_t col = 1; col <= 9; ++col) {
      bool missing = false;
      for (size_t g = 0; g < 3; ++g) {
        ASSERT_TRUE(read_stored_row(again[g], 9, r, row.data()));
        missing = missing || row[static_cast<size_t>(col - 1)] <= -1.0E30f;
      }
      if (!missing) continue;
      ++holes;
      EXPECT_EQ(at(magnitude, col, r), -1.0E32f) << col << " " << r;
    }
  EXPECT_GT(holes, 0);
}

TEST_F(ConvolutionPass, ContinuationToLevelsWritesEachLevelUnderTheOutputName) {
  // A 5 x 5 input inside a 13 x 13 work grid (offsets 4).
  transform_grids_test::TestGrid in{5, 5, 1};
  in.z.assign(25, 1.0f);
  transform_grids_test::write_grid(dir_ / "in.grd", in);
  ByteFile input;
  ASSERT_TRUE(input.open(dir_ / "in.grd", ByteFile::Mode::Read));
  FilterParameters& p = filter_parameters();
  p.CODE = 114;
  p.CELL_DX = p.CELL_DY = 1.0;
  struct Run {
    float start, end, step;
    std::vector<std::string> depths;
  };
  std::string grids[2];
  const Run runs[] = {
      {0, 3, 1, {"Current depth:      0.5", "Current depth:      1.5", "Current depth:      2.5"}},
      {2, 3, 1, {"Current depth:      2.5"}},
      {0, 3, 0, {}}};
  int k = 0;
  for (const Run& r : runs) {
    make(13, 13, field(13, 13));
    std::filesystem::remove(dir_ / "out.grd");
    TransformLog log;
    log.create((dir_ / "run.log").string());
    p.RPARAM[0] = r.start;
    p.RPARAM[1] = r.end;
    p.RPARAM[2] = r.step;
    MultilayerOutput o;
    o.output = (dir_ / "out.grd").string();
    o.input = &input;
    o.nx = o.ny = 5;
    o.dx = o.dy = 1.0;
    o.ncols = o.nrows = 13;
    o.px = o.py = 4;
    o.work = &file_;
    o.log = &log;
    std::vector<float> c(9);
    EXPECT_EQ(MULTILAYER_CONTINUATION_CONVOLUTION(o, 5, c.data(), -1.0E32f), 0);
    log.close();
    EXPECT_EQ(p.RPARAM[0], r.start);
    std::vector<std::string> depths;
    std::ifstream f(dir_ / "run.log");
    for (std::string line; std::getline(f, line);)
      if (line.rfind("Current depth: ", 0) == 0) depths.push_back(line);
    EXPECT_EQ(depths, r.depths) << r.start;
    EXPECT_EQ(std::filesystem::exists(dir_ / "out.grd"), !r.depths.empty());
    if (k < 2) grids[k] = kestrine::testing::file_bytes(dir_ / "out.grd");
    ++k;
  }
  // The output holds the last level only.
  EXPECT_EQ(grids[0], grids[1]);
}

}  // namespace
