// MT impedance estimation from synthetic spectra of a known tensor, and the conversions
// between resistivity, phase, impedance and C-response.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <random>

#include "modelling/sections/mt_impedance.h"
#include "qelmath/qel_mt_impedance.h"

namespace {

using cf = std::complex<float>;
using cd = std::complex<double>;

constexpr double kDegPerRad = 180.0 / 3.141592653589793;

// One record of channels: the known tensor and tipper, the fields made from them.
struct Truth {
  cd zxx{0.5, -0.2}, zxy{30.0, 30.0}, zyx{-20.0, -25.0}, zyy{-0.3, 0.4};
  cd tzx{0.1, 0.05}, tzy{-0.2, 0.02};
};

// SPEC(7,7) of the channels with codes `codes` (in caller position order), from N random
// magnetic samples, the reference equal to H: SPEC(j,i) + i SPEC(i,j) = mean(conj(ch_i) ch_j).
enum class Reference { AsH, SameForBoth, Silent };

std::array<float, 49> synthetic_spectra(const Truth& t, const std::array<int32_t, 7>& codes,
                                        double scale = 1.0, bool conjugate_convention = false,
                                        Reference reference = Reference::AsH) {
  std::mt19937 rng(7);
  std::normal_distribution<double> n(0.0, 1.0);
  std::array<std::array<cd, 8>, 64> samples{};  // by code
  for (auto& s : samples) {
    const cd hx(n(rng), n(rng)), hy(n(rng), n(rng));
    s[1] = hx;
    s[2] = hy;
    s[3] = t.tzx * hx + t.tzy * hy;
    s[4] = t.zxx * hx + t.zxy * hy;
    s[5] = t.zyx * hx + t.zyy * hy;
    s[6] = reference == Reference::Silent ? cd{} : hx;
    s[7] = reference == Reference::Silent ? cd{} : reference == Reference::SameForBoth ? hx : hy;
    s[0] = cd(n(rng), n(rng));  // an unused channel of noise
    for (auto& v : s) v *= scale;
  }
  std::array<float, 49> spec{};
  for (size_t i = 0; i < 7; ++i)
    for (size_t j = i; j < 7; ++j) {
      cd p{};
      for (const auto& s : samples) {
        const cd a = s[static_cast<size_t>(codes[i])], b = s[static_cast<size_t>(codes[j])];
        p += conjugate_convention ? a * std::conj(b) : std::conj(a) * b;
      }
      p /= static_cast<double>(samples.size());
      if (i == j) {
        spec[i + 7 * i] = static_cast<float>(p.real());
      } else {
        spec[j + 7 * i] = static_cast<float>(p.real());
        spec[i + 7 * j] = static_cast<float>(p.imag());
      }
    }
  return spec;
}

struct Result {
  std::array<cf, 6> zt;
  std::array<float, 6> varz;
  std::array<float, 4> rhoa, phase, drho, dphase;
  int32_t status = 99;
  Result() {
    zt.fill(cf(-7.0f, -7.0f));
    varz.fill(-7.0f);
    rhoa.fill(-7.0f);
    phase.fill(-7.0f);
    drho.fill(-7.0f);
    dphase.fill(-7.0f);
  }
};

Result mtcomp(float freq, float angle, const std::array<int32_t, 7>& codes,
              const std::array<float, 49>& spec, float ndf = 10.0f) {
  Result r;
  MTCOMP(&freq, &angle, &ndf, codes.data(), spec.data(), reinterpret_cast<float*>(r.zt.data()),
         r.varz.data(), r.rhoa.data(), r.phase.data(), r.drho.data(), r.dphase.data(), &r.status);
  return r;
}

void expect_close(cf got, cd want, double rel, const char* what) {
  EXPECT_LE(std::abs(cd(got) - want), rel * std::abs(want))
      << what << ": " << got << " vs " << want;
}

// Caller positions in an order unlike the slots, so the mapping is exercised.
constexpr std::array<int32_t, 7> kCodes{5, 7, 1, 3, 4, 6, 2};

TEST(MtImpedance, RecoversTheTensorTipperAndPhasesFromNoiseFreeSpectra) {
  const Truth t;
  const Result r = mtcomp(4.0f, 0.0f, kCodes, synthetic_spectra(t, kCodes));
  ASSERT_EQ(r.status, 0);
  expect_close(r.zt[0], t.zxx, 1e-5, "Zxx");
  expect_close(r.zt[1], t.zyx, 1e-5, "Zyx");
  expect_close(r.zt[2], t.tzx, 1e-5, "Tzx");
  expect_close(r.zt[3], t.zxy, 1e-5, "Zxy");
  expect_close(r.zt[4], t.zyy, 1e-5, "Zyy");
  expect_close(r.zt[5], t.tzy, 1e-5, "Tzy");
  const std::array<cd, 4> z{t.zxx, t.zyx, t.zxy, t.zyy};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(r.rhoa[i], 0.2 * std::norm(z[i]) / 4.0, 1e-4 * 0.2 * std::norm(z[i])) << i;
    EXPECT_NEAR(r.phase[i], std::arg(z[i]) * kDegPerRad, 1e-3) << i;
  }
  // A perfect fit leaves no residual power beyond the rounding of single-precision powers
  // of the largest fields, which the small diagonal elements feel most.
  for (float v : r.varz) EXPECT_LT(std::fabs(v), 1e-6f * 30.0f * 30.0f);
  for (size_t i : {1, 2}) {
    EXPECT_LT(r.drho[i], 1e-3) << i;
    EXPECT_LT(r.dphase[i], 0.05) << i;
  }
  EXPECT_NEAR(r.phase[2], 45.0, 1e-3);  // Zxy = 30 + 30i
}

// Four samples with orthogonal magnetic fields (power 0.5 each) and noise of power s^2 in
// Ex orthogonal to them: regression theory gives var(Zxx) = var(Zxy) = s^2 / (NDF * 0.5)
// and no variance for the noise-free Ey; the errors of log10 rho and phase follow from
// d(log10 rho) = (2 / ln 10) |dZ| / |Z| and d(phase) = |dZ| / |Z|, half the variance in each
// of the real and imaginary parts.
TEST(MtImpedance, VariancesOfAHandWorkedNoisyRecord) {
  const Truth t;
  const double s = 0.1;
  const float ndf = 10.0f;
  const std::array<std::array<cd, 2>, 4> h{{{1.0, 0.0}, {0.0, 1.0}, {-1.0, 0.0}, {0.0, -1.0}}};
  std::array<std::array<cd, 8>, 4> samples{};
  for (size_t k = 0; k < 4; ++k) {
    auto& c = samples[k];
    c[1] = c[6] = h[k][0];
    c[2] = c[7] = h[k][1];
    c[4] = t.zxx * h[k][0] + t.zxy * h[k][1] + s;
    c[5] = t.zyx * h[k][0] + t.zyy * h[k][1];
  }
  const std::array<int32_t, 7> codes{1, 2, 3, 4, 5, 6, 7};
  std::array<float, 49> spec{};
  for (size_t i = 0; i < 7; ++i)
    for (size_t j = i; j < 7; ++j) {
      cd p{};
      for (const auto& c : samples) p += std::conj(c[i + 1]) * c[j + 1] / 4.0;
      spec[j + 7 * i] = static_cast<float>(p.real());
      if (i != j) spec[i + 7 * j] = static_cast<float>(p.imag());
    }
  const Result r = mtcomp(1.0f, 0.0f, codes, spec, ndf);
  ASSERT_EQ(r.status, 0);
  expect_close(r.zt[0], t.zxx, 1e-5, "Zxx");
  expect_close(r.zt[3], t.zxy, 1e-5, "Zxy");
  const double var = s * s / (ndf * 0.5);
  // The residual power is a difference of single-precision powers some 10^5 times
  // larger, which bounds the agreement to a few parts in 10^3.
  EXPECT_NEAR(r.varz[0], var, 0.01 * var);
  EXPECT_NEAR(r.varz[3], var, 0.01 * var);
  EXPECT_NEAR(r.varz[1], 0.0, 0.01 * var);
  EXPECT_NEAR(r.varz[4], 0.0, 0.01 * var);
  const double rel = std::sqrt(0.5 * var) / std::abs(t.zxy);
  EXPECT_NEAR(r.drho[2], 2.0 / std::log(10.0) * rel, 0.005 * 2.0 / std::log(10.0) * rel);
  EXPECT_NEAR(r.dphase[2], rel * kDegPerRad, 0.005 * rel * kDegPerRad);
}

// Cross-powers formed the other way round conjugate every estimate: the phases turn sign.
TEST(MtImpedance, CrossPowersMustConjugateTheFirstChannel) {
  const Truth t;
  const Result r = mtcomp(4.0f, 0.0f, kCodes, synthetic_spectra(t, kCodes, 1.0, true));
  ASSERT_EQ(r.status, 0);
  expect_close(r.zt[3], std::conj(t.zxy), 1e-5, "conj Zxy");
  EXPECT_NEAR(r.phase[2], -45.0, 1e-3);
}

TEST(MtImpedance, ApparentResistivityOfAOneDimensionalEarth) {
  Truth t;
  t.zxx = t.zyy = 0.0;
  t.zxy = std::polar(100.0, 0.25 * 3.141592653589793);
  t.zyx = -t.zxy;
  const Result r = mtcomp(1.0f, 0.0f, kCodes, synthetic_spectra(t, kCodes));
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.rhoa[2], 2000.0f, 0.05f);
  EXPECT_NEAR(r.rhoa[1], 2000.0f, 0.05f);
  EXPECT_LT(r.rhoa[0], 1e-6f);
}

TEST(MtImpedance, EstimatesDoNotDependOnTheScaleOfTheSpectra) {
  const Truth t;
  for (double scale : {1e-6, 1e6}) {
    const Result r = mtcomp(4.0f, 0.0f, kCodes, synthetic_spectra(t, kCodes, scale));
    ASSERT_EQ(r.status, 0) << scale;
    expect_close(r.zt[3], t.zxy, 1e-5, "Zxy");
    expect_close(r.zt[1], t.zyx, 1e-5, "Zyx");
    expect_close(r.zt[2], t.tzx, 1e-5, "Tzx");
  }
}

TEST(MtImpedance, RotationOfTheAxes) {
  const Truth t;
  const auto spec = synthetic_spectra(t, kCodes);
  const Result plain = mtcomp(4.0f, 0.0f, kCodes, spec);
  const Result tiny = mtcomp(4.0f, 0.005f, kCodes, spec);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(tiny.zt[i], plain.zt[i]) << i;
  const Result quarter = mtcomp(4.0f, 90.0f, kCodes, spec);
  ASSERT_EQ(quarter.status, 0);
  expect_close(quarter.zt[3], -t.zyx, 1e-5, "Zxy'");
  expect_close(quarter.zt[1], -t.zxy, 1e-5, "Zyx'");
  expect_close(quarter.zt[0], t.zyy, 1e-4, "Zxx'");
  // A general angle gives R Z R^T.
  const double th = 30.0 * 3.141592 / 180.0, c = std::cos(th), s = std::sin(th);
  const cd zxy_rot = -s * c * t.zxx + c * c * t.zxy - s * s * t.zyx + s * c * t.zyy;
  expect_close(mtcomp(4.0f, 30.0f, kCodes, spec).zt[3], zxy_rot, 1e-5, "Zxy at 30");
}

TEST(MtImpedance, RotatedSpectraAreExactlyHermitian) {
  const Truth t;
  qel::sections::SlotSpectra p =
      qel::sections::mt_slot_spectra(kCodes, synthetic_spectra(t, kCodes));
  qel::sections::rotate_spectra(37.0f, p);
  for (int a = 1; a <= 7; ++a)
    for (int b = 1; b <= 7; ++b) EXPECT_EQ(p.at(a, b), std::conj(p.at(b, a))) << a << "," << b;
}

TEST(MtImpedance, CodeZeroTakesTheVerticalSlotOnlyWithoutHz) {
  using qel::sections::mt_slots;
  const std::array<int32_t, 7> without_hz{1, 2, 0, 4, 5, 6, 7};
  EXPECT_EQ(mt_slots(without_hz), (std::array<int, 7>{1, 2, 5, 3, 4, 6, 7}));
  const std::array<int32_t, 7> with_hz{0, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(mt_slots(with_hz), (std::array<int, 7>{0, 2, 5, 3, 4, 6, 7}));
  // Codes outside 0..7 are not used at all.
  const std::array<int32_t, 7> stray{1, 2, 9, 4, 5, 6, -3};
  EXPECT_EQ(mt_slots(stray), (std::array<int, 7>{1, 2, 0, 3, 4, 6, 0}));
}

TEST(MtImpedance, WithoutHzTheTipperIsClearedAndItsVariancesKept) {
  const Truth t;
  const std::array<int32_t, 7> codes{1, 2, 0, 4, 5, 6, 7};
  const Result r = mtcomp(4.0f, 0.0f, codes, synthetic_spectra(t, codes));
  ASSERT_EQ(r.status, 0);
  expect_close(r.zt[3], t.zxy, 1e-5, "Zxy");
  EXPECT_EQ(r.zt[2], cf(0.0f, 0.0f));
  EXPECT_EQ(r.zt[5], cf(0.0f, 0.0f));
  EXPECT_EQ(r.varz[2], -7.0f);
  EXPECT_EQ(r.varz[5], -7.0f);
  EXPECT_NE(r.varz[0], -7.0f);
}

void expect_only_zt_touched(const Result& r) {
  for (float v : r.varz) EXPECT_EQ(v, -7.0f);
  for (const auto* a : {&r.rhoa, &r.phase, &r.drho, &r.dphase})
    for (float v : *a) EXPECT_EQ(v, -7.0f);
}

TEST(MtImpedance, ImpedanceAboveTheLimitFailsLeavingTheOtherOutputs) {
  Truth t;
  t.zxy = cd(1e11, 0.0);
  const Result r = mtcomp(4.0f, 0.0f, kCodes, synthetic_spectra(t, kCodes));
  EXPECT_EQ(r.status, -1);
  EXPECT_GT(std::abs(cd(r.zt[3])), 1e10);
  expect_only_zt_touched(r);
}

TEST(MtImpedance, DegenerateOrNonFiniteSpectraFail) {
  const Truth t;
  const auto good = synthetic_spectra(t, kCodes);
  // Positions of Hx and Rx in kCodes.
  constexpr size_t kRx = 5, kHx = 2;
  auto at = [](size_t i, size_t j) { return i + 7 * j; };
  // The reference carries nothing: zero determinant and Rx power.
  const auto silent_reference = synthetic_spectra(t, kCodes, 1.0, false, Reference::Silent);
  // Rx and Ry the same field: a zero determinant with power present.
  const auto same_reference = synthetic_spectra(t, kCodes, 1.0, false, Reference::SameForBoth);
  auto nan_spectrum = good;
  nan_spectrum[at(kHx, kRx)] = std::numeric_limits<float>::quiet_NaN();
  auto inf_spectrum = good;
  inf_spectrum[at(kRx, kRx)] = std::numeric_limits<float>::infinity();

  int index = 0;
  for (const auto& spec : {silent_reference, same_reference, nan_spectrum, inf_spectrum}) {
    const Result r = mtcomp(4.0f, 0.0f, kCodes, spec);
    EXPECT_EQ(r.status, -1) << index;
    expect_only_zt_touched(r);
    ++index;
  }
}

cf r2z(float rho, float phi, float period) {
  cf z;
  CONVR2Z(reinterpret_cast<float*>(&z), &rho, &phi, &period);
  return z;
}

TEST(MtConversions, HalfSpaceValues) {
  const cf z = r2z(100.0f, 45.0f, 1.0f);
  EXPECT_NEAR(z.real(), 0.0198692f, 2e-7f);
  EXPECT_NEAR(z.imag(), 0.0198692f, 2e-7f);
  float period = 1.0f;
  EXPECT_NEAR(CONVZ2R(reinterpret_cast<const float*>(&z), &period), 100.0f, 1e-3f);
  EXPECT_NEAR(CONVZ2P(reinterpret_cast<const float*>(&z), &period), 45.0f, 1e-4f);

  cf c;
  float rho = 100.0f, phi = 45.0f;
  CONVR2C(reinterpret_cast<float*>(&c), &rho, &phi, &period);
  EXPECT_NEAR(c.real(), 2516.461f, 2e-3f);
  EXPECT_NEAR(c.imag(), -2516.461f, 2e-3f);
  // The C-response is Z / (i omega mu0), computed here independently.
  const cd expected = cd(z) / (cd(0.0, 1.0) * (6.283184 / 1.0) * 1.2566368e-6);
  EXPECT_NEAR(c.real(), expected.real(), 1e-3);
  EXPECT_NEAR(c.imag(), expected.imag(), 1e-3);
}

TEST(MtConversions, ResistivityAndPhaseRoundTrip) {
  struct Case {
    float rho, phi, period;
  };
  for (const Case k : {Case{10.0f, 30.0f, 100.0f}, Case{1000.0f, 75.0f, 0.01f},
                       Case{3.0f, -120.0f, 8.0f}, Case{50.0f, 180.0f, 2.0f}}) {
    const cf z = r2z(k.rho, k.phi, k.period);
    float period = k.period;
    EXPECT_NEAR(CONVZ2R(reinterpret_cast<const float*>(&z), &period), k.rho, 1e-5f * k.rho)
        << k.rho;
    EXPECT_NEAR(CONVZ2P(reinterpret_cast<const float*>(&z), &period), k.phi, 1e-3f) << k.phi;
  }
}

}  // namespace
