#include "numerics/lsq/lm_parameter.h"

#include <algorithm>
#include <cmath>

#include "numerics/lsq/norm_jacobian.h"

namespace qel::lsq {

namespace {

// One Givens rotation that eliminates b against a, in the overflow-safe form.
struct Rotation {
  float cos, sin;
};
Rotation rotation_for(float a, float b) {
  if (std::fabs(a) >= std::fabs(b)) {
    const float tan = b / a;
    const float c = 0.5f / std::sqrt(0.25f + 0.25f * tan * tan);
    return {c, c * tan};
  }
  const float cotan = a / b;
  const float s = 0.5f / std::sqrt(0.25f + 0.25f * cotan * cotan);
  return {s * cotan, s};
}

// Number of leading non-zero diagonal elements; trailing entries of w past it are zeroed.
template <typename Diagonal>
size_t leading_nonsingular(size_t n, Diagonal diagonal, std::span<float> w) {
  size_t nsing = n;
  for (size_t j = 0; j < n; ++j) {
    if (diagonal(j) == 0.0f && nsing == n) nsing = j;
    if (nsing < n) w[j] = 0.0f;
  }
  return nsing;
}

// w(j) = diag(ipvt(j)) * (wa2(ipvt(j)) / dxnorm): the scaled step in pivoted order.
void pivoted_scaled_step(size_t n, std::span<const int32_t> ipvt, std::span<const float> diag,
                         std::span<const float> wa2, float dxnorm, std::span<float> w) {
  for (size_t j = 0; j < n; ++j) {
    const size_t l = static_cast<size_t>(ipvt[j]);
    w[j] = diag[l] * (wa2[l] / dxnorm);
  }
}

}  // namespace

void qrsolv(size_t n, ColMajor r, std::span<const int32_t> ipvt, std::span<const float> diag,
            std::span<const float> qtb, std::span<float> x, std::span<float> sdiag,
            std::span<float> wa) {
  // Keep R's diagonal in x and copy its upper triangle into the strict lower one, where
  // the rotations below work, so that R itself survives.
  for (size_t j = 0; j < n; ++j) {
    for (size_t i = j; i < n; ++i) r(i, j) = r(j, i);
    x[j] = r(j, j);
    wa[j] = qtb[j];
  }
  for (size_t j = 0; j < n; ++j) {
    const size_t l = static_cast<size_t>(ipvt[j]);
    if (diag[l] != 0.0f) {
      std::fill(sdiag.begin() + static_cast<ptrdiff_t>(j),
                sdiag.begin() + static_cast<ptrdiff_t>(n), 0.0f);
      sdiag[j] = diag[l];
      float qtbpj = 0.0f;
      for (size_t k = j; k < n; ++k) {
        if (sdiag[k] == 0.0f) continue;
        const Rotation g = rotation_for(r(k, k), sdiag[k]);
        r(k, k) = g.cos * r(k, k) + g.sin * sdiag[k];
        const float temp = g.cos * wa[k] + g.sin * qtbpj;
        qtbpj = -g.sin * wa[k] + g.cos * qtbpj;
        wa[k] = temp;
        for (size_t i = k + 1; i < n; ++i) {
          const float t = g.cos * r(i, k) + g.sin * sdiag[i];
          sdiag[i] = -g.sin * r(i, k) + g.cos * sdiag[i];
          r(i, k) = t;
        }
      }
    }
    sdiag[j] = r(j, j);
    r(j, j) = x[j];
  }
  const size_t nsing = leading_nonsingular(
      n, [&](size_t j) { return sdiag[j]; }, wa);
  for (size_t j = nsing; j-- > 0;) {
    float sum = 0.0f;
    for (size_t i = j + 1; i < nsing; ++i) sum += r(i, j) * wa[i];
    wa[j] = (wa[j] - sum) / sdiag[j];
  }
  for (size_t j = 0; j < n; ++j) x[static_cast<size_t>(ipvt[j])] = wa[j];
}

void lmpar(size_t n, ColMajor r, std::span<const int32_t> ipvt, std::span<const float> diag,
           std::span<const float> qtb, float delta, float& par, std::span<float> x,
           std::span<float> sdiag, std::span<float> wa1, std::span<float> wa2) {
  if (n == 0) return;
  // Gauss-Newton direction; a rank-deficient R gives a least-squares one.
  std::copy_n(qtb.begin(), n, wa1.begin());
  const size_t nsing = leading_nonsingular(
      n, [&](size_t j) { return r(j, j); }, wa1);
  for (size_t j = nsing; j-- > 0;) {
    wa1[j] /= r(j, j);
    const float temp = wa1[j];
    for (size_t i = 0; i < j; ++i) wa1[i] -= r(i, j) * temp;
  }
  for (size_t j = 0; j < n; ++j) x[static_cast<size_t>(ipvt[j])] = wa1[j];

  int ntrial = 0;
  for (size_t j = 0; j < n; ++j) wa2[j] = diag[j] * x[j];
  float dxnorm = enorm(wa2.first(n));
  float fp = dxnorm - delta;
  if (fp <= 0.1f * delta) {
    par = 0.0f;
    return;
  }

  // Lower bound from the Newton step, when R has full rank.
  float parl = 0.0f;
  if (nsing == n) {
    pivoted_scaled_step(n, ipvt, diag, wa2, dxnorm, wa1);
    for (size_t j = 0; j < n; ++j) {
      float sum = 0.0f;
      for (size_t i = 0; i < j; ++i) sum += r(i, j) * wa1[i];
      wa1[j] = (wa1[j] - sum) / r(j, j);
    }
    const float temp = enorm(wa1.first(n));
    parl = ((fp / delta) / temp) / temp;
  }

  // Upper bound from the scaled gradient.
  for (size_t j = 0; j < n; ++j) {
    float sum = 0.0f;
    for (size_t i = 0; i <= j; ++i) sum += r(i, j) * qtb[i];
    wa1[j] = sum / diag[static_cast<size_t>(ipvt[j])];
  }
  const float gnorm = enorm(wa1.first(n));
  float paru = gnorm / delta;
  if (paru == 0.0f) paru = kDwarf / std::min(delta, 0.1f);

  par = std::min(std::max(par, parl), paru);
  if (par == 0.0f) par = gnorm / dxnorm;

  for (;;) {
    ++ntrial;
    if (par == 0.0f) par = std::max(kDwarf, 0.001f * paru);
    const float root = std::sqrt(par);
    for (size_t j = 0; j < n; ++j) wa1[j] = root * diag[j];
    qrsolv(n, r, ipvt, wa1.first(n), qtb, x, sdiag, wa2);
    for (size_t j = 0; j < n; ++j) wa2[j] = diag[j] * x[j];
    dxnorm = enorm(wa2.first(n));
    const float previous = fp;
    fp = dxnorm - delta;
    if (std::fabs(fp) <= 0.1f * delta || (parl == 0.0f && fp <= previous && previous < 0.0f) ||
        ntrial == 10)
      return;
    // Newton correction of par.
    pivoted_scaled_step(n, ipvt, diag, wa2, dxnorm, wa1);
    for (size_t j = 0; j < n; ++j) {
      wa1[j] /= sdiag[j];
      const float temp = wa1[j];
      for (size_t i = j + 1; i < n; ++i) wa1[i] -= r(i, j) * temp;
    }
    const float temp = enorm(wa1.first(n));
    const float parc = ((fp / delta) / temp) / temp;
    if (fp > 0.0f) parl = std::max(parl, par);
    if (fp < 0.0f) paru = std::min(paru, par);
    par = std::max(parl, par + parc);
  }
}

}  // namespace qel::lsq
