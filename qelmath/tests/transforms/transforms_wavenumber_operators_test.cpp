// Values of the wavenumber operators at chosen wavenumbers, with the parameter block set
// as each case needs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "../support/transforms_point_mass_test_util.h"

namespace {

using namespace qel::transforms;
using Block = FilterParameters;

using point_mass_test::kPi;

// Field and magnetisation along inclination i and declination d (degrees).
void set_directions(Block& p, double i_deg, double d_deg) {
  const double i = i_deg * kPi / 180.0, d = d_deg * kPi / 180.0;
  p.FIELD_COS_X = p.MAG_COS_X = std::cos(i) * std::sin(d);
  p.FIELD_COS_Y = p.MAG_COS_Y = std::cos(i) * std::cos(d);
  p.FIELD_COS_Z = p.MAG_COS_Z = std::sin(i);
  p.FIELD_COS_Z2 = p.MAG_COS_Z2 = p.FIELD_MAG_COS_Z = std::sin(i) * std::sin(i);
  p.RPARAM[0] = static_cast<float>(d_deg);
  p.RPARAM[1] = static_cast<float>(i_deg);
}

struct RealCase {
  const char* what;
  std::function<void(Block&)> set;
  double (*op)(double, double);
  double u, v, want, tol;
};

TEST(WavenumberOperators, RealOperatorValues) {
  const auto smoothing = [](int32_t type, int32_t residual) {
    return [=](Block& p) {
      p.IPARAM[0] = type;
      p.IPARAM[1] = residual;
    };
  };
  const auto height = [](float h) { return [=](Block& p) { p.RPARAM[0] = h; }; };
  const RealCase cases[] = {
      {"linear window at 0.25", smoothing(1, 0), SMOOTHING_FILTER_RESPONSE, 0.25, 0, 0.5, 1e-12},
      {"linear window beyond Nyquist", smoothing(1, 0), SMOOTHING_FILTER_RESPONSE, 0.6, 0, 0.0, 0},
      {"residual at k = 0", smoothing(1, 1), SMOOTHING_FILTER_RESPONSE, 0, 0, 0.0, 0},
      {"roll-off start", smoothing(0, 0), SMOOTHING_FILTER_RESPONSE, 0.4375, 0, 1.0, 0},
      {"roll-off middle", smoothing(0, 0), SMOOTHING_FILTER_RESPONSE, 0.46875, 0, 0.5, 1e-12},
      {"roll-off end", smoothing(0, 0), SMOOTHING_FILTER_RESPONSE, 0, 0.5, 0.0, 1e-12},
      {"downward continuation", height(-1), CONTINUATION_RESPONSE, 0.45, 0,
       std::exp(2 * kPi * 0.45), 1e-9},
      {"downward continuation capped", height(-1), CONTINUATION_RESPONSE, 0.5, 0, 20.0, 0},
      {"upward continuation uncapped", height(1), CONTINUATION_RESPONSE, 0.3, 0.4,
       std::exp(-2 * kPi * 0.5), 1e-12},
      {"residual of order 0",
       [](Block& p) {
         p.RPARAM[0] = 2;
         p.IPARAM[0] = 0;
       },
       CONTINUATION_RESIDUAL_RESPONSE, 0.1, 0, std::exp(-4 * kPi * 0.1) - 1.0, 1e-12},
      {"residual of order 2",
       [](Block& p) {
         p.RPARAM[0] = 2;
         p.IPARAM[0] = 2;
       },
       CONTINUATION_RESIDUAL_RESPONSE, 0.1, 0,
       std::exp(-0.4 * kPi) - (1 - 0.4 * kPi + 0.08 * kPi * kPi), 1e-12},
      {"magnetic layer at k = 0",
       [](Block& p) {
         p.RPARAM[0] = 1;
         p.RPARAM[1] = 2;
       },
       MAGNETIC_LAYER_RESPONSE, 0, 0, 0.0, 0},
      {"gravity layer",
       [](Block& p) {
         p.RPARAM[0] = 1;
         p.RPARAM[1] = 2;
       },
       GRAVITY_LAYER_RESPONSE, 0.1, 0,
       0.2 * kPi * std::exp(-0.2 * kPi) * (1 - std::exp(-0.4 * kPi)), 1e-12},
      {"strike band centre rejected",
       [](Block& p) {
         p.RPARAM[0] = 10;
         p.RPARAM[1] = 5;
         p.RPARAM[2] = 0;
         p.AZIMUTH = 0;
       },
       STRIKE_FILTER_RESPONSE, 0.2, 0, 0.0, 0},
      {"strike band edge half",
       [](Block& p) {
         p.RPARAM[0] = 10;
         p.RPARAM[1] = 5;
         p.RPARAM[2] = 0;
         p.AZIMUTH = -10;
       },
       STRIKE_FILTER_RESPONSE, 0.2, 0, 0.5, 1e-6},
      {"strike outside the band",
       [](Block& p) {
         p.RPARAM[0] = 10;
         p.RPARAM[1] = 5;
         p.RPARAM[2] = 0;
         p.AZIMUTH = 0;
       },
       STRIKE_FILTER_RESPONSE, 0, 0.2, 1.0, 0},
      {"tensor 4 along the diagonal",
       [](Block& p) {
         p.IPARAM[1] = 4;
         p.DIR_COS = 1;
         p.DIR_SIN = 0;
       },
       TENSOR_TRANSFORM_RESPONSE, 0.1, 0.1, -2.0, 1e-12},
      {"tensor 2 inverse form",
       [](Block& p) {
         p.IPARAM[1] = 2;
         p.DIR_COS = 1;
         p.DIR_SIN = 0;
       },
       TENSOR_TRANSFORM_RESPONSE, 0.1, 0.2, 0.05 / (0.01 + 2 * 0.04), 1e-12},
  };
  for (const RealCase& k : cases) {
    reset_filter_parameters();
    k.set(filter_parameters());
    EXPECT_NEAR(k.op(k.u, k.v), k.want, k.tol) << k.what;
  }
}

TEST(WavenumberOperators, VerticalIntegralUndoesTheDerivativeOfTheSameOrder) {
  for (const float order : {1.0f, 2.0f, 1.5f}) {
    reset_filter_parameters();
    Block& p = filter_parameters();
    p.CELL_DX = 2.0;
    p.CELL_DY = 8.0;
    p.RPARAM[0] = order;
    for (const double k : {0.01, 0.1, 0.37}) {
      EXPECT_NEAR(VERTICAL_INTEGRAL_RESPONSE(k, 0) * VERTICAL_DERIVATIVE_RESPONSE(k, 0), 1.0, 1e-12)
          << order << " at " << k;
    }
  }
  reset_filter_parameters();
  filter_parameters().LF_CUTOFF = 0.8f;
  EXPECT_EQ(VERTICAL_INTEGRAL_RESPONSE(0, 0), 0.0);
  filter_parameters().RPARAM[0] = 1.0f;
  // Ramp from 0 at k = 0 to 1 at 0.8 / 8.
  EXPECT_NEAR(VERTICAL_INTEGRAL_RESPONSE(0.05, 0), 0.5 / (2 * kPi * 0.05), 1e-6);
  EXPECT_NEAR(VERTICAL_INTEGRAL_RESPONSE(0.2, 0), 1.0 / (2 * kPi * 0.2), 1e-9);
}

struct ComplexCase {
  const char* what;
  std::function<void(Block&)> set;
  void (*op)(double, double, double&, double&);
  double u, v;
  std::complex<double> want;
  double tol;
};

TEST(WavenumberOperators, ComplexOperatorValues) {
  const auto flip = [](float p) { return [=](Block& b) { b.RPARAM[0] = p; }; };
  const auto derivative = [](float n) {
    return [=](Block& b) {
      b.RPARAM[0] = n;
      b.DIR_SIN = 1.0;
      b.DIR_COS = 0.0;
      b.CELL_DX = 1.0;
    };
  };
  const auto vertical = [](Block& b) { set_directions(b, 90, 0); };
  const double u = 0.1, v = 0.2, k = std::hypot(u, v);
  const ComplexCase cases[] = {
      {"phase flip at 89", flip(-179), PHASE_FLIP_RESPONSE, 1, 0, {0, -1}, 0},
      {"phase flip at 90", flip(-180), PHASE_FLIP_RESPONSE, 1, 0, {0, 0}, 0},
      {"phase flip at 91", flip(-181), PHASE_FLIP_RESPONSE, 1, 0, {0, 1}, 0},
      {"first derivative",
       derivative(1),
       DIRECTIONAL_DERIVATIVE_RESPONSE,
       0.3,
       0.1,
       {0, 2 * kPi * 0.3},
       1e-5},
      {"second derivative",
       derivative(2),
       DIRECTIONAL_DERIVATIVE_RESPONSE,
       0.3,
       0.1,
       {-(2 * kPi * 0.3) * (2 * kPi * 0.3), 0},
       1e-4},
      {"pole at a vertical field", vertical, RTP_RESPONSE, u, v, {1, 0}, 1e-7},
      {"pole low-latitude form at the equator",
       [](Block& b) {
         set_directions(b, 0.5, 20);
         b.IPARAM[1] = 1;
         b.RPARAM[1] = 0;
       },
       RTP_RESPONSE,
       u,
       v,
       {-1, 0},
       0},
      {"pole at k = 0", [](Block& b) { set_directions(b, 30, 10); }, RTP_RESPONSE, 0, 0, {1, 0}, 0},
      {"pseudo-gravity at k = 0",
       vertical,
       PSEUDO_GRAVITY_RESPONSE,
       0,
       0,
       {1 / (2 * kPi), 0},
       1e-15},
      {"pseudo-gravity at a vertical field",
       vertical,
       PSEUDO_GRAVITY_RESPONSE,
       u,
       v,
       {1 / (2 * kPi * k), 0},
       1e-9},
      {"vertical component at a vertical field", vertical, TZ_RESPONSE, u, v, {1, 0}, 1e-7},
      {"east component at a vertical field", vertical, TX_RESPONSE, u, v, {0, -u / k}, 1e-7},
      {"north component at a vertical field", vertical, TY_RESPONSE, u, v, {0, -v / k}, 1e-7},
      {"components vanish at k = 0", vertical, TZ_RESPONSE, 0, 0, {0, 0}, 0},
  };
  for (const ComplexCase& c : cases) {
    reset_filter_parameters();
    c.set(filter_parameters());
    double re = 99, im = 99;
    c.op(c.u, c.v, re, im);
    EXPECT_NEAR(re, c.want.real(), c.tol) << c.what;
    EXPECT_NEAR(im, c.want.imag(), c.tol) << c.what;
  }
}

TEST(WavenumberOperators, ApparentSusceptibilityCapsTheDepthFactor) {
  const double u = 0.25, q = 2 * kPi * u;
  for (const double zq : {2.99, 3.01}) {
    reset_filter_parameters();
    Block& p = filter_parameters();
    set_directions(p, 90, 0);
    p.RPARAM[4] = 1.0f;  // field strength
    p.RPARAM[5] = 0.0f;  // no prism
    p.RPARAM[6] = static_cast<float>(zq / q);
    double re = 0, im = 0;
    APPARENT_SUSCEPTIBILITY_RESPONSE(u, 0, re, im);
    const double e = zq < 3 ? std::exp(static_cast<double>(p.RPARAM[6]) * q) : 20.0;
    EXPECT_NEAR(re, e / (2 * kPi), 1e-6) << zq;
    EXPECT_NEAR(im, 0.0, 1e-9) << zq;
  }
}

TEST(WavenumberOperators, FieldComponentsKeepTheSignOfTheInclination) {
  // Tz = 1 / (Nf + i a) with the field's own signed vertical cosine; the magnitude of
  // (Tx, Ty, Tz) then matches a field whose horizontal part a lies along the wavenumber.
  for (const double incl : {50.0, -50.0, -30.5}) {
    reset_filter_parameters();
    Block& p = filter_parameters();
    set_directions(p, incl, 25);
    const double u = 0.1, v = 0.2, k = std::hypot(u, v);
    const double nf = p.FIELD_COS_Z;
    const double a = static_cast<float>(p.FIELD_COS_X * u + p.FIELD_COS_Y * v) / k;
    double zr = 0, zi = 0, xr = 0, xi = 0;
    TZ_RESPONSE(u, v, zr, zi);
    TX_RESPONSE(u, v, xr, xi);
    const std::complex<double> tz = 1.0 / std::complex<double>(nf, a);
    EXPECT_NEAR(zr, tz.real(), 1e-6) << incl;
    EXPECT_NEAR(zi, tz.imag(), 1e-6) << incl;
    const std::complex<double> tx =
        std::complex<double>(0, -u) / std::complex<double>(nf * k, a * k);
    EXPECT_NEAR(xr, tx.real(), 1e-6) << incl;
    EXPECT_NEAR(xi, tx.imag(), 1e-6) << incl;
  }
  // The low-latitude form takes 30 degrees on the field's side.
  reset_filter_parameters();
  Block& p = filter_parameters();
  set_directions(p, -10, 0);
  p.IPARAM[1] = 1;
  double zr = 0, zi = 0;
  TZ_RESPONSE(0, 0.2, zr, zi);
  const std::complex<double> tz =
      1.0 / std::complex<double>(std::sin(-kPi / 6), std::cos(-kPi / 6));
  EXPECT_NEAR(zr, tz.real(), 1e-6);
  EXPECT_NEAR(zi, tz.imag(), 1e-6);
}

TEST(WavenumberOperators, LowWavenumberRampOfTheComponents) {
  reset_filter_parameters();
  Block& p = filter_parameters();
  set_directions(p, 90, 0);
  p.LF_CUTOFF = 0.2f;  // ramp from k = 0.01 to 0.02
  struct Case {
    double k, factor;
  };
  for (const Case c : {Case{0.005, 0.0}, Case{0.015, 0.5}, Case{0.05, 1.0}}) {
    double re = 0, im = 0;
    TZ_RESPONSE(c.k, 0, re, im);
    EXPECT_NEAR(re, c.factor, 1e-6) << c.k;
  }
}

}  // namespace
