// Grid rotation and resampling: the frame mapping, the cubic-convolution rotation of
// 4-byte grids with its back-transforms, and the bilinear rotation of any Geosoft grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "gridops/grid_rotate.h"
#include "gridops/value_log_transform.h"
#include "../support/gridresample_test_util.h"
#include "qelmath/qel_gridresample.h"

namespace {

namespace fs = std::filesystem;

using gridfile_test::ScratchDir;
using gridfile_test::testdata;
using resample_test::Budget;
using resample_test::read_bytes;
using resample_test::read_grid;

constexpr float kE = 2.7182817f;

double rotate_plane(double x, double y) { return 2.0 * x + 3.0 * y + 1.0; }

TEST(GridRotate, FrameMapsMapPointsIntoTheInputFrame) {
  struct Case {
    qel::RotationFrame f;
    double x, y, u, v;
  };
  const Case cases[] = {
      // theta 0, centre at the lattice origin, unit scales: u = x - X0, v = y - Y0.
      {{0.0f, 5.0, 7.0, 0.0, 0.0, 1.0, 1.0}, 8.0, 4.0, 3.0, -3.0},
      // theta 90: u = (y - YC) / SU + U0 and v = -(x - XC) / SV + V0.
      {{90.0f, 5.0, 7.0, 10.0, 20.0, 2.0, 4.0}, 9.0, 11.0, 12.0, 19.0},
      // theta 30 about the origin.
      {{30.0f, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0}, 2.0, 0.0, std::sqrt(3.0), -1.0},
  };
  for (const Case& c : cases) {
    double u, v;
    qel::FrameMap(c.f).map(c.x, c.y, u, v);
    EXPECT_NEAR(u, c.u, 1e-6) << c.f.theta;
    EXPECT_NEAR(v, c.v, 1e-6) << c.f.theta;
  }
}

TEST(GridRotate, LogTransformBothWays) {
  struct Case {
    int32_t type, direction;
    float in, out;
  };
  const Case cases[] = {
      {2, 0, -5.0f, -18.0f},       {2, 0, 0.0f, -18.0f}, {2, 0, kE, 1.0f},    {3, 0, kE, 2.0f},
      {3, 0, -kE, -2.0f},          {3, 0, 0.5f, 0.5f},   {2, -1, 0.0f, 1.0f}, {3, -1, 2.0f, kE},
      {3, -1, -2.0f, -kE},         {3, -1, 0.5f, 0.5f},  {1, 0, 5.0f, 5.0f},  {4, -1, 5.0f, 5.0f},
      {2, -1, -1.0E31f, -1.0E31f},
  };
  for (const Case& c : cases) {
    float v = c.in;
    qel::value_log_transform(c.type, v, c.direction);
    EXPECT_NEAR(v, c.out, 1e-5f) << c.type << " " << c.direction << " " << c.in;
  }
}

// Writes a 4-byte grid of nc x nr nodes at x = 0.., y = 0.. holding f.
void write_real(const fs::path& p, int nc, int nr, const std::function<double(int, int)>& f) {
  resample_test::write_formula_grid<float>(p, gridfile_test::real_header(nc, nr), f);
}

TEST(GridRotate, CubicRotationKeepsAPlane) {
  ScratchDir dir;
  write_real(dir / "plane.grd", 20, 20, [](int c, int r) { return rotate_plane(c, r); });
  const qel::RotationFrame frame{30.0f, 10.0, 10.0, 9.5, 10.5, 1.0, 1.0};
  const qel::OutputLattice lattice{0.75, 0.5, 4.0, 5.0, 16, 20, 1};
  ASSERT_EQ(qel::rotate_grid("plane.grd", "out.grd", {}, lattice, frame, 1, -1.0f, 1.0f), 0);
  const auto g = read_grid(dir / "out.grd");
  EXPECT_EQ(g.h.ne, 16);
  EXPECT_EQ(g.h.nv, 20);
  EXPECT_EQ(g.h.zmin, -1.0f);
  EXPECT_EQ(g.h.zmax, 1.0f);
  EXPECT_EQ(g.h.zmed, -1.0E32f);
  int checked = 0;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 16; ++j) {
      double u, v;
      qel::FrameMap(frame).map(4.0 + 0.75 * j, 5.0 + 0.5 * i, u, v);
      if (u < 2 || u > 17 || v < 2 || v > 17) continue;
      EXPECT_NEAR(g.at(j, i), rotate_plane(u, v), 1e-3) << j << "," << i;
      ++checked;
    }
  EXPECT_GT(checked, 200);

  // The same grid when the input must be read cell by cell from its file.
  {
    Budget none(0);
    ASSERT_EQ(qel::rotate_grid("plane.grd", "file.grd", {}, lattice, frame, 1, -1.0f, 1.0f), 0);
  }
  EXPECT_EQ(read_bytes(dir / "file.grd"), g.bytes);
}

TEST(GridRotate, CubicRotationTransformsValuesBack) {
  struct Case {
    int32_t transform;
    float value, expected;
  };
  const Case cases[] = {
      {2, 0.0f, 1.0f}, {3, 2.0f, kE}, {3, -2.0f, -kE}, {3, 0.5f, 0.5f}, {1, 2.0f, 2.0f}};
  for (const Case& c : cases) {
    ScratchDir dir;
    write_real(dir / "in.grd", 4, 4, [&](int, int) { return c.value; });
    // Node 1 lies inside the grid, node 2 far outside it.
    const qel::OutputLattice lattice{100.0, 1.0, 1.5, 1.5, 2, 1, 1};
    ASSERT_EQ(qel::rotate_grid("in.grd", "out.grd", {}, lattice, {}, c.transform, 0, 0), 0);
    const auto g = read_grid(dir / "out.grd");
    EXPECT_NEAR(g.at(0, 0), c.expected, 1e-5) << c.transform << " " << c.value;
    EXPECT_EQ(g.at(1, 0), -1.0E32f) << "a dummy is not transformed";
  }
}

// The bilinear rotation of a 4 x 3 plane with nodes at u = 10 + 2c, v = -5 + r.
class BilinearRotation : public ::testing::Test {
 protected:
  void SetUp() override {
    write_real(dir / "in.grd", 4, 3, [](int c, int r) { return rotate_plane(c, r); });
  }
  int32_t rotate(const std::string& out, const qel::OutputLattice& g) {
    return qel::rotate_grid_bilinear("in.grd", out, {2.0, 1.0, 10.0, -5.0}, 4, 3, g, {}, 0, 0);
  }
  ScratchDir dir;
};

TEST_F(BilinearRotation, NodesExtrapolationAndDummiesBeyond) {
  // u = 14, 15, 16, 17, 18, 19 at v = -4: columns 2, 2.5, 3, 3.5, 4, 4.5.
  ASSERT_EQ(rotate("out.grd", {1.0, 1.0, 14.0, -4.0, 6, 1, 1}), 0);
  const auto g = read_grid(dir / "out.grd");
  const double expected[] = {rotate_plane(2, 1),
                             rotate_plane(2.5, 1),
                             rotate_plane(3, 1),
                             rotate_plane(3.5, 1),
                             -1.0E32,
                             -1.0E32};
  for (int j = 0; j < 6; ++j) EXPECT_FLOAT_EQ(g.at(j, 0), static_cast<float>(expected[j])) << j;
}

TEST_F(BilinearRotation, RowOrderPutsTheFirstRowFirstOrLast) {
  ASSERT_EQ(rotate("south.grd", {1.0, 1.0, 10.0, -5.0, 2, 3, 1}), 0);
  ASSERT_EQ(rotate("north.grd", {1.0, 1.0, 10.0, -5.0, 2, 3, -2}), 0);
  const auto s = read_bytes(dir / "south.grd"), n = read_bytes(dir / "north.grd");
  const float first_row = static_cast<float>(rotate_plane(0, 0));
  EXPECT_EQ(gridfile_test::at<float>(s, 512), first_row);
  EXPECT_EQ(gridfile_test::at<float>(n, 512 + 2 * 2 * 4), first_row);
  EXPECT_EQ(read_grid(dir / "north.grd").h.kx, -2);
}

TEST_F(BilinearRotation, FileFallbackGivesTheSameGridAndStatusZero) {
  const char out[] = "mem.grd";
  const double du = 2, dv = 1, u1 = 10, v1 = -5, de = 0.7, dvo = 0.4, x0 = 9, y0 = -6;
  const double xc = 12, yc = -4, u0 = 12, v0 = -4, su = 1, sv = 1;
  const int32_t nc = 4, nr = 3, nx = 9, ny = 7, kx = 1;
  const float theta = 20.0f, unused = 0, zmin = 0, zmax = 0;
  int32_t status = 9;
  GEOROT("in.grd", 6, out, 7, &du, &dv, &u1, &v1, &nc, &nr, &de, &dvo, &x0, &y0, &nx, &ny, &theta,
         &xc, &yc, &u0, &v0, &su, &sv, &kx, &unused, &zmin, &zmax, &status);
  EXPECT_EQ(status, 0);
  {
    Budget none(0);
    status = 9;
    GEOROT("in.grd", 6, "file.grd", 8, &du, &dv, &u1, &v1, &nc, &nr, &de, &dvo, &x0, &y0, &nx, &ny,
           &theta, &xc, &yc, &u0, &v0, &su, &sv, &kx, &unused, &zmin, &zmax, &status);
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_bytes(dir / "file.grd"), read_bytes(dir / "mem.grd"));

  // The single-precision entry gives the same grid.
  const float fdu = 2, fdv = 1, fu1 = 10, fv1 = -5, fde = 0.7f, fdvo = 0.4f, fx0 = 9, fy0 = -6;
  const float fxc = 12, fyc = -4, fu0 = 12, fv0 = -4, fsu = 1, fsv = 1;
  const double de_as_single = fde, dvo_as_single = fdvo;
  GEOROTS("in.grd", 6, "s.grd", 5, &fdu, &fdv, &fu1, &fv1, &nc, &nr, &fde, &fdvo, &fx0, &fy0, &nx,
          &ny, &theta, &fxc, &fyc, &fu0, &fv0, &fsu, &fsv, &kx, &unused, &zmin, &zmax, &status);
  EXPECT_EQ(status, 0);
  GEOROT("in.grd", 6, "d.grd", 5, &du, &dv, &u1, &v1, &nc, &nr, &de_as_single, &dvo_as_single, &x0,
         &y0, &nx, &ny, &theta, &xc, &yc, &u0, &v0, &su, &sv, &kx, &unused, &zmin, &zmax, &status);
  EXPECT_EQ(read_bytes(dir / "s.grd"), read_bytes(dir / "d.grd"));
}

TEST(GridRotate, SixteenBitGridsAreClampedAndTruncated) {
  ScratchDir dir;
  gridfile_test::write_grid<int16_t>(dir / "in.grd", gridfile_test::real_header(2, 2),
                                     {20000, 30000, -12, -13});
  const qel::OutputLattice g{0.7, 1.0, 1.0, 0.0, 2, 2, 1};
  ASSERT_EQ(qel::rotate_grid_bilinear("in.grd", "out.grd", {}, 2, 2, g, {}, 0, 0), 0);
  const auto out = read_grid(dir / "out.grd");
  EXPECT_EQ(out.h.es, 2);
  EXPECT_EQ(out.at(0, 0), 30000);
  EXPECT_EQ(out.at(1, 0), 32766);  // 37000
  EXPECT_EQ(out.at(1, 1), -13);    // -13.7
}

// om_expected.txt: 49 rows from the south, 50 values each, "nan" for a dummy.
std::vector<std::vector<double>> rotate_expected_om_values() {
  std::ifstream in(testdata("geosoft-grids/om_expected.txt"));
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::vector<double> row;
    std::string t;
    while (s >> t) row.push_back(t == "nan" ? NAN : std::stod(t));
    rows.push_back(row);
  }
  return rows;
}

TEST(GridRotate, ScaledSixteenBitGridKeepsItsValues) {
  // om_short holds scaled 2-byte cells: its element size sends GEOROTD to the bilinear
  // rotation with the header's columns and rows, and the output keeps the base and
  // multiplier, so its real values are those of the source.
  ScratchDir dir;
  const std::string in = testdata("geosoft-grids/om_short.grd");
  const qel::OutputLattice same{1.0, 1.0, 1.0, -24.0, 50, 49, 1};
  const qel::InputSpacing nodes{1.0, 1.0, 1.0, -24.0};
  const qel::RotationFrame none{0.0f, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0};
  ASSERT_EQ(qel::rotate_grid(in, "d.grd", nodes, same, none, 2, 0, 0), 0);
  ASSERT_EQ(qel::rotate_grid_bilinear(in, "b.grd", nodes, 50, 49, same, none, 0, 0), 0);
  EXPECT_EQ(read_bytes(dir / "d.grd"), read_bytes(dir / "b.grd"));

  const auto g = read_grid(dir / "d.grd");
  const auto expected = rotate_expected_om_values();
  ASSERT_EQ(expected.size(), 49u);
  for (int r = 0; r < 49; ++r)
    for (int c = 0; c < 50; ++c) {
      const float stored = g.at(c, r);
      if (std::isnan(expected[r][c])) {
        EXPECT_EQ(stored, -32767.0f) << c << "," << r;
        continue;
      }
      EXPECT_NEAR(stored / g.h.zmult + g.h.zbase, expected[r][c], 1e-3) << c << "," << r;
    }
}

TEST(GridRotate, ExportedEntryReportsInputAndNamesOutput) {
  ScratchDir dir;
  write_real(dir / "in.grd", 4, 4, [](int c, int r) { return rotate_plane(c, r); });
  const double one = 1, zero = 0;
  const int32_t n4 = 4, kx = 1, transform = 1;
  const float theta = 0, unused = 0;
  auto georotd = [&](const char* in, const char* out) {
    int32_t status = 7;
    GEOROTD(in, static_cast<int32_t>(std::strlen(in)), out, static_cast<int32_t>(std::strlen(out)),
            &one, &one, &zero, &zero, &n4, &n4, &one, &one, &zero, &zero, &n4, &n4, &theta, &zero,
            &zero, &zero, &zero, &one, &one, &kx, &transform, &unused, &unused, &unused, &status);
    return status;
  };
  EXPECT_EQ(georotd("missing.grd", "out.grd"), -1001);
  EXPECT_FALSE(fs::exists(dir / "out.grd"));
  EXPECT_EQ(georotd("in.grd", " "), 0);
  EXPECT_TRUE(fs::exists(dir / "outfile.grd"));
  EXPECT_EQ(georotd("in.grd", "in.grd"), -1);

  // Written over a longer file, the output has exactly its own length.
  gridfile_test::write_bytes(dir / "long.grd", std::vector<uint8_t>(4096, 0x55));
  EXPECT_EQ(georotd("in.grd", "long.grd"), 0);
  EXPECT_EQ(read_bytes(dir / "long.grd").size(), 512u + 16u * 4u);
  EXPECT_EQ(read_grid(dir / "long.grd").at(3, 2), static_cast<float>(rotate_plane(3, 2)));

  EXPECT_EQ(
      qel::rotate_grid_bilinear("missing.grd", "x.grd", {}, 4, 4, {1, 1, 0, 0, 4, 4, 1}, {}, 0, 0),
      -1001);
  // More nodes than the file holds: refused rather than read past its end.
  EXPECT_EQ(qel::rotate_grid_bilinear("in.grd", "x.grd", {}, 5, 4, {1, 1, 0, 0, 4, 4, 1}, {}, 0, 0),
            -1006);
  // A compressed grid cannot be read cell by cell.
  EXPECT_EQ(qel::rotate_grid_bilinear(testdata("geosoft-grids/om_compress.grd"), "x.grd", {}, 50,
                                      49, {1, 1, 0, 0, 4, 4, 1}, {}, 0, 0),
            -1006);
  EXPECT_FALSE(fs::exists(dir / "x.grd"));
}

}  // namespace
