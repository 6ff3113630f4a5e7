// The transform ensemble through the driver (code 205): result names, masks, values
// against the single-operator runs, dummies, headers and the log.
#include <gtest/gtest.h>

#include <cmath>

#include "common/work_memory.h"
#include "transforms/transform_ensemble.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

class Ensemble : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    qel::set_row_pauses_enabled(false);
    TestGrid g = bump_grid(40, 30, 1);
    g.at(7, 9) = transform_grids_test::D;
    write("survey.grd", g);
  }
  TransformRequest ensemble(int32_t mask, const std::string& output = "survey.grd") const {
    TransformRequest q = request("survey.grd", 205, output);
    q.window_width = 1;
    q.iparams = {0, 0, mask};
    q.rparams = {20, 60, 0};
    return q;
  }
  transform_grids_test::ReadBack result(const std::string& suffix) const {
    return transform_grids_test::read_grid(path("survey" + suffix));
  }
};

TEST_F(Ensemble, ResultNames) {
  struct Case {
    const char* output;
    int32_t result;
    const char* name;
  } cases[] = {
      {"survey.grd", 1, "survey_dx.grd"},
      {"survey.grd", 24, "survey_VRMI.grd"},
      {"survey", 1, "survey_dx.grd"},
      {"d.old/out", 1, "d.old/out_dx.grd"},
      {"C:\\d.old\\out", 3, "C:\\d.old\\out_dz.grd"},
      {"a/b.c.grd", 0, "a/b.c_detrend.grd"},
  };
  for (const Case& c : cases) EXPECT_EQ(ensemble_result_name(c.output, c.result), c.name);
}

TEST_F(Ensemble, EmptyAndNegativeMasksWriteNothing) {
  for (int32_t mask : {0, -5}) {
    ASSERT_EQ(run(ensemble(mask)).status, 0) << mask;
    for (int32_t b = 0; b <= 24; ++b)
      EXPECT_FALSE(fs::exists(path(ensemble_result_name("survey.grd", b)))) << b;
    const auto lines = lines_of(path("survey_trs.log"));
    EXPECT_TRUE(has_line(lines, " ")) << mask;
    EXPECT_FALSE(has_line_starting(lines, "Transform: ")) << mask;
  }
}

TEST_F(Ensemble, DetrendBitAloneCopiesTheWorkingGrid) {
  ASSERT_EQ(run(ensemble(1, "out.grd")).status, 0);
  const auto copy = transform_grids_test::read_grid(path("out_detrend.grd"));
  const auto in = transform_grids_test::read_grid(path("survey.grd"));
  EXPECT_EQ(copy.grid.z, in.grid.z);
  EXPECT_FALSE(fs::exists(path("out_dx.grd")));
  EXPECT_FALSE(has_line_starting(lines_of(path("out_trs.log")), "Transform: "));
}

TEST_F(Ensemble, SecondaryOutputTakesEveryResultRowByRowFromTheNorth) {
  TransformRequest q = ensemble(1 | (1 << 1) | (1 << 10), "out.grd");
  q.ensemble_secondary_output = path("second.bin");
  ASSERT_EQ(run(q).status, 0);
  std::string expected;
  for (int32_t b : {0, 1, 10}) {
    const auto r = transform_grids_test::read_grid(path(ensemble_result_name("out.grd", b)));
    ASSERT_EQ(r.header.kx, 1) << b;
    const size_t row = static_cast<size_t>(r.header.ne) * 4;
    // The result files hold their rows from the south.
    for (int32_t k = r.header.nv - 1; k >= 0; --k)
      expected += r.bytes.substr(512 + static_cast<size_t>(k) * row, row);
  }
  EXPECT_EQ(expected.size(), 3u * 40u * 30u * 4u);
  EXPECT_EQ(kestrine::testing::file_bytes(path("second.bin")), expected);
}

TEST_F(Ensemble, ValuesAgainstSingleOperatorRuns) {
  const int32_t mask = (1 << 1) | (1 << 10) | (1 << 16) | (1 << 17) | (1 << 21) | (1 << 22) |
                       (1 << 23) | (1 << 24) | (1 << 12);
  ASSERT_EQ(run(ensemble(mask)).status, 0);
  // The x derivative equals the driver's code 204 along x.
  TransformRequest dx = request("survey.grd", 204, "x.grd");
  dx.rparams = {1, 90};
  ASSERT_EQ(run(dx).status, 0);
  const auto single = transform_grids_test::read_grid(path("x.grd")).grid;
  const auto ens = result("_dx.grd");
  double worst = 0.0, peak = 0.0;
  for (size_t k = 0; k < single.z.size(); ++k) {
    if (single.z[k] < -1.0E30f) continue;
    peak = std::max(peak, static_cast<double>(std::fabs(single.z[k])));
    worst = std::max(worst, static_cast<double>(std::fabs(single.z[k] - ens.grid.z[k])));
  }
  EXPECT_LE(worst, 1e-5 * peak);
  // The gradient and the total gradient are one computation.
  EXPECT_EQ(result("_grad.grd").bytes.substr(512), result("_AS.grd").bytes.substr(512));
  // Field components average zero over the valid cells; dummies stay dummies.
  for (const char* suffix : {"_Tx.grd", "_Ty.grd", "_Tz.grd"}) {
    const auto g = result(suffix);
    double sum = 0.0, big = 0.0;
    int n = 0;
    for (float v : g.grid.z)
      if (v > -1.0E30f) {
        sum += v;
        big = std::max(big, static_cast<double>(std::fabs(v)));
        ++n;
      }
    EXPECT_LE(std::fabs(sum / n), 1e-4 * big) << suffix;
  }
  for (const char* suffix :
       {"_dx.grd", "_grad.grd", "_VI.grd", "_VI2.grd", "_VRMI.grd", "_Tz.grd"}) {
    const auto g = result(suffix);
    EXPECT_EQ(g.grid.at(7, 9), transform_grids_test::D) << suffix;
    EXPECT_EQ(g.header.kx, 1) << suffix;
    EXPECT_EQ(g.header.zmed, -1.0E32f) << suffix;
    EXPECT_EQ(g.header.zmean, -1.0E32f) << suffix;
    EXPECT_EQ(g.bytes.size(), 512u + 40u * 30u * 4u) << suffix;
  }
  const auto lines = lines_of(path("survey_trs.log"));
  std::string title = "Horizontal X gradient";
  title.resize(48, ' ');
  EXPECT_TRUE(has_line(lines, "Transform: " + title));
  EXPECT_TRUE(has_line_starting(lines, "Transformed data range : "));
  EXPECT_TRUE(has_line(lines, "Generate transform ensemble FFT"));
}

TEST_F(Ensemble, VerticalIntegralsMatchTheSingleOperator) {
  // "_VI2.grd" is the second-order integral I^2, "_VI.grd" the first: the driver's
  // code 111 of orders 2 and 1 on the same set-up.
  ASSERT_EQ(run(ensemble((1 << 12) | (1 << 16))).status, 0);
  struct Case {
    const char* suffix;
    float order;
  } cases[] = {{"_VI.grd", 1.0f}, {"_VI2.grd", 2.0f}};
  for (const Case& c : cases) {
    TransformRequest vi = request("survey.grd", 111, "vi.grd");
    vi.rparams = {c.order};
    ASSERT_EQ(run(vi).status, 0);
    const auto single = transform_grids_test::read_grid(path("vi.grd")).grid;
    const auto ens = result(c.suffix).grid;
    double worst = 0.0, peak = 0.0;
    for (size_t k = 0; k < single.z.size(); ++k) {
      if (single.z[k] < -1.0E30f) continue;
      peak = std::max(peak, static_cast<double>(std::fabs(single.z[k])));
      worst = std::max(worst, static_cast<double>(std::fabs(single.z[k] - ens.z[k])));
    }
    EXPECT_GT(peak, 0.0) << c.suffix;
    EXPECT_LE(worst, 1e-5 * peak) << c.suffix;
  }
}

TEST_F(Ensemble, EveryOutputWithTheLayerCorrection) {
  TransformRequest q = ensemble((1 << 25) - 1);
  q.rparams = {20, 60, 30};  // a layer 30 m thick
  ASSERT_EQ(run(q).status, 0);
  for (int32_t b = 0; b <= 24; ++b) {
    const auto g = result(ensemble_suffix(b));
    ASSERT_EQ(g.bytes.size(), 512u + 40u * 30u * 4u) << b;
    EXPECT_EQ(g.grid.at(7, 9), transform_grids_test::D) << b;
    EXPECT_LT(g.header.zmin, g.header.zmax) << b;
  }
  // Second derivatives sum to zero for a potential field away from its sources.
  const auto del = result("_del.grd").grid, d2z = result("_d2dz.grd").grid;
  double del_peak = 0.0, d2z_peak = 0.0;
  for (int32_t r = 8; r < 22; ++r)
    for (int32_t c = 10; c < 30; ++c) {
      del_peak = std::max(del_peak, static_cast<double>(std::fabs(del.at(c, r))));
      d2z_peak = std::max(d2z_peak, static_cast<double>(std::fabs(d2z.at(c, r))));
    }
  EXPECT_GT(d2z_peak, 0.0);
  EXPECT_LE(del_peak, 1e-3 * d2z_peak);
  const auto lines = lines_of(path("survey_trs.log"));
  int titles = 0;
  for (const auto& l : lines) titles += l.rfind("Transform: ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(titles, 24);
  // A blank line closes the ensemble's part of the log.
  const auto output = std::find(lines.begin(), lines.end(), "Output the transformed grid");
  ASSERT_NE(output, lines.begin());
  EXPECT_EQ(*(output - 1), " ");
}

TEST_F(Ensemble, OverwrittenResultsHaveTheSizeTheirHeaderGives) {
  {
    std::ofstream f(path("survey_dx.grd"), std::ios::binary);
    f << std::string(100000, 'x');
  }
  ASSERT_EQ(run(ensemble(1 << 1)).status, 0);
  EXPECT_EQ(fs::file_size(path("survey_dx.grd")), 512u + 40u * 30u * 4u);
}

TEST_F(Ensemble, AllDummyInputGivesEmptyRanges) {
  TestGrid g{20, 16, 1};
  g.dx = g.dy = 10.0;
  g.z.assign(20 * 16, transform_grids_test::D);
  write("survey.grd", g);
  run(ensemble(1 << 3));
  const auto dz = result("_dz.grd");
  ASSERT_EQ(dz.bytes.size(), 512u + 20u * 16u * 4u);
  EXPECT_EQ(dz.header.zmin, 1.0E32f);
  EXPECT_EQ(dz.header.zmax, -1.0E32f);
  EXPECT_TRUE(has_line(lines_of(path("survey_trs.log")), "Transformed data range : *,*"));
}

TEST_F(Ensemble, AllocationFailureIsReported) {
  // Through the routine itself: the driver's transform array is larger than its rows.
  qel::set_work_memory_budget(8);
  EnsembleRequest q;
  q.sizes = transform_sizes(40, 30, 4);
  EXPECT_NE(MULTI_OUTPUT_TRANSFORM(q), 0);
  qel::set_work_memory_budget(-1);
}

}  // namespace
