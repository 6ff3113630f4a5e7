// Minimum-curvature gridding end to end: argument checks, names and log, the parameter
// file, surfaces reproduced, rotated frames and panels.
#include <cstdlib>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "../support/gridding_test_util.h"
#include "gridio/file_names.h"
#include "../support/minc_test_util.h"
#include "numerics/min_curvature/min_curvature_driver.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using gridding_test::MincCall;
using gridding_test::read_grid;
using minc_test::Record;

float plane(double x, double y) { return static_cast<float>(2.0 * x + 3.0 * y + 5.0); }

// Points scattered over [0, w] x [0, h] with values of the plane.
std::vector<Record> plane_points(double w, double h, int n, unsigned seed = 7) {
  return minc_test::random_records(w, h, n, seed, plane);
}

std::string read_text(const fs::path& p) { return kestrine::testing::file_bytes(p); }

// The temporary folder of one test alone, so that temporary grids of tests running
// beside it are not counted.
class PrivateTemp {
 public:
  explicit PrivateTemp(const fs::path& dir) {
    const char* old = std::getenv("TEMP");
    had_ = old != nullptr;
    if (had_) old_ = old;
    fs::create_directories(dir);
    setenv("TEMP", dir.c_str(), 1);
  }
  ~PrivateTemp() {
    if (had_)
      setenv("TEMP", old_.c_str(), 1);
    else
      unsetenv("TEMP");
  }

 private:
  bool had_ = false;
  std::string old_;
};

size_t temp_grids() {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(qel::temp_folder()))
    if (e.path().filename().string().rfind("~mincrt", 0) == 0) ++n;
  return n;
}

TEST(GriddingMinc, ArgumentChecksInOrderWithoutLog) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("data.bin", plane_points(19, 19, 50), false);
  struct Case {
    const char* what;
    void (*change)(MincCall&);
    int32_t status;
  };
  const Case cases[] = {
      {"nx 0", [](MincCall& c) { c.nx = 0; }, -5},
      {"ny 0", [](MincCall& c) { c.ny = 0; }, -6},
      {"dx 0", [](MincCall& c) { c.dx = 0; }, -7},
      {"dy 0", [](MincCall& c) { c.dy = 0; }, -8},
      {"valcol past nval", [](MincCall& c) { c.valcol = 2; }, -9},
      {"nval 0", [](MincCall& c) { c.nval = 0; }, -9},
      {"nx before dx", [](MincCall& c) { c.nx = 0, c.dx = 0; }, -5},
      {"empty data name", [](MincCall& c) { c.data = "   "; }, -1000},
  };
  for (const Case& k : cases) {
    MincCall c;
    k.change(c);
    EXPECT_EQ(c.run(), k.status) << k.what;
    EXPECT_FALSE(fs::exists("out_minc.log")) << k.what;
    EXPECT_FALSE(fs::exists("minc.log")) << k.what;
    EXPECT_FALSE(fs::exists("out.grd")) << k.what;
  }
}

TEST(GriddingMinc, PlaneComesBackAtEveryNodeAndRunsRepeatExactly) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("data.bin", plane_points(19, 19, 120), false);
  MincCall c;
  c.grid = "./out.grd";
  ASSERT_EQ(c.run(), 0);
  const auto g = read_grid("out.grd");
  ASSERT_EQ(g.header.ne, 20);
  ASSERT_EQ(g.header.nv, 20);
  EXPECT_EQ(fs::file_size("out.grd"), 512u + 400u * 4u);
  const float range = plane(19, 19) - plane(0, 0);
  float lo = 1e30f, hi = -1e30f;
  for (int j = 0; j < 20; ++j)
    for (int i = 0; i < 20; ++i) {
      const float v = g.values[static_cast<size_t>(j) * 20 + i];
      EXPECT_NEAR(v, plane(i, j), 1e-3 * range) << i << "," << j;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  EXPECT_EQ(c.zmin, lo);
  EXPECT_EQ(c.zmax, hi);
  EXPECT_EQ(g.header.zmin, lo);

  const std::string first = read_text("out.grd");
  MincCall again;
  again.grid = "./out.grd";
  ASSERT_EQ(again.run(), 0);
  EXPECT_EQ(read_text("out.grd"), first);

  const std::string log = read_text("out_minc.log");
  EXPECT_NE(log.find(" tier  sect      init err       end err    #iterations"), std::string::npos);
  EXPECT_NE(log.find(" null data        -0.100E+33\n"), std::string::npos);
  EXPECT_NE(log.find(" Search radius (cells)     1\n"), std::string::npos);
  EXPECT_NE(log.find(" Number of data          120\n"), std::string::npos);
}

TEST(GriddingMinc, DataOnNodesAreHonoured) {
  kestrine::testing::ScratchFolder dir(true);
  std::vector<Record> pts;
  for (int j = 0; j < 12; j += 3)
    for (int i = 0; i < 12; i += 3)
      pts.push_back({double(i), double(j), {float((i * 7 + j * 13) % 17)}});
  minc_test::write_records("data.bin", pts, false);
  MincCall c;
  c.nx = c.ny = 12;
  ASSERT_EQ(c.run(), 0);
  const auto g = read_grid("out.grd");
  for (const Record& r : pts)
    EXPECT_NEAR(g.values[static_cast<size_t>(r.y) * 12 + static_cast<size_t>(r.x)], r.values[0],
                1e-3)
        << r.x << "," << r.y;
}

TEST(GriddingMinc, NamesOfGridAndLog) {
  kestrine::testing::ScratchFolder dir(true);
  fs::create_directory("sub");
  minc_test::write_records("data.bin", plane_points(19, 19, 60), false);
  struct Case {
    std::string grid;
    const char* grid_written;
    std::string log;  // beside the grid
  };
  const std::string with_nul = std::string("a.grd") + '\0' + "junk";
  const std::string absolute = (fs::current_path() / "sub" / "d.grd").string();
  const Case cases[] = {
      {"x", "outfile.grd", "minc.log"},
      {"sub/b.grd", "sub/b.grd", "sub/b_minc.log"},
      // On this system a backslash is part of the name: log and grid share its start.
      {"sub\\c.grd", nullptr, "sub\\c_minc.log"},
      {"sub/~tmp.grd", "sub/~tmp.grd", "sub/minc.log"},
      {with_nul, "a.grd", "minc.log"},
      {absolute, "sub/d.grd", (fs::current_path() / "sub" / "d_minc.log").string()},
  };
  for (const Case& k : cases) {
    fs::remove("minc.log");
    fs::remove("sub/minc.log");
    MincCall c;
    c.grid = k.grid;
    const int32_t st = c.run();
    if (k.grid_written != nullptr) {
      EXPECT_EQ(st, 0) << k.grid;
      EXPECT_TRUE(fs::exists(k.grid_written)) << k.grid;
    }
    EXPECT_TRUE(fs::exists(k.log)) << k.grid;
  }
  // Nothing lands in the current folder for a grid elsewhere.
  EXPECT_FALSE(fs::exists("b_minc.log"));
  EXPECT_FALSE(fs::exists("d_minc.log"));
}

TEST(GriddingMinc, ParameterFileReplacesOnlyClearDifferences) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("data.bin", plane_points(19, 19, 60), false);
  struct Case {
    const char* pars;
    int32_t status;
    double x0;
    int32_t nx;
    const char* line;  // expected in the log, or nullptr for no shifted line
  };
  const Case cases[] = {
      {"0.05 0 1 1 20 20 0\ntext\n1 2\n1 2 3 4\n", 0, 0.0, 20, nullptr},
      {"0.2, 0, 1, 1, 20, 20, 0\ntext\n1 2\n1 2 3 4\n", 0, 0.2, 20,
       " x origin shifted       0.0000      0.2000\n"},
      {"0 0 1 1\n 18 20 0\ntext\n1 2\n1 2 3 4\n", 0, 0.0, 18,
       " x cells shifted           20          18\n"},
      {"0 0 0 1 20 20 0\ntext\n1 2\n1 2 3 4\n", -7, 0.0, 20, " x cell shifted "},
      {"0 0 1 1 20\n", -4, 0.0, 20, nullptr},
      {"0 0 one 1 20 20 0\ntext\n1 2\n1 2 3 4\n", -4, 0.0, 20, nullptr},
  };
  for (const Case& k : cases) {
    std::ofstream("minc_pars.dat", std::ios::trunc) << k.pars;
    MincCall c;
    EXPECT_EQ(c.run(), k.status) << k.pars;
    EXPECT_DOUBLE_EQ(c.x0, k.x0) << k.pars;
    EXPECT_EQ(c.nx, k.nx) << k.pars;
    const std::string text = read_text("minc.log");
    EXPECT_NE(text.find(" read par file "), std::string::npos) << k.pars;
    if (k.line != nullptr)
      EXPECT_NE(text.find(k.line), std::string::npos) << k.pars << text;
    else
      EXPECT_EQ(text.find("shifted"), std::string::npos) << k.pars;
  }
}

TEST(GriddingMinc, SinglePrecisionEntryReturnsOnlyCountsAndRadius) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("data.bin", plane_points(19, 19, 60), false);
  std::ofstream("minc_pars.dat") << "0.5 0 1 1 18 19 3.5\nt\n1 2\n1 2 3 4\n";
  const std::string grid = "out.grd", data = "data.bin";
  float x0 = 0, y0 = 0, dx = 1, dy = 1, radius = 0, dummy = -1e32f, zmin = 0, zmax = 0, angle = 0;
  int32_t nx = 20, ny = 20, valcol = 1, nval = 1, transform = 0, roworder = 1, status = 0;
  MINC(grid.data(), 7, &x0, &y0, &dx, &dy, &nx, &ny, &radius, data.data(), 8, &valcol, &dummy,
       &nval, &transform, &roworder, &zmin, &zmax, &angle, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(x0, 0.0f);
  EXPECT_EQ(nx, 18);
  EXPECT_EQ(ny, 19);
  EXPECT_EQ(radius, 3.5f);
  const auto g = read_grid("out.grd");
  EXPECT_EQ(g.header.ne, 18);
  EXPECT_DOUBLE_EQ(g.header.x0, 0.5);
}

TEST(GriddingMinc, RotatedFramesComeBackOnTheCallersLattice) {
  kestrine::testing::ScratchFolder dir(true);
  PrivateTemp temp(dir.path() / "tmp");
  minc_test::write_records("data.bin", plane_points(19, 19, 200), false);
  const size_t temps_before = temp_grids();
  for (float angle : {180.0f, 30.0f, -45.0f}) {
    MincCall c;
    c.angle = angle;
    ASSERT_EQ(c.run(), 0) << angle;
    const auto g = read_grid("out.grd");
    ASSERT_EQ(g.header.ne, 20);
    const float range = plane(19, 19) - plane(0, 0);
    int checked = 0;
    for (int j = 2; j < 18; ++j)
      for (int i = 2; i < 18; ++i) {
        const float v = g.values[static_cast<size_t>(j) * 20 + i];
        if (v <= -1e30f) continue;
        EXPECT_NEAR(v, plane(i, j), 2e-3 * range) << angle << " " << i << "," << j;
        ++checked;
      }
    EXPECT_GT(checked, 200) << angle;
  }
  EXPECT_EQ(temp_grids(), temps_before);
  EXPECT_FALSE(fs::exists("~mincrt.tmp"));
}

TEST(GriddingMinc, FailedRotatedWriteIsReportedAndLeavesNoTemporaryGrid) {
  kestrine::testing::ScratchFolder dir(true);
  PrivateTemp temp(dir.path() / "tmp");
  minc_test::write_records("data.bin", plane_points(19, 19, 80), false);
  // A stale grid of the old fixed name must not be taken for the result.
  std::ofstream("~mincrt.tmp") << "stale";
  const size_t temps_before = temp_grids();
  MincCall c;
  c.angle = 30.0f;
  c.grid = "missing_folder/out.grd";
  EXPECT_LT(c.run(), 0);
  EXPECT_FALSE(fs::exists("missing_folder/out.grd"));
  EXPECT_EQ(temp_grids(), temps_before);
}

TEST(GriddingMinc, TinyAnglesAreUnrotated) {
  EXPECT_EQ(qel::minc::frame_angle(360.0f), 0.0f);
  EXPECT_EQ(qel::minc::frame_angle(180.0f), -180.0f + 0.0f);
  EXPECT_FALSE(qel::minc::is_rotated(qel::minc::frame_angle(0.05f)));
  EXPECT_FALSE(qel::minc::is_rotated(qel::minc::frame_angle(360.0f)));
  EXPECT_TRUE(qel::minc::is_rotated(qel::minc::frame_angle(180.0f)));
  EXPECT_FLOAT_EQ(qel::minc::frame_angle(270.0f), -90.0f);
}

TEST(GriddingMinc, RadiusInCells) {
  struct Case {
    float radius;
    int32_t R;
  };
  // Cells of 3 x 4: the diagonal is 5.
  const Case cases[] = {{0, 1}, {-3, 1}, {2.4f, 1}, {2.5f, 2}, {10, 3}, {61, 1}};
  for (const Case& k : cases)
    EXPECT_EQ(qel::minc::radius_cells(k.radius, 3, 4, 20, 20), k.R) << k.radius;
}

TEST(GriddingMinc, NoUsableDataAndEmptyRotatedExtent) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("neg.bin", {{1, 1, {-1.0f}}, {5, 5, {0.0f}}, {9, 2, {-3.0f}}}, false);
  MincCall c;
  c.data = "neg.bin";
  c.transform = 2;
  EXPECT_EQ(c.run(), -1002);
  EXPECT_FALSE(fs::exists("out.grd"));
  MincCall r;
  r.data = "neg.bin";
  r.transform = 2;
  r.angle = 30;
  EXPECT_EQ(r.run(), -1000);
  MincCall missing;
  missing.data = "nothing.bin";
  EXPECT_LT(missing.run(), 0);
}

TEST(GriddingMinc, SweepLimitFromStatus) {
  kestrine::testing::ScratchFolder dir(true);
  minc_test::write_records("data.bin", plane_points(19, 19, 40), false);
  struct Case {
    int32_t status;
    int32_t most;
  };
  for (const Case& k : {Case{100, 100}, Case{31, 512}, Case{0, 512}, Case{40, 40}}) {
    MincCall c;
    c.status = k.status;
    ASSERT_EQ(c.run(), 0);
    std::istringstream log(read_text("minc.log"));
    std::string line;
    int32_t sweeps = -1;
    while (std::getline(log, line))
      if (line.size() > 40 && line.rfind(" tier", 0) != 0 && line.find('E') != std::string::npos &&
          line.rfind("    1", 0) == 0)
        sweeps = std::stoi(line.substr(42, 3));
    ASSERT_GE(sweeps, 0) << k.status;
    EXPECT_LE(sweeps, k.most) << k.status;
  }
}

}  // namespace
