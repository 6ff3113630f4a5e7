// The transform driver's convolution mode against its in-memory transform, and the
// Euler gradients by convolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <cmath>
#include <string>
#include <vector>

#include "transforms/convolution_passes.h"
#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/euler/euler_gradients.h"
#include "transforms/transform_log.h"
#include "../support/transforms_driver_test_util.h"
#include "../support/transforms_point_mass_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace point_mass_test;
using qel::transforms::DIPOLE_GRADIENT_Z_DERIVATIVE;
using qel::transforms::DIPOLE_POTENTIAL_GRADIENT;

class DriverConvolution : public DriverTest {
 protected:
  // The output of one code in one mode on the point mass's field.
  TestGrid filtered(int32_t code, int32_t mode, int32_t w, std::array<float, 8> rp,
                    std::array<int32_t, 3> ip = {}, float hf = 0.0f) {
    TransformRequest q = request("in.grd", code, "out" + std::to_string(mode) + ".grd");
    q.padding = 10;
    q.window_width = w;
    q.transform_mode = mode;
    q.rparams = rp;
    q.iparams = ip;
    q.hf = hf;
    last_ = run(q);
    EXPECT_EQ(last_.status, 0) << code << " mode " << mode;
    return transform_grids_test::read_grid(dir_ / ("out" + std::to_string(mode) + ".grd")).grid;
  }
  TransformResult last_;
};

// Largest difference on the interior relative to the largest magnitude of b there.
double interior_difference(const TestGrid& a, const TestGrid& b) {
  double worst = 0.0, peak = 0.0;
  for (int32_t r = kMargin; r < kNy - kMargin; ++r)
    for (int32_t c = kMargin; c < kNx - kMargin; ++c) {
      peak = std::max(peak, std::fabs(double(b.at(c, r))));
      worst = std::max(worst, std::fabs(double(a.at(c, r)) - b.at(c, r)));
    }
  return worst / peak;
}

TEST_F(DriverConvolution, KernelsAgreeWithTheWavenumberDomain) {
  // The complex operators jump at the edge of the band; the high-wavenumber taper (the
  // same in both modes) keeps their kernels from ringing.
  struct Case {
    int32_t code;
    std::array<float, 8> rp;
    float hf;
  };
  const Vec f = unit(75.0, 20.0);
  const Case cases[] = {{101, {20.0f}, 0.0f},
                        {102, {1.0f}, 0.0f},
                        {204, {1.0f, 90.0f}, 1.0f},
                        {201, {20.0f, 75.0f, 20.0f, 75.0f}, 1.0f}};
  for (const Case& k : cases) {
    for (const int32_t sense : {1, -2}) {
      write("in.grd", sampled(k.code == 201 ? total_field(f) : gravity(kDepth), sense));
      const TestGrid fft = filtered(k.code, 1, 21, k.rp, {}, k.hf);
      const TestGrid conv = filtered(k.code, 0, 21, k.rp, {}, k.hf);
      const double d = interior_difference(conv, fft);
      EXPECT_LT(d, 0.05) << k.code << " sense " << sense;
    }
  }
}

TEST_F(DriverConvolution, WideKernelsMustStayInThePadding) {
  write("in.grd", sampled(gravity(kDepth)));
  TransformRequest q = request("in.grd", 101, "out.grd");
  q.padding = 2;  // 3E + 1 = 7
  q.transform_mode = 0;
  q.rparams = {5.0f};
  q.window_width = 9;
  const TransformResult r = run(q);
  EXPECT_EQ(r.status, -1003);
  EXPECT_FALSE(fs::exists(path("out.grd")));
  EXPECT_TRUE(has_line_starting(lines_of(path("out_trs.log")), "The padding width is not valid: "));
  q.window_width = 8;
  EXPECT_EQ(run(q).status, 0);
}

TEST_F(DriverConvolution, VrmiComponentsKeepTheirRowsInEitherStorageSense) {
  const Vec f = unit(60.0, 20.0);
  TestGrid component[2];
  for (int k = 0; k < 2; ++k) {
    write("in.grd", sampled(total_field(f), k == 0 ? 1 : -2));
    TransformRequest q = request("in.grd", 212, "vrmi.grd");
    q.padding = 3;
    q.window_width = 5;
    q.transform_mode = 0;
    q.rparams = {20.0f, 60.0f, 20.0f, 60.0f};
    ASSERT_EQ(run(q).status, 0);
    component[k] = transform_grids_test::read_grid(path("vrmi_Bz.grd")).grid;
  }
  EXPECT_LT(interior_difference(component[1], component[0]), 1e-5);
  // The north-south asymmetry of the field shows a mirrored copy.
  TestGrid mirrored = component[0];
  for (int32_t r = 0; r < kNy; ++r)
    for (int32_t c = 0; c < kNx; ++c) mirrored.at(c, r) = component[0].at(c, kNy - 1 - r);
  EXPECT_GT(interior_difference(mirrored, component[0]), 0.01);
}

TEST_F(DriverConvolution, TotalGradientWithItsVerticalIntegralRunsTwoPasses) {
  write("in.grd", sampled(gravity(kDepth)));
  const TestGrid once = filtered(106, 0, 5, {1.0f}, {0, 0, 0});
  const TestGrid twice = filtered(106, 0, 5, {1.0f}, {0, 1, 0});
  EXPECT_GT(interior_difference(twice, once), 0.1);
  // The second pass integrates a positive total gradient: still positive in the middle.
  EXPECT_GT(twice.at(kNx / 2, kNy / 2), 0.0f);
}

// A point mass 4 cells below the centre of a 41 x 41 grid of cells `cell` wide.
TestGrid cell_point_mass(double cell) {
  TestGrid g{41, 41, 1};
  g.x0 = g.y0 = 0.0;
  g.dx = g.dy = cell;
  g.z.resize(41 * 41);
  for (int32_t r = 0; r < 41; ++r)
    for (int32_t c = 0; c < 41; ++c) {
      const double x = c - 20.0, y = r - 20.0;
      g.at(c, r) = static_cast<float>(1.0E-3 * 4.0 / std::pow(x * x + y * y + 16.0, 1.5));
    }
  return g;
}

TEST_F(DriverConvolution, EulerSolutionsScaleWithTheCellSize) {
  std::map<std::pair<long, long>, std::array<double, 3>> by_centre[2];
  const double cells[2] = {1.0, 25.0};
  for (int k = 0; k < 2; ++k) {
    write("in.grd", cell_point_mass(cells[k]));
    TransformRequest q = request("in.grd", 107, "sol.txt");
    q.transform_mode = 0;
    q.padding = 2;
    q.window_width = 3;
    q.iparams = {1, 0, 0};
    q.rparams = {0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 200.0f, 0.0f, 0.0f};
    const TransformResult r = run(q);
    ASSERT_GT(r.status, 0) << cells[k];
    const auto sol = lines_of(path("sol.txt"));
    EXPECT_EQ(r.status, static_cast<int32_t>(sol.size()) - 2);
    for (size_t i = 2; i < sol.size(); ++i) {
      const long xc = std::lround(std::stod(sol[i].substr(51, 9)) / cells[k]);
      const long yc = std::lround(std::stod(sol[i].substr(61, 10)) / cells[k]);
      by_centre[k][{xc, yc}] = {std::stod(sol[i].substr(0, 9)) / cells[k],
                                std::stod(sol[i].substr(10, 10)) / cells[k],
                                std::stod(sol[i].substr(21, 14)) / cells[k]};
    }
  }
  size_t matched = 0;
  for (const auto& [centre, wide] : by_centre[1]) {
    const auto one = by_centre[0].find(centre);
    if (one == by_centre[0].end()) continue;
    ++matched;
    for (size_t a = 0; a < 3; ++a)
      EXPECT_NEAR(wide[a], one->second[a], 0.1 + 1e-3 * std::fabs(one->second[a]))
          << centre.first << " " << centre.second;
  }
  EXPECT_GT(matched, by_centre[1].size() / 2);
}

TEST(EulerGradientCalibration, DipoleFormulasAndCellSizeIndependentRatios) {
  // The z derivative of gz is gzz: a numerical derivative of the potential gradient.
  float gx, gy, gz, gxz, gyz, gzz, a, b, up, down;
  DIPOLE_POTENTIAL_GRADIENT(0, 0, -1, 0.3f, -0.2f, 0.1f, 0, 0, 1, gx, gy, gz);
  DIPOLE_GRADIENT_Z_DERIVATIVE(0, 0, -1, 0.3f, -0.2f, 0.1f, 0, 0, 1, gxz, gyz, gzz);
  DIPOLE_POTENTIAL_GRADIENT(0, 0, -1, 0.3f, -0.2f, 0.101f, 0, 0, 1, a, b, up);
  DIPOLE_POTENTIAL_GRADIENT(0, 0, -1, 0.3f, -0.2f, 0.099f, 0, 0, 1, a, b, down);
  EXPECT_NEAR(gzz, (up - down) / 0.002f, 0.01 * std::fabs(gzz));
  DIPOLE_POTENTIAL_GRADIENT(0, 0, 0, 0, 0, 0, 0, 0, 1, gx, gy, gz);
  EXPECT_EQ(gz, 0.0f);
}

class EulerGradients : public DriverTest {
 protected:
  // A 9 x 9 padded grid of a smooth field around a 5 x 5 input, rows from the south.
  qel::transforms::EulerGradientRatios run_gradients(int32_t u, double dx,
                                                     std::array<qel::ByteFile, 3>& grids) {
    TestGrid in{5, 5, 1}, pad{9, 9, 1};
    in.z.resize(25);
    pad.z.resize(81);
    for (int32_t r = 0; r < 9; ++r)
      for (int32_t c = 0; c < 9; ++c)
        pad.at(c, r) = static_cast<float>(std::sin(0.4 * c) + 0.2 * r);
    for (int32_t r = 0; r < 5; ++r)
      for (int32_t c = 0; c < 5; ++c) in.at(c, r) = pad.at(c + 2, r + 2);
    write("in.grd", in);
    write("pad.grd", pad);
    input_.open(dir_ / "in.grd", qel::ByteFile::Mode::Read);
    work_.open(dir_ / "pad.grd", qel::ByteFile::Mode::Read);
    qel::transforms::FilterParameters& p = qel::transforms::filter_parameters();
    p.CELL_DX = p.CELL_DY = dx;
    p.LOG_HANDLE = 0;
    log_.create(path("grad.log"));
    qel::transforms::EulerGradientRequest q;
    q.input = &input_;
    q.work = &work_;
    q.u = u;
    q.nx = q.ny = 5;
    q.dx = dx;
    q.ncols = q.nrows = 9;
    q.oc = q.orow = 2;
    q.log = &log_;
    qel::transforms::EulerGradientRatios ratios;
    testing::internal::CaptureStderr();
    EXPECT_GE(qel::transforms::EULER_GRADIENT_CONVOLUTION(q, grids, &ratios), 0);
    testing::internal::GetCapturedStderr();
    log_.close();
    return ratios;
  }
  qel::ByteFile input_, work_;
  qel::transforms::TransformLog log_;
};

TEST_F(EulerGradients, OneCellKernelsAndTheirCalibration) {
  std::array<qel::ByteFile, 3> grids;
  const auto ratios = run_gradients(1, 1.0, grids);
  EXPECT_EQ(ratios.x, 0.0f);
  std::vector<float> row(9);
  for (int32_t r = 1; r <= 9; ++r) {
    ASSERT_TRUE(qel::transforms::read_stored_row(grids[0], 9, r, row.data()));
    for (float v : row) EXPECT_EQ(v, 0.0f) << r;
  }
  // The z kernel is one weight w: scaled to |gzz / (w gz)| above the dipole.
  float gx, gy, gz, gxz, gyz, gzz;
  DIPOLE_POTENTIAL_GRADIENT(0, 0, -1, 0, 0, 0.1f, 0, 0, 1, gx, gy, gz);
  DIPOLE_GRADIENT_Z_DERIVATIVE(0, 0, -1, 0, 0, 0.1f, 0, 0, 1, gxz, gyz, gzz);
  std::vector<float> w(1);
  qel::transforms::filter_parameters().CODE = 102;
  qel::transforms::filter_parameters().RPARAM[0] = 1.0f;
  qel::transforms::DESIGN_CONVOLUTION_FILTER(1, 1, w.data());
  // A one-cell kernel samples only the zero frequency, where the vertical derivative is
  // 0: its response is zero everywhere, so the ratio is 0 and the kernel is left.
  const float response = w[0] * gz;
  EXPECT_EQ(ratios.z, response != 0.0f ? std::fabs(gzz / response) : 0.0f);
  const auto log = lines_of(path("grad.log"));
  std::vector<std::string> titles;
  for (const auto& l : log)
    if (l.rfind("wt", 0) == 0) titles.push_back(l);
  EXPECT_EQ(titles, (std::vector<std::string>{"wtsynth", "wtresp", "wtcnv", "wtresp", "wtcnv"}));
}

TEST_F(EulerGradients, CalibrationDoesNotDependOnTheCellSize) {
  std::array<qel::ByteFile, 3> a, b;
  const auto one = run_gradients(3, 1.0, a);
  input_.close();
  work_.close();
  const auto wide = run_gradients(3, 25.0, b);
  EXPECT_GT(one.x, 0.0f);
  EXPECT_NEAR(wide.x, one.x, 1e-4 * one.x);
  EXPECT_NEAR(wide.z, one.z, 1e-4 * one.z);
}

}  // namespace
