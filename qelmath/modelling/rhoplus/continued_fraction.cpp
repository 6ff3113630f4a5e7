#include "modelling/rhoplus/continued_fraction.h"

namespace qel::rhoplus {

void CFSTEP(int32_t n, double* terms, double* coef) {
  // 1-based views of the two rows of terms.
  auto A = [&](int32_t k) -> double& { return terms[2 * (k - 1)]; };
  auto B = [&](int32_t k) -> double& { return terms[2 * (k - 1) + 1]; };
  for (int32_t i = 0; i <= n - 2; ++i) {
    const double d = B(1) - B(i + 2);
    const double s = A(1) + A(i + 2);
    const double r = A(1) * d / s;
    A(1) = s;
    if (i == 0) {
      const double e = d - r;
      B(1) = B(2) + r;
      A(2) = r * e;
      B(2) = e + B(2);
      continue;
    }
    double q = A(2) / d;
    double e = q + d - r;
    B(1) = B(i + 2) + r;
    A(2) = e * r;
    for (int32_t m = 1; m <= i - 1; ++m) {
      const double c = B(i + 2);
      const double t = B(m + 1) - q - c;
      double u = q * t;
      q = A(m + 2) / t;
      u = u / e;
      const double e_old = e;
      e = t + q - u;
      B(m + 1) = e_old + c + u;
      A(m + 2) = u * e;
    }
    double t = B(i + 1) - q - B(i + 2);
    const double u = q * t / e;
    t = t - u;
    B(i + 1) = e + B(i + 2) + u;
    A(i + 2) = u * t;
    B(i + 2) = t + B(i + 2);
  }
  if (n < 1) return;
  coef[0] = A(1);
  coef[1] = B(1);
  for (int32_t k = 2; k <= n; ++k) {
    coef[2 * (k - 1)] = A(k) / coef[2 * (k - 2) + 1];
    coef[2 * (k - 1) + 1] = B(k) - coef[2 * (k - 1)];
  }
}

}  // namespace qel::rhoplus
