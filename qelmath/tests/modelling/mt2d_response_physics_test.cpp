// The MT response run against independent physics: the analytic one-dimensional
// impedance recursion for laterally uniform sections, and the mirror symmetry of a
// vertical contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

#include "modelling/mt2d/mt_storage.h"
#include "../support/mt2d_run_test_util.h"
#include "qelmath/qel_mt2d.h"
#include "support/scratch_folder.h"

namespace {

namespace mt = qel::mt2d;
using mt2d_testing::graded;
using mt2d_testing::Layer;
using mt2d_testing::RunSet;
using mt2d_testing::Section;

struct Sounding {
  double rho, phase;
};

// Apparent resistivity and phase of a layered earth (thicknesses of all but the last
// layer) by the impedance recursion from the bottom, exp(+i omega t), no displacement
// currents.
Sounding layered_sounding(const std::vector<double>& rho, const std::vector<double>& thick,
                          double f) {
  const std::complex<double> i(0.0, 1.0);
  const double omu = 2.0 * M_PI * f * 4.0e-7 * M_PI;
  auto zeta = [&](double r) { return std::sqrt(i * omu * r); };
  std::complex<double> z = zeta(rho.back());
  for (size_t j = rho.size() - 1; j-- > 0;) {
    const std::complex<double> t = std::tanh(std::sqrt(i * omu / rho[j]) * thick[j]);
    z = zeta(rho[j]) * (z + zeta(rho[j]) * t) / (zeta(rho[j]) + z * t);
  }
  return {std::norm(z) / omu, std::arg(z) * 180.0 / M_PI};
}

// Lateral spacings: fine cells in the middle, growing cells out to the sides.
std::vector<float> lateral(float cell, int inner, int pad) {
  std::vector<float> side = graded(cell * 2.0F, 2.0F, pad), dy;
  dy.assign(side.rbegin(), side.rend());
  for (int k = 0; k < inner; ++k) dy.push_back(cell);
  dy.insert(dy.end(), side.begin(), side.end());
  return dy;
}

class Mt2dResponsePhysics : public ::testing::Test {
 protected:
  int32_t call(const std::string& response = "out.dat") {
    const std::string startup = "run.startup";
    int32_t i1 = 0, i3 = 0, i5 = 0, status = 99;
    float r2 = 0;
    MT2DRESPONSE(startup.data(), static_cast<int32_t>(startup.size()), response.data(),
                 static_cast<int32_t>(response.size()), &i1, &r2, &i3, &i5, &misfit_, &status);
    return status;
  }

  kestrine::testing::ScratchFolder dir_{true};
  float misfit_ = -1;
};

// A laterally uniform section of three layers, each a free block: both polarisations
// give the analytic sounding at every station, and no vertical field.
TEST_F(Mt2dResponsePhysics, LayeredSectionReproducesTheOneDimensionalSounding) {
  RunSet run;
  Section& s = run.section;
  s.dy = lateral(200.0F, 12, 6);
  // 100 ohm-m to 200 m, 10 ohm-m to 1000 m, 1000 ohm-m below.
  s.dz.assign(10, 20.0F);
  for (int k = 0; k < 8; ++k) s.dz.push_back(100.0F);
  for (float d : graded(200.0F, 2.0F, 8)) s.dz.push_back(d);
  const std::string row(s.dy.size(), '?');
  s.codes.assign(s.dz.size(), row);
  const int ncol = static_cast<int>(s.dy.size());
  s.layers = {Layer{10, {ncol}}, Layer{8, {ncol}}, Layer{8, {ncol}}};
  s.params = {2.0F, 1.0F, 3.0F};
  const std::vector<float> y = s.nodes();
  run.offsets = {y[7], y[9], y[12], y[16]};
  run.freqs = {0.01F, 0.3F, 3.0F, 30.0F, 300.0F, 1000.0F};
  run.observe_all({1, 2, 3, 4, 5, 6});
  run.write();
  ASSERT_EQ(call(), 0);

  const mt::MtStorage& st = mt::mt_storage();
  for (size_t f = 1; f <= run.freqs.size(); ++f) {
    const Sounding want = layered_sounding({100, 10, 1000}, {200, 800}, run.freqs[f - 1]);
    for (int32_t site = 1; site <= 4; ++site) {
      SCOPED_TRACE("frequency " + std::to_string(run.freqs[f - 1]) + " site " +
                   std::to_string(site));
      EXPECT_NEAR(st.RHOTE[site][f] / want.rho, 1.0, 2e-4);
      EXPECT_NEAR(st.RHOTM[site][f] / want.rho, 1.0, 2e-4);
      EXPECT_NEAR(st.PHSTE[site][f], want.phase, 0.02);
      EXPECT_NEAR(st.PHSTM[site][f], want.phase, 0.02);
      EXPECT_LT(std::abs(st.TIPPER[site][f]), 1e-5);
    }
  }
}

// One resistivity everywhere: its own value and 45 degrees in both polarisations, the TM
// phase through the added 180 degrees.
TEST_F(Mt2dResponsePhysics, UniformSectionGivesItsResistivityAndFortyFiveDegrees) {
  RunSet run;
  Section& s = run.section;
  s.dy = lateral(100.0F, 10, 5);
  s.dz = graded(10.0F, 1.4F, 24);
  s.codes.assign(s.dz.size(), std::string(s.dy.size(), '1'));
  s.fixed = {100.0F};
  const std::vector<float> y = s.nodes();
  run.offsets = {y[6], y[8], y[11]};
  run.freqs = {0.1F, 10.0F, 1000.0F};
  run.observe_all({1, 2, 5, 6});
  run.write();
  ASSERT_EQ(call(), 0);
  const mt::MtStorage& st = mt::mt_storage();
  for (int32_t site = 1; site <= 3; ++site)
    for (int32_t f = 1; f <= 3; ++f) {
      EXPECT_NEAR(st.RHOTE[site][f], 100.0, 100.0 * 2e-4);
      EXPECT_NEAR(st.RHOTM[site][f], 100.0, 100.0 * 2e-4);
      EXPECT_NEAR(st.PHSTE[site][f], 45.0, 0.02);
      EXPECT_NEAR(st.PHSTM[site][f], 45.0, 0.02);
    }
}

// A vertical contact and its mirror image: the responses mirror across the stations and
// the tipper changes sign; far from the contact each side approaches its own sounding.
// Listing the stations in another order changes nothing.
TEST_F(Mt2dResponsePhysics, MirroredContactMirrorsTheResponses) {
  const float cell = 250.0F;
  const int inner = 48;
  RunSet run;
  Section& s = run.section;
  s.dy = lateral(cell, inner, 6);
  s.dz = graded(25.0F, 1.2F, 34);
  s.fixed = {10.0F, 100.0F};
  const size_t half = s.dy.size() / 2;
  const std::string left_low = std::string(half, '1') + std::string(half, '2');
  const std::string left_high = std::string(half, '2') + std::string(half, '1');
  const std::vector<float> y = s.nodes();
  const size_t centre = half;  // the contact's node
  const std::vector<int> from_contact{-20, -8, -3, -1, 1, 3, 8, 20};
  for (int k : from_contact) run.offsets.push_back(y[centre + static_cast<size_t>(k)]);
  run.freqs = {10.0F};
  run.observe_all({1, 2, 3, 4, 5, 6});

  s.codes.assign(s.dz.size(), left_low);
  run.write();
  ASSERT_EQ(call(), 0);
  const auto a_copy = std::make_unique<mt::MtStorage>(mt::mt_storage());
  const mt::MtStorage& a = *a_copy;
  s.codes.assign(s.dz.size(), left_high);
  run.write();
  ASSERT_EQ(call(), 0);
  const mt::MtStorage& b = mt::mt_storage();

  const int32_t n = static_cast<int32_t>(from_contact.size());
  for (int32_t site = 1; site <= n; ++site) {
    const int32_t m = n + 1 - site;
    SCOPED_TRACE("site " + std::to_string(site));
    EXPECT_NEAR(a.RHOTE[site][1] / b.RHOTE[m][1], 1.0, 0.01);
    EXPECT_NEAR(a.RHOTM[site][1] / b.RHOTM[m][1], 1.0, 0.01);
    EXPECT_NEAR(a.PHSTE[site][1], b.PHSTE[m][1], 0.5);
    EXPECT_NEAR(a.PHSTM[site][1], b.PHSTM[m][1], 0.5);
    const float scale = std::max(std::abs(a.TIPPER[site][1]), 0.01F);
    EXPECT_NEAR(a.TIPPER[site][1].real(), -b.TIPPER[m][1].real(), 0.02 * scale);
    EXPECT_NEAR(a.TIPPER[site][1].imag(), -b.TIPPER[m][1].imag(), 0.02 * scale);
  }
  // The tipper is largest near the contact.
  EXPECT_GT(std::abs(a.TIPPER[4][1]), 5 * std::abs(a.TIPPER[1][1]));
  // 5 km from the contact is more than three skin depths on either side at 10 Hz.
  const Sounding low = layered_sounding({10}, {}, 10.0), high = layered_sounding({100}, {}, 10.0);
  EXPECT_NEAR(a.RHOTE[1][1] / low.rho, 1.0, 0.03);
  EXPECT_NEAR(a.RHOTM[1][1] / low.rho, 1.0, 0.03);
  EXPECT_NEAR(a.RHOTE[n][1] / high.rho, 1.0, 0.03);
  EXPECT_NEAR(a.RHOTM[n][1] / high.rho, 1.0, 0.03);
  EXPECT_NEAR(a.PHSTE[n][1], 45.0, 1.0);
  EXPECT_NEAR(a.PHSTM[n][1], 45.0, 1.0);

  // The stations listed from right to left: each still gets its own response.
  std::reverse(run.offsets.begin(), run.offsets.end());
  s.codes.assign(s.dz.size(), left_low);
  run.write();
  ASSERT_EQ(call(), 0);
  const mt::MtStorage& reversed = mt::mt_storage();
  for (int32_t site = 1; site <= n; ++site) {
    const int32_t m = n + 1 - site;
    EXPECT_EQ(reversed.RHOTE[m][1], a.RHOTE[site][1]) << site;
    EXPECT_EQ(reversed.RHOTM[m][1], a.RHOTM[site][1]) << site;
    EXPECT_EQ(reversed.PHSTE[m][1], a.PHSTE[site][1]) << site;
    EXPECT_EQ(reversed.PHSTM[m][1], a.PHSTM[site][1]) << site;
    EXPECT_EQ(reversed.TIPPER[m][1], a.TIPPER[site][1]) << site;
  }
}

}  // namespace
