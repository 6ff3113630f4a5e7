// Plane detrending of a grid: the fitted plane in its documented frame, the detrended and
// plane grids, the choice of fitting cells and the statuses of the exported routines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>

#include "gridproc/detrend/grid_detrend.h"
#include "../support/gridproc_detrend_test_util.h"
#include "qelmath/qel_detrend.h"

namespace {

namespace fs = std::filesystem;
using detrend_test::kDummy;
using detrend_test::Point;
using detrend_test::write_real_grid;
using gridfile_test::ScratchDir;
using resample_test::read_grid;

struct PlaneDetrendOutcome {
  int32_t status;
  float mean, a0, ax, ay;
};

PlaneDetrendOutcome run_plane(int32_t option, const fs::path& grid, const std::string& output,
                              float preset = 77.0f) {
  PlaneDetrendOutcome o{55, preset, preset, preset, preset};
  const std::string g = grid.string();
  GRID_DETREND_PLANE(&option, g.data(), static_cast<int32_t>(g.size()), output.data(),
                     static_cast<int32_t>(output.size()), &o.mean, &o.a0, &o.ax, &o.ay, &o.status);
  return o;
}

bool is_hole(int c, int r) { return (c == 2 && r == 1) || (c == 0 && r == 3); }

struct SenseCase {
  int32_t kx;
  double a0, ay;  // expected in the frame of that storage sense
};

// z = 2 + 0.5 x - 0.25 Y with Y the geographic northing from the south row; with rows
// stored from the north the frame's y runs the other way: y = (rows - r + 1) dy.
TEST(GridDetrendPlane, PlaneGridGivesItsPlaneZerosAndTheTrendGrid) {
  constexpr int ne = 6, nv = 5;
  constexpr double dx = 2.0, dy = 3.0;
  const SenseCase cases[] = {{1, 2.0, -0.25}, {-2, 2.0 - 0.25 * nv * dy, 0.25}};
  for (const SenseCase& sc : cases) {
    for (int32_t option : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "kx " << sc.kx << " option " << option);
      ScratchDir dir;
      write_real_grid(dir / "in.grd", ne, nv, sc.kx, dx, dy, [&](int c, int r) {
        return is_hole(c, r) ? kDummy : 2.0 + 0.5 * c * dx - 0.25 * r * dy;
      });
      const PlaneDetrendOutcome o =
          run_plane(option, dir / "in.grd", (dir / "area_QZtmp.grd").string());
      ASSERT_EQ(o.status, 0);
      EXPECT_NEAR(o.a0, sc.a0, 1e-5);
      EXPECT_NEAR(o.ax, 0.5, 1e-6);
      EXPECT_NEAR(o.ay, sc.ay, 1e-6);
      const auto out = read_grid(dir / "area_QZtmp.grd");
      const auto trend = read_grid(dir / "area_trend.grd");
      ASSERT_EQ(out.h.kx, sc.kx);
      double sum = 0;
      int valid = 0;
      for (int r = 0; r < nv; ++r) {
        for (int c = 0; c < ne; ++c) {
          const double z = 2.0 + 0.5 * c * dx - 0.25 * r * dy;
          if (is_hole(c, r)) {
            EXPECT_EQ(out.at(c, r), kDummy);
          } else {
            EXPECT_NEAR(out.at(c, r), 0.0, 2e-5) << c << "," << r;
            sum += z, ++valid;
          }
          EXPECT_NEAR(trend.at(c, r), z, 2e-5) << "trend " << c << "," << r;
        }
      }
      EXPECT_FLOAT_EQ(o.mean, static_cast<float>(sum / valid));
    }
  }
}

// Option 0 on a full rectangle: border cells only, corners twice; interior outliers do
// not move the plane, while option 1 takes them in.
TEST(GridDetrendPlane, RowAndColumnEndsFitTheBorderWithCornersTwice) {
  constexpr int ne = 7, nv = 5;
  ScratchDir dir;
  auto value = [](int c, int r) {
    const bool interior = c > 0 && c < ne - 1 && r > 0 && r < nv - 1;
    return interior ? 5000.0 + 37 * c * r : 10.0 + 3.0 * c - 2.0 * r + ((c * 7 + r * 3) % 5);
  };
  write_real_grid(dir / "in.grd", ne, nv, 1, 1.5, 2.5, value);
  std::vector<Point> border;
  auto add = [&](int c, int r) { border.push_back({c * 1.5, r * 2.5, value(c, r)}); };
  for (int r = 0; r < nv; ++r) add(0, r), add(ne - 1, r);
  for (int c = 0; c < ne; ++c) add(c, 0), add(c, nv - 1);
  const auto want = detrend_test::reference_plane(border);
  const PlaneDetrendOutcome o = run_plane(0, dir / "in.grd", "");
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(o.a0, want[0], 1e-4);
  EXPECT_NEAR(o.ax, want[1], 1e-5);
  EXPECT_NEAR(o.ay, want[2], 1e-5);
  const PlaneDetrendOutcome all = run_plane(1, dir / "in.grd", "");
  EXPECT_GT(std::fabs(all.a0 - o.a0), 100.0f);
}

struct SingularCase {
  const char* name;
  std::function<bool(int, int)> valid;
  float mean;
};

// Points that span no plane give the mean and no slope.
TEST(GridDetrendPlane, PointsWithoutAPlaneGiveTheMean) {
  auto z = [](int c, int r) { return 10.0 + c + 4.0 * r; };
  const SingularCase cases[] = {
      {"single row", [](int, int r) { return r == 2; }, 10.0f + 2.0f + 8.0f},
      {"single cell", [](int c, int r) { return c == 3 && r == 1; }, 17.0f},
  };
  for (const SingularCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    ScratchDir dir;
    write_real_grid(dir / "in.grd", 5, 4, 1, 1.0, 1.0,
                    [&](int c, int r) { return sc.valid(c, r) ? z(c, r) : kDummy; });
    const PlaneDetrendOutcome o = run_plane(1, dir / "in.grd", "");
    ASSERT_EQ(o.status, 0);
    EXPECT_FLOAT_EQ(o.mean, sc.mean);
    EXPECT_FLOAT_EQ(o.a0, sc.mean);
    EXPECT_EQ(o.ax, 0.0f);
    EXPECT_EQ(o.ay, 0.0f);
  }
}

// Tiny cells still give a well-posed plane: the singularity test is relative.
TEST(GridDetrendPlane, SmallCellsStillFitThePlane) {
  ScratchDir dir;
  constexpr double d = 1e-4;
  write_real_grid(dir / "in.grd", 10, 10, 1, d, d,
                  [&](int c, int r) { return 5.0 + 300.0 * c * d + 200.0 * r * d; });
  const PlaneDetrendOutcome o = run_plane(1, dir / "in.grd", "");
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(o.a0, 5.0, 1e-5);
  EXPECT_NEAR(o.ax, 300.0, 1e-2);
  EXPECT_NEAR(o.ay, 200.0, 1e-2);
}

// The mean of many values near 10050 stays exact (a single-precision running sum drifts).
TEST(GridDetrendPlane, MeanOfManyCellsIsExact) {
  ScratchDir dir;
  write_real_grid(dir / "in.grd", 1000, 1000, 1, 1.0, 1.0,
                  [](int c, int r) { return (c + r) % 2 == 0 ? 10050.0 : 10051.0; });
  const PlaneDetrendOutcome o = run_plane(1, dir / "in.grd", "");
  ASSERT_EQ(o.status, 0);
  EXPECT_FLOAT_EQ(o.mean, 10050.5f);
}

size_t files_in(const ScratchDir& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++n;
  return n;
}

TEST(GridDetrendPlane, EmptyOutputNameWritesNothing) {
  ScratchDir dir;
  write_real_grid(dir / "in.grd", 4, 3, 1, 1.0, 1.0, [](int c, int r) { return 1.0 + c + r; });
  std::string out;
  const PlaneDetrendOutcome o = run_plane(1, dir / "in.grd", out);
  EXPECT_EQ(o.status, 0);
  EXPECT_NEAR(o.a0, 1.0, 1e-6);
  EXPECT_NEAR(o.ax, 1.0, 1e-6);
  EXPECT_EQ(files_in(dir), 1u);
  // A blank name is no name either.
  EXPECT_EQ(run_plane(1, dir / "in.grd", "    ").status, 0);
  EXPECT_EQ(files_in(dir), 1u);
}

struct StatusCase {
  const char* name;
  const char* input;   // name in the scratch folder
  const char* output;  // ditto; "" none
  int32_t status;
  bool keeps_preset;  // mean and coefficients untouched
};

TEST(GridDetrendPlane, FailuresReportTheirStatusAndLeaveNoFile) {
  const StatusCase cases[] = {
      {"missing input", "none.grd", "out.grd", -999, true},
      {"output folder missing", "in.grd", "no/such/out.grd", -998, true},
      {"output is the input", "in.grd", "in.grd", -998, true},
      {"trend name is the input", "x_trend.grd", "x.grd", -997, true},
      {"no valid cell", "empty.grd", "out.grd", -1, false},
      {"two-byte grid", "short.grd", "out.grd", -996, true},
      {"text grid", "ascii.asc", "out.grd", -996, true},
  };
  for (const StatusCase& sc : cases) {
    SCOPED_TRACE(sc.name);
    ScratchDir dir;
    auto plane = [](int c, int r) { return 1.0 + c + r; };
    write_real_grid(dir / "in.grd", 4, 3, 1, 1.0, 1.0, plane);
    write_real_grid(dir / "x_trend.grd", 4, 3, 1, 1.0, 1.0, plane);
    write_real_grid(dir / "empty.grd", 4, 3, -2, 1.0, 1.0, [](int, int) { return kDummy; });
    qel::geosoft::Header h2 = gridfile_test::real_header(4, 3);
    h2.sf = 1;
    resample_test::write_formula_grid<int16_t>(dir / "short.grd", h2, plane);
    gridfile_test::write_bytes(dir / "ascii.asc", [] {
      const std::string t =
          "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -9999\n1 2\n3 4\n";
      return std::vector<uint8_t>(t.begin(), t.end());
    }());
    const size_t before = files_in(dir);
    const PlaneDetrendOutcome o = run_plane(1, dir / sc.input, (dir / sc.output).string());
    EXPECT_EQ(o.status, sc.status);
    EXPECT_EQ(files_in(dir), before);
    if (sc.keeps_preset) {
      EXPECT_EQ(o.mean, 77.0f);
    } else {
      EXPECT_EQ(o.mean, 0.0f);
    }
    EXPECT_EQ(o.a0, 77.0f);
    EXPECT_EQ(o.ax, 77.0f);
    EXPECT_EQ(o.ay, 77.0f);
  }
}

// GRID_DETREND fits the row and column ends and a read-only input is enough.
TEST(GridDetrendPlane, DetrendFitsEndsFromAReadOnlyInput) {
  ScratchDir dir;
  write_real_grid(dir / "in.grd", 5, 4, 1, 1.0, 1.0,
                  [](int c, int r) { return (c == 2 && r == 2) ? 900.0 : 3.0 + 2.0 * c + r; });
  fs::permissions(dir / "in.grd", fs::perms::owner_read | fs::perms::group_read);
  const std::string g = (dir / "in.grd").string(), out = (dir / "d.grd").string();
  PlaneDetrendOutcome o{55, 0, 0, 0, 0};
  GRID_DETREND(g.data(), static_cast<int32_t>(g.size()), out.data(),
               static_cast<int32_t>(out.size()), &o.mean, &o.a0, &o.ax, &o.ay, &o.status);
  ASSERT_EQ(o.status, 0);
  EXPECT_NEAR(o.a0, 3.0, 1e-5);
  EXPECT_NEAR(o.ax, 2.0, 1e-6);
  EXPECT_NEAR(o.ay, 1.0, 1e-6);
  EXPECT_NEAR(read_grid(dir / "d.grd").at(2, 2), 900.0 - 3.0 - 4.0 - 2.0, 1e-4);
  EXPECT_TRUE(fs::exists(dir / "d_trend.grd"));
}

}  // namespace
