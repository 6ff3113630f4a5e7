#include "modelling/fieldmodels/geo_recalc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "modelling/fieldmodels/geocentric_field.h"
#include "modelling/fieldmodels/geo_epoch_sets.h"
#include "modelling/fieldmodels/sun_position.h"

namespace qel::fieldmodels {

namespace {

GeoFrame g_frame{};

using V3 = std::array<double, 3>;

V3 cross(const V3& p, const V3& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
double dot(const V3& p, const V3& q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; }

// Inertial-frame vector turned into the geographic frame by the sidereal angle.
V3 to_geographic(const V3& r, double cg, double sg) {
  return {r[0] * cg + r[1] * sg, -r[0] * sg + r[1] * cg, r[2]};
}

}  // namespace

const GeoFrame& geo_frame() { return g_frame; }
void reset_geo_frame() { g_frame = GeoFrame{}; }

void geo_recursion_factors(std::span<double> rec) {
  for (int n = 1; n <= 14; ++n) {
    for (int m = 1; m <= n; ++m) {
      const float num = float((n - m) * (n + m - 2));
      const float den = float((2 * n - 1) * (2 * n - 3));
      rec[static_cast<size_t>(n * (n - 1) / 2 + m - 1)] = double(num / den);
    }
  }
}

double geo_normalisation_factor(int degree, int order) {
  const int nn = degree + 1;
  double f = 1.0;
  for (int n = 2; n <= nn; ++n) f = f * (2 * n - 3) / (n - 1);
  double e = f;
  for (int m = 2; m <= order + 1; ++m) {
    const double a = m == 2 ? 2.0 : 1.0;
    e *= std::sqrt(a * (nn - m + 1) / (nn + m - 2));
  }
  return e;
}

void geo_normalise(std::span<double> coef) {
  for (int n = 2; n <= 14; ++n) {
    for (int m = 1; m <= n; ++m) {
      coef[static_cast<size_t>(n * (n - 1) / 2 + m - 1)] *= geo_normalisation_factor(n - 1, m - 1);
    }
  }
}

void geo_recalc(int32_t iyear, int32_t iday, int32_t ihour, int32_t imin, int32_t isec,
                std::span<double> gcoef, std::span<double> hcoef, std::span<double> rec) {
  const int iy = std::clamp(iyear, kGeoFirstYear, kGeoLastYear);
  geo_recursion_factors(rec);
  const float day_part = float(iday - 1) / 365.25f;
  if (iy >= kGeoLastEpoch) {
    // Past the last epoch its set moves on with the secular variation.
    const GeoEpochSet set = geo_extrapolated_set(day_part - float(kGeoLastEpoch) + float(iy));
    std::copy(set.g.begin(), set.g.end(), gcoef.begin());
    std::copy(set.h.begin(), set.h.end(), hcoef.begin());
  } else {
    const int e0 = kGeoFirstYear + 5 * ((iy - kGeoFirstYear) / 5);
    const float f2 = (day_part - float(e0) + float(iy)) / 5.0f;
    const double w2 = f2, w1 = 1.0 - w2;
    const GeoEpochSet first = geo_epoch_set(e0), next = geo_epoch_set(e0 + 5);
    for (size_t i = 0; i < kGeoCoefficients; ++i) {
      gcoef[i] = w1 * first.g[i] + w2 * next.g[i];
      hcoef[i] = w1 * first.h[i] + w2 * next.h[i];
    }
  }
  geo_normalise(gcoef);
  geo_normalise(hcoef);

  GeoFrame fr{};
  // Dipole axis.
  const double g10 = -gcoef[1], g11 = gcoef[2], h11 = hcoef[2];
  const double q1 = std::sqrt(g11 * g11 + h11 * h11);
  const double q2 = std::sqrt(g10 * g10 + q1 * q1);
  const double sl = -h11 / q1, cl = -g11 / q1, st = q1 / q2, ct = g10 / q2;
  fr[0] = st;
  fr[1] = ct;
  fr[2] = sl;
  fr[3] = cl;
  fr[4] = ct * cl;
  fr[5] = st * cl;
  fr[6] = ct * sl;
  fr[7] = st * sl;

  SunPosition sun;
  sun_position(iy, iday, ihour, imin, isec, sun);
  const V3 sigma{std::cos(sun.sun_ra) * std::cos(sun.sun_dec),
                 std::sin(sun.sun_ra) * std::cos(sun.sun_dec), std::sin(sun.sun_dec)};
  const double cg = std::cos(sun.sidereal), sg = std::sin(sun.sidereal);
  fr[17] = cg;
  fr[18] = sg;

  const V3 d{st * cl * cg - st * sl * sg, st * cl * sg + st * sl * cg, ct};
  V3 ey = cross(d, sigma);
  const double len = std::sqrt(dot(ey, ey));
  for (double& v : ey) v /= len;
  const V3 ez = cross(sigma, ey);

  const float days = 365.0f * float(iy) + float(iday) + float((iy - 1901) / 4) - 693500.0f - 0.5f +
                     float(ihour * 3600 + imin * 60 + isec) / 86400.0f;
  const double t = double(days) / 36525.0;
  const double eps = (double(23.45229f) - double(0.0130125f) * t) / double(57.29578f);
  const V3 pz{0.0, -std::sin(eps), std::cos(eps)};
  const V3 py = cross(pz, sigma);
  const double ck = dot(ey, py), sk = dot(ey, pz);
  const double spsi = dot(d, sigma);

  const V3 mx{ct * (cl * cg - sl * sg), ct * (cl * sg + sl * cg), -st};
  const V3 my{-(sl * cg + cl * sg), -(sl * sg - cl * cg), 0.0};
  const double cmu = dot(ey, my), smu = dot(ey, mx);
  fr[8] = smu;
  fr[9] = cmu;
  fr[10] = spsi;
  fr[11] = std::sqrt(1.0 - spsi * spsi);
  fr[12] = sk;
  fr[13] = ck;
  fr[14] = std::asin(sk);
  fr[15] = std::asin(spsi);
  fr[16] = (std::atan2(smu, cmu) + double(std::numbers::pi_v<float>)) * double(3.8197186f);

  const V3 rows[3] = {to_geographic(sigma, cg, sg), to_geographic(ey, cg, sg),
                      to_geographic(ez, cg, sg)};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i)
      fr[static_cast<size_t>(19 + i + 3 * j)] = rows[i][static_cast<size_t>(j)];
  }
  g_frame = fr;
}

}  // namespace qel::fieldmodels
