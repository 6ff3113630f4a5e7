// Transforms combined from component grids of one forward transform: total gradient,
// tilt family, horizontal-gradient magnitude and VRMI, end to end against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "transforms/combined_pass.h"
#include "transforms/derivative_grids.h"
#include "transforms/reuse_files.h"
#include "../support/transforms_driver_test_util.h"
#include "../support/transforms_point_mass_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;
using namespace point_mass_test;

class DriverCombined : public DriverTest {
 protected:
  TestGrid filtered(const Field& input, int32_t code, std::array<float, 8> rp,
                    std::array<int32_t, 3> ip = {}, const std::string& out = "out.grd") {
    write("in.grd", sampled(input));
    TransformRequest q = request("in.grd", code, out);
    q.padding = 10;
    q.option_digits = 2;
    q.rparams = rp;
    q.iparams = ip;
    last_ = q;
    const TransformResult r = run(q);
    EXPECT_EQ(r.status, 0) << code;
    if (out.find(".ers") != std::string::npos) return {};
    return transform_grids_test::read_grid(path(out)).grid;
  }
  TransformRequest last_;
};

TEST(CombinedValues, TiltFamilyFormulas) {
  struct Case {
    int32_t code, option;
    float x, y, z, want, tolerance;
  } cases[] = {
      {109, 1, 0, 0, 0, 90, 0},        {109, 1, 0, 0, 5, 90, 0},     {109, 1, 0, 0, -5, -90, 0},
      {109, 2, 0, 0, 5, 0, 0},         {109, 2, 0, 0, -5, 0, 0},     {109, 0, 0, 0, 0, 0, 0},
      {109, 0, 3, 4, 0, 0.81f, 0.01f}, {109, 1, 3, 4, 5, 45, 1e-4f}, {109, 2, 3, 4, 5, 45, 1e-4f},
      {109, 0, 3, 4, 5, 45, 1e-4f},    {110, 0, 3, 4, 100, 5, 0},    {106, 0, 2, 3, 6, 7, 0},
      {212, 0, 2, 3, 6, 7, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(combined_value(c.code, c.option, c.x, c.y, c.z), c.want, c.tolerance)
        << c.code << " " << c.option << " " << c.x << " " << c.y << " " << c.z;
}

TEST_F(DriverCombined, GradientCodesOnThePointMass) {
  struct Case {
    const char* what;
    int32_t code;
    Field want;
    double tolerance;
  } cases[] = {
      {"total gradient", 106,
       [](double x, double y) {
         return std::sqrt(gx(x, y) * gx(x, y) + gy(x, y) * gy(x, y) + gz(x, y) * gz(x, y));
       },
       2e-2},
      {"horizontal gradient magnitude", 110,
       [](double x, double y) { return std::sqrt(gx(x, y) * gx(x, y) + gy(x, y) * gy(x, y)); },
       2e-2},
  };
  for (const Case& c : cases) {
    const TestGrid out = filtered(gravity(kDepth), c.code, {});
    EXPECT_LE(relative_error(out, c.want), c.tolerance) << c.what;
  }
}

TEST_F(DriverCombined, TiltOfThePointMass) {
  const TestGrid out = filtered(gravity(kDepth), 109, {}, {0, 1, 0});
  // The angle is only defined to within the field's own error where the gradient is
  // weak: compare where the total gradient holds at least 5% of its peak.
  const auto total = [](double x, double y) { return std::hypot(gx(x, y), gy(x, y), gz(x, y)); };
  const double peak = total(0.0, 0.0);
  double worst = 0.0;
  for (int32_t r = kMargin; r < kNy - kMargin; ++r)
    for (int32_t c = kMargin; c < kNx - kMargin; ++c) {
      const double x = x_of(c), y = y_of(r);
      if (total(x, y) < 0.05 * peak) continue;
      const double want = std::atan2(gz(x, y), std::hypot(gx(x, y), gy(x, y))) * 180.0 / kPi;
      worst = std::max(worst, std::fabs(out.at(c, r) - want));
    }
  EXPECT_LE(worst, 1.0);
}

TEST_F(DriverCombined, VrmiAndItsFieldComponents) {
  for (double incl : {60.0, -50.0}) {
    const Vec f = unit(incl, 20.0);
    const Field tmi = total_field(f);
    const TestGrid out = filtered(tmi, 212, {20.0f, static_cast<float>(incl)}, {0, 0, 0}, "vr.grd");
    const Field magnitude = [f](double x, double y) {
      const Vec b = induced(f, x, y);
      return std::sqrt(dot(b, b));
    };
    EXPECT_LE(relative_error(out, magnitude), 2e-2) << incl;
    for (const char* suffix : {"_Bx.grd", "_By.grd", "_Bz.grd"}) {
      const auto comp = transform_grids_test::read_grid(path(std::string("vr") + suffix));
      ASSERT_EQ(comp.grid.z.size(), static_cast<size_t>(kNx * kNy)) << suffix;
      double sum = 0.0, peak = 0.0;
      for (float v : comp.grid.z) {
        sum += v;
        peak = std::max(peak, static_cast<double>(std::fabs(v)));
      }
      EXPECT_LE(std::fabs(sum / comp.grid.z.size()), 1e-4 * peak) << incl << suffix;
    }
  }
}

TEST_F(DriverCombined, RawVrmiComponentsGetTheirOwnHeaders) {
  const Vec f = unit(60, 0);
  filtered(total_field(f), 212, {0, 60}, {}, "vr.ers");
  for (const char* name : {"vr", "vr_Bx", "vr_By", "vr_Bz"}) {
    EXPECT_EQ(fs::file_size(path(name)), static_cast<uintmax_t>(kNx * kNy * 4)) << name;
    EXPECT_TRUE(fs::exists(path(std::string(name) + ".ers")) || std::string(name) == "vr") << name;
  }
}

TEST_F(DriverCombined, LayerPrefilterLeavesTheKeptTransformUnfiltered) {
  const Vec f = unit(60, 0);
  const Field tmi = total_field(f);
  write("in.grd", sampled(tmi));
  TransformRequest q = request("in.grd", 212);
  q.padding = 10;
  q.rparams = {0, 60, 50};
  q.keep_work_files = 1;
  q.work_base = path("w.grd");
  ASSERT_EQ(run(q).status, 0);
  const std::string saved = kestrine::testing::file_bytes(path("w_trs_ext_010_fft.grd"));
  // An unfiltered run computes the same transform file.
  TransformRequest plain = q;
  plain.keep_work_files = 1;
  plain.work_base = path("v.grd");
  plain.filter_index = 101;
  plain.rparams = {0};
  ASSERT_EQ(run(plain).status, 0);
  const std::string reference = kestrine::testing::file_bytes(path("v_trs_ext_010_fft.grd"));
  ASSERT_EQ(saved.size(), reference.size());
  EXPECT_EQ(saved.substr(512), reference.substr(512));
}

TEST_F(DriverCombined, VerticalIntegralOptionsRun) {
  for (int32_t code : {106, 111}) {
    const TestGrid out = filtered(gravity(kDepth), code, {1}, {0, 1, 0});
    double peak = 0.0;
    for (float v : out.z) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    EXPECT_GT(peak, 0.0) << code;
    EXPECT_TRUE(has_line(lines_of(path("out_trs.log")), "Output the transformed grid")) << code;
  }
}

TEST(SpectrumGrids, ConstantGridHasItsZeroFrequencyInTheCentre) {
  kestrine::testing::ScratchFolder dir;
  constexpr int32_t l1 = 8, l2 = 4;
  std::vector<float> a(2 * l1 * l2, 0.0f);
  for (size_t k = 0; k < a.size(); k += 2) a[k] = 3.0f;
  const int32_t nn[2] = {l1, l2};
  fourn(a.data(), 2, nn, 1);
  ASSERT_TRUE(
      FFT_SPECTRUM_GRIDS((dir / "s").string(), l1, l2, 1, 2, 100.0, 200.0, 10.0, 20.0, a.data()));
  const auto real = transform_grids_test::read_grid(dir / "s_real.grd");
  const auto imag = transform_grids_test::read_grid(dir / "s_imag.grd");
  ASSERT_EQ(real.bytes.size(), 512u + l1 * l2 * 4u);
  for (int32_t k = 0; k < l2; ++k)
    for (int32_t i = 0; i < l1; ++i) {
      float v;
      std::memcpy(&v, real.bytes.data() + 512 + 4 * (k * l1 + i), 4);
      if (k == l2 / 2 && i == l1 / 2)
        EXPECT_FLOAT_EQ(v, 3.0f * l1 * l2);
      else
        EXPECT_NEAR(v, 0.0f, 1e-3f) << k << " " << i;
    }
  EXPECT_EQ(imag.header.ne, l1);
  EXPECT_DOUBLE_EQ(real.header.x0, 90.0);
  EXPECT_DOUBLE_EQ(real.header.y0, 160.0);
  EXPECT_DOUBLE_EQ(imag.header.x0, real.header.x0);
  EXPECT_EQ(real.header.zmax, 3.0f * l1 * l2);
}

}  // namespace
