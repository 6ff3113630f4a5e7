// Spline under tension: second-derivative terms by a tridiagonal elimination whose
// entries come from the hyperbolic terms of each interval, and its evaluation.
#include "numerics/tension_spline.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

// Series sum of z^(2k) / (first + 2k)! for k = 0.. until the terms vanish.
double series(double z2, int32_t first) {
  double term = 1.0, sum = 0.0;
  double f = 1.0;
  for (int32_t k = 2; k <= first; ++k) f *= k;
  term = 1.0 / f;
  for (int32_t k = 0; k < 40 && term != 0.0; ++k) {
    sum += term;
    term *= z2 / ((first + 2 * k + 1) * double(first + 2 * k + 2));
    if (term < sum * 1e-18) break;
  }
  return sum;
}

struct EndCoefficients {
  double c1 = 0, c2 = 0, c3 = 0;
};

// Weights of a three-point end slope under tension; del1, del2 are the distances from
// the end to the second and third points (negative at the last end).
EndCoefficients end_slope_coefficients(double del1, double del2, double sigmap, int32_t n) {
  EndCoefficients e;
  if (n == 2) {
    e.c1 = -1.0 / del1, e.c2 = 1.0 / del1;
    return e;
  }
  if (sigmap == 0.0) {
    e.c1 = -(del1 + del2) / (del1 * del2);
    e.c2 = del2 / (del1 * (del2 - del1));
    e.c3 = -del1 / (del2 * (del2 - del1));
    return e;
  }
  const double coshm1 = coshm(sigmap * del1), coshm2 = coshm(sigmap * del2);
  const double delp = sigmap * (del2 + del1) / 2.0, delm = sigmap * (del2 - del1) / 2.0;
  const double sp = sinhm(delp), sm = sinhm(delm);
  const double denom = coshm1 * (del2 - del1) - 2.0 * del1 * delp * delm * (1.0 + sp) * (1.0 + sm);
  e.c1 = 2.0 * delp * delm * (1.0 + sp) * (1.0 + sm) / denom;
  e.c2 = -coshm2 / denom;
  e.c3 = coshm1 / denom;
  return e;
}

void diagonal_terms(double sigmap, double del, double& diag, double& sdiag) {
  if (sigmap == 0.0) {
    diag = del / 3.0, sdiag = del / 6.0;
    return;
  }
  const double sd = sigmap * del;
  const double sh = sinhm(sd);
  const double denom = sigmap * sd * (1.0 + sh);
  diag = (coshm(sd) - sh) / denom;
  sdiag = sh / denom;
}

// Estimated slope at one end; false when the points it needs are not increasing.
bool estimated_slope(std::span<const double> x, std::span<const double> c, bool last, double sigmap,
                     double& slope) {
  const auto n = static_cast<int32_t>(x.size());
  auto X = [&](int32_t i) { return x[static_cast<size_t>(i - 1)]; };
  auto Y = [&](int32_t i) { return c[3 * static_cast<size_t>(i - 1)]; };
  const int32_t e = last ? n : 1, s = last ? -1 : 1;
  const double del1 = X(e + s) - X(e);
  const double del2 = n == 2 ? 2.0 * del1 : X(e + 2 * s) - X(e);
  if (!(std::fabs(del1) > 0.0) || !(std::fabs(del2) > std::fabs(del1)) || del1 * s <= 0.0 ||
      del2 * s <= 0.0)
    return false;
  const EndCoefficients k = end_slope_coefficients(del1, del2, sigmap, n);
  slope = k.c1 * Y(e) + k.c2 * Y(e + s);
  if (n > 2) slope += k.c3 * Y(e + 2 * s);
  return true;
}

}  // namespace

double sinhm(double z) {
  const double a = std::fabs(z);
  if (a < 1.0) return a * a * series(a * a, 3);
  return std::sinh(a) / a - 1.0;
}

double coshm(double z) {
  const double h = std::sinh(z / 2.0);
  return 2.0 * h * h;
}

double coshmm(double z) {
  const double a = std::fabs(z);
  if (a < 2.0) return a * a * series(a * a, 4);
  return (std::cosh(a) - 1.0 - a * a / 2.0) / (a * a);
}

int32_t tcubspl(std::span<const double> x, std::span<double> c, double slope1, double slopen,
                int32_t ends, double sigma) {
  const auto n = static_cast<int32_t>(x.size());
  if (n < 2) return 1;
  if (!(x[static_cast<size_t>(n - 1)] > x[0])) return 2;
  const double sigmap =
      std::fabs(sigma) * static_cast<float>(n - 1) / (x[static_cast<size_t>(n - 1)] - x[0]);
  auto C = [&](int32_t r, int32_t i) -> double& {
    return c[3 * static_cast<size_t>(i - 1) + r - 1];
  };
  auto X = [&](int32_t i) { return x[static_cast<size_t>(i - 1)]; };

  if (ends == kTensionFirstEstimated || ends == kTensionBothEstimated)
    if (!estimated_slope(x, c, false, sigmap, slope1)) return 2;
  if (ends == kTensionLastEstimated || ends == kTensionBothEstimated)
    if (!estimated_slope(x, c, true, sigmap, slopen)) return 2;

  double del = X(2) - X(1);
  if (!(del > 0.0)) return 2;
  double dx1 = (C(1, 2) - C(1, 1)) / del;
  double diag1 = 0, sdiag1 = 0;
  diagonal_terms(sigmap, del, diag1, sdiag1);
  C(2, 1) = (dx1 - slope1) / diag1;
  C(3, 1) = sdiag1 / diag1;
  for (int32_t i = 2; i <= n - 1; ++i) {
    del = X(i + 1) - X(i);
    if (!(del > 0.0)) return 2;
    const double dx2 = (C(1, i + 1) - C(1, i)) / del;
    double diag2 = 0, sdiag2 = 0;
    diagonal_terms(sigmap, del, diag2, sdiag2);
    const double diag = diag1 + diag2 - sdiag1 * C(3, i - 1);
    C(2, i) = (dx2 - dx1 - sdiag1 * C(2, i - 1)) / diag;
    C(3, i) = sdiag2 / diag;
    dx1 = dx2, diag1 = diag2, sdiag1 = sdiag2;
  }
  C(2, n) = (slopen - dx1 - sdiag1 * C(2, n - 1)) / (diag1 - sdiag1 * C(3, n - 1));
  for (int32_t i = n - 1; i >= 1; --i) C(2, i) -= C(3, i) * C(2, i + 1);
  C(3, 1) = sigmap;
  return 0;
}

double tcubval(std::span<const double> x, std::span<const double> c, double t) {
  const auto n = static_cast<int32_t>(x.size());
  if (n < 2) return n == 1 ? c[0] : 0.0;
  // Interval i (1-based) with x(i) <= t < x(i+1), the end pieces extended.
  const auto up = std::upper_bound(x.begin(), x.end(), t) - x.begin();
  const int32_t i = std::clamp(static_cast<int32_t>(up), 1, n - 1);
  auto C = [&](int32_t r, int32_t k) { return c[3 * static_cast<size_t>(k - 1) + r - 1]; };
  const double x1 = x[static_cast<size_t>(i - 1)], x2 = x[static_cast<size_t>(i)];
  const double d1 = t - x1, d2 = x2 - t, h = x2 - x1;
  const double base = (C(1, i + 1) * d1 + C(1, i) * d2) / h;
  const double sigmap = C(3, 1);
  if (sigmap == 0.0)
    return base - d1 * d2 * (C(2, i + 1) * (d1 + h) + C(2, i) * (d2 + h)) / (6.0 * h);
  const double ss = sinhm(sigmap * h), s1 = sinhm(sigmap * d1), s2 = sinhm(sigmap * d2);
  return base + (C(2, i + 1) * d1 * (s1 - ss) + C(2, i) * d2 * (s2 - ss)) /
                    (sigmap * h * sigmap * (1.0 + ss));
}

}  // namespace qel
