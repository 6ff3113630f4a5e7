// Local quadratic values of a delivered grid, from memory or its file (XGRDVALD family).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gridio/grid_format.h"
#include "../support/pointvalues_test_util.h"
#include "qelmath/qel_gridops.h"
#include "qelmath/qel_gridstats.h"
#include "render/point_values/grid_file_point_values.h"
#include "render/point_values/local_quadratic_values.h"

namespace {

using namespace pointvalues_test;
using gridfile_test::ScratchDir;

struct Call {
  int32_t istat = 99;
  std::vector<float> values;
};

Call xgrdvald(int32_t mode, const std::string& file, const qel::Ihdr& ih, const qel::Dhdr& dh,
              const std::vector<float>& grid, const std::vector<double>& x,
              const std::vector<double>& y, bool log = false) {
  Call c;
  c.values.assign(x.size(), 7.0f);
  int32_t npts = static_cast<int32_t>(x.size()) * (log ? -1 : 1);
  XGRDVALD(&mode, file.data(), static_cast<int32_t>(file.size()), ih.data(), dh.data(), grid.data(),
           &npts, x.data(), y.data(), c.values.data(), &c.istat);
  return c;
}

// A grid that no quadratic reproduces, with two dummies.
TestGrid wavy() {
  TestGrid g(8, 7, 100, 200, 5, 4, [](int32_t c, int32_t r) {
    return static_cast<float>(10 * std::sin(0.6 * c) + r * r * 0.5 - c * r * 0.3);
  });
  g.at(3, 2) = DUMMY;
  g.at(6, 5) = -2.0E31f;
  return g;
}

void points_over(const TestGrid& g, std::vector<double>& x, std::vector<double>& y) {
  for (double px = g.x0 - g.dx / 2; px <= g.x0 + (g.nc - 0.5) * g.dx; px += g.dx * 0.37)
    for (double py = g.y0 - g.dy / 2; py <= g.y0 + (g.nr - 0.5) * g.dy; py += g.dy * 0.29)
      x.push_back(px), y.push_back(py);
}

TEST(PointValuesGridFile, FileAndMemoryAgreeInBothStorageSenses) {
  ScratchDir dir;
  const TestGrid g = wavy();
  std::vector<double> x, y;
  points_over(g, x, y);
  for (bool log : {false, true}) {
    const Call mem = xgrdvald(1, "", g.ihdr(), g.dhdr(), g.south_first, x, y, log);
    ASSERT_EQ(mem.istat, 0);
    size_t with_value = 0;
    for (float v : mem.values) with_value += v > -1e30f;
    EXPECT_GT(with_value, x.size() / 2);
    EXPECT_EQ(xgrdvald(1, "", g.ihdr(-2), g.dhdr(), g.north_first(), x, y, log).values, mem.values);
    for (int32_t kx : {1, -2}) {
      const std::string file = (dir / ("w" + std::to_string(kx) + ".grd")).string();
      g.write(file, kx);
      const Call f = xgrdvald(0, file, g.ihdr(kx), g.dhdr(), {}, x, y, log);
      EXPECT_EQ(f.istat, 0);
      EXPECT_EQ(f.values, mem.values) << "kx " << kx << " log " << log;
    }
  }
}

TEST(PointValuesGridFile, NodesGiveTheirStoredValueDummiesToo) {
  ScratchDir dir;
  const TestGrid g = wavy();
  const std::string file = (dir / "w.grd").string();
  g.write(file);
  const double x3 = 100 + 3 * 5, y2 = 200 + 2 * 4, x6 = 100 + 6 * 5, y5 = 200 + 5 * 4;
  const std::vector<double> x{x3, x6, 100 + 1 * 5, x3 + 2.5, x3 - 2.5},
      y{y2, y5, 200 + 4 * 4, y2 + 2, y2 + 2};
  for (int32_t mode : {0, 1}) {
    const Call c = xgrdvald(mode, file, g.ihdr(), g.dhdr(), g.south_first, x, y);
    EXPECT_EQ(c.values[0], DUMMY);
    EXPECT_EQ(c.values[1], -2.0E31f);
    EXPECT_EQ(c.values[2], g.south_first[4 * 8 + 1]);
    EXPECT_EQ(c.values[3], DUMMY);  // the cell's lower-left node is the dummy
    EXPECT_GT(c.values[4], -1e30f);
  }
  // In log mode a node gives 10^(log10 v), and no value unless positive.
  TestGrid pos(3, 3, 0, 0, 1, 1, [](int32_t c, int32_t r) { return float(c + r); });
  const Call l = xgrdvald(1, "", pos.ihdr(), pos.dhdr(), pos.south_first, {0, 2}, {0, 2}, true);
  EXPECT_EQ(l.values[0], DUMMY);
  EXPECT_NEAR(l.values[1], 4.0f, 1e-5);
}

TEST(PointValuesGridFile, TheLastStoredElementsAreRead) {
  // The block of the north-east corner cell (rows stored from the south) ends with the
  // file's last three elements; the file holds nothing beyond them.
  ScratchDir dir;
  const TestGrid g(5, 4, 0, 0, 1, 1, [](int32_t c, int32_t r) { return float(c * c + 2 * r); });
  const std::string file = (dir / "g.grd").string();
  g.write(file);
  ASSERT_EQ(gridfile_test::fs::file_size(file), 512u + 4 * 5 * 4);
  const Call c = xgrdvald(0, file, g.ihdr(), g.dhdr(), {}, {3.6, 4.4}, {2.7, 3.4});
  EXPECT_EQ(c.istat, 0);
  EXPECT_NEAR(c.values[0], 3.6 * 3.6 + 2 * 2.7, 1e-4);
  EXPECT_NEAR(c.values[1], 4.4 * 4.4 + 2 * 3.4, 1e-4);
}

TEST(PointValuesGridFile, RefusedCalls) {
  ScratchDir dir;
  const TestGrid g = wavy();
  const std::vector<double> x{110.0, 120.0}, y{205.0, 210.0};
  // Blank name in file mode: -1, nothing written. In memory mode the name is not needed.
  Call c = xgrdvald(0, "  ", g.ihdr(), g.dhdr(), {}, x, y);
  EXPECT_EQ(c.istat, -1);
  EXPECT_EQ(c.values, (std::vector<float>{7.0f, 7.0f}));
  EXPECT_EQ(xgrdvald(1, "", g.ihdr(), g.dhdr(), g.south_first, x, y).istat, 0);
  // Multi-band formats: -1 with every value the no-value mark.
  qel::Ihdr bil = g.ihdr();
  bil[qel::ih::FORMAT] = qel::GRID_FORMAT_BIL;
  c = xgrdvald(1, "", bil, g.dhdr(), g.south_first, x, y);
  EXPECT_EQ(c.istat, -1);
  EXPECT_EQ(c.values, (std::vector<float>{DUMMY, DUMMY}));
  // Missing (and not created), short, or not of 4-byte elements.
  const std::string missing = (dir / "missing.grd").string();
  EXPECT_EQ(xgrdvald(0, missing, g.ihdr(), g.dhdr(), {}, x, y).istat, -1);
  EXPECT_FALSE(gridfile_test::fs::exists(missing));
  const std::string good = (dir / "good.grd").string(), cut = (dir / "cut.grd").string();
  g.write(good);
  auto bytes = gridfile_test::read_bytes(good);
  bytes.resize(bytes.size() - 1);
  gridfile_test::write_bytes(cut, bytes);
  EXPECT_EQ(xgrdvald(0, cut, g.ihdr(), g.dhdr(), {}, x, y).istat, -1);
  qel::Ihdr es2 = g.ihdr();
  es2[qel::ih::ELEMENT_SIZE] = 2;
  EXPECT_EQ(xgrdvald(0, good, es2, g.dhdr(), {}, x, y).istat, -1);
  EXPECT_EQ(xgrdvald(0, good, g.ihdr(), g.dhdr(), {}, x, y).istat, 0);
}

TEST(PointValuesGridFile, SinglePrecisionEntry) {
  const TestGrid g = wavy();
  std::vector<double> x, y;
  points_over(g, x, y);
  std::vector<float> fx(x.begin(), x.end()), fy(y.begin(), y.end());
  const std::vector<double> wx(fx.begin(), fx.end()), wy(fy.begin(), fy.end());
  const qel::Dhdr d = g.dhdr();
  qel::Shdr s;
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(d[i]);
  const auto ih = g.ihdr();
  int32_t mode = 1, n = static_cast<int32_t>(fx.size()), istat = 99;
  std::vector<float> v(fx.size());
  XGRDVAL(&mode, "g", 1, ih.data(), s.data(), g.south_first.data(), &n, fx.data(), fy.data(),
          v.data(), &istat);
  EXPECT_EQ(istat, 0);
  const Call ref = xgrdvald(1, "", ih, d, g.south_first, wx, wy);
  for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], ref.values[i], 1e-3) << i;
  // XGRDVAL wants a name in memory mode too.
  istat = 0;
  XGRDVAL(&mode, " ", 1, ih.data(), s.data(), g.south_first.data(), &n, fx.data(), fy.data(),
          v.data(), &istat);
  EXPECT_EQ(istat, -1);
}

TEST(PointValuesGridFile, SameRuleAsTheGridInMemory) {
  // With equal geometry, the delivered-grid routine and GEOVAL agree off the nodes.
  TestGrid g = wavy();
  g.at(6, 5) = DUMMY;
  std::vector<double> x, y;
  points_over(g, x, y);
  std::vector<float> v(x.size());
  ASSERT_EQ(qel::geoval(g.south_first, g.ihdr(), g.dhdr(), static_cast<int32_t>(x.size()), x, y, v),
            0);
  EXPECT_EQ(xgrdvald(1, "", g.ihdr(), g.dhdr(), g.south_first, x, y).values, v);
}

TEST(PointValuesGridFile, SmallGridsReadNothingBeyondThem) {
  ScratchDir dir;
  const TestGrid two(2, 5, 0, 0, 1, 1, [](int32_t c, int32_t r) { return float(1 + 4 * c + r); });
  const std::string file = (dir / "two.grd").string();
  two.write(file);
  std::vector<double> x{0.3, 0.8, 1.3, -0.4}, y{0.5, 3.2, 4.4, 2.0};
  for (int32_t mode : {0, 1}) {
    const Call c = xgrdvald(mode, file, two.ihdr(), two.dhdr(), two.south_first, x, y);
    for (size_t i = 0; i < x.size(); ++i)
      EXPECT_NEAR(c.values[i], 1 + 4 * x[i] + y[i], 1e-5) << mode << i;
  }
}

TEST(PointValuesGridFile, FileFromAnotherProgram) {
  const std::string file = gridfile_test::testdata("geosoft-grids/om_float.grd");
  TestGrid g(50, 49, 1, -24, 1, 1, [](int32_t, int32_t) { return 0.0f; });
  g.south_first = expected_om_values();
  std::vector<double> x, y;
  for (int32_t r = 0; r < 49; r += 3)
    for (int32_t c = 0; c < 50; c += 2) x.push_back(1 + c), y.push_back(-24 + r);
  const Call nodes = xgrdvald(0, file, g.ihdr(), g.dhdr(), {}, x, y);
  for (size_t i = 0; i < x.size(); ++i) {
    const auto k = static_cast<size_t>((y[i] + 24) * 50 + (x[i] - 1));
    EXPECT_FLOAT_EQ(nodes.values[i], g.south_first[k]) << i;
  }
  std::vector<double> px, py;
  points_over(g, px, py);
  EXPECT_EQ(xgrdvald(0, file, g.ihdr(), g.dhdr(), {}, px, py).values,
            xgrdvald(1, "", g.ihdr(), g.dhdr(), g.south_first, px, py).values);
}

TEST(PointValuesGridFile, SixteenBitGrid) {
  ScratchDir dir;
  // Along x: 0, 10000, 20000, 30000 and their negatives; and 0, 10, 20, 30.
  auto grid_of = [](int16_t step) {
    std::vector<int16_t> v;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) v.push_back(static_cast<int16_t>(step * c));
    return v;
  };
  const TestGrid geom(4, 3, 0, 0, 1, 1, [](int32_t, int32_t) { return 0.0f; });
  qel::Ihdr ih = geom.ihdr();
  ih[qel::ih::ELEMENT_SIZE] = 2;
  struct Case {
    int16_t step;
    double x;
    int16_t expected;
  };
  for (const Case& k : std::vector<Case>{{10000, 3.5, 32767},    // 35000
                                         {-10000, 3.5, -32767},  // -35000
                                         {10, 1.29, 12},         // 12.9
                                         {-10, 1.29, -12},       // -12.9
                                         {10, 2.0, 20}}) {
    const auto grid = grid_of(k.step);
    const std::vector<double> x{k.x, 9.0}, y{1.0, 1.0};  // the second point is outside
    std::vector<int16_t> v(2, 5);
    ASSERT_EQ(qel::grid_file_point_values_int16(1, "", ih, geom.dhdr(), grid, 2, x, y, v), 0);
    EXPECT_EQ(v[0], k.expected) << k.step << " " << k.x;
    EXPECT_EQ(v[1], -32767);
    // The same from a file of 2-byte elements.
    const std::string file = (dir / "i2.grd").string();
    gridfile_test::write_grid<int16_t>(file, gridfile_test::real_header(4, 3), grid);
    std::vector<int16_t> f(2, 5);
    ASSERT_EQ(qel::grid_file_point_values_int16(0, file, ih, geom.dhdr(), {}, 2, x, y, f), 0);
    EXPECT_EQ(f, v);
  }
  // A dummy node leaves its point at -32767; log mode works on 10^ of the log values.
  std::vector<int16_t> grid{-32767, 10, 100, 1000, 10, 100, 1000, 10000, 10, 100, 1000, 10000};
  std::vector<int16_t> v(2, 5);
  ASSERT_EQ(qel::grid_file_point_values_int16(1, "", ih, geom.dhdr(), grid, -2,
                                              std::vector<double>{0.0, 1.5},
                                              std::vector<double>{0.0, 1.0}, v),
            0);
  EXPECT_EQ(v[0], -32767);
  EXPECT_EQ(v[1], 316);  // 10^2.5 cut toward zero
  // In log mode a node keeps its own value, a non-positive one gives none.
  std::vector<int16_t> nodes{7, 12, 21, 0, 28, 30, 32, -5, 34, 38, 39, 40};
  std::vector<double> nx, ny;
  for (int32_t k = 0; k < 12; ++k) nx.push_back(k % 4), ny.push_back(k / 4);
  std::vector<int16_t> w(12, 5);
  ASSERT_EQ(qel::grid_file_point_values_int16(1, "", ih, geom.dhdr(), nodes, -12, nx, ny, w), 0);
  EXPECT_EQ(w, (std::vector<int16_t>{7, 12, 21, -32767, 28, 30, 32, -32767, 34, 38, 39, 40}));
}

}  // namespace

namespace {

TEST(PointValuesGridFile, SinglePrecisionHeaderEntryIsTheStatisticsLibrarysRoutine) {
  ScratchDir dir;
  const TestGrid g = wavy();
  const std::string file = (dir / "w.grd").string();
  g.write(file);
  std::vector<double> x, y;
  points_over(g, x, y);
  const qel::Dhdr d = g.dhdr();
  qel::Shdr s;
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(d[i]);
  const qel::Dhdr widened = qel::widen(s);
  const auto ih = g.ihdr();
  for (int32_t mode : {0, 1}) {
    for (int32_t sign : {1, -1}) {
      int32_t n = sign * static_cast<int32_t>(x.size()), a = 99, b = 99;
      std::vector<float> va(x.size()), vb(x.size());
      XGRDVALDS(&mode, file.data(), static_cast<int32_t>(file.size()), ih.data(), s.data(),
                g.south_first.data(), &n, x.data(), y.data(), va.data(), &a);
      GRDVALD(&mode, file.data(), static_cast<int32_t>(file.size()), ih.data(), widened.data(),
              g.south_first.data(), &n, x.data(), y.data(), vb.data(), &b);
      EXPECT_EQ(a, b);
      EXPECT_EQ(va, vb) << mode << " " << sign;
    }
  }
}

}  // namespace
