// Multilayer continuation (code 114): the levels against single continuations, the mesh
// and model files, dummies, names, refused levels, failures, and the derived gradient
// models and ridge points of small synthetic volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/work_memory.h"
#include "transforms/continuation/multilayer_continuation.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/transform_log.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

std::vector<double> values_of(const fs::path& p) {
  std::vector<double> v;
  for (const auto& l : lines_of(p)) v.push_back(std::stod(l));
  return v;
}

TEST(ContinuationLayers, CountFollowsTheLevels) {
  struct Case {
    float start, end, increment;
    int32_t nz;
  } cases[] = {{0, 10, 1, 10}, {0, 9.7f, 1, 9}, {2, 3, 0.5f, 2},
               {5, 5, 1, 0},   {5, 4, 1, 0},    {0, 10, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(continuation_layer_count(c.start, c.end, c.increment), c.nz)
        << c.end << " " << c.increment;
}

class MultilayerContinuation : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    grid_ = bump_grid(24, 20, 1);
    grid_.at(5, 6) = transform_grids_test::D;
    write("survey.grd", grid_);
  }
  void TearDown() override {
    qel::set_work_memory_budget(-1);
    DriverTest::TearDown();
  }
  TransformRequest levels(float start, float end, float step,
                          const std::string& out = "vol.grd") const {
    TransformRequest q = request("survey.grd", 114, out);
    q.rparams = {start, end, step, 0.0f};
    return q;
  }
  TestGrid grid_;
};

TEST_F(MultilayerContinuation, LevelsEqualSingleContinuationsAndCarryDummies) {
  ASSERT_EQ(run(levels(0, 100, 10)).status, 0);
  const auto mesh = lines_of(path("vol.msh"));
  const std::vector<std::string> want_mesh = {"      24      20      10",
                                              "      995.00     1995.00        0.00", "24*10.00",
                                              "20*10.00", "10*10.00"};
  EXPECT_EQ(mesh, want_mesh);
  const auto model = values_of(path("vol.mod"));
  ASSERT_EQ(model.size(), 24u * 20u * 10u);
  EXPECT_FALSE(fs::exists(path("vol.grd")));
  const auto log = lines_of(path("vol_trs.log"));
  EXPECT_TRUE(has_line(log, "Generate multilayer continuation FFT"));
  EXPECT_TRUE(has_line(log, "Start depth:     0.000"));
  EXPECT_TRUE(has_line(log, "Current depth:       5.0"));
  EXPECT_TRUE(has_line(log, "Current depth:      95.0"));
  for (int32_t k = 1; k <= 10; ++k) {
    TransformRequest single = request("survey.grd", 101, "single.grd");
    single.rparams[0] = (k - 0.5f) * 10.0f;
    ASSERT_EQ(run(single).status, 0) << k;
    const auto ref = transform_grids_test::read_grid(path("single.grd")).grid;
    float peak = 0.0f;
    for (float v : ref.z)
      if (v > -1e30f) peak = std::max(peak, std::fabs(v));
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 24; ++x) {
        const double got = model[static_cast<size_t>((y * 24 + x) * 10 + (k - 1))];
        if (x == 5 && y == 6) {
          EXPECT_EQ(got, -1.0e32) << k;
          continue;
        }
        ASSERT_NEAR(got, ref.at(x, y), 1e-3 * peak) << k << " " << x << " " << y;
      }
  }
}

TEST_F(MultilayerContinuation, EndShortOfTheLastLayerDropsIt) {
  ASSERT_EQ(run(levels(0, 97, 10)).status, 0);
  EXPECT_EQ(lines_of(path("vol.msh"))[0], "      24      20       9");
  EXPECT_EQ(values_of(path("vol.mod")).size(), 24u * 20u * 9u);
  EXPECT_TRUE(has_line(lines_of(path("vol_trs.log")), "Current depth:      95.0"));
}

TEST_F(MultilayerContinuation, ModelFilesTakeTheBaseOfTheFileNamePart) {
  fs::create_directory(dir_ / "d.v2");
  ASSERT_EQ(run(levels(0, 30, 10, "d.v2/vol")).status, 0);
  for (const char* suffix :
       {".msh", ".mod", "_vgrad.mod", "_theta.mod", "_AS.mod", "_hgrad.mod", "_extrema.dat"})
    EXPECT_TRUE(fs::exists(path(std::string("d.v2/vol") + suffix))) << suffix;
  EXPECT_FALSE(fs::exists(path("d.msh")));
  EXPECT_EQ(lines_of(path("d.v2/vol_extrema.dat")).front(), "X,Y,Z,grad");
}

TEST_F(MultilayerContinuation, LevelsThatDoNotAdvanceAreRefused) {
  for (auto [start, end, step] :
       {std::array<float, 3>{0, 100, 0}, {0, 100, -10}, {50, 50, 10}, {60, 50, 10}}) {
    EXPECT_EQ(run(levels(start, end, step)).status, kTransformBadFilter) << step;
    EXPECT_FALSE(fs::exists(path("vol.msh")));
  }
  // Called on their own: the level routine returns at once and the writer writes nothing.
  FilterParameters& f = filter_parameters();
  f.RPARAM = {0, 10, 0};
  ContinuationLevels q;
  EXPECT_EQ(MULTILAYER_CONTINUATION_FFT(q), kMultilayerBadLevels);
  f.RPARAM = {5, 4, 1};
  qel::ByteFile volume;
  EXPECT_EQ(WRITE_CONTINUATION_MODEL({path("vol.grd"), 3, 3, 0, 0, 1, 1}, volume), 0);
  EXPECT_FALSE(fs::exists(path("vol.msh")));
  EXPECT_FALSE(fs::exists(path("vol.mod")));
}

TEST_F(MultilayerContinuation, ModelArrayTooLargeFailsTheRun) {
  // The transform array (32 KB) fits; the 100-layer model (192 KB) does not.
  qel::set_work_memory_budget(64 * 1024);
  EXPECT_EQ(run(levels(0, 1000, 10)).status, kTransformMultilayerFailed);
  EXPECT_TRUE(has_line_starting(lines_of(path("vol_trs.log")), "Multilayer continuation failed: "));
  EXPECT_FALSE(fs::exists(path("vol.msh")));
  EXPECT_TRUE(scratch_left().empty());
}

// Models built in memory: columns x = 100 + 10 k, rows y = 500 + 10 j, layers 10 thick.
struct Volume {
  Volume(int32_t nx, int32_t ny, int32_t nz) : v(static_cast<size_t>(nx * ny * nz)) {
    m.ncols = nx;
    m.nrows = ny;
    m.nz = nz;
    for (int32_t k = 0; k < nx; ++k) m.x.push_back(100 + 10.0 * k);
    for (int32_t j = 0; j < ny; ++j) m.y.push_back(500 + 10.0 * j);
    for (int32_t l = 0; l < nz; ++l) {
      m.z.push_back(-5.0 - 10.0 * l);
      m.t.push_back(10.0);
    }
    m.v = v.data();
  }
  float& at(int32_t x, int32_t y, int32_t l) { return v[m.at(x, y, l)]; }
  std::vector<float> v;
  ContinuationModel m;
};

class DerivedModels : public ::testing::Test {
 protected:
  std::string base() const { return (dir_ / "m").string(); }
  std::vector<double> model(const char* suffix) const {
    return values_of(dir_ / (std::string("m") + suffix));
  }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(DerivedModels, FlatLayersHaveNoGradientAngleOrRidge) {
  Volume vol(5, 4, 2);
  std::fill(vol.v.begin(), vol.v.end(), 7.0f);
  ASSERT_EQ(WRITE_CONTINUATION_DERIVED_MODELS(base(), 0.0f, vol.m), 0);
  const auto theta = model("_theta.mod"), hgrad = model("_hgrad.mod"), vgrad = model("_vgrad.mod"),
             as = model("_AS.mod");
  for (const auto& v : {theta, hgrad, vgrad, as}) ASSERT_EQ(v.size(), 40u);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 5; ++x)
      for (int32_t l = 0; l < 2; ++l) {
        const size_t k = static_cast<size_t>((y * 5 + x) * 2 + l);
        const bool interior = x > 0 && x < 4 && y > 0 && y < 3;
        EXPECT_EQ(theta[k], -1.0e32);
        EXPECT_EQ(hgrad[k], interior ? 0.0 : -1.0e32);
        // The last layer has no layer below it.
        EXPECT_EQ(vgrad[k], l == 0 ? 0.0 : -1.0e32);
        EXPECT_EQ(as[k], l == 0 && interior ? 0.0 : -1.0e32);
      }
  EXPECT_EQ(lines_of(dir_ / "m_extrema.dat"), std::vector<std::string>{"X,Y,Z,grad"});
}

TEST_F(DerivedModels, ThreeByThreeVolumeHasAGradientAtItsCentreOnly) {
  Volume vol(3, 3, 2);
  for (int32_t l = 0; l < 2; ++l)
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 3; ++x)
        vol.at(x, y, l) = static_cast<float>(3 * x + y + 10 * (1 - l));
  ASSERT_EQ(WRITE_CONTINUATION_DERIVED_MODELS(base(), -1.0f, vol.m), 0);
  const auto hgrad = model("_hgrad.mod"), vgrad = model("_vgrad.mod"), theta = model("_theta.mod");
  for (size_t k = 0; k < hgrad.size(); ++k) {
    const size_t cell = k / 2, layer = k % 2;
    if (cell == 4) {
      // gx = 3 / 10, gy = 1 / 10; layer 1 weighted by 2 (both layers below it over the last).
      const double h = std::sqrt(0.09 + 0.01);
      EXPECT_NEAR(hgrad[k], layer == 0 ? 2 * h : h, 1e-5);
    } else {
      EXPECT_EQ(hgrad[k], -1.0e32);
    }
    EXPECT_EQ(vgrad[k], layer == 0 ? 1.0 : -1.0e32);  // (upper - lower) / 10
  }
  // theta = atan(G / H) in degrees with the files' 32-bit constant.
  const float h = std::sqrt(0.09f + 0.01f);
  EXPECT_EQ(model_value_field(theta[8]),
            model_value_field(std::atan(1.0f / h) * 180.0f / 3.1415925f));
  EXPECT_EQ(lines_of(dir_ / "m_extrema.dat").size(), 1u);
}

TEST_F(DerivedModels, NorthSouthRidgeIsReportedWithItsCoordinates) {
  Volume vol(7, 7, 2);
  for (int32_t l = 0; l < 2; ++l)
    for (int32_t y = 0; y < 7; ++y)
      for (int32_t x = 0; x < 7; ++x)
        vol.at(x, y, l) = static_cast<float>((2 - l) * std::atan(x - 3.0));
  vol.at(0, 0, 1) = -1.0e32f;  // a dummy reaches the models below it
  ASSERT_EQ(WRITE_CONTINUATION_DERIVED_MODELS(base(), 0.01f, vol.m), 0);
  const auto lines = lines_of(dir_ / "m_extrema.dat");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "X,Y,Z,grad");
  std::vector<std::string> got(lines.begin() + 1, lines.end());
  std::vector<std::string> want;
  // Ridge cells need all eight neighbours of H valid: rows 2..4 of column 3.
  for (int32_t y = 2; y <= 4; ++y)
    for (int32_t l = 0; l < 2; ++l) {
      const double gx = 3 * (2 - l) * 2 * std::atan(1.0) / 3 / 20.0;
      const double h = gx * (l == 0 ? 2 : 1);
      want.push_back(fixed_field(130.0, 12, 2) + fixed_field(500 + 10.0 * y, 12, 2) +
                     fixed_field(-5.0 - 10.0 * l, 12, 2) + model_value_field(h));
    }
  EXPECT_EQ(got, want);
  // The corner's lower neighbour is a dummy: no vertical gradient there.
  EXPECT_EQ(model("_vgrad.mod")[0], -1.0e32);
  EXPECT_NE(model("_vgrad.mod")[2], -1.0e32);
}

}  // namespace
