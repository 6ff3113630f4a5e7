// Grid statistics of files and arrays, and loading grid files into arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/gridfile_test_util.h"
#include "qelmath/qel_gridheader.h"
#include "qelmath/qel_gridstats.h"
#include "../support/sample_grid_values.h"

#include "../support/grid_dummy_test_value.h"

namespace {

using namespace gridfile_test;
using grid_dummy_test::DUMMY;
constexpr int NX = 50, NY = 49;

struct Described {
  std::vector<int32_t> ihdr = std::vector<int32_t>(17, 0);
  std::vector<double> dhdr = std::vector<double>(22, 0.0);
  int32_t status = 0;
};

Described describe(const std::string& path) {
  Described d;
  std::vector<char> text(16 * 512, ' ');
  GRDRDH(path.data(), static_cast<int32_t>(path.size()), d.ihdr.data(), d.dhdr.data(), text.data(),
         512, &d.status);
  return d;
}

struct Reference {
  double min = 1e300, max = -1e300, mean = 0, sd = 0;
  int valid = 0, dummies = 0;
};
Reference reference(const std::vector<double>& v) {
  Reference r;
  double sum = 0;
  for (double x : v) {
    if (std::isnan(x)) {
      ++r.dummies;
      continue;
    }
    r.min = std::min(r.min, x), r.max = std::max(r.max, x), sum += x, ++r.valid;
  }
  r.mean = sum / r.valid;
  double sq = 0;
  for (double x : v)
    if (!std::isnan(x)) sq += (x - r.mean) * (x - r.mean);
  r.sd = std::sqrt(sq / r.valid);
  return r;
}

struct StatOut {
  float min = 7, max = 7, mean = 7, sd = 7;
  int32_t valid = 7, dummies = 7, status = 7;
};
StatOut grdstat(const std::string& file, std::vector<int32_t>& ih, std::vector<double>& dh) {
  StatOut o;
  GRDSTAT(file.data(), static_cast<int32_t>(file.size()), ih.data(), dh.data(), &o.min, &o.max,
          &o.mean, &o.sd, &o.valid, &o.dummies, &o.status);
  return o;
}

TEST(GridstatsStatistics, RealGridFileAgreesWithItsValuesAndItsWriter) {
  const std::string file = testdata("geosoft-grids/om_float.grd");
  Described d = describe(file);
  ASSERT_EQ(d.status, 0);
  const Reference r = reference(test_support::sample_grid_values());
  const StatOut o = grdstat(file, d.ihdr, d.dhdr);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.valid, r.valid);
  EXPECT_EQ(o.dummies, r.dummies);
  EXPECT_EQ(o.min, static_cast<float>(r.min));
  EXPECT_EQ(o.max, static_cast<float>(r.max));
  EXPECT_NEAR(o.mean, r.mean, 1e-5);
  EXPECT_NEAR(o.mean, 9.782934, 1e-5);  // the mean the writing program stored in the header
  EXPECT_NEAR(o.sd, r.sd, 1e-5);
  EXPECT_EQ(d.dhdr[9], o.min);
  EXPECT_EQ(d.dhdr[10], o.max);
  EXPECT_EQ(d.dhdr[11], o.mean);
  EXPECT_EQ(d.dhdr[12], o.sd);

  std::vector<float> sh(d.dhdr.begin(), d.dhdr.end());
  sh[9] = sh[12] = 0;
  StatOut s;
  GRDSTATS(file.data(), static_cast<int32_t>(file.size()), d.ihdr.data(), sh.data(), &s.min, &s.max,
           &s.mean, &s.sd, &s.valid, &s.dummies, &s.status);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.mean, o.mean);
  EXPECT_EQ(sh[9], o.min);
  EXPECT_EQ(sh[12], o.sd);
}

TEST(GridstatsStatistics, FileRefusalsLeaveOutputsAlone) {
  struct Case {
    std::string file;
    int32_t format;  // 0: as described
    int32_t status;
  } cases[] = {
      {testdata("geosoft-grids/om_compress.grd"), 0, -1},
      {testdata("geosoft-grids/incomplete_grid.grd"), 0, -3},
      {testdata("geosoft-grids/om_float.grd"), 5, -1},
      {"   ", 0, -1},
  };
  for (const Case& c : cases) {
    Described d = describe(c.file == "   " ? testdata("geosoft-grids/om_float.grd") : c.file);
    if (c.format) d.ihdr[0] = c.format;
    const auto before = d.dhdr;
    const StatOut o = grdstat(c.file, d.ihdr, d.dhdr);
    EXPECT_EQ(o.status, c.status) << c.file;
    EXPECT_EQ(o.valid, 7) << c.file;
    EXPECT_EQ(o.mean, 7.0f) << c.file;
    EXPECT_EQ(d.dhdr, before) << c.file;
  }
}

struct ArrayCase {
  std::string name;
  std::vector<float> cells;  // 2 rows
  double dummy;
  int32_t valid, dummies;
  double min, max, mean, sd;
};

TEST(GridstatsStatistics, ArrayStatistics) {
  const std::vector<ArrayCase> cases = {
      {"one_value", {DUMMY, 4.5f, DUMMY, DUMMY}, -1.0E32, 1, 3, 4.5, 4.5, 4.5, 0.0},
      {"only_dummies", {DUMMY, DUMMY, DUMMY, DUMMY}, -1.0E32, 0, 4, DUMMY, DUMMY, DUMMY, DUMMY},
      {"constant", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, -1.0E32, 6, 0, 0.1f, 0.1f, 0.1f, 0.0},
      // The header's own dummy, within twice the single-real spacing at 9999.
      {"own_dummy",
       {-9999.0f, -9999.0009765625f, -9998.99f, 5.0f},
       -9999.0,
       2,
       2,
       -9998.99f,
       5.0,
       (5.0 + static_cast<double>(-9998.99f)) / 2,
       (5.0 - static_cast<double>(-9998.99f)) / 2},
      {"zero_dummy", {0.0f, 1.0E-39f, 2.0f, 4.0f}, 0.0, 2, 2, 2.0, 4.0, 3.0, 1.0},
      {"not_finite", {NAN, INFINITY, 1.0f, 3.0f}, -1.0E32, 2, 2, 1.0, 3.0, 2.0, 1.0},
  };
  for (const ArrayCase& c : cases) {
    std::vector<int32_t> ih(17, 0);
    std::vector<double> dh(22, 0.0);
    ih[7] = static_cast<int32_t>(c.cells.size() / 2), ih[8] = 2;
    dh[6] = c.dummy;
    int32_t valid = -5, dummies = -5, st = -5;
    GEOSTAT(c.cells.data(), ih.data(), dh.data(), &valid, &dummies, &st);
    EXPECT_EQ(st, 0) << c.name;
    EXPECT_EQ(valid, c.valid) << c.name;
    EXPECT_EQ(dummies, c.dummies) << c.name;
    EXPECT_EQ(ih[15], c.valid) << c.name;
    EXPECT_EQ(ih[16], c.dummies) << c.name;
    EXPECT_DOUBLE_EQ(dh[9], c.min) << c.name;
    EXPECT_DOUBLE_EQ(dh[10], c.max) << c.name;
    EXPECT_NEAR(dh[11], c.mean, 1e-9 * std::abs(c.mean)) << c.name;
    EXPECT_NEAR(dh[12], c.sd, 1e-9 * std::abs(c.sd)) << c.name;
    if (c.name == "constant") {
      EXPECT_EQ(dh[12], 0.0);  // never the root of a residue
    }
  }
  std::vector<int32_t> ih(17, 0);
  std::vector<double> dh(22, 0.0);
  int32_t valid = 0, dummies = 0, st = 0;
  ih[7] = 0, ih[8] = 3;
  GEOSTAT(nullptr, ih.data(), dh.data(), &valid, &dummies, &st);
  EXPECT_EQ(st, -1);
}

TEST(GridstatsStatistics, FileIgnoresTheHeaderDummy) {
  // The file routine counts every value above -1.0E30, DHDR(7) notwithstanding.
  ScratchDir dir;
  write_grid(dir / "g.grd", real_header(3, 2),
             std::vector<float>{-9999.0f, 3.0f, -1.0E30f, -2.0E30f, 7.0f, 2.0f});
  std::vector<int32_t> ih(17, 0);
  std::vector<double> dh(22, 0.0);
  ih[0] = 2, ih[3] = 512, ih[4] = 4, ih[5] = 1, ih[7] = 3, ih[8] = 2;
  dh[6] = -9999.0;
  const StatOut o = grdstat((dir / "g.grd").string(), ih, dh);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.valid, 4);
  EXPECT_EQ(o.dummies, 2);
  EXPECT_EQ(o.min, -9999.0f);
  EXPECT_EQ(o.max, 7.0f);
  EXPECT_FLOAT_EQ(o.mean, (-9999.0f + 3 + 7 + 2) / 4);
}

TEST(GridstatsStatistics, LargeMeanSmallSpreadKeepsItsPrecision) {
  // Three million cells near 58,000: single-precision sums would drift far off here.
  ScratchDir dir;
  const int32_t nx = 3010, ny = 1000;
  std::vector<float> cells(size_t(nx) * ny);
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = 58000.0f + 0.25f * static_cast<float>(i % 7);
  write_grid(dir / "big.grd", real_header(nx, ny), cells);
  std::vector<int32_t> ih(17, 0);
  std::vector<double> dh(22, 0.0);
  ih[0] = 2, ih[3] = 512, ih[4] = 4, ih[5] = 1, ih[7] = nx, ih[8] = ny;
  const StatOut o = grdstat((dir / "big.grd").string(), ih, dh);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.valid, nx * ny);
  EXPECT_FLOAT_EQ(o.mean, 58000.75f);
  EXPECT_NEAR(o.sd, 0.5, 1e-5);

  dh[6] = -1.0E32;
  int32_t valid, dummies, st;
  GEOSTAT(cells.data(), ih.data(), dh.data(), &valid, &dummies, &st);
  EXPECT_NEAR(dh[11], 58000.75, 1e-7);
  EXPECT_NEAR(dh[12], 0.5, 1e-7);
}

// GEOLOAD with TEMP pointed at a scratch folder, so leftovers can be seen.
class GridstatsLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TEMP");
    had_temp_ = old != nullptr;
    if (had_temp_) old_temp_ = old;
    ::setenv("TEMP", temp_.path().c_str(), 1);
  }
  void TearDown() override {
    if (had_temp_)
      ::setenv("TEMP", old_temp_.c_str(), 1);
    else
      ::unsetenv("TEMP");
  }
  bool temp_is_empty() const { return fs::is_empty(temp_.path()); }

  // Loads into an array sized from the header the caller passes, plus sentinels.
  int32_t load(const std::string& file, Described& d, std::vector<float>& out) {
    const size_t n = size_t(std::max(d.ihdr[7], 0)) * size_t(std::max(d.ihdr[8], 0));
    out.assign(n + 8, 777.0f);
    int32_t st = 99;
    GEOLOAD(file.data(), static_cast<int32_t>(file.size()), d.ihdr.data(), d.dhdr.data(),
            out.data(), &st);
    for (size_t i = n; i < out.size(); ++i) EXPECT_EQ(out[i], 777.0f) << "written past the array";
    out.resize(n);
    return st;
  }

  ScratchDir work_;  // made before TEMP changes, which the scratch folders follow
  ScratchDir temp_;
  bool had_temp_ = false;
  std::string old_temp_;
};

void expect_grid(const std::vector<float>& got, bool north_first, double tol) {
  const auto want = test_support::sample_grid_values();
  ASSERT_EQ(got.size(), want.size());
  for (int r = 0; r < NY; ++r)
    for (int c = 0; c < NX; ++c) {
      const double w = want[size_t(r) * NX + c];
      const float g = got[size_t(north_first ? NY - 1 - r : r) * NX + c];
      if (std::isnan(w))
        ASSERT_EQ(g, DUMMY) << r << "," << c;
      else
        ASSERT_NEAR(g, w, tol) << r << "," << c;
    }
}

TEST_F(GridstatsLoad, SingleRealGeosoftGridIsReadAsStored) {
  const std::string file = testdata("geosoft-grids/om_float.grd");
  Described d = describe(file);
  std::vector<float> v;
  EXPECT_EQ(load(file, d, v), 0);
  expect_grid(v, false, 0);
  EXPECT_TRUE(temp_is_empty());
}

TEST_F(GridstatsLoad, OtherElementTypesAndLayoutsAreConverted) {
  struct Case {
    std::string file;
    double tol;
  } cases[] = {{"om_short.grd", 1e-3},
               {"om_compress.grd", 0},
               {"om_order.grd", 1e-6},
               {"om_double.grd", 1e-6}};
  for (const Case& c : cases) {
    const std::string file = testdata("geosoft-grids/" + c.file);
    Described d = describe(file);
    std::vector<float> v;
    EXPECT_EQ(load(file, d, v), 0) << c.file;
    // The working grid holds its rows from the north.
    expect_grid(v, true, c.tol);
    EXPECT_TRUE(temp_is_empty()) << c.file;
  }
}

TEST_F(GridstatsLoad, ReadsNoMoreThanTheCallersArrayHolds) {
  for (const std::string name : {"om_float.grd", "om_short.grd"}) {
    const std::string file = testdata("geosoft-grids/" + name);
    Described d = describe(file);
    d.ihdr[7] = 10, d.ihdr[8] = 10;  // the caller's array holds 100 cells
    std::vector<float> v;
    EXPECT_EQ(load(file, d, v), 0) << name;
    EXPECT_EQ(d.ihdr[7], NX);  // the header is the file's again
    EXPECT_TRUE(temp_is_empty());
  }
}

TEST_F(GridstatsLoad, FailuresLeaveNoTemporaryFile) {
  write_bytes(work_ / "junk.dat", std::vector<uint8_t>(300, 'q'));
  Described d;
  d.ihdr[7] = 4, d.ihdr[8] = 4;
  std::vector<float> v;
  EXPECT_EQ(load((work_ / "junk.dat").string(), d, v), -1);
  EXPECT_TRUE(temp_is_empty());

  // A single-real grid shorter than its header says: the direct read fails.
  Described s = describe(testdata("geosoft-grids/incomplete_grid.grd"));
  EXPECT_NE(load(testdata("geosoft-grids/incomplete_grid.grd"), s, v), 0);

  Described b;
  b.ihdr[7] = 1, b.ihdr[8] = 1;
  EXPECT_EQ(load("  ", b, v), -1);
  EXPECT_TRUE(temp_is_empty());

  // No temporary file can be made in a folder that does not exist.
  ::setenv("TEMP", (temp_.path() / "gone").c_str(), 1);
  Described c = describe(testdata("geosoft-grids/om_short.grd"));
  EXPECT_EQ(load(testdata("geosoft-grids/om_short.grd"), c, v), -10900);
}

}  // namespace
