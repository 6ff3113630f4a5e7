#include "numerics/projections/ellipsoids.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// Codes 1..23 in order; index 0 is code 1, which also serves every unknown code.
constexpr Ellipsoid kEllipsoids[] = {
    {6378160.0, 298.25},         // 1 Australian National Spheroid
    {6378388.0, 297.0},          // 2 International Spheroid
    {6378206.4, 294.9786982},    // 3 Clark 1866
    {6378249.145, 293.465},      // 4 Clark 1880
    {6377397.155, 299.1528128},  // 5 Bessel 1841
    {6377563.396, 299.3249646},  // 6 Airy 1830
    {6377276.345, 300.8017},     // 7 Everest 1830 (1937 Adjustment)
    {6378166.0, 298.3},          // 8 Fischer 1960
    {6378150.0, 298.3},          // 9 Fischer 1968
    {6378160.0, 298.247167427},  // 10 GRS67
    {6378140.0, 298.257},        // 11 GRS75
    {6378137.0, 298.257222101},  // 12 GRS80/GDA94/MGA94
    {6378388.0, 297.0},          // 13 Hayford 1910 (International)
    {6378270.0, 297.0},          // 14 Hough 1956
    {6378245.0, 298.3},          // 15 Krassovsky 1940
    {6378160.0, 298.25},         // 16 South American 1969
    {6378165.0, 298.3},          // 17 WGS60
    {6378145.0, 298.25},         // 18 WGS66
    {6378135.0, 298.26},         // 19 WGS72
    {6378137.0, 298.257223563},  // 20 WGS84
    {6377298.556, 300.8017},     // 21 Everest 1830 (1967 Adjustment)
    {6377304.063, 300.8017},     // 22 Everest 1830 (Modified)
    {6378137.0, 0.0},            // 23 Mercator (Spherical)
};

bool known_ellipsoid(int32_t code) { return code >= 2 && code <= 23; }

// Below this separation two standard parallels are one tangent parallel: the
// difference quotients for n lose all precision there, and the tangent-cone limit
// n = sin phi1 is exact to the same order.
constexpr double kEqualParallels = 1.0e-8;

}  // namespace

Ellipsoid ellipsoid_by_code(int32_t code) {
  return known_ellipsoid(code) ? kEllipsoids[code - 1] : kEllipsoids[0];
}

double meridian_arc(double a, double e2, double phi) {
  const double e4 = e2 * e2;
  const double e6 = e4 * e2;
  return a * ((1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0) * phi -
              (3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0) * std::sin(2.0 * phi) +
              (15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0) * std::sin(4.0 * phi) -
              (35.0 * e6 / 3072.0) * std::sin(6.0 * phi));
}

double conic_m(double phi, double e2) {
  const double s = std::sin(phi);
  return std::cos(phi) / std::sqrt(1.0 - e2 * s * s);
}

double lambert_t(double phi, double e) {
  const double es = e * std::sin(phi);
  return std::tan(std::numbers::pi / 4.0 - phi / 2.0) / std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

double albers_q(double phi, double e, double e2) {
  const double s = std::sin(phi);
  // (1/(2e)) ln((1+es)/(1-es)) is atanh(es)/e, whose limit on a sphere is s.
  const double log_term = e > 0.0 ? std::atanh(e * s) / e : s;
  return (1.0 - e2) * (s / (1.0 - e2 * s * s) + log_term);
}

void crdprm(CoordinateSystem& cs, ParamsOut p) {
  if (!known_ellipsoid(cs.ellipsoid)) cs.ellipsoid = 1;
  const Ellipsoid ell = ellipsoid_by_code(cs.ellipsoid);

  const double a = ell.a;
  double b = a, e2 = 0.0, ep2 = 0.0, f = 0.0;
  if (ell.inv_f > 0.0) {
    f = 1.0 / ell.inv_f;
    b = (1.0 - f) * a;
    e2 = 1.0 - (1.0 - f) * (1.0 - f);
    ep2 = 1.0 / ((1.0 - f) * (1.0 - f)) - 1.0;
  }
  const double e = std::sqrt(e2);

  p[pp::CODE] = cs.projection;
  p[pp::HEMISPHERE] = cs.hemisphere;
  p[pp::A] = a;
  p[pp::B] = b;
  p[pp::E] = e;
  p[pp::E2] = e2;
  p[pp::EP2] = ep2;
  p[pp::F] = f;
  p[pp::FE] = cs.false_easting;
  p[pp::FN] = cs.false_northing;

  const int code = cs.projection;
  if (code != proj::LAMBERT && code != proj::ALBERS && code != proj::EQUIDISTANT_CONIC) {
    p[pp::LON0_DEG] = cs.lon0;
    p[pp::ZONE_WIDTH] = cs.zone_width;
    p[pp::LAT0] = cs.lat0 / kDegPerRad;
    p[pp::K0] = cs.scale;
    return;
  }

  const double phi0 = cs.lat0 / kDegPerRad;
  const double phi1 = std::min(cs.parallel1, cs.parallel2) / kDegPerRad;
  const double phi2 = std::max(cs.parallel1, cs.parallel2) / kDegPerRad;
  const bool tangent = phi2 - phi1 < kEqualParallels;
  const double m1 = conic_m(phi1, e2);
  const double m2 = conic_m(phi2, e2);

  double n = 0.0, cone = 0.0, rho0 = 0.0;
  if (code == proj::LAMBERT) {
    const double t0 = lambert_t(phi0, e), t1 = lambert_t(phi1, e), t2 = lambert_t(phi2, e);
    n = tangent ? std::sin(phi1) : (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
    cone = m1 / (n * std::pow(t1, n));
    rho0 = a * cone * std::pow(t0, n);
  } else if (code == proj::ALBERS) {
    const double q0 = albers_q(phi0, e, e2), q1 = albers_q(phi1, e, e2), q2 = albers_q(phi2, e, e2);
    n = tangent ? std::sin(phi1) : (m1 * m1 - m2 * m2) / (q2 - q1);
    cone = m1 * m1 + n * q1;
    rho0 = a * std::sqrt(cone - n * q0) / n;
  } else {
    const double big_m0 = meridian_arc(a, e2, phi0), big_m1 = meridian_arc(a, e2, phi1),
                 big_m2 = meridian_arc(a, e2, phi2);
    n = tangent ? std::sin(phi1) : a * (m1 - m2) / (big_m2 - big_m1);
    cone = m1 / n + big_m1 / a;
    rho0 = a * cone - big_m0;
  }

  p[pp::LAMBDA0] = cs.lon0 / kDegPerRad;
  p[pp::N] = n;
  p[pp::CONE] = cone;
  p[pp::RHO0] = rho0;
  // A cone that cannot be formed (tangent at the equator, parallels symmetric about
  // it for the conformal cone, a pole) would turn every conversion into NaN while
  // the record still looked usable.
  if (n == 0.0 || !std::isfinite(n) || !std::isfinite(cone) || !std::isfinite(rho0))
    p[pp::CODE] = 0.0;
}

}  // namespace qel
