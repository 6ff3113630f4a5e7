// Bicubic (Catmull-Rom) values at points: grid forms, double form and geo forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/pointvalues_test_util.h"
#include "qelmath/qel_gridops.h"
#include "render/point_values/bicubic.h"

namespace {

using namespace pointvalues_test;
using gridfile_test::ScratchDir;

struct Points {
  std::vector<double> x, y;
  int32_t n() const { return static_cast<int32_t>(x.size()); }
};

Points lattice(double x0, double x1, double sx, double y0, double y1, double sy) {
  Points p;
  for (double px = x0; px <= x1; px += sx)
    for (double py = y0; py <= y1; py += sy) p.x.push_back(px), p.y.push_back(py);
  return p;
}

std::vector<float> grid_form(const TestGrid& g, const std::vector<float>& cells, int32_t sense,
                             int32_t nxa, int32_t nya, const Points& p,
                             int32_t* istat_out = nullptr) {
  std::vector<float> v(p.x.size(), 7.0f);
  int32_t istat = 0, n = p.n();
  const auto ih = g.ihdr(sense);
  const auto dh = g.dhdr();
  BICUBIC_GRID_INTERPOLATION(cells.data(), ih.data(), dh.data(), &nxa, &nya, &n, p.x.data(),
                             p.y.data(), v.data(), &istat);
  if (istat_out) *istat_out = istat;
  return v;
}

std::vector<float> double_form(const TestGrid& g, const std::vector<float>& cells, int32_t sense,
                               const Points& p) {
  std::vector<float> v(p.x.size(), 7.0f);
  int32_t istat = 0, n = p.n();
  const auto ih = g.ihdr(sense);
  const auto dh = g.dhdr();
  BICUBIC_GRID_INTERPOLATIOND(cells.data(), ih.data(), dh.data(), &n, p.x.data(), p.y.data(),
                              v.data(), &istat);
  EXPECT_EQ(istat, 0);
  return v;
}

std::vector<float> geo_form(int32_t mode, const std::string& file, const TestGrid& g,
                            const std::vector<float>& cells, int32_t sense, const Points& p,
                            int32_t* istat_out = nullptr) {
  std::vector<float> v(p.x.size(), 7.0f);
  int32_t istat = 0, n = p.n(), nxa = g.nc, nya = g.nr;
  const auto ih = g.ihdr(sense);
  const auto dh = g.dhdr();
  BICUBIC_GEO_INTERPOLATION(&mode, file.data(), static_cast<int32_t>(file.size()), ih.data(),
                            dh.data(), &nxa, &nya, cells.data(), &n, p.x.data(), p.y.data(),
                            v.data(), &istat);
  if (istat_out)
    *istat_out = istat;
  else
    EXPECT_EQ(istat, 0);
  return v;
}

TestGrid linear() {
  return TestGrid(9, 8, -5, 100, 2.5, 1.25, [](int32_t c, int32_t r) {
    const double x = -5 + 2.5 * c, y = 100 + 1.25 * r;
    return static_cast<float>(2.0 + 0.5 * x - 1.5 * (y - 100));
  });
}

TEST(PointValuesBicubic, EveryFormReproducesLinearData) {
  ScratchDir dir;
  const TestGrid g = linear();
  const std::string file = (dir / "lin.grd").string();
  g.write(file);
  // Inside the nodes whose 4 x 4 blocks lie in the grid.
  const Points p = lattice(-2.4, 10.0, 0.61, 101.3, 106.2, 0.37);
  auto truth = [](double x, double y) { return 2.0 + 0.5 * x - 1.5 * (y - 100); };
  const std::vector<std::pair<std::string, std::vector<float>>> results{
      {"grid", grid_form(g, g.south_first, 1, g.nc, g.nr, p)},
      {"double", double_form(g, g.south_first, 1, p)},
      {"geo memory", geo_form(1, "unused", g, g.south_first, 1, p)},
      {"geo file", geo_form(0, file, g, {}, 1, p)}};
  for (const auto& [name, v] : results)
    for (size_t i = 0; i < v.size(); ++i)
      EXPECT_NEAR(v[i], truth(p.x[i], p.y[i]), 2e-5) << name << " " << p.x[i] << " " << p.y[i];
}

TEST(PointValuesBicubic, EdgesAndHalfCellsBeyondThem) {
  // A constant grid stays constant out to the half-cell margin.
  const TestGrid flat(4, 3, 0, 0, 1, 1, [](int32_t, int32_t) { return 6.5f; });
  const Points edge{{-0.5, 3.5, 0.2, 3.4, 1.5}, {-0.5, 2.5, 2.3, -0.4, 1.0}};
  for (float v : double_form(flat, flat.south_first, 1, edge)) EXPECT_FLOAT_EQ(v, 6.5f);
  // West of the first column the anchor keeps its negative fraction: column -1 copies
  // column 0, so values 0, 0, 1, 2 are interpolated at s = -0.25.
  const TestGrid ramp(5, 5, 0, 0, 1, 1, [](int32_t c, int32_t) { return float(c); });
  const Points west{{-0.25}, {2.0}};
  EXPECT_FLOAT_EQ(double_form(ramp, ramp.south_first, 1, west)[0], -0.0546875f);
  EXPECT_FLOAT_EQ(grid_form(ramp, ramp.south_first, 1, 5, 5, west)[0], -0.0546875f);
  // Beyond the margin: no value.
  const Points out{{-0.51, 4.51}, {2.0, 2.0}};
  EXPECT_EQ(double_form(ramp, ramp.south_first, 1, out), (std::vector<float>{DUMMY, DUMMY}));
}

TEST(PointValuesBicubic, DummyAnchors) {
  ScratchDir dir;
  TestGrid g = linear();
  g.at(3, 3) = -5.0E31f;
  const std::string file = (dir / "d.grd").string();
  g.write(file);
  const double nx = -5 + 2.5 * 3, ny = 100 + 1.25 * 3;
  // On the dummy node, in its cell, and in the next cell west (dummy neighbour filled).
  const Points p{{nx, nx + 1.0, nx - 1.0}, {ny, ny + 0.5, ny + 0.5}};
  for (const auto& v :
       {grid_form(g, g.south_first, 1, g.nc, g.nr, p), double_form(g, g.south_first, 1, p)}) {
    EXPECT_EQ(v[0], DUMMY);
    EXPECT_EQ(v[1], DUMMY);
    EXPECT_GT(v[2], -1e30f);
  }
  // The geo forms give the dummy's stored value on the node itself.
  for (const auto& v : {geo_form(1, "g", g, g.south_first, 1, p), geo_form(0, file, g, {}, 1, p)}) {
    EXPECT_EQ(v[0], -5.0E31f);
    EXPECT_EQ(v[1], DUMMY);
    EXPECT_GT(v[2], -1e30f);
  }
}

TEST(PointValuesBicubic, RowsStoredFromTheNorthGiveTheSameValues) {
  ScratchDir dir;
  TestGrid g(7, 6, 0, 0, 1, 1, [](int32_t c, int32_t r) {
    return static_cast<float>(std::sin(c * 0.8) + r * r * 0.3);
  });
  g.at(2, 4) = DUMMY;
  const Points p = lattice(-0.5, 6.5, 0.33, -0.5, 5.5, 0.41);
  const auto south = double_form(g, g.south_first, 1, p);
  EXPECT_EQ(double_form(g, g.north_first(), -2, p), south);
  EXPECT_EQ(grid_form(g, g.north_first(), -2, g.nc, g.nr, p),
            grid_form(g, g.south_first, 1, g.nc, g.nr, p));
  const auto geo = geo_form(1, "g", g, g.south_first, 1, p);
  EXPECT_EQ(geo_form(1, "g", g, g.north_first(), -2, p), geo);
  for (int32_t kx : {1, -2}) {
    const std::string file = (dir / ("k" + std::to_string(kx) + ".grd")).string();
    g.write(file, kx);
    EXPECT_EQ(geo_form(0, file, g, {}, kx, p), geo) << kx;
  }
  // Single arithmetic agrees with double up to rounding.
  const auto single = grid_form(g, g.south_first, 1, g.nc, g.nr, p);
  for (size_t i = 0; i < p.x.size(); ++i) EXPECT_NEAR(single[i], south[i], 1e-5) << i;
}

TEST(PointValuesBicubic, SinglePrecisionEntriesWidenTheirArguments) {
  const TestGrid g(6, 5, 0.5, -2.0, 0.25, 0.5, [](int32_t c, int32_t r) {
    return static_cast<float>(c * c - 2 * r + 0.5 * c * r);
  });
  const Points p = lattice(0.4, 1.8, 0.13, -2.2, 0.2, 0.19);
  std::vector<float> fx(p.x.begin(), p.x.end()), fy(p.y.begin(), p.y.end());
  const Points widened{{fx.begin(), fx.end()}, {fy.begin(), fy.end()}};
  qel::Shdr s{};
  const qel::Dhdr d = g.dhdr();
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(d[i]);
  const auto ih = g.ihdr();
  int32_t n = p.n(), nxa = g.nc, nya = g.nr, mode = 1, istat = 0;
  std::vector<float> vs(fx.size()), vg(fx.size());
  BICUBIC_GRID_INTERPOLATIONS(g.south_first.data(), ih.data(), s.data(), &nxa, &nya, &n, fx.data(),
                              fy.data(), vs.data(), &istat);
  EXPECT_EQ(vs, grid_form(g, g.south_first, 1, nxa, nya, widened));
  const char name[] = "g";
  BICUBIC_GEO_INTERPOLATIONS(&mode, name, 1, ih.data(), s.data(), &nxa, &nya, g.south_first.data(),
                             &n, fx.data(), fy.data(), vg.data(), &istat);
  EXPECT_EQ(vg, geo_form(1, "g", g, g.south_first, 1, widened));
  EXPECT_EQ(istat, 0);
}

TEST(PointValuesBicubic, ArrayExtentsBoundEveryRead) {
  // The array holds only 4 of the grid's 6 rows and 5 of its 6 columns: an anchor beyond
  // them has no value, block nodes beyond them count as dummies.
  const TestGrid g(6, 6, 0, 0, 1, 1, [](int32_t c, int32_t r) { return float(10 * r + c); });
  const std::vector<float> rows4(g.south_first.begin(), g.south_first.begin() + 6 * 4);
  const Points p{{2.5, 2.5, 5.2, 1.0}, {1.5, 4.2, 1.0, 3.0}};
  const auto v = grid_form(g, rows4, 1, 5, 4, p);
  EXPECT_GT(v[0], -1e30f);
  EXPECT_EQ(v[1], DUMMY);  // anchor row 4
  EXPECT_EQ(v[2], DUMMY);  // anchor column 5
  EXPECT_FLOAT_EQ(v[3], 31.0f);
  // The same holds for the geo forms' own row stride.
  std::vector<float> narrow;
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 5; ++c) narrow.push_back(g.south_first[r * 6 + c]);
  int32_t mode = 1, nxa = 5, nya = 4, n = 4, istat = 0;
  std::vector<float> geo(4);
  const auto ih = g.ihdr();
  const auto dh = g.dhdr();
  BICUBIC_GEO_INTERPOLATION(&mode, "g", 1, ih.data(), dh.data(), &nxa, &nya, narrow.data(), &n,
                            p.x.data(), p.y.data(), geo.data(), &istat);
  EXPECT_EQ(geo, v);
}

TEST(PointValuesBicubic, RefusedCalls) {
  ScratchDir dir;
  const TestGrid g = linear();
  const Points p{{0.0}, {102.0}};
  int32_t istat = 0;
  // Grid forms: no rows or columns.
  TestGrid empty = g;
  empty.nc = 0;
  auto v = grid_form(empty, g.south_first, 1, 9, 8, p, &istat);
  EXPECT_EQ(istat, -1);
  EXPECT_EQ(v[0], 7.0f);
  // Geo forms: a blank name in either mode.
  for (int32_t mode : {0, 1}) {
    v = geo_form(mode, "  ", g, g.south_first, 1, p, &istat);
    EXPECT_EQ(istat, -1) << mode;
    EXPECT_EQ(v[0], 7.0f);
  }
  // A missing file is refused and not created; a short one too.
  const std::string missing = (dir / "none.grd").string();
  v = geo_form(0, missing, g, {}, 1, p, &istat);
  EXPECT_EQ(istat, -1);
  EXPECT_FALSE(gridfile_test::fs::exists(missing));
  const std::string full = (dir / "full.grd").string(), cut = (dir / "cut.grd").string();
  g.write(full);
  auto bytes = gridfile_test::read_bytes(full);
  bytes.pop_back();
  gridfile_test::write_bytes(cut, bytes);
  geo_form(0, cut, g, {}, 1, p, &istat);
  EXPECT_EQ(istat, -1);
  v = geo_form(0, full, g, {}, 1, p, &istat);
  EXPECT_EQ(istat, 0);
  EXPECT_NEAR(v[0], -1.0f, 1e-5);
}

TEST(PointValuesBicubic, FileFromAnotherProgram) {
  const std::string file = gridfile_test::testdata("geosoft-grids/om_float.grd");
  TestGrid g(50, 49, 1, -24, 1, 1, [](int32_t, int32_t) { return 0.0f; });
  g.south_first = expected_om_values();
  const Points p = lattice(0.5, 50.5, 0.77, -24.5, 24.5, 0.91);
  EXPECT_EQ(geo_form(0, file, g, {}, 1, p), geo_form(1, "m", g, g.south_first, 1, p));
  const Points nodes{{1, 50, 7}, {-24, 24, 0}};
  const auto v = geo_form(0, file, g, {}, 1, nodes);
  for (size_t i = 0; i < 3; ++i) {
    const auto c = static_cast<size_t>(nodes.x[i] - 1), r = static_cast<size_t>(nodes.y[i] + 24);
    EXPECT_FLOAT_EQ(v[i], g.south_first[r * 50 + c]) << i;
  }
}

}  // namespace
