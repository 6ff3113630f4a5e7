// Spline gridding end to end: settings written back, checks, the points taken, surfaces
// reproduced, output spacing, blanking, log transform, turned frames and storage
// failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../support/gridding_test_util.h"
#include "gridio/file_names.h"
#include "../support/minc_test_util.h"
#include "numerics/min_curvature/min_curvature_driver.h"
#include "qelmath/qel_spline_gridding.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using gridding_test::read_grid;
using minc_test::Record;

float spline_plane(double x, double y) { return static_cast<float>(2.0 * x - 1.5 * y + 40.0); }

std::vector<Record> spline_plane_points(double w, double h, int n, unsigned seed = 5) {
  return minc_test::random_records(w, h, n, seed, spline_plane);
}

// SPLN2G8's arguments with defaults for a unit-cell grid at the origin.
struct SplineCall {
  std::string grid = "s.grd";
  double x0 = 0, y0 = 0, dx = 1, dy = 1;
  int32_t nx = 20, ny = 20;
  float blank = 0;
  std::string data = "d.bin";
  int32_t valcol = 1;
  float dummy = -1.0e32f;
  int32_t nval = 1, xydouble = 0, transform = 0, roworder = 1;
  float zmin = 0, zmax = 0, angle = 0;
  double dxo = 1, dyo = 1;
  int32_t nxo = 0, nyo = 0;
  float reserved = 0.1f;
  int32_t maxsweep = 25;
  float relax = 1.5f, smooth = 1.0f;
  int32_t status = 99;

  int32_t run() {
    SPLN2G8(grid.data(), static_cast<int32_t>(grid.size()), &x0, &y0, &dx, &dy, &nx, &ny, &blank,
            data.data(), static_cast<int32_t>(data.size()), &valcol, &dummy, &nval, &xydouble,
            &transform, &roworder, &zmin, &zmax, &angle, &dxo, &dyo, &nxo, &nyo, &reserved,
            &maxsweep, &relax, &smooth, &status);
    return status;
  }
};

float node(const gridding_test::Grid& g, int i, int j) {
  return g
      .values[static_cast<size_t>(j) * static_cast<size_t>(g.header.ne) + static_cast<size_t>(i)];
}

TEST(GriddingSpline, DefaultsAreWrittenBack) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("d.bin", spline_plane_points(19, 19, 60), false);
  struct Case {
    double dxo_in, dxo_out;
  };
  for (const Case& k : {Case{0, 1}, Case{-1, 1}, Case{3, 1}, Case{0.5, 0.5}}) {
    SplineCall c;
    c.reserved = 0, c.maxsweep = 0, c.relax = -1, c.smooth = 0;
    c.dxo = k.dxo_in;
    ASSERT_EQ(c.run(), 0) << k.dxo_in;
    EXPECT_EQ(c.reserved, 0.1f);
    EXPECT_EQ(c.maxsweep, 25);
    EXPECT_EQ(c.relax, 1.5f);
    EXPECT_EQ(c.smooth, 1.0f);
    EXPECT_EQ(c.dxo, k.dxo_out) << k.dxo_in;
  }
  // The single-precision entry does not copy the output spacing back.
  const std::string grid = "t.grd", data = "d.bin";
  float x0 = 0, y0 = 0, dx = 1, dy = 1, blank = 0, dummy = -1e32f, zmin = 0, zmax = 0, angle = 0;
  float dxo = 0, dyo = 0, reserved = 0, relax = 0, smooth = 0;
  int32_t nx = 20, ny = 20, valcol = 1, nval = 1, transform = 0, roworder = 1, nxo = 0, nyo = 0;
  int32_t maxsweep = 0, status = 99;
  SPLN2G(grid.data(), 5, &x0, &y0, &dx, &dy, &nx, &ny, &blank, data.data(), 5, &valcol, &dummy,
         &nval, &transform, &roworder, &zmin, &zmax, &angle, &dxo, &dyo, &nxo, &nyo, &reserved,
         &maxsweep, &relax, &smooth, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dxo, 0.0f);
  EXPECT_EQ(nxo, 20);
  EXPECT_EQ(maxsweep, 25);
  EXPECT_NEAR(node(read_grid("t.grd"), 7, 9), spline_plane(7, 9), 1e-2);
}

TEST(GriddingSpline, ChecksOfTheCall) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("d.bin", spline_plane_points(19, 19, 60), false);
  struct Case {
    const char* what;
    void (*change)(SplineCall&);
    int32_t status;
  };
  const Case cases[] = {
      {"nx 0", [](SplineCall& c) { c.nx = 0; }, -5},
      {"dy 0", [](SplineCall& c) { c.dy = 0; }, -8},
      {"nval over 256", [](SplineCall& c) { c.nval = 257, c.valcol = 1; }, -9},
      {"valcol 0", [](SplineCall& c) { c.valcol = 0; }, -9},
      {"valcol past nval", [](SplineCall& c) { c.valcol = 2; }, -9},
      {"missing data", [](SplineCall& c) { c.data = "none.bin"; }, -1011},
      {"turned, missing data", [](SplineCall& c) { c.data = "none.bin", c.angle = 30; }, -1000},
  };
  for (const Case& k : cases) {
    SplineCall c;
    k.change(c);
    EXPECT_EQ(c.run(), k.status) << k.what;
    EXPECT_FALSE(fs::exists("s.grd")) << k.what;
  }
}

TEST(GriddingSpline, PointsTakenAndDropped) {
  kestrine::testing::ScratchFolder dir(true);
  struct Case {
    const char* what;
    std::vector<Record> points;
    int32_t transform;
    int32_t status;
  };
  const float dummy = -99.0f;
  const Case cases[] = {
      {"two points", {{1, 1, {5}}, {8, 3, {6}}}, 0, -1010},
      {"three points", {{1, 1, {5}}, {8, 3, {6}}, {4, 9, {7}}}, 0, 0},
      {"third on the last node", {{1, 1, {5}}, {8, 3, {6}}, {19, 19, {7}}}, 0, 0},
      {"third beyond the grid", {{1, 1, {5}}, {8, 3, {6}}, {19.01, 5, {7}}}, 0, -1010},
      {"third near the dummy", {{1, 1, {5}}, {8, 3, {6}}, {4, 9, {dummy + 5e-7f}}}, 0, -1010},
      {"third far below", {{1, 1, {5}}, {8, 3, {6}}, {4, 9, {-2e30f}}}, 0, -1010},
      {"third not positive under logs", {{1, 1, {5}}, {8, 3, {6}}, {4, 9, {0}}}, 2, -1010},
      {"third not finite", {{1, 1, {5}}, {8, 3, {6}}, {NAN, 9, {3}}}, 0, -1010},
  };
  for (const Case& k : cases) {
    minc_test::write_records("d.bin", k.points, false);
    fs::remove("s.grd");
    SplineCall c;
    c.dummy = dummy;
    c.transform = k.transform;
    EXPECT_EQ(c.run(), k.status) << k.what;
    EXPECT_EQ(fs::exists("s.grd"), k.status == 0) << k.what;
  }
}

TEST(GriddingSpline, PlaneAndConstantComeBackAtEveryNode) {
  kestrine::testing::ScratchFolder dir(true);
  struct Case {
    int32_t n;  // nodes each way
    bool on_nodes, constant;
    double tolerance;  // relative to the range
  };
  // Points on nodes start the fit on the plane itself; scattered points seed the
  // coarsest level off it, which the sweeps then relax back.
  const Case cases[] = {{12, true, false, 1e-5},
                        {40, true, false, 1e-5},
                        {40, false, false, 2e-3},
                        {40, false, true, 1e-6}};
  for (const Case& k : cases) {
    std::vector<Record> pts = spline_plane_points(k.n - 1, k.n - 1, 4 * k.n);
    if (k.on_nodes)
      for (Record& r : pts) {
        r.x = std::round(r.x), r.y = std::round(r.y);
        r.values[0] = spline_plane(r.x, r.y);
      }
    if (k.constant)
      for (Record& r : pts) r.values[0] = 7.25f;
    minc_test::write_records("d.bin", pts, true);
    SplineCall c;
    c.nx = c.ny = k.n;
    c.xydouble = 1;
    ASSERT_EQ(c.run(), 0) << k.n;
    const auto g = read_grid("s.grd");
    ASSERT_EQ(g.header.ne, k.n);
    const float range = spline_plane(k.n - 1, 0) - spline_plane(0, k.n - 1);
    double worst = 0;
    for (int j = 0; j < k.n; ++j)
      for (int i = 0; i < k.n; ++i) {
        const float want = k.constant ? 7.25f : spline_plane(i, j);
        worst = std::max(worst, std::fabs(double(node(g, i, j)) - want));
      }
    EXPECT_LE(worst, k.tolerance * range) << k.n << " on nodes " << k.on_nodes;
    if (k.constant) {
      EXPECT_FLOAT_EQ(c.zmin, 7.25f);
      EXPECT_FLOAT_EQ(c.zmax, 7.25f);
    }
  }
}

TEST(GriddingSpline, OutputSpacing) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("d.bin", spline_plane_points(9, 9, 80), false);
  struct Case {
    double dxo;
    int32_t nxo;
    double written;  // cell of the written grid
  };
  // 0.4 does not divide the cell: three samples a cell are written, at a third.
  for (const Case& k : {Case{1, 10, 1}, Case{0.5, 19, 0.5}, Case{0.4, 28, 1.0 / 3}}) {
    SplineCall c;
    c.nx = c.ny = 10;
    c.dxo = k.dxo;
    c.dyo = 1;
    ASSERT_EQ(c.run(), 0) << k.dxo;
    EXPECT_EQ(c.nxo, k.nxo) << k.dxo;
    EXPECT_EQ(c.nyo, 10) << k.dxo;
    EXPECT_DOUBLE_EQ(c.dxo, k.written) << k.dxo;
    const auto g = read_grid("s.grd");
    ASSERT_EQ(g.header.ne, k.nxo);
    EXPECT_DOUBLE_EQ(g.header.de, k.written);
    EXPECT_EQ(fs::file_size("s.grd"), 512u + 4u * static_cast<size_t>(k.nxo) * 10u);
    for (int i = 0; i < k.nxo; ++i)
      EXPECT_NEAR(node(g, i, 4), spline_plane(i * k.written, 4), 1e-3) << k.dxo << " column " << i;
  }
}

TEST(GriddingSpline, BlankingAndLogValues) {
  kestrine::testing::ScratchFolder dir(true);
  // A block of data in the lower left quarter of a 30 x 30 grid, values positive.
  std::vector<Record> pts;
  for (int j = 0; j <= 10; ++j)
    for (int i = 0; i <= 10; ++i) pts.push_back({double(i), double(j), {std::exp(0.1f * i)}});
  minc_test::write_records("d.bin", pts, false);
  SplineCall c;
  c.nx = c.ny = 30;
  c.blank = 4;
  c.transform = 2;
  ASSERT_EQ(c.run(), 0);
  const auto g = read_grid("s.grd");
  EXPECT_NEAR(node(g, 5, 5), std::exp(0.5f), 1e-3);
  EXPECT_EQ(node(g, 25, 25), -1.0e32f);
  EXPECT_EQ(node(g, 20, 3), -1.0e32f);
  EXPECT_NEAR(node(g, 10, 10), std::exp(1.0f), 1e-3);
  // The range is that of the written (covered) nodes, in data units.
  EXPECT_GT(c.zmin, 0.0f);
  EXPECT_GE(c.zmax, node(g, 10, 10));
  EXPECT_LE(c.zmin, 1.0f);
}

TEST(GriddingSpline, AnglesAndTurnedFrames) {
  kestrine::testing::ScratchFolder dir(true);
  const fs::path temp = dir.path() / "tmp";
  fs::create_directory(temp);
  setenv("TEMP", temp.c_str(), 1);
  std::vector<Record> pts = spline_plane_points(19, 19, 300);
  pts.push_back({5.0e5, 7.0e5, {1.0f}});  // far off the grid: must not size the frame
  minc_test::write_records("d.bin", pts, false);
  SplineCall flat;
  ASSERT_EQ(flat.run(), 0);
  const auto reference = read_grid("s.grd");
  SplineCall tiny;
  tiny.angle = 0.05f;
  tiny.grid = "tiny.grd";
  ASSERT_EQ(tiny.run(), 0);
  EXPECT_EQ(read_grid("tiny.grd").values, reference.values);

  for (float angle : {30.0f, -200.0f, 200.0f}) {
    SplineCall c;
    c.angle = angle;
    ASSERT_EQ(c.run(), 0) << angle;
    const auto g = read_grid("s.grd");
    ASSERT_EQ(g.header.ne, 20);
    int checked = 0;
    for (int j = 2; j < 18; ++j)
      for (int i = 2; i < 18; ++i) {
        if (node(g, i, j) <= -1e30f) continue;
        EXPECT_NEAR(node(g, i, j), spline_plane(i, j), 0.05) << angle << " " << i << "," << j;
        ++checked;
      }
    EXPECT_GT(checked, 200) << angle;
  }
  EXPECT_TRUE(fs::is_empty(temp));
  EXPECT_FALSE(fs::exists("~mincrt.tmp"));

  // A failed write is reported, with no temporary grid left.
  SplineCall bad;
  bad.angle = 30;
  bad.grid = "missing/s.grd";
  EXPECT_LT(bad.run(), 0);
  EXPECT_TRUE(fs::is_empty(temp));
  unsetenv("TEMP");

  EXPECT_EQ(qel::minc::frame_turn(-200.0f).phi, 20.0f);
  EXPECT_EQ(qel::minc::frame_turn(200.0f).phi, -20.0f);
  EXPECT_FALSE(qel::minc::frame_turn(0.05f).rotated());
}

TEST(GriddingSpline, WorkStorageFailures) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("d.bin", spline_plane_points(19, 19, 60), false);
  // 22 x 22 positions: the counts take 968 bytes, the normal records 17424.
  struct Case {
    int64_t budget;
    int32_t status;
  };
  for (const Case& k : {Case{100, -1001}, Case{1000, -1002}}) {
    SplineCall c;
    c.zmin = 3, c.zmax = 4;
    {
      minc_test::BudgetScope budget(k.budget);
      EXPECT_EQ(c.run(), k.status) << k.budget;
    }
    EXPECT_FALSE(fs::exists("s.grd"));
    EXPECT_EQ(c.zmin, 3.0f);
  }
  SplineCall c;
  EXPECT_EQ(c.run(), 0);
}

}  // namespace
