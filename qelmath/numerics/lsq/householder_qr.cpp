#include "numerics/lsq/householder_qr.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qel::lsq {

namespace {

// Element (i, j), both 1-based, of a column-major matrix.
struct Columns {
  double* x;
  int32_t ld;
  double& operator()(int32_t i, int32_t j) const {
    return x[static_cast<size_t>(j - 1) * static_cast<size_t>(ld) + static_cast<size_t>(i - 1)];
  }
};

void swap_columns(Columns x, int32_t n, int32_t a, int32_t b) {
  for (int32_t i = 1; i <= n; ++i) std::swap(x(i, a), x(i, b));
}

// Applies reflector j (its vector in column j from row j, leading element qraux(j)) to v.
void reflect(Columns x, int32_t n, int32_t j, double qraux_j, double* v) {
  const double saved = x(j, j);
  x(j, j) = qraux_j;
  const int32_t len = n - j + 1;
  const double t = -cblas_ddot(len, &x(j, j), 1, v + (j - 1), 1) / x(j, j);
  cblas_daxpy(len, t, &x(j, j), 1, v + (j - 1), 1);
  x(j, j) = saved;
}

// Column numbers requested at the front (jpvt > 0) and back (jpvt < 0) moved there; pl
// and pu return the bounds of the free columns.
void move_fixed_columns(Columns x, int32_t n, int32_t p, int32_t* jpvt, int32_t& pl, int32_t& pu) {
  for (int32_t j = 1; j <= p; ++j) {
    const bool to_front = jpvt[j - 1] > 0;
    const bool to_back = jpvt[j - 1] < 0;
    jpvt[j - 1] = to_back ? -j : j;
    if (!to_front) continue;
    if (j != pl) swap_columns(x, n, pl, j);
    jpvt[j - 1] = jpvt[pl - 1];
    jpvt[pl - 1] = j;
    ++pl;
  }
  pu = p;
  for (int32_t j = p; j >= 1; --j) {
    if (jpvt[j - 1] >= 0) continue;
    jpvt[j - 1] = -jpvt[j - 1];
    if (j != pu) {
      swap_columns(x, n, pu, j);
      std::swap(jpvt[pu - 1], jpvt[j - 1]);
    }
    --pu;
  }
}

}  // namespace

void QR_FACTOR(double* xp, int32_t ldx, int32_t n, int32_t p, double* qraux, int32_t* jpvt,
               double* work, int32_t job) {
  const Columns x{xp, ldx};
  int32_t pl = 1, pu = 0;
  if (job != 0) move_fixed_columns(x, n, p, jpvt, pl, pu);
  for (int32_t j = pl; j <= pu; ++j) {
    qraux[j - 1] = cblas_dnrm2(n, &x(1, j), 1);
    work[j - 1] = qraux[j - 1];
  }
  const int32_t lup = std::min(n, p);
  for (int32_t l = 1; l <= lup; ++l) {
    if (l == n) break;  // the last row has nothing below it to reflect
    if (l >= pl && l < pu) {
      double largest = 0.0;
      int32_t pick = l;
      for (int32_t j = l; j <= pu; ++j) {
        if (qraux[j - 1] > largest) {
          largest = qraux[j - 1];
          pick = j;
        }
      }
      if (pick != l) {
        swap_columns(x, n, l, pick);
        qraux[pick - 1] = qraux[l - 1];
        work[pick - 1] = work[l - 1];
        std::swap(jpvt[pick - 1], jpvt[l - 1]);
      }
    }
    qraux[l - 1] = 0.0;
    const int32_t len = n - l + 1;
    double norm = cblas_dnrm2(len, &x(l, l), 1);
    if (norm == 0.0) continue;
    if (x(l, l) != 0.0) norm = std::copysign(norm, x(l, l));
    for (int32_t i = l; i <= n; ++i) x(i, l) /= norm;
    x(l, l) += 1.0;
    for (int32_t j = l + 1; j <= p; ++j) {
      const double t = -cblas_ddot(len, &x(l, l), 1, &x(l, j), 1) / x(l, l);
      cblas_daxpy(len, t, &x(l, l), 1, &x(l, j), 1);
      if (j < pl || j > pu || qraux[j - 1] == 0.0) continue;
      // Downdate the remaining norm; recompute it when the downdate has lost accuracy.
      const double ratio = std::fabs(x(l, j)) / qraux[j - 1];
      const double remaining = std::max(1.0 - ratio * ratio, 0.0);
      const double scaled = qraux[j - 1] / work[j - 1];
      if (1.0 + 0.05 * remaining * scaled * scaled != 1.0) {
        qraux[j - 1] *= std::sqrt(remaining);
      } else {
        qraux[j - 1] = cblas_dnrm2(n - l, &x(l + 1, j), 1);
        work[j - 1] = qraux[j - 1];
      }
    }
    qraux[l - 1] = x(l, l);
    x(l, l) = -norm;
  }
}

int32_t QR_LEAST_SQUARES(double* xp, int32_t ldx, int32_t n, int32_t k, const double* qraux,
                         const double* y, double* qy, double* qty, double* b, double* rsd,
                         double* xb, int32_t job) {
  // x is changed only for a moment: each reflector's leading element is restored.
  const Columns x{xp, ldx};
  const bool want_qy = job / 10000 != 0;
  const bool want_qty = job % 10000 != 0;
  const bool want_b = (job % 1000) / 100 != 0;
  const bool want_rsd = (job % 100) / 10 != 0;
  const bool want_xb = job % 10 != 0;
  const int32_t ju = std::min(k, n - 1);
  int32_t info = 0;

  if (ju == 0) {  // a single equation
    if (want_qy) qy[0] = y[0];
    if (want_qty) qty[0] = y[0];
    if (want_xb) xb[0] = y[0];
    if (want_b) {
      if (x(1, 1) == 0.0)
        info = 1;
      else
        b[0] = y[0] / x(1, 1);
    }
    if (want_rsd) rsd[0] = 0.0;
    return info;
  }

  if (want_qy && qy != y) std::copy(y, y + n, qy);
  if (want_qty && qty != y) std::copy(y, y + n, qty);
  if (want_qy)
    for (int32_t j = ju; j >= 1; --j)
      if (qraux[j - 1] != 0.0) reflect(x, n, j, qraux[j - 1], qy);
  if (want_qty)
    for (int32_t j = 1; j <= ju; ++j)
      if (qraux[j - 1] != 0.0) reflect(x, n, j, qraux[j - 1], qty);

  if (want_b && b != qty) std::copy(qty, qty + k, b);
  if (want_xb && xb != qty) std::copy(qty, qty + k, xb);
  if (want_rsd && k < n && rsd != qty) std::copy(qty + k, qty + n, rsd + k);
  if (want_xb)
    for (int32_t i = k; i < n; ++i) xb[i] = 0.0;
  if (want_rsd)
    for (int32_t i = 0; i < k; ++i) rsd[i] = 0.0;

  if (want_b) {
    for (int32_t j = k; j >= 1; --j) {
      if (x(j, j) == 0.0) {
        info = j;
        break;
      }
      b[j - 1] /= x(j, j);
      if (j != 1) cblas_daxpy(j - 1, -b[j - 1], &x(1, j), 1, b, 1);
    }
  }
  if (want_rsd || want_xb) {
    for (int32_t j = ju; j >= 1; --j) {
      if (qraux[j - 1] == 0.0) continue;
      if (want_rsd) reflect(x, n, j, qraux[j - 1], rsd);
      if (want_xb) reflect(x, n, j, qraux[j - 1], xb);
    }
  }
  return info;
}

}  // namespace qel::lsq
