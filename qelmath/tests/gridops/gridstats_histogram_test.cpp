// Histograms of grid files and arrays, with their clipped ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "../support/gridfile_test_util.h"
#include "qelmath/qel_gridheader.h"
#include "qelmath/qel_gridstats.h"

#include "../support/grid_dummy_test_value.h"

namespace {

using namespace gridfile_test;
using grid_dummy_test::DUMMY;
using Bins = std::vector<int32_t>;

// A grid file of single reals, rows from the south, x and y from 0 in steps of 1, with
// its statistics in DHDR(10)-(11) and no range given.
struct FileGrid {
  std::string path;
  std::vector<float> cells;
  std::vector<int32_t> ihdr = std::vector<int32_t>(17, 0);
  std::vector<double> dhdr = std::vector<double>(22, 0.0);

  FileGrid(const fs::path& p, int32_t nx, int32_t ny, std::vector<float> v)
      : path(p.string()), cells(std::move(v)) {
    write_grid(p, real_header(nx, ny), cells);
    ihdr[0] = 2, ihdr[3] = 512, ihdr[4] = 4, ihdr[5] = 1, ihdr[7] = nx, ihdr[8] = ny;
    dhdr[1] = nx - 1, dhdr[3] = ny - 1, dhdr[4] = dhdr[5] = 1, dhdr[6] = -1.0E32;
    float lo = 1e32f, hi = -1e32f;
    for (float c : cells)
      if (c > -1e30f) lo = std::min(lo, c), hi = std::max(hi, c);
    dhdr[9] = lo, dhdr[10] = hi;
    dhdr[13] = dhdr[14] = 1.0E32;  // no range, as the conversion leaves it
  }
  int64_t count_in(double lo, double hi) const {
    return std::count_if(cells.begin(), cells.end(), [&](float c) {
      return c > -1e30f && c >= static_cast<float>(lo) && c <= static_cast<float>(hi);
    });
  }
};

int32_t grdhst(FileGrid& g, float clip, Bins& h) {
  h.assign(4096, -1);
  int32_t st = 9;
  GRDHST(g.path.data(), static_cast<int32_t>(g.path.size()), g.ihdr.data(), g.dhdr.data(), &clip,
         h.data(), &st);
  return st;
}
int32_t subset(FileGrid& g, double x1, double x2, double y1, double y2, float clip, Bins& h) {
  h.assign(4096, -1);
  int32_t st = 9;
  GRDHST_SUBSET(g.path.data(), static_cast<int32_t>(g.path.size()), g.ihdr.data(), g.dhdr.data(),
                &x1, &x2, &y1, &y2, &clip, h.data(), &st);
  return st;
}
int32_t cumhst(FileGrid& g, float clip, Bins& h, Bins& t) {
  h.assign(4096, -1);
  t.assign(4096, -1);
  int32_t st = 9;
  GRDCUMHST(g.path.data(), static_cast<int32_t>(g.path.size()), g.ihdr.data(), g.dhdr.data(), &clip,
            h.data(), t.data(), &st);
  return st;
}
int64_t sum(const Bins& h) { return std::accumulate(h.begin(), h.end(), int64_t{0}); }

std::vector<float> ramp(int n, float step = 1.0f) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = step * static_cast<float>(i);
  return v;
}

void expect_table(const Bins& t) {
  EXPECT_GE(t.front(), 1);
  EXPECT_EQ(t.back(), 4096);
  EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
}

TEST(GridstatsHistogram, GivenRangeIsUsedUnclipped) {
  ScratchDir dir;
  FileGrid g(dir / "g.grd", 4, 3, ramp(12));
  g.dhdr[13] = 2, g.dhdr[14] = 8;
  Bins h;
  EXPECT_EQ(grdhst(g, 5.0f, h), 0);
  EXPECT_EQ(g.dhdr[13], 2.0);
  EXPECT_EQ(g.dhdr[14], 8.0);
  EXPECT_EQ(sum(h), 7);  // 2..8; the rest lies outside and is not counted
  EXPECT_EQ(h[0], 1);
  EXPECT_EQ(h[2048], 1);  // 5 sits at the middle
  EXPECT_EQ(h[4095], 1);  // the upper bound itself goes to the last bin

  Bins t;
  EXPECT_EQ(cumhst(g, 5.0f, h, t), 0);
  EXPECT_EQ(sum(h), 7);
  expect_table(t);
  EXPECT_EQ(subset(g, 0, 3, 0, 2, 5.0f, h), 0);
  EXPECT_EQ(sum(h), 7);
}

TEST(GridstatsHistogram, ClippingNarrowsTheRangeToTheBulk) {
  ScratchDir dir;
  std::vector<float> v = ramp(10000);
  v[17] = 1.0E6f, v[5000] = 1.0E6f, v[9000] = DUMMY;
  FileGrid g(dir / "g.grd", 100, 100, v);
  Bins h;
  EXPECT_EQ(grdhst(g, 1.0f, h), 0);
  const double lo = g.dhdr[13], hi = g.dhdr[14];
  EXPECT_GT(lo, 0.0);
  EXPECT_LT(lo, 300.0);
  EXPECT_GT(hi, 9500.0);
  EXPECT_LT(hi, 10000.0);  // the two outliers are cut
  EXPECT_EQ(sum(h), g.count_in(lo, hi));

  // The single-precision twin writes the same range into SHDR.
  FileGrid s(dir / "s.grd", 100, 100, v);
  std::vector<float> sh(s.dhdr.begin(), s.dhdr.end());
  float clip = 1.0f;
  int32_t st;
  Bins hs(4096);
  GRDHSTS(s.path.data(), static_cast<int32_t>(s.path.size()), s.ihdr.data(), sh.data(), &clip,
          hs.data(), &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(sh[13], static_cast<float>(lo));
  EXPECT_EQ(sh[14], static_cast<float>(hi));
  EXPECT_EQ(hs, h);

  // No clip: one pass over the statistics' range.
  FileGrid n(dir / "n.grd", 100, 100, v);
  EXPECT_EQ(grdhst(n, 0.0f, h), 0);
  EXPECT_EQ(n.dhdr[13], 0.0);
  EXPECT_EQ(n.dhdr[14], 1.0E6);
  EXPECT_EQ(sum(h), 9999);
}

TEST(GridstatsHistogram, HeavyEndMovesTheCutsInProportion) {
  // Nine in ten values are 0, a tail runs to 100 and ten outliers sit at 10,000. A plain
  // cut would drop the zeros with the first bin; the proportional cut keeps them and
  // still drops the outliers.
  ScratchDir dir;
  std::vector<float> v(10000, 0.0f);
  for (int k = 0; k < 990; ++k) v[size_t(9000 + k)] = 1.0f + 0.1f * static_cast<float>(k);
  for (int k = 0; k < 10; ++k) v[size_t(9990 + k)] = 10000.0f;
  FileGrid g(dir / "g.grd", 100, 100, v);
  Bins h;
  EXPECT_EQ(grdhst(g, 1.0f, h), 0);
  EXPECT_EQ(g.dhdr[13], 0.0);
  EXPECT_GT(g.dhdr[14], 50.0);
  EXPECT_LT(g.dhdr[14], 100.0);
  EXPECT_EQ(sum(h), g.count_in(g.dhdr[13], g.dhdr[14]));
  EXPECT_GE(h[0], 9000);
}

TEST(GridstatsHistogram, DegenerateAndMissingRanges) {
  ScratchDir dir;
  FileGrid c(dir / "c.grd", 3, 3, std::vector<float>(9, 2.5f));
  Bins h, t;
  EXPECT_EQ(grdhst(c, 1.0f, h), 0);
  EXPECT_EQ(h, Bins(4096, 1));
  EXPECT_EQ(subset(c, 0, 2, 0, 2, 1.0f, h), 0);
  EXPECT_EQ(h, Bins(4096, 1));
  EXPECT_EQ(cumhst(c, 1.0f, h, t), 0);
  EXPECT_EQ(h, Bins(4096, 1));
  for (int k = 0; k < 4096; ++k) ASSERT_EQ(t[size_t(k)], k + 1);

  // Statistics never computed and no range: nothing to count over.
  FileGrid m(dir / "m.grd", 3, 3, ramp(9));
  const std::vector<std::function<int32_t()>> runs = {
      [&] { return grdhst(m, 1.0f, h); }, [&] { return subset(m, 0, 2, 0, 2, 1.0f, h); },
      [&] { return cumhst(m, 1.0f, h, t); }};
  for (const auto& run : runs) {
    m.dhdr[9] = m.dhdr[10] = -1.0E32;
    m.dhdr[13] = m.dhdr[14] = 0.0;
    EXPECT_EQ(run(), -1);
  }
  // A given range whose lower bound is the dummy.
  m.dhdr[9] = 0, m.dhdr[10] = 8;
  m.dhdr[13] = -1.0E32, m.dhdr[14] = 5;
  EXPECT_EQ(cumhst(m, 1.0f, h, t), -1);  // a dummy lower bound
}

TEST(GridstatsHistogram, FileChecks) {
  ScratchDir dir;
  struct Case {
    std::string name;
    int32_t nx, ny, format, es;
    std::string file;
    int32_t hst, cum;
  } cases[] = {
      {"one_column", 1, 5, 2, 4, "", -2, -2}, {"one_row", 5, 1, 2, 4, "", -2, -2},
      {"format_5", 3, 3, 5, 4, "", -1, -1},   {"compressed", 3, 3, 2, -4, "", -1, -1},
      {"blank", 3, 3, 2, 4, "  ", -1, -1},    {"missing", 3, 3, 2, 4, "missing.grd", -3, -3},
  };
  for (const Case& c : cases) {
    FileGrid g(dir / "g.grd", c.nx, c.ny, ramp(c.nx * c.ny));
    g.ihdr[0] = c.format, g.ihdr[4] = c.es;
    if (!c.file.empty()) g.path = (c.file == "  " ? c.file : (dir / c.file).string());
    Bins h, t;
    EXPECT_EQ(grdhst(g, 1.0f, h), c.hst) << c.name;
    EXPECT_EQ(cumhst(g, 1.0f, h, t), c.cum) << c.name;
  }
}

TEST(GridstatsHistogram, SubsetRectangles) {
  ScratchDir dir;
  FileGrid g(dir / "g.grd", 10, 8, ramp(80));
  Bins h;
  struct Case {
    std::string name;
    double x1, x2, y1, y2;
    int32_t status;
  } cases[] = {
      {"east_of_grid", 10, 12, 0, 7, -1},
      {"south_of_grid", 0, 9, -5, -1, -1},
      {"reversed", 5, 2, 0, 7, -1},
      {"starts_in_last_column", 9, 12, 0, 7, -1},
      {"one_column_wide", 3.2, 3.8, 0, 7, -2},
      {"one_row_high", 0, 9, 2.1, 2.9, -2},
      {"inside", 2, 5, 1, 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(subset(g, c.x1, c.x2, c.y1, c.y2, 0.0f, h), c.status) << c.name;
  // Columns 3..6 and rows 2..4 (1-based): counted over the statistics' range.
  EXPECT_EQ(sum(h), 12);
  EXPECT_EQ(h[size_t(12 * 4096 / 79)], 1);  // cell (row 2, column 3) holds 12

  // Clipped subset: the range closes in on the rectangle's values, outliers cut.
  std::vector<float> v = ramp(10000);
  v[17] = v[5000] = 1.0E6f;
  FileGrid r(dir / "r.grd", 100, 100, v);
  EXPECT_EQ(subset(r, 0, 99, 0, 99, 2.0f, h), 0);
  // The subset's lower cut starts at the first bin, which already holds 2 %, so the
  // lower bound stays where the whole-grid histogram would move it one bin up.
  EXPECT_EQ(r.dhdr[13], 0.0);
  EXPECT_LT(r.dhdr[14], 10000.0);
  EXPECT_EQ(sum(h), r.count_in(r.dhdr[13], r.dhdr[14]));
}

TEST(GridstatsHistogram, SamplingOfLargeGrids) {
  ScratchDir dir;
  FileGrid wide(dir / "w.grd", 1200, 3, ramp(3600));
  Bins h, t;
  // 1199 column steps sampled every third column: 400 columns of 3 rows.
  EXPECT_EQ(subset(wide, 0, 1199, 0, 2, 0.0f, h), 0);
  EXPECT_EQ(sum(h), 1200);

  std::vector<float> v = ramp(720000, 0.001f);
  v[0] = v[3] = 1.0E6f;  // two sampled outliers
  FileGrid big(dir / "b.grd", 1200, 600, v);
  EXPECT_EQ(cumhst(big, 0.0f, h, t), 0);
  EXPECT_EQ(sum(h), 400 * 300);  // every third column, every second row
  expect_table(t);

  big.dhdr[13] = big.dhdr[14] = 0;  // no range again: clip from the statistics
  EXPECT_EQ(cumhst(big, 2.0f, h, t), 0);
  EXPECT_GT(big.dhdr[13], 0.0);
  EXPECT_LT(big.dhdr[14], 1.0E6);
  expect_table(t);
}

TEST(GridstatsHistogram, RealGridCountsEveryValidCell) {
  const std::string file = testdata("geosoft-grids/om_float.grd");
  std::vector<int32_t> ih(17);
  std::vector<double> dh(22);
  std::vector<char> text(16 * 512);
  int32_t st;
  GRDRDH(file.data(), static_cast<int32_t>(file.size()), ih.data(), dh.data(), text.data(), 512,
         &st);
  ASSERT_EQ(st, 0);
  float mn, mx, mean, sd;
  int32_t valid, dummies;
  GRDSTAT(file.data(), static_cast<int32_t>(file.size()), ih.data(), dh.data(), &mn, &mx, &mean,
          &sd, &valid, &dummies, &st);
  ASSERT_EQ(st, 0);
  dh[13] = mn, dh[14] = mx;
  Bins h(4096), t(4096);
  float clip = 1.0f;
  GRDHST(file.data(), static_cast<int32_t>(file.size()), ih.data(), dh.data(), &clip, h.data(),
         &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(sum(h), valid);
  dh[13] = dh[14] = 0;  // no range: clipped from the statistics
  GRDCUMHST(file.data(), static_cast<int32_t>(file.size()), ih.data(), dh.data(), &clip, h.data(),
            t.data(), &st);
  EXPECT_EQ(st, 0);
  EXPECT_GE(dh[13], mn);
  EXPECT_LE(dh[14], mx);
  expect_table(t);
}

struct ArrayRun {
  std::vector<float> hist, cum;
  float width = -1, lower = -1, upper = -1;
  int32_t counted = -1, status = -9;
};

ArrayRun geohist(const std::vector<float>& grid, std::vector<int32_t>& ih, std::vector<double>& dh,
                 float kept, int32_t nb) {
  ArrayRun r;
  r.hist.assign(size_t(std::max(nb, 1)), -1.0f);
  r.cum.assign(size_t(std::max(nb, 1)), -1.0f);
  GEOHIST(grid.data(), ih.data(), dh.data(), &kept, &nb, r.hist.data(), r.cum.data(), &r.width,
          &r.lower, &r.upper, &r.counted, &r.status);
  return r;
}

struct ArrayGrid {
  std::vector<float> cells;
  std::vector<int32_t> ih = std::vector<int32_t>(17, 0);
  std::vector<double> dh = std::vector<double>(22, 0.0);
  ArrayGrid(int32_t nx, int32_t ny, std::vector<float> v) : cells(std::move(v)) {
    ih[7] = nx, ih[8] = ny;
    dh[6] = -1.0E32;
    dh[9] = 1, dh[10] = 0;  // no statistics yet
  }
};

TEST(GridstatsArrayHistogram, TwoValuedMaskCountsEveryCell) {
  std::vector<float> v(100, 0.0f);
  for (int i = 0; i < 30; ++i) v[size_t(i * 3)] = 1.0f;
  ArrayGrid g(10, 10, v);
  const ArrayRun r = geohist(g.cells, g.ih, g.dh, 0.0f, 10);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.counted, 100);
  EXPECT_EQ(g.ih[15], 100);  // the statistics ran
  EXPECT_EQ(r.lower, 0.0f);
  EXPECT_EQ(r.upper, 1.0f);
  EXPECT_FLOAT_EQ(r.width, 0.1f);
  EXPECT_EQ(r.hist[0], 1.0f);
  EXPECT_FLOAT_EQ(r.hist[9], 30.0f / 70.0f);
  EXPECT_FLOAT_EQ(r.cum[0], 0.7f);
  EXPECT_EQ(r.cum[9], 1.0f);
}

TEST(GridstatsArrayHistogram, KeptFractionClipsBothEnds) {
  ArrayGrid g(40, 25, ramp(1000));
  const ArrayRun r = geohist(g.cells, g.ih, g.dh, 0.85f, 100);
  EXPECT_EQ(r.status, 0);
  EXPECT_NEAR(r.lower, 7 * 9.99, 1e-3);   // 7.5 % below: bin 8 is the first to reach it
  EXPECT_NEAR(r.upper, 91 * 9.99, 1e-3);  // bin 92 is the last with 7.5 % above it
  EXPECT_EQ(g.dh[13], 7 * 9.99);
  EXPECT_EQ(r.counted, 840);  // 70 .. 909
  EXPECT_EQ(*std::max_element(r.hist.begin(), r.hist.end()), 1.0f);
  EXPECT_EQ(r.cum.back(), 1.0f);

  for (float kept : {0.0f, 1.5f}) {  // one pass over the full range
    ArrayGrid o(40, 25, ramp(1000));
    const ArrayRun one = geohist(o.cells, o.ih, o.dh, kept, 100);
    EXPECT_EQ(one.counted, 1000) << kept;
    EXPECT_EQ(one.upper, 999.0f);
  }

  // The bulk in two middle bins: cutting 15 % at each end would leave no range, so both
  // cuts move out in proportion to what their bins hold.
  std::vector<float> lump(110, 100.0f);
  for (int i = 0; i < 5; ++i) lump[size_t(i)] = 0.0f;
  for (int k = 0; k < 100; ++k) lump[size_t(5 + k)] = 40.0f + 0.2f * static_cast<float>(k);
  ArrayGrid s(11, 10, lump);
  const ArrayRun sr = geohist(s.cells, s.ih, s.dh, 0.7f, 10);
  EXPECT_EQ(sr.status, 0);
  EXPECT_FLOAT_EQ(sr.lower, 10.0f);
  EXPECT_FLOAT_EQ(sr.upper, 80.0f);
  EXPECT_EQ(sr.counted, 100);
}

TEST(GridstatsArrayHistogram, EmptyFlatAndRefused) {
  ArrayGrid d(2, 2, std::vector<float>(4, DUMMY));
  ArrayRun r = geohist(d.cells, d.ih, d.dh, 0.9f, 5);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.counted, 0);
  EXPECT_EQ(r.hist, std::vector<float>(5, 0.0f));
  EXPECT_EQ(r.lower, -1.0f);  // no range found: the bounds are left alone

  ArrayGrid c(2, 2, std::vector<float>(4, 3.0f));
  r = geohist(c.cells, c.ih, c.dh, 0.9f, 4);
  EXPECT_EQ(r.counted, 0);
  EXPECT_EQ(r.hist, std::vector<float>(4, 1.0f));
  EXPECT_EQ(r.cum, (std::vector<float>{0, 1, 2, 3}));
  EXPECT_EQ(r.lower, 3.0f);

  ArrayGrid g(2, 2, ramp(4));
  EXPECT_EQ(geohist(g.cells, g.ih, g.dh, 0.9f, 0).status, -1);
  g.ih[7] = 0;
  EXPECT_EQ(geohist(g.cells, g.ih, g.dh, 0.9f, 4).status, -1);

  // The single-precision twin returns the range only in its arguments.
  ArrayGrid s(40, 25, ramp(1000));
  std::vector<float> sh(s.dh.begin(), s.dh.end());
  const std::vector<float> before = sh;
  ArrayRun t;
  t.hist.resize(100), t.cum.resize(100);
  float kept = 0.85f;
  int32_t nb = 100;
  GEOHISTS(s.cells.data(), s.ih.data(), sh.data(), &kept, &nb, t.hist.data(), t.cum.data(),
           &t.width, &t.lower, &t.upper, &t.counted, &t.status);
  EXPECT_EQ(t.status, 0);
  EXPECT_NEAR(t.lower, 7 * 9.99, 1e-3);
  EXPECT_EQ(sh, before);
}

}  // namespace
