#include "modelling/fieldmodels/igrf_synthesis.h"

#include <array>
#include <cstddef>
#include <cmath>

namespace qel::fieldmodels {

namespace {

constexpr double kFifth = 0.20000000298023224;     // 0.2 in single precision
constexpr double kDegToRad = 0.01745329238474369;  // pi/180 in single precision
constexpr double kA2 = 40680632.0;                 // WGS84 semi-axes squared, km^2
constexpr double kB2 = 40408296.0;
constexpr double kReferenceRadius = 6371.2001953125;  // km
constexpr double kFirstEpoch = 1900.0;
constexpr double kFirstDegree13Epoch = 1995.0;
constexpr int kDegree10Sets = 2280;  // values of the 19 sets to degree 10
constexpr int kMaxTerms = 105;       // (n, m) terms up to degree 13
constexpr int kMaxOrder = 13;
constexpr double kOutOfRange = 1.0E8;

}  // namespace

IgrfWindow igrf_window(const IgrfGeneration& gen, bool secular, double date) {
  IgrfWindow w;
  if (date >= gen.last_epoch) {
    w.l0 = gen.last_set_l0;
    w.ns = 195;
    w.kt = kMaxTerms;
    w.wa = secular ? 0.0 : 1.0;
    w.wb = secular ? 1.0 : date - gen.last_epoch;
    return w;
  }
  const double u = kFifth * (date - kFirstEpoch);
  const double j = std::trunc(u);
  w.wb = u - j;
  if (date < kFirstDegree13Epoch) {
    w.ns = 120;
    w.kt = 66;
    w.l0 = 120 * static_cast<int>(j);
  } else {
    w.ns = 195;
    w.kt = kMaxTerms;
    // The fraction is taken from the same count of intervals that picks the set: counted
    // from 1900 it can pass an epoch a few seconds before the set does, and the field
    // would jump back five years.
    const double u13 = kFifth * (date - kFirstDegree13Epoch);
    const double j13 = std::trunc(u13);
    w.l0 = kDegree10Sets + 195 * static_cast<int>(j13);
    w.wb = u13 - j13;
  }
  w.wa = 1.0 - w.wb;
  if (secular) {
    w.wa = -kFifth;
    w.wb = kFifth;
  }
  return w;
}

bool igrf_date_available(const IgrfGeneration& gen, double date) {
  return date >= kFirstEpoch && date <= gen.last_date;
}

IgrfVector igrf_synth(const IgrfGeneration& gen, int32_t svmode, double date, int32_t coordsys,
                      double altkm, double colat_deg, double east_lon_deg) {
  IgrfVector out;
  if (!igrf_date_available(gen, date)) {
    out.f = kOutOfRange;
    return out;
  }
  const IgrfWindow w = igrf_window(gen, svmode == 1, date);
  const auto gamma = [&](int i) {
    return w.wa * gen.coefficient(w.l0 + i) + w.wb * gen.coefficient(w.l0 + w.ns + i);
  };

  double r = altkm;
  double c = std::cos(colat_deg * kDegToRad);
  double s = std::sin(colat_deg * kDegToRad);
  std::array<double, kMaxOrder + 1> cm{}, sm{};
  cm[1] = std::cos(east_lon_deg * kDegToRad);
  sm[1] = std::sin(east_lon_deg * kDegToRad);
  double cg = 1.0, sg = 0.0;
  if (coordsys != 2) {
    // Geodetic height and latitude to geocentric radius and colatitude.
    const double u1 = kA2 * s * s;
    const double u2 = kB2 * c * c;
    const double u3 = u1 + u2;
    const double rho = std::sqrt(u3);
    r = std::sqrt(altkm * (altkm + 2.0 * rho) + (kA2 * u1 + kB2 * u2) / u3);
    cg = (altkm + rho) / r;
    sg = (kA2 - kB2) / rho * c * s / r;
    const double c_old = c;
    c = c * cg - s * sg;
    s = s * cg + c_old * sg;
  }

  const double q0 = kReferenceRadius / r;
  double qn = q0 * q0;
  std::array<double, kMaxTerms + 1> p{}, dp{};
  p[1] = 1.0;
  p[3] = s;
  dp[1] = 0.0;
  dp[3] = c;
  double x = 0.0, y = 0.0, z = 0.0;
  int i = 1, m = 1, n = 0;
  for (int k = 2; k <= w.kt; ++k) {
    if (n < m) {
      m = 0;
      n = n + 1;
      qn = qn * q0;
    }
    if (m == n) {
      if (k != 3) {
        const double f1 = std::sqrt(1.0 - 0.5 / m);
        const int j = k - n - 1;
        p[k] = f1 * s * p[j];
        dp[k] = f1 * (s * dp[j] + c * p[j]);
        cm[m] = cm[m - 1] * cm[1] - sm[m - 1] * sm[1];
        sm[m] = sm[m - 1] * cm[1] + cm[m - 1] * sm[1];
      }
    } else {
      const double f1 = std::sqrt(double(n * n - m * m));
      const double f2 = std::sqrt(double((n - 1) * (n - 1) - m * m)) / f1;
      const double f3 = double(2 * n - 1) / f1;
      const int j1 = k - n;
      const int j2 = j1 - n + 1;
      p[k] = f3 * c * p[j1] - f2 * p[j2];
      dp[k] = f3 * (c * dp[j1] - s * p[j1]) - f2 * dp[j2];
    }
    const double ga = gamma(i) * qn;
    if (m == 0) {
      x += ga * dp[k];
      z -= (n + 1) * ga * p[k];
      i += 1;
    } else {
      const double hb = gamma(i + 1) * qn;
      const double e = ga * cm[m] + hb * sm[m];
      x += e * dp[k];
      z -= (n + 1) * e * p[k];
      const double along = ga * sm[m] - hb * cm[m];
      // At the pole the ordinary term is 0/0; its limit uses the derivative instead.
      y += s == 0.0 ? along * dp[k] * c : along * m * p[k] / s;
      i += 2;
    }
    m = m + 1;
  }
  out.x = x * cg + z * sg;
  out.z = z * cg - x * sg;
  out.y = y;
  out.f = std::sqrt(out.x * out.x + out.y * out.y + out.z * out.z);
  return out;
}

}  // namespace qel::fieldmodels
