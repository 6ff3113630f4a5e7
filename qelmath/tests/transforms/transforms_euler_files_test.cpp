// Euler deconvolution of grid files streamed through a band of rows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "common/byte_file.h"
#include "support/scratch_folder.h"
#include "../support/transform_grids_test_util.h"
#include "../support/transforms_driver_test_util.h"
#include "transforms/euler/euler_files.h"
#include "transforms/transform_log.h"

namespace {

namespace fs = std::filesystem;
using qel::ByteFile;
using qel::transforms::EulerFilesRequest;
using transform_driver_test::has_line;
using transform_grids_test::TestGrid;

// A field and its derivatives (z down) at (x, y): a point mass at depth d under (xs, ys).
struct PointMass {
  double xs, ys, d;
  double R2(double x, double y) const { return (x - xs) * (x - xs) + (y - ys) * (y - ys) + d * d; }
  float t(double x, double y) const { return static_cast<float>(d / std::pow(R2(x, y), 1.5)); }
  float tx(double x, double y) const {
    return static_cast<float>(-3 * d * (x - xs) / std::pow(R2(x, y), 2.5));
  }
  float ty(double x, double y) const {
    return static_cast<float>(-3 * d * (y - ys) / std::pow(R2(x, y), 2.5));
  }
  float tz(double x, double y) const {
    const double rho2 = R2(x, y) - d * d;
    return static_cast<float>((2 * d * d - rho2) / std::pow(R2(x, y), 2.5));
  }
};

class EulerFilesTest : public ::testing::Test {
 protected:
  // Input nx x ny from (0, 0) in cells of 10, inside a padded grid with `pad` cells on
  // each side; the derivative grids are stored with storage sense `dsense`.
  void make(const PointMass& pm, int32_t nx, int32_t ny, int32_t pad, int32_t sense,
            int32_t dsense) {
    nx_ = nx;
    ny_ = ny;
    pad_ = pad;
    TestGrid in{nx, ny, sense};
    in.x0 = in.y0 = 0.0;
    in.dx = in.dy = 10.0;
    in.z.resize(static_cast<size_t>(nx * ny));
    for (int32_t r = 0; r < ny; ++r)
      for (int32_t c = 0; c < nx; ++c) in.at(c, r) = pm.t(c * 10.0, r * 10.0);
    input_ = in;
    const int32_t pnx = nx + 2 * pad, pny = ny + 2 * pad;
    for (int g = 0; g < 3; ++g) {
      TestGrid d{pnx, pny, dsense};
      d.z.resize(static_cast<size_t>(pnx * pny));
      for (int32_t r = 0; r < pny; ++r)
        for (int32_t c = 0; c < pnx; ++c) {
          const double x = (c - pad) * 10.0, y = (r - pad) * 10.0;
          d.at(c, r) = g == 0 ? pm.tx(x, y) : g == 1 ? pm.ty(x, y) : pm.tz(x, y);
        }
      derivatives_[g] = d;
    }
  }

  // Writes the grids and runs; the log goes to "run.log".
  int32_t run(EulerFilesRequest q, int32_t& count) {
    transform_grids_test::write_grid(dir_ / "in.grd", input_);
    ByteFile in, d[3], padded;
    in.open(dir_ / "in.grd", ByteFile::Mode::Read);
    for (int g = 0; g < 3; ++g) {
      const fs::path p = dir_ / ("d" + std::to_string(g) + ".grd");
      transform_grids_test::write_grid(p, derivatives_[g]);
      d[g].open(p, ByteFile::Mode::Read);
    }
    if (padded_.nx > 0) {
      transform_grids_test::write_grid(dir_ / "pad.grd", padded_);
      padded.open(dir_ / "pad.grd", ByteFile::Mode::Read);
    }
    qel::transforms::TransformLog log;
    log.create((dir_ / "run.log").string());
    q.log = &log;
    q.solutions = (dir_ / "sol.txt").string();
    q.input = &in;
    q.sense = input_.sense;
    q.nx = nx_;
    q.ny = ny_;
    q.dx = q.dy = 10.0;
    q.pnx = nx_ + 2 * pad_;
    q.pny = ny_ + 2 * pad_;
    q.oc = q.orow = pad_;
    q.padded = &padded;
    q.derivatives = {&d[0], &d[1], &d[2]};
    const int32_t status = qel::transforms::EULER_DECON_FILES(q, count);
    log.close();
    return status;
  }

  static EulerFilesRequest request(int32_t w, float n = 2.0f) {
    EulerFilesRequest q;
    q.w = w;
    q.filter_width = w;
    q.step = 1;
    q.params.N = n;
    q.params.M = 10.0f;
    return q;
  }

  std::vector<std::string> solutions() const {
    return kestrine::testing::file_lines(dir_ / "sol.txt");
  }
  std::vector<std::string> log_lines() const {
    return kestrine::testing::file_lines(dir_ / "run.log");
  }

  kestrine::testing::ScratchFolder dir_;
  int32_t nx_ = 0, ny_ = 0, pad_ = 0;
  TestGrid input_, padded_, derivatives_[3];
};

TEST_F(EulerFilesTest, EachDerivativeGridIsReadInItsOwnStorageSense) {
  const PointMass pm{70.0, 60.0, 45.0};
  std::vector<std::string> first;
  for (const int32_t sense : {1, -2})
    for (const int32_t dsense : {1, -2}) {
      make(pm, 15, 15, 2, sense, dsense);
      int32_t count = -1;
      ASSERT_EQ(run(request(5), count), 0);
      // Centre rows 3 ... 13 and columns 3 ... 13.
      ASSERT_EQ(count, 121);
      const auto l = solutions();
      ASSERT_EQ(l.size(), 123u);
      for (size_t i = 2; i < l.size(); ++i)
        ASSERT_EQ(l[i].substr(0, 35), "     70.0,      60.0,      -45.0000") << sense << dsense;
      if (first.empty())
        first = l;
      else
        EXPECT_EQ(l, first) << sense << " " << dsense;
    }
}

TEST_F(EulerFilesTest, SixValidPointsAreSolvedAndFiveAreNot) {
  const PointMass pm{10.0, 10.0, 25.0};
  for (const int32_t valid : {6, 5}) {
    make(pm, 3, 3, 3, 1, -2);  // one window, centred on cell (2, 2)
    const int32_t drop[4][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    for (int32_t i = 0; i < 9 - valid; ++i) input_.at(drop[i][0], drop[i][1]) = -1.0E32f;
    int32_t count = -1;
    ASSERT_EQ(run(request(3), count), 0);
    EXPECT_EQ(count, valid == 6 ? 1 : 0);
    EXPECT_TRUE(has_line(log_lines(), " total number of rejects :        0"));
  }
}

TEST_F(EulerFilesTest, RefusedArgumentsWriteNothingAndKeepTheCount) {
  make(PointMass{40.0, 40.0, 30.0}, 9, 9, 2, 1, -2);  // padded 13 x 13
  struct Case {
    const char* what;
    int32_t w, step, source, filter_width;
    float misfit, n;
    int32_t want;
  };
  const Case cases[] = {
      {"step 0", 3, 0, 1, 3, 10, 2, -1003},
      {"step 21", 3, 21, 1, 3, 10, 2, -1003},
      {"misfit 0.5", 3, 1, 1, 3, 0.5f, 2, -1004},
      {"misfit 201", 3, 1, 1, 3, 201, 2, -1004},
      {"index -0.1", 3, 1, 1, 3, 10, -0.1f, -1005},
      {"index 5.1", 3, 1, 1, 3, 10, 5.1f, -1005},
      {"half width 2 > 13 / 8", 5, 1, 1, 3, 10, 2, -1006},
      {"derivatives formed with a filter of 1", 3, 1, 0, 1, 10, 2, -1007},
      {"window size 0", 0, 1, 1, 3, 10, 2, -1003},
  };
  for (const Case& c : cases) {
    EulerFilesRequest q = request(c.w, c.n);
    q.step = c.step;
    q.derivative_source = c.source;
    q.filter_width = c.filter_width;
    q.params.M = c.misfit;
    int32_t count = 77;
    EXPECT_EQ(run(q, count), c.want) << c.what;
    EXPECT_EQ(count, 77) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "sol.txt")) << c.what;
  }
}

TEST_F(EulerFilesTest, SummaryLinesAndTheDepthCountsUnderTheirCondition) {
  const PointMass pm{40.0, 40.0, 30.0};
  struct Case {
    float top, bottom;
    bool depth_lines;
  };
  for (const Case c : {Case{0, 0, false}, Case{-10, -100, false}, Case{-10, -8.5f, true}}) {
    make(pm, 9, 9, 2, 1, -2);
    EulerFilesRequest q = request(3);
    q.params.top = c.top;
    q.params.bottom = c.bottom;
    int32_t count = -1;
    ASSERT_EQ(run(q, count), 0);
    const auto log = log_lines();
    ASSERT_GE(log.size(), c.depth_lines ? 8u : 6u);
    const size_t at = log.size() - (c.depth_lines ? 8 : 6);
    EXPECT_EQ(log[at], " ");
    EXPECT_EQ(log[at + 1].substr(0, 17), " x deriv range : ");
    EXPECT_EQ(log[at + 2].substr(0, 17), " y deriv range : ");
    EXPECT_EQ(log[at + 3].substr(0, 17), " z deriv range : ");
    EXPECT_EQ(log[at + 1].size(), 17u + 24u);
    EXPECT_EQ(log[at + 4], " total number of solutions : " + qel::transforms::int_field(count, 8));
    EXPECT_EQ(log[at + 5].substr(0, 27), " total number of rejects : ");
    if (c.depth_lines) {
      // bottom above top: the fixed bounds only, so every exact -30 is written.
      EXPECT_EQ(count, 49);
      EXPECT_EQ(log[at + 6], "  total number of depths < zmin  :            0");
      EXPECT_EQ(log[at + 7], "  total number of depths > zmax  :            0");
    } else if (c.bottom < c.top) {
      EXPECT_EQ(count, 49);
    }
  }
  // A range that leaves out the true level: every estimate is counted, none written.
  make(pm, 9, 9, 2, 1, -2);
  EulerFilesRequest q = request(3);
  q.params.top = -5;
  q.params.bottom = -20;
  int32_t count = -1;
  ASSERT_EQ(run(q, count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(solutions().size(), 2u);
}

TEST_F(EulerFilesTest, NoValidCellsLeaveTheStartingRangesAndOneCellWindowsWriteNothing) {
  make(PointMass{40.0, 40.0, 30.0}, 9, 9, 2, 1, -2);
  for (float& v : input_.z) v = -1.0E32f;
  int32_t count = -1;
  ASSERT_EQ(run(request(3), count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(has_line(log_lines(), " x deriv range : ************************"));

  make(PointMass{40.0, 40.0, 30.0}, 9, 9, 2, 1, -2);
  EulerFilesRequest one = request(1);
  one.filter_width = 11;
  ASSERT_EQ(run(one, count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(solutions().size(), 2u);
  EXPECT_EQ(solutions()[0].substr(40, 20), "2.0, filter width : ");
  EXPECT_EQ(solutions()[0].substr(60, 3), " 11");
  // The single-cell estimate itself: -N (T - B) / |grad T|.
  qel::transforms::EulerParameters p;
  p.N = 2.0f;
  p.B = 1.0f;
  EXPECT_DOUBLE_EQ(qel::transforms::single_point_offset(4.0f, 3.0f, 0.0f, 4.0f, p), -6.0 / 5.0);
  EXPECT_TRUE(std::isnan(qel::transforms::single_point_offset(0.5f, 3.0f, 0.0f, 4.0f, p)));
  EXPECT_TRUE(std::isnan(qel::transforms::single_point_offset(4.0f, 0.0f, 0.0f, 0.00005f, p)));
}

TEST_F(EulerFilesTest, DerivativesFormedFromThePaddedGridOfAPlane) {
  // T = 0.5 x - 0.25 y on the padded grid; the input window holds the same values.
  make(PointMass{40.0, 40.0, 30.0}, 9, 9, 2, 1, -2);
  const int32_t pn = 13;
  padded_ = TestGrid{pn, pn, 1};
  padded_.z.resize(static_cast<size_t>(pn * pn));
  for (int32_t r = 0; r < pn; ++r)
    for (int32_t c = 0; c < pn; ++c)
      padded_.at(c, r) = static_cast<float>(0.5 * (c - 2) * 10.0 - 0.25 * (r - 2) * 10.0);
  for (int32_t r = 0; r < 9; ++r)
    for (int32_t c = 0; c < 9; ++c) input_.at(c, r) = padded_.at(c + 2, r + 2);
  const float quarter[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  EulerFilesRequest q = request(3);
  q.derivative_source = 0;
  q.filter_width = 3;
  q.coefficients = quarter;
  int32_t count = -1;
  ASSERT_EQ(run(q, count), 0);
  const auto log = log_lines();
  EXPECT_TRUE(has_line(log, " x deriv range :       0.5000      0.5000"));
  EXPECT_TRUE(has_line(log, " y deriv range :      -0.2500     -0.2500"));
}

TEST(EulerBandDerivatives, EveryNeighbourTakesItsWeightOnce) {
  // hf = 1: C(0,0) = 1, C(1,0) = 2 for the four edge neighbours, C(1,1) = 3 for the four
  // corners; C(0,1) = 100 belongs to no cell. Cell sizes 1, so Tz is the filter sum.
  const float quarter[4] = {1.0f, 2.0f, 100.0f, 3.0f};
  struct Case {
    int32_t row, column;  // offsets of the spike from the cell
    float tz;
  };
  const Case cases[] = {{0, 0, 1}, {0, 1, 2},  {0, -1, 2}, {1, 0, 2},  {-1, 0, 2},
                        {1, 1, 3}, {1, -1, 3}, {-1, 1, 3}, {-1, -1, 3}};
  for (const Case& c : cases) {
    std::vector<float> rows[3];
    for (auto& r : rows) r.assign(5, 0.0f);
    rows[1 + c.row][static_cast<size_t>(2 + c.column)] = 1.0f;
    const float* band[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
    const auto d = qel::transforms::band_derivatives(band, 1, quarter, 3, 1.0, 1.0);
    EXPECT_FLOAT_EQ(d.tz, c.tz) << c.row << " " << c.column;
    // The horizontal derivatives: (east - west) and (north - south) over 6 cells.
    EXPECT_FLOAT_EQ(d.tx, c.column == 0 ? 0.0f : c.column / 6.0f) << c.row << " " << c.column;
    EXPECT_FLOAT_EQ(d.ty, c.row == 0 ? 0.0f : c.row / 6.0f) << c.row << " " << c.column;
  }
}

}  // namespace
