#include "numerics/projections/projections.h"

#include <cmath>
#include <numbers>

#include "common/grid_header.h"

namespace qel {

namespace {

constexpr double kPi = std::numbers::pi;
// The single-precision latitude limit 89.9, widened.
constexpr double kMaxLatitude = static_cast<double>(89.9f);
// Footpoint iteration: residual of the meridian arc in metres (1.0e-6 in single).
constexpr double kFootpointTolerance = static_cast<double>(1.0e-6f);
constexpr int kFootpointSteps = 99;
// Conic inverse iterations stop on a change of latitude this small (radians); a
// coarser stop leaves the conformal inverse decimetres off its own forward.
constexpr double kConicTolerance = 1.0e-12;
constexpr int kConicSteps = 100;

int rounded_code(ParamsIn p) { return static_cast<int>(std::lround(p[pp::CODE])); }

bool is_conic(int code) {
  return code == proj::LAMBERT || code == proj::ALBERS || code == proj::EQUIDISTANT_CONIC;
}

double central_meridian(int32_t zone, ParamsIn p) {
  return zone >= 1 ? p[pp::LON0_DEG] + (zone - 1) * p[pp::ZONE_WIDTH] : p[pp::LON0_DEG];
}

void conic_forward(int code, double lon, double phi, double& easting, double& northing,
                   ParamsIn p) {
  const double a = p[pp::A], e = p[pp::E], e2 = p[pp::E2], n = p[pp::N], cone = p[pp::CONE];
  const double theta = n * (lon / kDegPerRad - p[pp::LAMBDA0]);
  double rho;
  if (code == proj::LAMBERT)
    rho = a * cone * std::pow(lambert_t(phi, e), n);
  else if (code == proj::ALBERS)
    rho = a * std::sqrt(cone - n * albers_q(phi, e, e2)) / n;
  else
    rho = a * cone - meridian_arc(a, e2, phi);
  easting = p[pp::FE] + rho * std::sin(theta);
  northing = p[pp::FN] + p[pp::RHO0] - rho * std::cos(theta);
}

void conic_inverse(int code, double easting, double northing, double& lon, double& lat,
                   ParamsIn p) {
  const double a = p[pp::A], e = p[pp::E], e2 = p[pp::E2], n = p[pp::N], cone = p[pp::CONE];
  double x = easting - p[pp::FE];
  double y = p[pp::RHO0] - (northing - p[pp::FN]);
  double rho = std::sqrt(x * x + y * y);
  if (n < 0.0) {  // a cone opening to the south
    x = -x;
    y = -y;
    rho = -rho;
  }
  const double lambda = std::atan2(x, y) / n + p[pp::LAMBDA0];

  double phi;
  if (code == proj::LAMBERT) {
    const double t = std::pow(rho / (a * cone), 1.0 / n);
    phi = kPi / 2.0 - 2.0 * std::atan(t);
    for (int i = 0; i < kConicSteps; ++i) {
      const double es = e * std::sin(phi);
      const double next =
          kPi / 2.0 - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), e / 2.0));
      const double change = std::abs(next - phi);
      phi = next;
      if (!(change > kConicTolerance)) break;
    }
  } else if (code == proj::ALBERS) {
    const double r = rho * n / a;
    const double q = (cone - r * r) / n;
    phi = std::asin(q / 2.0);
    for (int i = 0; i < kConicSteps; ++i) {
      const double s = std::sin(phi);
      const double w = 1.0 - e2 * s * s;
      const double change = w * w / (2.0 * std::cos(phi)) * (q - albers_q(phi, e, e2)) / (1.0 - e2);
      phi += change;
      if (!(std::abs(change) > kConicTolerance)) break;
    }
  } else {
    const double mu = (a * cone - rho) /
                      (a * (1.0 - e2 / 4.0 - 3.0 * e2 * e2 / 64.0 - 5.0 * e2 * e2 * e2 / 256.0));
    const double r = std::sqrt(1.0 - e2);
    const double e1 = (1.0 - r) / (1.0 + r);
    const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    phi = mu + (3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0) * std::sin(2.0 * mu) +
          (21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0) * std::sin(4.0 * mu) +
          (151.0 * e1_3 / 96.0) * std::sin(6.0 * mu) + (1097.0 * e1_4 / 512.0) * std::sin(8.0 * mu);
  }
  lon = lambda * kDegPerRad;
  lat = phi * kDegPerRad;
}

// Redfearn's series.
void tm_forward(double lon, double phi, int32_t zone, double& easting, double& northing,
                ParamsIn p) {
  const double a = p[pp::A], e2 = p[pp::E2], k0 = p[pp::K0];
  const double s = std::sin(phi), c = std::cos(phi);
  const double t = s / c, tt = t * t;
  const double w2 = 1.0 - e2 * s * s;
  const double nu = a / std::sqrt(w2);
  const double rho = (1.0 - e2) * nu / w2;
  const double psi = nu / rho;
  const double psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi3 * psi;

  double omega_deg = lon - central_meridian(zone, p);
  if (omega_deg < -180.0)
    omega_deg += 360.0;
  else if (omega_deg > 180.0)
    omega_deg -= 360.0;
  const double omega = omega_deg / kDegPerRad;
  const double w = omega * omega * c * c;

  easting =
      p[pp::FE] +
      k0 * nu * omega * c *
          (1.0 + (w / 6.0) * ((psi - tt) +
                              (w / 20.0) * (4.0 * psi3 * (1.0 - 6.0 * tt) +
                                            psi2 * (1.0 + 8.0 * tt) - 2.0 * psi * tt + tt * tt +
                                            (w / 42.0) * (61.0 - 479.0 * tt + 179.0 * tt * tt -
                                                          tt * tt * tt))));
  northing =
      p[pp::FN] +
      k0 * (meridian_arc(a, e2, phi) - meridian_arc(a, e2, p[pp::LAT0]) +
            nu * s * c * omega * omega / 2.0 *
                (1.0 +
                 (w / 12.0) *
                     ((4.0 * psi2 + psi - tt) +
                      (w / 30.0) *
                          (8.0 * psi4 * (11.0 - 24.0 * tt) - 28.0 * psi3 * (1.0 - 6.0 * tt) +
                           psi2 * (1.0 - 32.0 * tt) - 2.0 * psi * tt + tt * tt +
                           (w / 56.0) * (1385.0 - 3111.0 * tt + 543.0 * tt * tt - tt * tt * tt)))));
}

int32_t tm_inverse(double easting, double northing, int32_t zone, double& lon, double& lat,
                   ParamsIn p) {
  const double a = p[pp::A], e2 = p[pp::E2], k0 = p[pp::K0];
  const double u = (northing - p[pp::FN]) / k0;
  const double m0 = meridian_arc(a, e2, p[pp::LAT0]);
  double phi = p[pp::LAT0] + u / p[pp::B];

  double s = 0, nu = 0, rho = 0;
  bool converged = false;
  for (int step = 0; step < kFootpointSteps; ++step) {
    s = std::sin(phi);
    const double w2 = 1.0 - e2 * s * s;
    nu = a / std::sqrt(w2);
    rho = (1.0 - e2) * nu / w2;
    const double residual = m0 + u - meridian_arc(a, e2, phi);
    phi += residual / rho;
    if (std::abs(residual) <= kFootpointTolerance) {
      converged = true;
      break;
    }
  }
  if (!converged) return kConvertNoFootpoint;

  const double sec = 1.0 / std::cos(phi);
  const double t = s * sec, tt = t * t;
  const double psi = nu / rho;
  const double psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi3 * psi;
  const double x = easting - p[pp::FE];
  const double l = x * x;
  const double q = k0 * k0 * nu * nu;

  const double dlon =
      sec * x / (k0 * nu) *
      (1.0 - (l / (6.0 * q)) * (2.0 * tt + psi -
                                (l / (20.0 * q)) *
                                    (24.0 * tt * tt + 72.0 * psi * tt + psi2 * (9.0 - 68.0 * tt) +
                                     psi3 * (24.0 * tt - 4.0) -
                                     (61.0 + 662.0 * tt + 1320.0 * tt * tt + 720.0 * tt * tt * tt) *
                                         l / (42.0 * q))));
  const double phi_out =
      phi -
      (t * l / (2.0 * rho * nu * k0 * k0)) *
          (1.0 - (l / (12.0 * q)) *
                     (12.0 * tt + 9.0 * psi * (1.0 - tt) - 4.0 * psi2 -
                      (l / (30.0 * q)) *
                          (360.0 * tt * tt + 180.0 * psi * tt * (5.0 - 3.0 * tt) +
                           15.0 * psi2 * (15.0 - 98.0 * tt + 15.0 * tt * tt) -
                           12.0 * psi3 * (21.0 - 71.0 * tt) + 8.0 * psi4 * (11.0 - 24.0 * tt) -
                           (1385.0 + 3633.0 * tt + 4095.0 * tt * tt + 1575.0 * tt * tt * tt) * l /
                               (56.0 * q))));
  lon = central_meridian(zone, p) + dlon * kDegPerRad;
  lat = phi_out * kDegPerRad;
  return kConvertDone;
}

template <typename T, typename Convert>
void convert_line(std::span<T> x, std::span<T> y, Convert convert) {
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    double out1 = 0, out2 = 0;
    if (convert(static_cast<double>(x[i]), static_cast<double>(y[i]), out1, out2) == kConvertDone) {
      x[i] = static_cast<T>(out1);
      y[i] = static_cast<T>(out2);
    } else {
      x[i] = y[i] = static_cast<T>(DUMMY_R4);
    }
  }
}

}  // namespace

int32_t ll2en(double lon, double lat, int32_t zone, double& easting, double& northing, ParamsIn p) {
  if (std::abs(lat) > kMaxLatitude) return kConvertRefused;
  if (zone > 60) return kConvertRefused;
  const int code = rounded_code(p);
  if (code == proj::LOCAL_GRID) return kConvertRefused;
  if (code <= proj::UTM && p[pp::ZONE_WIDTH] < 0.0) return kConvertRefused;

  const double phi = lat / kDegPerRad;
  if (code == proj::WEB_MERCATOR) {
    easting = p[pp::FE] + p[pp::A] * ((lon - p[pp::LON0_DEG]) / kDegPerRad);
    northing = p[pp::FN] + p[pp::A] * std::log(std::tan(kPi / 4.0 + phi / 2.0));
  } else if (is_conic(code)) {
    conic_forward(code, lon, phi, easting, northing, p);
  } else {
    tm_forward(lon, phi, zone, easting, northing, p);
  }
  return kConvertDone;
}

int32_t en2ll(double easting, double northing, int32_t zone, double& lon, double& lat, ParamsIn p) {
  const int code = rounded_code(p);
  if (code == proj::WEB_MERCATOR) {
    lat = (kPi / 2.0 - 2.0 * std::atan(std::exp(-(northing - p[pp::FN]) / p[pp::A]))) * kDegPerRad;
    lon = p[pp::LON0_DEG] + ((easting - p[pp::FE]) / p[pp::A]) * kDegPerRad;
    return kConvertDone;
  }
  if (is_conic(code)) {
    conic_inverse(code, easting, northing, lon, lat, p);
    return kConvertDone;
  }
  return tm_inverse(easting, northing, zone, lon, lat, p);
}

void ll2en_line(std::span<double> x, std::span<double> y, int32_t zone, ParamsIn p) {
  convert_line(
      x, y, [&](double a, double b, double& e, double& n) { return ll2en(a, b, zone, e, n, p); });
}
void en2ll_line(std::span<double> x, std::span<double> y, int32_t zone, ParamsIn p) {
  convert_line(
      x, y, [&](double a, double b, double& e, double& n) { return en2ll(a, b, zone, e, n, p); });
}
void ll2en_line(std::span<float> x, std::span<float> y, int32_t zone, ParamsIn p) {
  convert_line(
      x, y, [&](double a, double b, double& e, double& n) { return ll2en(a, b, zone, e, n, p); });
}
void en2ll_line(std::span<float> x, std::span<float> y, int32_t zone, ParamsIn p) {
  convert_line(
      x, y, [&](double a, double b, double& e, double& n) { return en2ll(a, b, zone, e, n, p); });
}

}  // namespace qel
