#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "modelling/mt2d/layered_earth.h"
#include "modelling/mt2d/solver_storage.h"

namespace {

namespace mt = qel::mt2d;
using cd = std::complex<double>;
using mt::FieldKind;

struct Frequency {
  float omu, oeps;
};

Frequency at(double hz) {
  const float omega = 2.0F * mt::kPi * static_cast<float>(hz);
  return {omega * mt::kMu0, omega * mt::kEps0};
}

cd wide(std::complex<float> v) { return {v.real(), v.imag()}; }

// Layers given as resistivities and the depths of their bottoms (1-based like the solver).
mt::LayeredEarth earth(const std::vector<float>& layer_rho, const std::vector<float>& bottoms,
                       double hz) {
  // Slot 0 unused: the solver counts layers from 1.
  std::vector<float> rho(layer_rho.size() + 1, 0.0F), depths(layer_rho.size() + 1, 0.0F);
  std::copy(layer_rho.begin(), layer_rho.end(), rho.begin() + 1);
  const size_t given = std::min(bottoms.size(), layer_rho.size());
  std::copy(bottoms.begin(), bottoms.begin() + static_cast<std::ptrdiff_t>(given),
            depths.begin() + 1);
  const Frequency f = at(hz);
  mt::LayeredEarth e;
  e.set_up(static_cast<int32_t>(rho.size()) - 1, depths.data(), rho.data(), mt::kAirResistivity,
           f.omu, f.oeps);
  return e;
}

TEST(Mt2dLayeredEarth, HalfSpaceSurfaceValues) {
  for (double hz : {0.01, 1.0, 100.0, 1000.0}) {
    const float rho = 100.0F;
    const mt::LayeredEarth e = earth({rho}, {}, hz);
    const Frequency f = at(hz);
    // Closed forms in double precision from the medium constants alone.
    const cd k0 = std::sqrt(cd(0, -1) * double(f.omu) * cd(1e-30, f.oeps));
    const cd k1 = std::sqrt(cd(0, -1) * double(f.omu) * cd(1.0 / rho, f.oeps));
    const cd e0 = wide(e.field(0, FieldKind::Electric));
    const cd h0 = wide(e.field(0, FieldKind::Magnetic));
    EXPECT_LT(std::abs(e0 - 2.0 * k0 / (k0 + k1)), 1e-5 * std::abs(e0)) << hz;
    EXPECT_LT(std::abs(e0 / h0 - double(f.omu) / k1), 1e-5 * std::abs(e0 / h0)) << hz;
    EXPECT_NEAR(std::norm(e0 / h0) / f.omu, rho, 1e-5 * rho) << hz;
    // Just above the ground the air gives the same value, to the single-precision sum of
    // the unit incident wave and its reflection.
    EXPECT_LT(std::abs(wide(e.field(-1e-3F, FieldKind::Electric)) - e0), 1e-6) << hz;
  }
}

TEST(Mt2dLayeredEarth, DeepPointsGiveExactlyZero) {
  // 1 ohm-m at 1 kHz: Re(ik) is about 0.0629 per metre, so 100 is passed near 1590 m.
  const mt::LayeredEarth half = earth({1.0F}, {}, 1000.0);
  EXPECT_NE(half.field(1500.0F, FieldKind::Electric), std::complex<float>(0));
  EXPECT_EQ(half.field(1700.0F, FieldKind::Electric), std::complex<float>(0));
  EXPECT_EQ(half.field(1700.0F, FieldKind::Magnetic), std::complex<float>(0));
  const mt::LayeredEarth two = earth({100.0F, 1.0F}, {100.0F}, 1000.0);
  EXPECT_EQ(two.field(1800.0F, FieldKind::Electric), std::complex<float>(0));
}

TEST(Mt2dLayeredEarth, TwoLayerApparentResistivityAndPhase) {
  struct Case {
    double hz, rho_a, phase;
  } cases[] = {{100, 102.665, 44.172},
               {10, 83.583, 61.041},
               {1, 27.072, 62.106},
               {0.1, 14.197, 53.270},
               {0.01, 11.194, 48.025}};
  for (const Case& c : cases) {
    const mt::LayeredEarth e = earth({100.0F, 10.0F}, {1000.0F}, c.hz);
    const cd z = wide(e.field(0, FieldKind::Electric)) / wide(e.field(0, FieldKind::Magnetic));
    EXPECT_NEAR(std::norm(z) / at(c.hz).omu, c.rho_a, 2e-4 * c.rho_a) << c.hz;
    EXPECT_NEAR(std::arg(z) * 180.0 / M_PI, c.phase, 0.02) << c.hz;

    // Both fields are continuous across the interface.
    const float below = std::nextafter(1000.0F, 2000.0F);
    for (FieldKind kind : {FieldKind::Electric, FieldKind::Magnetic}) {
      const cd upper = wide(e.field(1000.0F, kind)), lower = wide(e.field(below, kind));
      EXPECT_LT(std::abs(upper - lower), 1e-5 * std::abs(upper)) << c.hz;
    }
  }
}

TEST(Mt2dLayeredEarth, ThickLayerHidesWhatLiesBelow) {
  // 1 ohm-m, 3000 m thick at 100 Hz: Re Q is about 60, above the thick-layer bound.
  const mt::LayeredEarth thick = earth({100.0F, 1.0F, 1000.0F}, {100.0F, 3100.0F}, 100.0);
  const mt::LayeredEarth plain = earth({100.0F, 1.0F}, {100.0F}, 100.0);
  for (float z : {0.0F, 50.0F, 100.0F, 200.0F, 600.0F}) {
    for (FieldKind kind : {FieldKind::Electric, FieldKind::Magnetic}) {
      const cd a = wide(thick.field(z, kind)), b = wide(plain.field(z, kind));
      EXPECT_LT(std::abs(a - b), 1e-4 * std::abs(b)) << z;
    }
  }

  // A layer of moderate thickness: continuity at both of its interfaces.
  const mt::LayeredEarth three = earth({100.0F, 10.0F, 1000.0F}, {500.0F, 1500.0F}, 1.0);
  for (float d : {500.0F, 1500.0F}) {
    const cd upper = wide(three.field(d, FieldKind::Magnetic));
    const cd lower = wide(three.field(std::nextafter(d, 1e6F), FieldKind::Magnetic));
    EXPECT_LT(std::abs(upper - lower), 1e-5 * std::abs(upper)) << d;
  }
}

}  // namespace
