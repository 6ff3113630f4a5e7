// Cubic-convolution values at points (the viewer's cursor read-out and profiles).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gridops/cell_interpolation.h"
#include "../support/pointvalues_test_util.h"
#include "qelmath/qel_gridops.h"

namespace {

using namespace pointvalues_test;
using gridfile_test::ScratchDir;

// Calls the exported routine; returns ISTAT (preset to 0).
int32_t cell(int32_t mode, const std::string& file, const qel::Ihdr& ih, const qel::Dhdr& dh,
             const std::vector<float>& grid, int32_t& logtype, int32_t npts,
             const std::vector<double>& x, const std::vector<double>& y,
             std::vector<float>& values) {
  int32_t istat = 0;
  GEO_CELL_INTERPOLATION(&mode, file.data(), static_cast<int32_t>(file.size()), ih.data(),
                         dh.data(), grid.data(), &logtype, &npts, x.data(), y.data(), values.data(),
                         &istat);
  return istat;
}

std::vector<float> cell_mem(const TestGrid& g, std::vector<double> x, std::vector<double> y,
                            int32_t logtype = 1) {
  std::vector<float> v(x.size(), 7.0f);
  EXPECT_EQ(cell(1, "", g.ihdr(), g.dhdr(), g.south_first, logtype, static_cast<int32_t>(x.size()),
                 x, y, v),
            0);
  return v;
}

// A smooth surface that no cubic reproduces, 7 x 6 nodes from (10, 20) every (2, 3).
TestGrid curved() {
  return TestGrid(7, 6, 10, 20, 2, 3, [](int32_t c, int32_t r) {
    return static_cast<float>(std::sin(0.7 * c) * 5 + std::cos(0.9 * r) * 3 + c * r * 0.25);
  });
}

TEST(PointValuesCell, NearANodeTheNodeValueIsReturnedUnchanged) {
  const TestGrid g = curved();
  const float node = g.south_first[2 * 7 + 3];  // column 3, row 2 at (16, 26)
  struct Case {
    double fx, fy;
    bool node_value;
  };
  for (const Case& k : std::vector<Case>{{0, 0, true},
                                         {0.004, 0.005, true},
                                         {-0.004, -0.005, true},
                                         {0.006, 0.005, false},
                                         {0.0, -0.0101, false}}) {
    const auto v = cell_mem(g, {16 + k.fx * 2}, {26 + k.fy * 3});
    if (k.node_value)
      EXPECT_EQ(v[0], node) << k.fx << " " << k.fy;
    else
      EXPECT_NE(v[0], node) << k.fx << " " << k.fy;
  }
}

TEST(PointValuesCell, ExtentReachesHalfACellBeyondTheOuterNodes) {
  const TestGrid g = curved();  // x 10..22, y 20..35
  const auto v = cell_mem(g, {9.0, 8.999999, 23.0, 23.000001, 15.0, 15.0},
                          {25.0, 25.0, 25.0, 25.0, 18.5, 18.4999999});
  EXPECT_GT(v[0], -1e30f);
  EXPECT_EQ(v[1], DUMMY);
  EXPECT_GT(v[2], -1e30f);
  EXPECT_EQ(v[3], DUMMY);
  EXPECT_GT(v[4], -1e30f);
  EXPECT_EQ(v[5], DUMMY);
}

TEST(PointValuesCell, LinearDataAreReproducedInside) {
  const TestGrid g(8, 7, 0, 0, 1.5, 2, [](int32_t c, int32_t r) {
    return static_cast<float>(3.0 + 2.0 * c * 1.5 - 0.5 * r * 2);
  });
  std::vector<double> x, y;
  for (double px = 1.6; px < 9.0; px += 0.37)
    for (double py = 2.1; py < 10.0; py += 0.53) x.push_back(px), y.push_back(py);
  const auto v = cell_mem(g, x, y);
  for (size_t i = 0; i < x.size(); ++i)
    EXPECT_NEAR(v[i], 3.0 + 2.0 * x[i] - 0.5 * y[i], 2e-5) << x[i] << " " << y[i];
}

TEST(PointValuesCell, OneByOneGridGivesItsValueWithinHalfACell) {
  const TestGrid g(1, 1, 100, 200, 10, 10, [](int32_t, int32_t) { return 4.25f; });
  const auto v = cell_mem(g, {100, 95, 104.9, 105.1}, {200, 204, 195, 200});
  EXPECT_EQ(v, (std::vector<float>{4.25f, 4.25f, 4.25f, DUMMY}));
}

TEST(PointValuesCell, DummyNodes) {
  TestGrid g = curved();
  g.at(3, 2) = -1.0E32f;
  g.at(5, 4) = -3.0E31f;  // any value below -1.0E30 is a dummy and comes back as stored
  // Nearest node dummy: its stored value. Next to the dummy with a valid nearest node:
  // a finite value from the filled block.
  const auto v = cell_mem(g, {16.2, 20.4, 17.6, 16.0}, {26.1, 32.3, 26.0, 27.6});
  EXPECT_EQ(v[0], -1.0E32f);
  EXPECT_EQ(v[1], -3.0E31f);
  EXPECT_GT(v[2], -1e30f);
  EXPECT_TRUE(std::isfinite(v[2]));
  EXPECT_GT(v[3], -1e30f);
}

TEST(PointValuesCell, BlockIsReusedWhileThePointsStayInTheCell) {
  // Lower-left node (1, 1) of the cell is a dummy; the first point's nearest node (2, 1)
  // fills it, and the second point, nearest to (2, 2), reuses that block.
  TestGrid g(4, 4, 0, 0, 1, 1, [](int32_t, int32_t) { return 0.0f; });
  g.at(1, 1) = DUMMY;
  g.at(2, 1) = 10.0f;
  const double x1 = 1.8, y1 = 1.2, x2 = 1.8, y2 = 1.8;
  const auto pair = cell_mem(g, {x1, x2}, {y1, y2});
  const auto alone = cell_mem(g, {x2}, {y2});
  const auto reversed = cell_mem(g, {x2, x1}, {y2, y1});
  EXPECT_NE(pair[1], alone[0]);
  EXPECT_EQ(reversed[0], alone[0]);
  EXPECT_NE(reversed[1], pair[0]);
  // A point in another cell in between makes the block load afresh.
  const auto broken = cell_mem(g, {x1, 3.5, x2}, {y1, 3.5, y2});
  EXPECT_EQ(broken[2], alone[0]);
}

TEST(PointValuesCell, NegativeCountMeansNaturalLogarithms) {
  // Three columns 1, e, e^2 (and a zero) along each row: linear in ln v.
  const TestGrid g(5, 4, 0, 0, 1, 1, [](int32_t c, int32_t) {
    return c == 4 ? 0.0f : static_cast<float>(std::exp(double(c)));
  });
  int32_t logtype = 1;
  std::vector<double> x{1.5, 2.0, 4.0}, y{1.5, 1.2, 2.0};
  std::vector<float> v(3, 7.0f);
  EXPECT_EQ(cell(1, "", g.ihdr(), g.dhdr(), g.south_first, logtype, -3, x, y, v), 0);
  EXPECT_EQ(logtype, 2);
  EXPECT_NEAR(v[0], std::exp(1.5), 1e-5);
  EXPECT_NEAR(v[1], std::exp(2.0), 2e-5);
  EXPECT_NEAR(v[2], 1.523E-8, 1e-11);  // node 0 counts as e^-18
}

TEST(PointValuesCell, SignPreservingLogarithms) {
  // Columns whose transformed values step by a = 1 + ln 5: -2a, -a, 0, a, 2a, 3a.
  const double a = 1 + std::log(5.0);
  auto inverse = [](double w) { return w > 1 ? std::exp(w - 1) : w < -1 ? -std::exp(-w - 1) : w; };
  const TestGrid g(6, 4, 0, 0, 1, 1,
                   [&](int32_t c, int32_t) { return static_cast<float>(inverse((c - 2) * a)); });
  EXPECT_FLOAT_EQ(g.south_first[1], -5.0f);
  EXPECT_FLOAT_EQ(g.south_first[3], 5.0f);
  const auto v = cell_mem(g, {1.5, 2.5, 3.0, 1.0}, {1.5, 1.5, 1.5, 1.0}, 3);
  EXPECT_NEAR(v[0], inverse(-a / 2), 1e-5);  // about -1.356, not the linear -2.5
  EXPECT_NEAR(v[1], inverse(a / 2), 1e-5);
  EXPECT_NEAR(v[2], 5.0, 2e-6);
  EXPECT_NEAR(v[3], -5.0, 2e-6);

  // Between -1 and 1 the transform is the identity.
  const TestGrid lin(6, 4, 0, 0, 1, 1, [](int32_t c, int32_t) { return -1.0f + 0.4f * c; });
  std::vector<double> x{1.3, 2.5, 3.7}, y{1.1, 1.6, 2.2};
  EXPECT_EQ(cell_mem(lin, x, y, 3), cell_mem(lin, x, y, 1));
}

TEST(PointValuesCell, StorageSenseAndFileModeAgreeWithMemory) {
  ScratchDir dir;
  TestGrid g = curved();
  g.at(4, 3) = DUMMY;
  g.at(0, 5) = DUMMY;
  std::vector<double> x, y;
  for (double px = 9.0; px <= 23.0; px += 0.45)
    for (double py = 18.5; py <= 36.5; py += 0.7) x.push_back(px), y.push_back(py);
  const auto south = cell_mem(g, x, y);
  const auto n = static_cast<int32_t>(x.size());

  for (int32_t logtype : {1, 3}) {
    const auto expected = cell_mem(g, x, y, logtype);
    std::vector<float> v(x.size());
    int32_t lt = logtype;
    EXPECT_EQ(cell(1, "", g.ihdr(-2), g.dhdr(), g.north_first(), lt, n, x, y, v), 0);
    EXPECT_EQ(v, expected) << "memory, rows from the north";
    for (int32_t kx : {1, -2}) {
      const std::string file = (dir / ("g" + std::to_string(kx) + ".grd")).string();
      g.write(file, kx);
      std::vector<float> f(x.size());
      lt = logtype;
      EXPECT_EQ(cell(0, file, g.ihdr(kx), g.dhdr(), {}, lt, n, x, y, f), 0);
      EXPECT_EQ(f, expected) << "file, kx " << kx;
    }
  }
}

TEST(PointValuesCell, FileFromAnotherProgram) {
  // om_float.grd: 50 x 49 reals from (1, -24), unit cells, rows from the south.
  const std::string file = gridfile_test::testdata("geosoft-grids/om_float.grd");
  const TestGrid g(50, 49, 1, -24, 1, 1, [](int32_t, int32_t) { return 0.0f; });
  const std::vector<float> expected = expected_om_values();
  ASSERT_EQ(expected.size(), 50u * 49u);
  std::vector<double> x, y;
  for (int32_t r = 0; r < 49; ++r)
    for (int32_t c = 0; c < 50; ++c) x.push_back(1 + c), y.push_back(-24 + r);
  std::vector<float> v(x.size());
  int32_t logtype = 1;
  ASSERT_EQ(cell(0, file, g.ihdr(), g.dhdr(), {}, logtype, static_cast<int32_t>(x.size()), x, y, v),
            0);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_FLOAT_EQ(v[i], expected[i]) << i;

  // Between the nodes the file gives what the same values give from memory.
  TestGrid mem = g;
  mem.south_first = expected;
  std::vector<double> px{3.3, 17.71, 25.5, 49.9}, py{-20.2, 0.45, 11.5, 23.2};
  std::vector<float> f(4);
  logtype = 1;
  ASSERT_EQ(cell(0, file, g.ihdr(), g.dhdr(), {}, logtype, 4, px, py, f), 0);
  EXPECT_EQ(f, cell_mem(mem, px, py));
}

TEST(PointValuesCell, RefusedCalls) {
  ScratchDir dir;
  const TestGrid g = curved();
  const std::string good = (dir / "good.grd").string();
  g.write(good);
  std::vector<double> x{12.0}, y{23.0};
  int32_t logtype = 1;

  // Blank name in file mode and a zero count: -1, VALUES untouched.
  std::vector<float> v{7.0f};
  EXPECT_EQ(cell(0, "   ", g.ihdr(), g.dhdr(), {}, logtype, 1, x, y, v), -1);
  EXPECT_EQ(v[0], 7.0f);
  EXPECT_EQ(cell(1, "", g.ihdr(), g.dhdr(), g.south_first, logtype, 0, x, y, v), -1);
  EXPECT_EQ(v[0], 7.0f);

  // A missing file is not created; a short file and 2-byte elements are refused.
  const std::string missing = (dir / "missing.grd").string();
  EXPECT_EQ(cell(0, missing, g.ihdr(), g.dhdr(), {}, logtype, 1, x, y, v), -1);
  EXPECT_EQ(v[0], DUMMY);
  EXPECT_FALSE(gridfile_test::fs::exists(missing));
  auto bytes = gridfile_test::read_bytes(good);
  bytes.resize(bytes.size() - 4);
  const std::string shortf = (dir / "short.grd").string();
  gridfile_test::write_bytes(shortf, bytes);
  EXPECT_EQ(cell(0, shortf, g.ihdr(), g.dhdr(), {}, logtype, 1, x, y, v), -1);
  qel::Ihdr es2 = g.ihdr();
  es2[qel::ih::ELEMENT_SIZE] = 2;
  EXPECT_EQ(cell(0, good, es2, g.dhdr(), {}, logtype, 1, x, y, v), -1);
  EXPECT_EQ(cell(0, good, g.ihdr(), g.dhdr(), {}, logtype, 1, x, y, v), 0);
  EXPECT_GT(v[0], -1e30f);
}

}  // namespace
