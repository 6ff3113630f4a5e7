// Grid draping: the input resampled on a new mesh, each column shifted by the spline
// through the profile points.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gridops/resample_support.h"
#include "../support/gridresample_test_util.h"
#include "qelmath/qel_gridresample.h"
#include "render/resample/grid_drape.h"

namespace {

namespace fs = std::filesystem;

using gridfile_test::ScratchDir;
using resample_test::Budget;
using resample_test::read_bytes;
using resample_test::read_grid;

// Input of 5 x 4 nodes at x = 0..4, y = 0..3 holding the plane 2x + 3y + 1.
double drape_plane(int c, int r) { return 2.0 * c + 3.0 * r + 1.0; }

void write_plane(const fs::path& p, int32_t kx = 1) {
  resample_test::write_formula_grid<float>(p, gridfile_test::real_header(5, 4, kx), drape_plane);
}

qel::DrapeMesh input_mesh() { return {1, 1.0, 1.0, 0.0, 0.0, 5, 4}; }

int32_t drape(const std::string& in, const std::string& out, const qel::DrapeMesh& mesh,
              std::vector<double> px, std::vector<double> py, double xshift = 0.0,
              double yshift = 0.0) {
  return qel::drape_grid(in, out, mesh, px, py, xshift, yshift);
}

TEST(GridDrape, FlatZeroProfileOnTheInputMeshGivesTheInput) {
  ScratchDir dir;
  write_plane(dir / "in.grd", -2);
  ASSERT_EQ(drape("in.grd", "out.grd", input_mesh(), {0, 100}, {0, 0}), 0);
  const auto g = read_grid(dir / "out.grd");
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g.at(c, r), drape_plane(c, r)) << c << "," << r;
}

struct ProfileCase {
  const char* what;
  std::vector<double> px, py;
  double x, y;      // output node
  double xshift;    // moves where the input is sampled, not where f is evaluated
  double expected;  // -1.0E32 for a dummy
};

TEST(GridDrape, ColumnsShiftByTheProfile) {
  // Each output node is a one-node mesh, so the value is the input's at (x, y - f(x)).
  const ProfileCase cases[] = {
      {"flat 10: y - 10 on a node", {0, 100}, {10, 10}, 1.0, 12.0, 0.0, drape_plane(1, 2)},
      {"flat 10: less than a cell below the south row is extrapolated",
       {0, 100},
       {10, 10},
       1.0,
       9.5,
       0.0,
       2.0 + 3.0 * -0.5 + 1.0},
      {"flat 10: a cell or more below the south row is a dummy",
       {0, 100},
       {10, 10},
       1.0,
       9.0,
       0.0,
       -1.0E32},
      {"three points give the parabola: f(5) = 7.5",
       {0, 10, 20},
       {0, 10, 0},
       5.0,
       9.0,
       -2.0,
       2.0 * 3 + 3.0 * 1.5 + 1.0},
      {"beyond the last point the profile stays at its end value",
       {0, 100},
       {0, 2},
       150.0,
       3.0,
       -146.0,
       drape_plane(4, 1)},
  };
  for (const ProfileCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    ScratchDir dir;
    write_plane(dir / "in.grd");
    const qel::DrapeMesh node{1, 1.0, 1.0, pc.x, pc.y, 1, 1};
    ASSERT_EQ(drape("in.grd", "out.grd", node, pc.px, pc.py, pc.xshift), 0);
    EXPECT_FLOAT_EQ(read_grid(dir / "out.grd").at(0, 0), static_cast<float>(pc.expected));
  }
}

TEST(GridDrape, ProfileIsEvaluatedAtTheOutputXAndShiftsMoveTheSampling) {
  ScratchDir dir;
  write_plane(dir / "in.grd");
  // Profile 0 up to x = 100, rising to 2 at x = 150: an output column at x = 150 with
  // XSHIFT -148 samples the input at x = 2, shifted by f(150) = 2, not by f(2) = 0.
  const qel::DrapeMesh node{1, 1.0, 1.0, 150.0, 3.0, 1, 1};
  ASSERT_EQ(drape("in.grd", "out.grd", node, {0, 100, 150}, {0, 0, 2}, -148.0, 0.5), 0);
  EXPECT_FLOAT_EQ(read_grid(dir / "out.grd").at(0, 0), static_cast<float>(2.0 * 2 + 3.0 * 1.5 + 1));
}

struct CornerCase {
  const char* what;
  float a, b, c, d;  // lower left, lower right, upper left, upper right
  float expected;
  double at = 0.5;  // the point (at, at)
};

TEST(GridDrape, MissingCornersOfTheCell) {
  const CornerCase cases[] = {
      {"all four", 1, 2, 3, 4, 2.5f},
      {"D made up as B + (C - A)", 1, 2, 3, -1.0E32f, 2.5f},
      {"B made up", 1, -1.0E32f, 3, 4, 2.5f},
      {"C made up", 1, 2, -1.0E32f, 4, 2.5f},
      {"two missing", 1, -1.0E32f, 3, -1.0E32f, -1.0E32f},
      {"the node itself missing gives its stored value", -1.0E33f, 2, 3, 4, -1.0E33f},
      {"on a node the rest of the cell does not matter", 1, -1.0E32f, 3, -1.0E32f, 1, 0.0},
      {"on the far node too", -1.0E32f, 2, -1.0E32f, 4, 4, 1.0},
  };
  for (const CornerCase& cc : cases) {
    SCOPED_TRACE(cc.what);
    ScratchDir dir;
    gridfile_test::write_grid<float>(dir / "in.grd", gridfile_test::real_header(2, 2),
                                     {cc.a, cc.b, cc.c, cc.d});
    const qel::DrapeMesh node{1, 1.0, 1.0, cc.at, cc.at, 1, 1};
    ASSERT_EQ(drape("in.grd", "out.grd", node, {0, 1}, {0, 0}), 0);
    EXPECT_EQ(read_grid(dir / "out.grd").at(0, 0), cc.expected);
  }
}

TEST(GridDrape, ShortCellsAreHeldInSixteenBits) {
  const std::pair<float, int16_t> cases[] = {
      {40000.0f, 32766}, {40000.7f, 32766}, {-40000.0f, -32767}, {-12.7f, -12},
      {-12.9f, -12},     {12.9f, 12},       {-1.0E32f, -32767}};
  for (const auto& [value, stored] : cases) EXPECT_EQ(qel::resample::short_cell(value), stored);

  // End to end: 20000 and 30000 extrapolated 0.9 of a cell beyond the last column.
  ScratchDir dir;
  auto h = gridfile_test::real_header(2, 2);
  gridfile_test::write_grid<int16_t>(dir / "in.grd", h, {20000, 30000, -12, -13});
  const qel::DrapeMesh row{1, 0.7, 1.0, 1.0, 0.0, 2, 2};
  ASSERT_EQ(drape("in.grd", "out.grd", row, {0, 1}, {0, 0}), 0);
  const auto g = read_grid(dir / "out.grd");
  EXPECT_EQ(g.h.es, 2);
  EXPECT_EQ(g.at(0, 0), 30000);  // a node
  EXPECT_EQ(g.at(1, 0), 32766);  // 37000
  EXPECT_EQ(g.at(0, 1), -13);
  EXPECT_EQ(g.at(1, 1), -13);  // -13.7 truncated
}

TEST(GridDrape, RowOrderAndFileFallbackGiveTheSameGrid) {
  ScratchDir dir;
  write_plane(dir / "in.grd");
  const qel::DrapeMesh south{1, 0.75, 0.5, -0.5, 0.25, 7, 8};
  qel::DrapeMesh north = south;
  north.kx = -2;
  ASSERT_EQ(drape("in.grd", "south.grd", south, {0, 2, 5}, {0, 1, 0}), 0);
  ASSERT_EQ(drape("in.grd", "north.grd", north, {0, 2, 5}, {0, 1, 0}), 0);
  {
    Budget none(0);
    ASSERT_EQ(drape("in.grd", "file.grd", south, {0, 2, 5}, {0, 1, 0}), 0);
  }
  EXPECT_EQ(read_bytes(dir / "file.grd"), read_bytes(dir / "south.grd"));
  const auto s = read_grid(dir / "south.grd"), n = read_grid(dir / "north.grd");
  EXPECT_EQ(n.h.kx, -2);
  // Row r of a grid stored from the north sits at 513 + (NV - 1 - r) NE ES.
  EXPECT_EQ(gridfile_test::at<float>(n.bytes, 512 + 4 * 7 * 7), s.at(0, 0));
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 7; ++c) EXPECT_EQ(n.at(c, r), s.at(c, r));
}

TEST(GridDrape, ExportedEntryRefusesWhatItCannotDrape) {
  ScratchDir dir;
  write_plane(dir / "in.grd");
  const int32_t kx = 1, ne = 5, nv = 4;
  const double one = 1.0, zero = 0.0;
  auto run = [&](const char* out, int32_t n, std::vector<double> px) {
    std::vector<double> py(px.size(), 0.0);
    int32_t status = 0;
    GEODRAPE("in.grd", 6, out, static_cast<int32_t>(std::strlen(out)), &kx, &one, &one, &zero,
             &zero, &ne, &nv, &n, px.data(), py.data(), &zero, &zero, &status);
    return status;
  };
  EXPECT_EQ(run("   ", 2, {0, 1}), -1);
  EXPECT_EQ(run("a", 2, {0, 1}), 0);
  EXPECT_TRUE(fs::exists(dir / "outfile.grd"));
  EXPECT_EQ(run("one.grd", 1, {0}), -1);
  EXPECT_EQ(run("down.grd", 2, {1, 0}), -1);
  EXPECT_EQ(run("in.grd", 2, {0, 1}), -1);
  EXPECT_FALSE(fs::exists(dir / "one.grd"));
  EXPECT_FALSE(fs::exists(dir / "down.grd"));

  // The single-precision entry gives the double entry's file.
  const float fone = 1.0f, fzero = 0.0f;
  const float fpx[] = {0.0f, 10.0f, 20.0f}, fpy[] = {0.0f, 1.0f, 0.0f};
  const double dpx[] = {0.0, 10.0, 20.0}, dpy[] = {0.0, 1.0, 0.0};
  const int32_t three = 3;
  int32_t s1 = 0, s2 = 0;
  GEODRAPES("in.grd", 6, "s.grd", 5, &kx, &fone, &fone, &fzero, &fzero, &ne, &nv, &three, fpx, fpy,
            &fzero, &fzero, &s1);
  GEODRAPE("in.grd", 6, "d.grd", 5, &kx, &one, &one, &zero, &zero, &ne, &nv, &three, dpx, dpy,
           &zero, &zero, &s2);
  EXPECT_EQ(s1, 0);
  EXPECT_EQ(s2, 0);
  EXPECT_EQ(read_bytes(dir / "s.grd"), read_bytes(dir / "d.grd"));
}

}  // namespace
