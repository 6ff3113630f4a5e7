// Euler deconvolution of grids in memory through the exported routines.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "qelmath/qel_euler.h"
#include "support/scratch_folder.h"

namespace {

constexpr float kEulerBlank = -1.0E32f;

// Tx, Ty, Tz (z down), T and a zero elevation of a point mass at (xs, ys) and depth d,
// on a grid of nx x ny cells of `cell` size from (0, 0).
struct Grids {
  int32_t nx, ny;
  std::vector<float> v;
  float& at(int g, int32_t c, int32_t r) {
    return v[static_cast<size_t>(g) * static_cast<size_t>(nx * ny) +
             static_cast<size_t>((r - 1) * nx + (c - 1))];
  }
};

Grids point_mass(int32_t nx, int32_t ny, double cell, double xs, double ys, double d) {
  Grids g{nx, ny, std::vector<float>(static_cast<size_t>(5 * nx * ny))};
  for (int32_t r = 1; r <= ny; ++r)
    for (int32_t c = 1; c <= nx; ++c) {
      const double x = (c - 1) * cell - xs, y = (r - 1) * cell - ys;
      const double rho2 = x * x + y * y, R2 = rho2 + d * d;
      const double R3 = std::pow(R2, 1.5), R5 = std::pow(R2, 2.5);
      g.at(0, c, r) = static_cast<float>(-3 * d * x / R5);
      g.at(1, c, r) = static_cast<float>(-3 * d * y / R5);
      g.at(2, c, r) = static_cast<float>((2 * d * d - rho2) / R5);
      g.at(3, c, r) = static_cast<float>(d / R3);
      g.at(4, c, r) = 0.0f;
    }
  return g;
}

struct Settings {
  int32_t w = 7, step = 1;
  double x1 = 0, y1 = 0, dx = 10, dy = 10;
  float n = 2, top = 0, bottom = 0, background = 0, misfit = 10, height = 0;
};

class EulerGridsTest : public ::testing::Test {
 protected:
  int32_t run(Grids& g, const Settings& s, int32_t& solutions, bool single = false) {
    const std::string name = (dir_ / "sol.txt").string();
    int32_t status = 12345;
    if (single) {
      const float x1 = static_cast<float>(s.x1), y1 = static_cast<float>(s.y1),
                  dx = static_cast<float>(s.dx), dy = static_cast<float>(s.dy), e = 0;
      EULER_DECON(name.data(), static_cast<int32_t>(name.size()), &solutions, &s.w, &s.step, &x1,
                  &e, &y1, &e, &dx, &dy, &g.nx, &g.ny, g.v.data(), &s.n, &s.top, &s.bottom,
                  &s.background, &s.misfit, &s.height, &status);
    } else {
      const double e = 0;
      EULER_DECOND(name.data(), static_cast<int32_t>(name.size()), &solutions, &s.w, &s.step, &s.x1,
                   &e, &s.y1, &e, &s.dx, &s.dy, &g.nx, &g.ny, g.v.data(), &s.n, &s.top, &s.bottom,
                   &s.background, &s.misfit, &s.height, &status);
    }
    return status;
  }
  std::vector<std::string> lines() const { return kestrine::testing::file_lines(dir_ / "sol.txt"); }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(EulerGridsTest, ExactDerivativesLocateThePointMassInEveryWindow) {
  Grids g = point_mass(41, 41, 10.0, 200.0, 210.0, 55.0);
  struct Case {
    bool single;
    float height;
    const char* z;
  };
  for (const Case c : {Case{false, 0.0f, "-55.0000"}, Case{true, 0.0f, "-55.0000"},
                       Case{false, 5.0f, "-50.0000"}}) {
    Settings s;
    s.height = c.height;
    int32_t count = -1;
    ASSERT_EQ(run(g, s, count, c.single), 0);
    const auto l = lines();
    ASSERT_EQ(count, 729);
    ASSERT_EQ(l.size(), 731u);
    for (size_t i = 2; i < l.size(); ++i) {
      ASSERT_EQ(l[i].size(), 82u);
      EXPECT_EQ(l[i].substr(0, 20), "    200.0,     210.0") << i;
      EXPECT_EQ(l[i].substr(21, 14), std::string(14 - std::string(c.z).size(), ' ') + c.z) << i;
      EXPECT_EQ(l[i].substr(51, 20), "      0.0,       0.0") << i;
    }
  }
}

TEST_F(EulerGridsTest, RefusedArgumentsWriteNothingAndKeepTheCount) {
  Grids g = point_mass(21, 21, 10.0, 100.0, 100.0, 30.0);
  struct Case {
    int32_t w, step;
    float misfit, n;
    int32_t want;
  };
  const Case cases[] = {{7, 0, 10, 2, -1003},  {0, 1, 10, 2, -1003},     {7, 1, 0.5f, 2, -1004},
                        {7, 1, 201, 2, -1004}, {7, 1, 10, -0.1f, -1005}, {7, 1, 10, 5.1f, -1005}};
  for (const Case& c : cases) {
    Settings s;
    s.w = c.w;
    s.step = c.step;
    s.misfit = c.misfit;
    s.n = c.n;
    int32_t count = 77;
    EXPECT_EQ(run(g, s, count), c.want) << c.w << " " << c.step << " " << c.misfit << " " << c.n;
    EXPECT_EQ(count, 77);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sol.txt"));
  }
}

TEST_F(EulerGridsTest, AnUnwritableSolutionsFileIsReported) {
  Grids g = point_mass(21, 21, 10.0, 100.0, 100.0, 30.0);
  const std::string name = (dir_ / "missing" / "sol.txt").string();
  Settings s;
  int32_t count = 77, status = 0;
  const double e = 0;
  EULER_DECOND(name.data(), static_cast<int32_t>(name.size()), &count, &s.w, &s.step, &s.x1, &e,
               &s.y1, &e, &s.dx, &s.dy, &g.nx, &g.ny, g.v.data(), &s.n, &s.top, &s.bottom,
               &s.background, &s.misfit, &s.height, &status);
  EXPECT_EQ(status, -1008);
  EXPECT_EQ(count, 77);
}

TEST_F(EulerGridsTest, CentresStartPastOneWindowFromEachEdge) {
  struct Case {
    int32_t nx, w;
    int32_t records;
  };
  // nx = 2w + 1: one column of centres (column w + 1); nx = 2w: none. w = 2 solves one
  // point per window, fewer than 4.
  for (const Case c : {Case{15, 7, 15 - 14}, Case{14, 7, 0}, Case{30, 2, 0}}) {
    Grids g = point_mass(c.nx, 15, 10.0, 70.0, 70.0, 40.0);
    Settings s;
    s.w = c.w;
    int32_t count = -1;
    ASSERT_EQ(run(g, s, count), 0);
    const auto l = lines();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0].size(), 145u);
    EXPECT_EQ(l[1],
              "        X,         Y,             Z,           FIT,     Xcen,      Ycen,    Dist");
    EXPECT_EQ(count, static_cast<int32_t>(l.size()) - 2);
    EXPECT_EQ(count, c.records) << c.nx << " " << c.w;
  }
}

TEST_F(EulerGridsTest, FourValidCellsAreSolvedAndThreeAreNot) {
  // One 3 x 3 window centred at cell (4, 4) of a 7 x 7 grid.
  for (const int32_t valid : {4, 3}) {
    Grids g = point_mass(7, 7, 10.0, 30.0, 35.0, 25.0);
    int32_t kept = 0;
    for (int32_t r = 3; r <= 5; ++r)
      for (int32_t c = 3; c <= 5; ++c)
        if (++kept > valid) g.at(3, c, r) = kEulerBlank;  // T invalid: the cell leaves the window
    Settings s;
    s.w = 3;
    int32_t count = -1;
    ASSERT_EQ(run(g, s, count), 0);
    EXPECT_EQ(count, valid == 4 ? 1 : 0);
    if (count == 1) {
      EXPECT_EQ(lines()[2].substr(0, 35), "     30.0,      35.0,      -25.0000");
    }
  }
}

TEST_F(EulerGridsTest, ElevationRaisesTheWrittenLevelOnly) {
  // The grid observed on a plane 20 above the datum: the level is tested relative to
  // the window centre and written raised by the centre's elevation.
  Grids g = point_mass(21, 21, 10.0, 100.0, 100.0, 30.0);
  for (size_t i = 0; i < 21u * 21u; ++i) g.v[4 * 21 * 21 + i] = 20.0f;
  Settings s;
  s.w = 5;
  s.top = -20.0f;
  s.bottom = -40.0f;  // -30 passes; the raised -10 would not
  int32_t count = -1;
  ASSERT_EQ(run(g, s, count), 0);
  ASSERT_GT(count, 0);
  for (size_t i = 2; i < lines().size(); ++i)
    EXPECT_EQ(lines()[i].substr(21, 14), "      -10.0000");
}

}  // namespace
