// The grid stitch end to end: two grids cut from one surface, one of them shifted, are
// stitched back into the surface; failures leave no output and no work file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gridio/header_reader.h"
#include "../support/gridresample_test_util.h"
#include "qelmath/qel_gridstitch.h"
#include "stitching/grid_stitch.h"

namespace {

namespace fs = std::filesystem;
using resample_test::Grid;

constexpr double kShift = 25.0;  // added to grid 2

double surface(double x, double y) { return 100.0 + 0.3 * x + 0.2 * y + 0.01 * x * y; }

// Grid 1 holds rows 0..22 of the surface, grid 2 rows 18..40 plus the shift; both 41
// columns of unit cells from x = 0. The mesh is the surface's 41 x 41 cells; the line runs
// west to east along y = 20, so grid 1 lies on its right.
class GridStitchRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TEMP");
    had_temp_ = old != nullptr;
    if (had_temp_) old_temp_ = old;
    fs::create_directories(dir_ / "tmp");
    setenv("TEMP", (dir_ / "tmp").c_str(), 1);
    write_part(dir_ / "g1.grd", 0, 23, 0.0, grid1_rows_);
    write_part(dir_ / "g2.grd", 18, 23, kShift, 41);
  }
  void TearDown() override {
    if (had_temp_)
      setenv("TEMP", old_temp_.c_str(), 1);
    else
      unsetenv("TEMP");
  }

  void write_part(const fs::path& p, int first_row, int rows, double shift, int valid_to) {
    qel::geosoft::Header h = gridfile_test::real_header(41, rows);
    h.y0 = first_row;
    resample_test::write_formula_grid<float>(p, h, [&](int c, int r) {
      const int y = first_row + r;
      return y <= valid_to ? surface(c, y) + shift : qel::DUMMY_R4;
    });
  }

  qel::stitch::InputGrid input(const std::string& name) {
    qel::stitch::InputGrid g;
    g.file = (dir_ / name).string();
    qel::gridio::GridHeader h;
    EXPECT_EQ(qel::gridio::read_grid_header(g.file, h), 0);
    g.ihdr = h.ihdr;
    g.dhdr = h.dhdr;
    return g;
  }

  qel::stitch::StitchRequest request(int32_t mode, float smoothing) {
    qel::stitch::StitchRequest q;
    q.base = (dir_ / "joined.grd").string();
    q.grid1 = input("g1.grd");
    q.grid2 = input("g2.grd");
    q.smoothing = smoothing;
    q.mode = mode;
    q.feather = 3.0f;
    q.margin = 3.0f;
    q.x = {0.0, 40.0};
    q.y = {20.0, 20.0};
    q.output = (dir_ / "joined.grd").string();
    q.mesh = {0.0, 40.0, 1.0, 41, 0.0, 40.0, 1.0, 41};
    return q;
  }

  // Files the call left in the scratch folder and the temporary folder.
  std::vector<std::string> files_left() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  kestrine::testing::ScratchFolder dir_;
  int grid1_rows_ = 22;  // the last row of grid 1 that holds values
  bool had_temp_ = false;
  std::string old_temp_;
};

// The level shift as the mismatch table shows it: grid 2 + s against grid 1.
double mean_levelled_difference(const fs::path& table) {
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);
  double sum = 0.0;
  int n = 0;
  while (std::getline(in, line)) sum += std::stod(line.substr(50, 12)), ++n;
  return n > 0 ? sum / n : 1e9;
}

TEST_F(GridStitchRun, LevelledGridRejoinsTheSurface) {
  struct Case {
    const char* what;
    int32_t mode;
    float smoothing;
  };
  const Case cases[] = {
      {"shift alone", 1, 0.0f},
      {"shift and correction surface", 1, 4.0f},
  };
  for (const Case& k : cases) {
    auto q = request(k.mode, k.smoothing);
    ASSERT_EQ(qel::stitch::stitch_grids(q), 0) << k.what;
    // The header reader sees a 41 x 41 grid of single reals from byte 513.
    qel::gridio::GridHeader h;
    ASSERT_EQ(qel::gridio::read_grid_header(q.output, h), 0) << k.what;
    EXPECT_EQ(h.ihdr[qel::ih::NX], 41);
    EXPECT_EQ(h.ihdr[qel::ih::NY], 41);
    EXPECT_EQ(h.ihdr[qel::ih::DATA_OFFSET], 512);
    EXPECT_EQ(fs::file_size(q.output), 512u + 41u * 41u * 4u);
    const Grid out = resample_test::read_grid(q.output);
    float zmin = 1e30f, zmax = -1e30f;
    for (int r = 0; r <= 40; ++r)
      for (int c = 0; c <= 40; ++c) {
        const float v = out.at(c, r);
        EXPECT_NEAR(v, surface(c, r), 2e-4 * std::fabs(surface(c, r)))
            << k.what << " at " << c << ", " << r;
        zmin = std::min(zmin, v), zmax = std::max(zmax, v);
      }
    EXPECT_EQ(out.h.zmin, zmin) << k.what;
    EXPECT_EQ(out.h.zmax, zmax) << k.what;
    // s = -25: grid 2 + s meets grid 1 along the line.
    const fs::path table = dir_ / "joined_mismatch.dat";
    EXPECT_NEAR(mean_levelled_difference(table), 0.0, 1e-3) << k.what;
    const fs::path correction = dir_ / "joined_stitch_grid_smooth.grd";
    EXPECT_EQ(fs::exists(correction), k.smoothing > 0.0f) << k.what;
    if (k.smoothing > 0.0f) {
      // The window grown to grid 2's extent: y from 14 to 40, every column.
      const Grid c = resample_test::read_grid(correction);
      EXPECT_EQ(c.h.ne, 41);
      EXPECT_EQ(c.h.nv, 27);
      EXPECT_DOUBLE_EQ(c.h.y0, 14.0);
      EXPECT_DOUBLE_EQ(c.h.x0, 0.0);
      EXPECT_NEAR(c.at(20, 10), 0.0f, 1e-3);
    }
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << k.what;
    fs::remove(correction);
  }
}

TEST_F(GridStitchRun, ShiftAloneLeavesAStepAtTheWindowEdge) {
  // MODE 0 lowers grid 1 by s inside the window (y 14 and up) and leaves it as it stands
  // below, so grid 1 rises by 25 at the window's southern edge.
  auto q = request(0, 0.0f);
  ASSERT_EQ(qel::stitch::stitch_grids(q), 0);
  const Grid out = resample_test::read_grid(q.output);
  EXPECT_NEAR(out.at(10, 13), surface(10, 13), 1e-3);
  EXPECT_NEAR(out.at(10, 14), surface(10, 14) + kShift, 1e-3);
  EXPECT_NEAR(out.at(10, 18), surface(10, 18) + kShift, 1e-3);
  EXPECT_NEAR(out.at(10, 30), surface(10, 30) + kShift, 1e-3);  // grid 2 as it stands
}

TEST_F(GridStitchRun, ClosedLineGainsAPointInTheCallersArrays) {
  auto g1 = input("g1.grd"), g2 = input("g2.grd");
  // A ring round the overlap whose last point lies half a cell from its first.
  double x[6] = {2, 38, 38, 2, 2.5, 0};
  double y[6] = {20, 20, 30, 30, 20, 0};
  int32_t n = 5, mode = 1, nx = 41, ny = 41, status = 99;
  const float smooth = 0.0f, feather = 3.0f, margin = 3.0f;
  const double x0 = 0, x1 = 40, dx = 1, y0 = 0, y1 = 40, dy = 1;
  const std::string base = (dir_ / "ring").string(), out = (dir_ / "ring.grd").string();
  GRIDSTITCH(base.data(), static_cast<int32_t>(base.size()), g1.file.data(),
             static_cast<int32_t>(g1.file.size()), g1.ihdr.data(), g1.dhdr.data(), g2.file.data(),
             static_cast<int32_t>(g2.file.size()), g2.ihdr.data(), g2.dhdr.data(), &smooth, &mode,
             &feather, &margin, &n, x, y, out.data(), static_cast<int32_t>(out.size()), &x0, &x1,
             &dx, &nx, &y0, &y1, &dy, &ny, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(x[5], 38.0);
  EXPECT_EQ(y[5], 20.0);
  EXPECT_TRUE(fs::exists(dir_ / "ring_mismatch.dat"));
}

TEST_F(GridStitchRun, FailuresLeaveNothingBehind) {
  using Edit = std::function<void(qel::stitch::StitchRequest&)>;
  struct Case {
    const char* what;
    Edit edit;
  };
  const Case cases[] = {
      {"reach below two cells", [](auto& q) { q.feather = 0.5f, q.margin = 1.0f; }},
      {"line east of the mesh",
       [](auto& q) {
         q.x = {60, 90};
       }},
      {"line west of the mesh",
       [](auto& q) {
         q.x = {-90, -60};
       }},
      {"line north of the mesh",
       [](auto& q) {
         q.y = {60, 60};
       }},
      {"line south of the mesh",
       [](auto& q) {
         q.y = {-60, -60};
       }},
      {"window lower than the band",
       [](auto& q) {
         q.feather = 12.0f, q.mesh.y1 = 8.0, q.y = {4, 4};
       }},
      {"a single point", [](auto& q) { q.x = {10}, q.y = {20}; }},
      {"three resampling steps",
       [](auto& q) {
         q.x = {10, 12};
       }},
      {"nine compared points",
       [](auto& q) {
         q.x = {10, 18};
       }},
      {"grids that do not overlap in the band",
       [](auto& q) {
         q.y = {30, 30};
       }},
      {"band of no width", [](auto& q) { q.feather = 0.0f, q.margin = 6.0f; }},
      {"missing input", [](auto& q) { q.grid2.file += ".gone"; }},
      {"output naming an input", [](auto& q) { q.output = q.grid1.file; }},
  };
  for (const Case& k : cases) {
    const auto before = files_left();
    auto q = request(1, 0.0f);
    k.edit(q);
    EXPECT_EQ(qel::stitch::stitch_grids(q), -1) << k.what;
    EXPECT_EQ(files_left(), before) << k.what;
  }
  // Ten compared points are enough.
  auto q = request(1, 0.0f);
  q.x = {10, 19};
  EXPECT_EQ(qel::stitch::stitch_grids(q), 0);
}

TEST_F(GridStitchRun, OutputReplacesALongerFileWhole) {
  {
    std::ofstream old(dir_ / "joined.grd", std::ios::binary);
    old << std::string(100000, 'x');
  }
  auto q = request(1, 0.0f);
  ASSERT_EQ(qel::stitch::stitch_grids(q), 0);
  EXPECT_EQ(fs::file_size(q.output), 512u + 41u * 41u * 4u);
}

}  // namespace
