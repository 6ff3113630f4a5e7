#include "modelling/fieldmodels/geocentric_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace qel::fieldmodels {

namespace {
constexpr double kNearAxis = 9.99999974737875e-06;  // 1e-5 in single precision
constexpr int kMaxDegree = 13;
}  // namespace

int igrf_geo_degree(double r_re) {
  const double whole = std::trunc(r_re + 2.0);
  const auto extra = static_cast<int>(std::min(30.0 / whole, 30.0));
  return std::min(3 + extra, kMaxDegree);
}

GeoFieldComponents igrf_geo(double r_re, double colat_rad, double lon_rad,
                            std::span<const double> gcoef, std::span<const double> hcoef,
                            std::span<const double> rec) {
  GeoFieldComponents out;
  if (!(r_re > 0.0) || gcoef.size() < kGeoCoefficients || hcoef.size() < kGeoCoefficients ||
      rec.size() < kGeoCoefficients) {
    // No field at or through the centre (the degree rule would divide by zero there),
    // nor without coefficients.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    out.br = out.btheta = out.bphi = nan;
    return out;
  }
  const double c = std::cos(colat_rad), s = std::sin(colat_rad);
  const double cf = std::cos(lon_rad), sf = std::sin(lon_rad);
  const double rho = 1.0 / r_re;
  const int kk = igrf_geo_degree(r_re) + 1;

  std::array<double, kMaxDegree + 2> a{}, b{};
  double power = rho;
  for (int n = 1; n <= kk; ++n) {
    power *= rho;
    a[n] = power;
    b[n] = n * power;
  }
  const bool near_axis = s < kNearAxis;
  double pm = 1.0, dm = 0.0;
  double sr = 0.0, st = 0.0, sp = 0.0;
  double u = 0.0, v = 1.0;
  for (int m = 1; m <= kk; ++m) {
    if (m > 1) {
      const double u_old = u;
      u = u_old * cf + v * sf;
      v = v * cf - u_old * sf;
    }
    double p = pm, d = dm, sum = 0.0, p_prev = 0.0, d_prev = 0.0;
    for (int n = m; n <= kk; ++n) {
      const auto i = static_cast<size_t>(n * (n - 1) / 2 + m - 1);
      const double g = gcoef[i], h = hcoef[i];
      const double w = g * v + h * u;
      sr += b[n] * w * p;
      st -= a[n] * w * d;
      if (m > 1) sum += a[n] * (g * u - h * v) * (near_axis ? d : p);
      const double kappa = rec[i];
      const double dn = c * d - s * p - kappa * d_prev;
      const double pn = c * p - kappa * p_prev;
      d_prev = d;
      p_prev = p;
      d = dn;
      p = pn;
    }
    dm = s * dm + c * pm;
    pm = s * pm;
    if (m > 1) sp += (m - 1) * sum;
  }
  out.br = sr;
  out.btheta = st;
  out.bphi = near_axis ? (c < 0.0 ? -sp : sp) : sp / s;
  return out;
}

}  // namespace qel::fieldmodels
