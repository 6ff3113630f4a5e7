// Grid values at points: memory and file modes, edges, dummies and the logarithmic option.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../support/gridfile_test_util.h"
#include "gridops/grid_point_values.h"
#include "qelmath/qel_gridstats.h"

#include "../support/grid_dummy_test_value.h"

namespace {

using namespace gridfile_test;
using grid_dummy_test::DUMMY;

// A delivered grid of nx x ny cells, west x 100 step 10, south y 200 step 5.
struct PointGrid {
  int32_t nx, ny;
  std::vector<float> south_first;  // row 0 the southern row
  std::vector<int32_t> ihdr = std::vector<int32_t>(17, 0);
  std::vector<double> dhdr = std::vector<double>(22, 0.0);

  PointGrid(int32_t nx_, int32_t ny_) : nx(nx_), ny(ny_), south_first(size_t(nx_) * ny_) {
    ihdr[0] = 2;  // Geosoft
    ihdr[3] = 512, ihdr[4] = 4, ihdr[5] = 1;
    ihdr[7] = ihdr[13] = nx, ihdr[8] = ihdr[14] = ny;
    dhdr[16] = 100, dhdr[17] = 100 + 10.0 * (nx - 1), dhdr[18] = 200,
    dhdr[19] = 200 + 5.0 * (ny - 1);
    dhdr[20] = 10, dhdr[21] = 5;
  }
  double x(double p) const { return 100 + 10 * p; }
  double y(double q) const { return 200 + 5 * q; }
  float& at(int c, int r) { return south_first[size_t(r) * nx + c]; }
  std::vector<float> north_first() const {
    std::vector<float> v;
    for (int r = ny - 1; r >= 0; --r)
      v.insert(v.end(), south_first.begin() + size_t(r) * nx,
               south_first.begin() + size_t(r + 1) * nx);
    return v;
  }
  // The working grid file, rows from the south (sense 1) or from the north (-2).
  std::string write(const fs::path& p, int32_t sense) {
    write_grid(p, real_header(nx, ny, sense), sense == 1 ? south_first : north_first());
    ihdr[5] = sense;
    return p.string();
  }
};

std::vector<float> values_at(PointGrid& g, int32_t memory, const std::string& file,
                             const std::vector<float>& grid, const std::vector<double>& x,
                             const std::vector<double>& y, bool log_mode, int32_t* status) {
  std::vector<float> v(x.size(), 123.0f);
  const int32_t n = static_cast<int32_t>(x.size()) * (log_mode ? -1 : 1);
  GRDVALD(&memory, file.data(), static_cast<int32_t>(file.size()), g.ihdr.data(), g.dhdr.data(),
          grid.data(), &n, x.data(), y.data(), v.data(), status);
  return v;
}

// The 16-bit grid routine, which has no exported entry.
int32_t values16(const PointGrid& g, const qel::PointGridSource16& src, int32_t n,
                 const std::vector<double>& x, const std::vector<double>& y,
                 std::vector<int16_t>& v) {
  return qel::grid_values_at_points_int16(src, qel::ihdr_of(g.ihdr.data()),
                                          qel::dhdr_of(g.dhdr.data()), n, x, y, v);
}

double biquadratic(double p, double q) {
  return 3.0 + 0.5 * p - 0.25 * q + 0.125 * p * p - 0.0625 * p * q + 0.2 * q * q +
         0.01 * p * p * q * q;
}

TEST(GridstatsPointValues, BiquadraticSurfaceInAllModes) {
  ScratchDir dir;
  PointGrid g(7, 6);
  for (int r = 0; r < g.ny; ++r)
    for (int c = 0; c < g.nx; ++c) g.at(c, r) = static_cast<float>(biquadratic(c, r));
  // Interior points, the half-cell margins, corner cells and exact nodes.
  const std::vector<std::pair<double, double>> pq = {
      {0.3, 0.7},   {1.25, 1.0}, {2.6, 3.4},   {4.9, 2.2}, {5.5, 4.5}, {6.0, 5.0}, {6.4, 5.45},
      {-0.5, -0.5}, {-0.2, 2.5}, {3.3, -0.45}, {6.5, 5.5}, {3.0, 2.0}, {5.8, 4.9}, {0.0, 4.2}};
  std::vector<double> x, y;
  for (auto [p, q] : pq) x.push_back(g.x(p)), y.push_back(g.y(q));

  int32_t st = 9;
  const auto mem = values_at(g, 1, "", g.south_first, x, y, false, &st);
  EXPECT_EQ(st, 0);
  for (size_t i = 0; i < pq.size(); ++i)
    EXPECT_NEAR(mem[i], biquadratic(pq[i].first, pq[i].second), 2e-6 * 8) << i;

  // Sense -2 in memory: the same grid with its rows reversed gives the same values.
  g.ihdr[5] = -2;
  EXPECT_EQ(values_at(g, 1, "", g.north_first(), x, y, false, &st), mem);
  g.ihdr[5] = 1;

  for (int32_t sense : {1, -2}) {
    const std::string f = g.write(dir / ("g" + std::to_string(sense) + ".grd"), sense);
    EXPECT_EQ(values_at(g, 0, f, {}, x, y, false, &st), mem) << sense;
    EXPECT_EQ(st, 0);
  }
}

TEST(GridstatsPointValues, StatusAndEdges) {
  ScratchDir dir;
  PointGrid g(5, 4);
  for (int r = 0; r < g.ny; ++r)
    for (int c = 0; c < g.nx; ++c) g.at(c, r) = static_cast<float>(1 + c + 10 * r);
  const std::string f = g.write(dir / "g.grd", 1);
  int32_t st = 9;

  // No points: status 0; in file mode the file must still open.
  EXPECT_TRUE(values_at(g, 0, f, {}, {}, {}, false, &st).empty());
  EXPECT_EQ(st, 0);
  values_at(g, 0, (dir / "missing.grd").string(), {}, {}, {}, false, &st);
  EXPECT_EQ(st, -1);
  values_at(g, 0, "   ", {}, {g.x(1)}, {g.y(1)}, false, &st);
  EXPECT_EQ(st, -1);

  // The half-cell margin is inside; a hair beyond it is not.
  const auto v = values_at(g, 0, f, {}, {g.x(-0.5), g.x(-0.5001), g.x(4.5), g.x(4.5001), g.x(2)},
                           {g.y(1), g.y(1), g.y(3.5), g.y(3.5), g.y(-0.5001)}, false, &st);
  EXPECT_NEAR(v[0], 1 + -0.5 + 10, 1e-5);
  EXPECT_EQ(v[1], DUMMY);
  EXPECT_NEAR(v[2], 1 + 4.5 + 35, 1e-4);
  EXPECT_EQ(v[3], DUMMY);
  EXPECT_EQ(v[4], DUMMY);

  // Formats 4, 5 and 6 are refused, leaving dummies.
  for (int32_t fmt : {4, 5, 6}) {
    g.ihdr[0] = fmt;
    EXPECT_EQ(values_at(g, 1, "", g.south_first, {g.x(1)}, {g.y(1)}, false, &st)[0], DUMMY);
    EXPECT_EQ(st, -1);
  }
  g.ihdr[0] = 2;

  // The single-precision entry checks the name in memory mode too.
  std::vector<float> sh(g.dhdr.begin(), g.dhdr.end());
  const float px = static_cast<float>(g.x(2.5)), py = static_cast<float>(g.y(1.5));
  float out = 0;
  int32_t one = 1, mem = 1;
  GRDVAL(&mem, " ", 1, g.ihdr.data(), sh.data(), g.south_first.data(), &one, &px, &py, &out, &st);
  EXPECT_EQ(st, -1);
  GRDVAL(&mem, "x", 1, g.ihdr.data(), sh.data(), g.south_first.data(), &one, &px, &py, &out, &st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(out, 1 + 2.5 + 15, 1e-4);
  const double dx = px, dy = py;
  GRDVALDS(&mem, "", 0, g.ihdr.data(), sh.data(), g.south_first.data(), &one, &dx, &dy, &out, &st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(out, 1 + 2.5 + 15, 1e-4);
}

TEST(GridstatsPointValues, DummiesAndTheBaseCell) {
  PointGrid g(6, 5);
  for (int r = 0; r < g.ny; ++r)
    for (int c = 0; c < g.nx; ++c) g.at(c, r) = static_cast<float>(biquadratic(c, r));
  int32_t st;
  auto one = [&](double p, double q, bool log_mode = false) {
    return values_at(g, 1, "", g.south_first, {g.x(p)}, {g.y(q)}, log_mode, &st)[0];
  };

  // The south-west node returns what is stored, a dummy included.
  g.at(0, 0) = -3.0E31f;
  EXPECT_EQ(one(0, 0), -3.0E31f);
  g.at(0, 0) = static_cast<float>(biquadratic(0, 0));
  auto C = [&](int c, int r) { return static_cast<double>(g.at(c, r)); };
  // On the second row, W dummy: (1 - a)C + aE, a = 0.25, b = 0.
  g.at(0, 1) = DUMMY;
  EXPECT_FLOAT_EQ(one(1.25, 1.0), static_cast<float>(0.75 * C(1, 1) + 0.25 * C(2, 1)));
  g.at(0, 1) = static_cast<float>(biquadratic(0, 1));
  // On the second column, S dummy: (1 - b)C + bN.
  g.at(1, 0) = DUMMY;
  EXPECT_FLOAT_EQ(one(1.0, 1.25), static_cast<float>(0.75 * C(1, 1) + 0.25 * C(1, 2)));
  g.at(1, 0) = static_cast<float>(biquadratic(1, 0));
  // Interior, W dummy: bilinear over the centre cell's square, offsets in [0.5, 1.5).
  g.at(1, 2) = DUMMY;
  const double a = 1.3, b = 0.7;  // point (3.3, 2.7): centre cell (2, 2)
  const double want =
      (1 - b) * ((1 - a) * C(2, 2) + a * C(3, 2)) + b * ((1 - a) * C(2, 3) + a * C(3, 3));
  EXPECT_FLOAT_EQ(one(3.3, 2.7), static_cast<float>(want));
}

// The plane z = 10 + p + 2q over 4 x 4 cells, p and q in cells from the south-west node.
float plane_value(double p, double q) { return static_cast<float>(10 + p + 2 * q); }

PointGrid plane_grid() {
  PointGrid g(4, 4);
  for (int r = 0; r < g.ny; ++r)
    for (int c = 0; c < g.nx; ++c) g.at(c, r) = plane_value(c, r);
  return g;
}

TEST(GridstatsPointValues, TheNearestCellDecidesWhetherAPointHasAValue) {
  // A missing south-west cell took the values of points (1, 1) and (1, 0) away, and a
  // missing cell (1, 1) gave point (1, 1) a value but took that of (2, 2).
  struct Case {
    int dummy_c, dummy_r;
    double p, q;
    bool has_value;
  };
  const Case cases[] = {
      {0, 0, 1, 1, true}, {0, 0, 1, 0, true},      {1, 1, 1, 1, false},
      {1, 1, 2, 2, true}, {0, 0, 0.4, 0.3, false},
  };
  int32_t st = 9;
  for (const Case& c : cases) {
    PointGrid g = plane_grid();
    g.at(c.dummy_c, c.dummy_r) = DUMMY;
    const float v = values_at(g, 1, "", g.south_first, {g.x(c.p)}, {g.y(c.q)}, false, &st)[0];
    SCOPED_TRACE(::testing::Message() << "dummy (" << c.dummy_c << ", " << c.dummy_r << "), point ("
                                      << c.p << ", " << c.q << ")");
    if (c.has_value) {
      EXPECT_NEAR(v, plane_value(c.p, c.q), 1e-4);
    } else {
      EXPECT_EQ(v, DUMMY);
    }
  }
}

TEST(GridstatsPointValues, ADummyInEachOfTheNinePlacesAroundAPoint) {
  // Points on nodes, between nodes, at the edges and in the half-cell margin, in memory
  // and from the file, also in log mode: the point has no value only when the dummy is
  // its nearest cell; otherwise every rule reproduces the plane.
  const std::vector<std::pair<double, double>> points = {
      {1, 1},     {2, 2},     {1.3, 2.4}, {2.6, 1.7}, {1.5, 1.5},  {2.45, 0.55},
      {0.2, 1.6}, {3.3, 2.9}, {0.7, 0.2}, {3.0, 0.0}, {-0.4, 3.4}, {2.2, 3.5}};
  ScratchDir dir;
  int32_t st = 9;
  for (const auto& [p, q] : points) {
    const int nc = static_cast<int>(std::floor(p + 0.5)),
              nr = static_cast<int>(std::floor(q + 0.5));
    const int near_c = std::clamp(nc, 0, 3), near_r = std::clamp(nr, 0, 3);
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int c = near_c + dc, r = near_r + dr;
        if (c < 0 || c > 3 || r < 0 || r > 3) continue;
        PointGrid g = plane_grid();
        g.at(c, r) = DUMMY;
        SCOPED_TRACE(::testing::Message()
                     << "point (" << p << ", " << q << "), dummy (" << c << ", " << r << ")");
        const float mem = values_at(g, 1, "", g.south_first, {g.x(p)}, {g.y(q)}, false, &st)[0];
        const std::string f = g.write(dir / "plane.grd", -2);
        EXPECT_EQ(values_at(g, 0, f, {}, {g.x(p)}, {g.y(q)}, false, &st)[0], mem);
        g.ihdr[5] = 1;
        if (dc == 0 && dr == 0) {
          EXPECT_EQ(mem, DUMMY);
          continue;
        }
        EXPECT_NEAR(mem, plane_value(p, q), 2e-5 * 30);
        // In log mode the plane is one of the logarithms.
        for (float& v : g.south_first)
          if (v > DUMMY) v = std::pow(10.0f, v / 10.0f);
        const float lg = values_at(g, 1, "", g.south_first, {g.x(p)}, {g.y(q)}, true, &st)[0];
        EXPECT_NEAR(std::log10(lg) * 10, plane_value(p, q), 1e-3);
      }
  }
}

TEST(GridstatsPointValues, WhereTheRuleBlockGivesNoValueTheNearestCellsBlockDoes) {
  // Only the listed cells hold the plane. Point (2.3, 2.2): its rule block (cells 0-2)
  // holds two of them, too few for any rule; the block around its nearest cell (2, 2)
  // holds the square it lies in. An isolated cell gives its own value to the points
  // nearest to it, and none beyond.
  struct Case {
    std::vector<std::pair<int, int>> valid;
    double p, q;
    std::optional<float> want;
  };
  const Case cases[] = {
      {{{2, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}}, 2.3, 2.2, plane_value(2.3, 2.2)},
      {{{2, 2}}, 2.3, 1.8, plane_value(2, 2)},
      {{{2, 2}}, 1.6, 2.4, plane_value(2, 2)},
      {{{2, 2}}, 2.6, 2.0, std::nullopt},
  };
  int32_t st = 9;
  for (const Case& c : cases) {
    PointGrid g = plane_grid();
    for (float& v : g.south_first) v = DUMMY;
    for (const auto& [col, row] : c.valid) g.at(col, row) = plane_value(col, row);
    const float v = values_at(g, 1, "", g.south_first, {g.x(c.p)}, {g.y(c.q)}, false, &st)[0];
    if (c.want) {
      EXPECT_NEAR(v, *c.want, 1e-4) << c.p << ", " << c.q;
    } else {
      EXPECT_EQ(v, DUMMY) << c.p << ", " << c.q;
    }
  }
}

TEST(GridstatsPointValues, ValuesAwayFromADummyStayAsTheyWere) {
  // Points whose rule block holds no dummy keep exactly the value they had on the grid
  // without it, along a profile that passes beside it.
  PointGrid whole(9, 8);
  for (int r = 0; r < whole.ny; ++r)
    for (int c = 0; c < whole.nx; ++c)
      whole.at(c, r) =
          static_cast<float>(biquadratic(c, r) + std::sin(0.9 * c) * std::cos(0.7 * r));
  PointGrid holed = whole;
  holed.at(6, 5) = DUMMY;
  std::vector<double> x, y;
  std::vector<std::pair<double, double>> pq;
  for (int k = 0; k <= 120; ++k) {
    pq.emplace_back(-0.45 + 0.07 * k, 0.1 + 0.06 * k);
    x.push_back(whole.x(pq.back().first)), y.push_back(whole.y(pq.back().second));
  }
  int32_t st = 9;
  const auto before = values_at(whole, 1, "", whole.south_first, x, y, false, &st);
  const auto after = values_at(holed, 1, "", holed.south_first, x, y, false, &st);
  for (size_t i = 0; i < pq.size(); ++i) {
    // The rule's block reaches the dummy (column 6, row 5) from points east and north
    // of it up to one and a half cells.
    const auto [p, q] = pq[i];
    if (p >= 5.5 && q >= 4.5 && q < 7.5) continue;
    EXPECT_EQ(after[i], before[i]) << p << ", " << q;
  }
}

TEST(GridstatsPointValues, LogarithmicOption) {
  PointGrid g(5, 4);
  for (int r = 0; r < g.ny; ++r)
    for (int c = 0; c < g.nx; ++c) g.at(c, r) = static_cast<float>(std::pow(10.0, c));
  int32_t st;
  auto one = [&](double p, double q) {
    return values_at(g, 1, "", g.south_first, {g.x(p)}, {g.y(q)}, true, &st)[0];
  };
  EXPECT_NEAR(one(1.5, 1.5), std::pow(10.0, 1.5), 1e-3);  // linear in the exponent
  EXPECT_NEAR(one(0, 0), 1.0, 1e-6);
  g.at(0, 0) = 0.0f;
  EXPECT_EQ(one(0, 0), DUMMY);  // no logarithm of 0 at the node itself
  for (float& v : g.south_first) v = 0.0f;
  EXPECT_NEAR(one(2.4, 1.6), 1.0E-8, 1e-12);  // cells <= 0 take part as 1.0E-8
  for (float& v : g.south_first) v = -5.0f;
  EXPECT_NEAR(one(2.4, 1.6), 1.0E-8, 1e-12);
}

TEST(GridstatsPointValues, ProfileReusesBlocksAsSinglePointsWould) {
  // Consecutive points share blocks; the shared block (in the log case already
  // transformed) must give what a fresh call gives for each point.
  ScratchDir dir;
  PointGrid g(9, 8);
  for (int r = 0; r < g.ny; ++r)
    for (int c = 0; c < g.nx; ++c) g.at(c, r) = static_cast<float>(5 + std::sin(c * 0.7) * r + c);
  g.at(4, 3) = DUMMY;
  g.at(6, 5) = -2.0f;
  const std::string f = g.write(dir / "g.grd", -2);
  std::vector<double> x, y;
  for (int k = 0; k <= 80; ++k) x.push_back(g.x(-0.4 + 0.1 * k)), y.push_back(g.y(0.2 + 0.085 * k));
  for (bool log_mode : {false, true}) {
    int32_t st;
    const auto profile = values_at(g, 0, f, {}, x, y, log_mode, &st);
    for (size_t i = 0; i < x.size(); ++i)
      EXPECT_EQ(values_at(g, 0, f, {}, {x[i]}, {y[i]}, log_mode, &st)[0], profile[i]) << i;
    // And the array in memory agrees with the file, north-east corner cell included.
    g.ihdr[5] = -2;
    EXPECT_EQ(values_at(g, 1, "", g.north_first(), x, y, log_mode, &st), profile);
  }
}

TEST(GridstatsPointValues, BlockRowsOutsideTheDataAreaGiveNoValue) {
  // The header places the data one row later than the file has it; the northern block
  // rows then reach beyond the data area and those points get no value, while the
  // base cell alone is still readable there.
  ScratchDir dir;
  PointGrid g(5, 5);
  for (int r = 0; r < g.ny; ++r)
    for (int c = 0; c < g.nx; ++c) g.at(c, r) = static_cast<float>(c + r);
  std::vector<float> padded = g.south_first;
  padded.resize(padded.size() + 5, 0.0f);
  write_grid(dir / "g.grd", real_header(5, 6, 1), padded);
  g.ihdr[3] = 512 + 4 * 5;
  int32_t st;
  const auto v = values_at(g, 0, (dir / "g.grd").string(), {}, {g.x(1.5), g.x(2.5), g.x(1.5)},
                           {g.y(1.5), g.y(3.7), g.y(3.4)}, false, &st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(v[0], 1.5 + 1.5 + 1, 1e-5);  // rows read one later: every value one higher
  EXPECT_EQ(v[1], DUMMY);                  // block rows 2-4: the last ends past the data
  EXPECT_NEAR(v[2], 1.5 + 3.4 + 1, 1e-5);  // block rows 1-3 end exactly at its end
}

TEST(GridstatsPointValues, NarrowGridsStayWithinTheirCells) {
  // Two columns: the block reaches one column beyond the grid, which counts as missing.
  PointGrid g(2, 4);
  for (int r = 0; r < g.ny; ++r)
    for (int c = 0; c < g.nx; ++c) g.at(c, r) = static_cast<float>(2 * c + r);
  int32_t st;
  const auto v = values_at(g, 1, "", g.south_first, {g.x(0.5), g.x(1.4), g.x(1)},
                           {g.y(2), g.y(1.5), g.y(3)}, false, &st);
  EXPECT_NEAR(v[0], 1 + 2, 1e-5);
  EXPECT_NEAR(v[1], 2.8 + 1.5, 1e-5);
  EXPECT_EQ(v[2], 5.0f);
}

TEST(GridstatsPointValues, SixteenBitGridsLimitAndCutTheirResults) {
  // Three rows alike, so the value varies with x only; the point sits p cells east of
  // the west column and q cells north of the south row (0, 0 is an exact hit).
  struct Case {
    const char* what;
    std::array<int16_t, 3> row;
    double p, q;
    bool log_mode;
    int16_t want;
  };
  const Case cases[] = {
      {"overshoot held at the top", {-32000, 32000, 32000}, 1.5, 1, false, 32767},
      {"undershoot held at the bottom", {32000, -32000, -32000}, 1.5, 1, false, -32767},
      {"cut toward zero", {0, 10, 20}, 1.29, 1, false, 12},
      {"negative cut toward zero", {0, -10, -20}, 1.29, 1, false, -12},
      {"quadratic through all three", {5, 10, 20}, 1.5, 1, false, 14},
      {"below -32767 is a dummy, the cascade leaves it out", {-32768, 10, 20}, 1.5, 1, false, 15},
      {"-32767 itself takes part", {-32767, 10, 20}, 1.5, 1, false, 4110},
      {"dummy base cell, valid nearest cell", {-32768, 10, 20}, 0.7, 1, false, 7},
      {"dummy nearest cell gives no value", {-32768, 10, 20}, 0.3, 1, false, -32767},
      {"node as stored", {123, 10, 20}, 0, 0, false, 123},
      {"dummy node, limited", {-32768, 10, 20}, 0, 0, false, -32767},
      {"log: linear in the exponent", {1, 10, 100}, 1.5, 1, true, 31},
      {"log: a node keeps its own value", {8, 11, 13}, 0, 0, true, 8},
      {"log: no logarithm of 0 at a node", {0, 10, 100}, 0, 0, true, -32767},
      {"log: cells <= 0 come out near 1.0E-8", {0, -3, 0}, 1.5, 1, true, 0},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    PointGrid g(3, 3);
    g.ihdr[4] = 2;
    std::vector<int16_t> cells;
    for (int r = 0; r < 3; ++r) cells.insert(cells.end(), c.row.begin(), c.row.end());
    write_grid(dir / "g16.grd", real_header(3, 3), cells);
    const std::string file = (dir / "g16.grd").string();
    // A point outside after one with a value keeps the no-value mark.
    const std::vector<double> x = {g.x(c.p), g.x(9)}, y = {g.y(c.q), g.y(1)};
    const int32_t n = c.log_mode ? -2 : 2;
    for (bool memory : {true, false}) {
      const std::string_view name = memory ? std::string_view() : std::string_view(file);
      const qel::PointGridSource16 src{memory, name, cells};
      std::vector<int16_t> v(2, 0);
      EXPECT_EQ(values16(g, src, n, x, y, v), 0);
      EXPECT_EQ(v[0], c.want) << c.what << (memory ? " (memory)" : " (file)");
      EXPECT_EQ(v[1], -32767) << c.what;
    }
  }
}

TEST(GridstatsPointValues, SixteenBitGridsRefuseLikeReals) {
  PointGrid g(3, 3);
  g.ihdr[0] = 5;
  const std::vector<int16_t> cells(9, 7);
  std::vector<int16_t> v(1, 0);
  const std::vector<double> x = {g.x(1)}, y = {g.y(1)};
  EXPECT_EQ(values16(g, {true, "", cells}, 1, x, y, v), -1);
  EXPECT_EQ(v[0], -32767);
  g.ihdr[0] = 2;
  EXPECT_EQ(values16(g, {false, "", {}}, 1, x, y, v), -1);
}

TEST(GridstatsPointValues, WeightedStencilExport) {
  const float cells[12] = {1, 2, 3, 9, 4, 5, 6, 9, 7, 8, 9, 9};  // three rows of four
  const int32_t ld = 4, centre = 2;
  const double wx[3] = {0.25, 0.5, 0.25}, wy[3] = {0, 0, 1}, unused = 0;
  EXPECT_FLOAT_EQ(WEIGHTED_3X3_VALUE(cells, &ld, &centre, &unused, &unused, wx, wy), 8.0f);
}

}  // namespace
