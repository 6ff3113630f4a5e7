// Exported least-squares routines: argument conversion around the routines in lsq/.
#include <algorithm>
#include <vector>

#include "common/abi.h"
#include "numerics/lsq/lm_driver.h"
#include "numerics/lsq/lm_parameter.h"
#include "numerics/lsq/nlsq.h"
#include "numerics/lsq/norm_jacobian.h"
#include "numerics/lsq/qr_factor.h"
#include "qelmath/qel_least_squares.h"

using namespace qel::lsq;

namespace {

size_t positive(int32_t v) { return v > 0 ? static_cast<size_t>(v) : 0; }

// The caller's routine, called with its counts by reference.
ResidualFn residuals_of(QEL_RESIDUALS fcn, int32_t m, int32_t n) {
  return [fcn, m, n](std::span<const float> x, std::span<float> fvec, int32_t& iflag) {
    const int32_t mm = m, nn = n;
    fcn(&mm, &nn, x.data(), fvec.data(), &iflag);
  };
}

// A 1-based permutation from the caller, 0-based; empty when an entry is out of range.
std::vector<int32_t> permutation_in(const int32_t* ipvt, size_t n) {
  std::vector<int32_t> p(ipvt, ipvt + n);
  for (int32_t& v : p) {
    if (v < 1 || static_cast<size_t>(v) > n) return {};
    --v;
  }
  return p;
}

}  // namespace

QEL_EXPORT void LMDIF1(QEL_RESIDUALS fcn, const int32_t* m, const int32_t* n, float* x, float* fvec,
                       const float* tol, int32_t* info, int32_t* iter, const int32_t* nreport,
                       float* par, float* xnorm, float* fnorm, float* gnorm, float* delta,
                       const float* /*spare*/) {
  qel::guarded(info, {kLmNoMemory, kLmInvalid}, [&] {
    if (fcn == nullptr) {
      *info = kLmInvalid;
      return;
    }
    LmRun run{*iter, *par, *xnorm, *fnorm, *gnorm, *delta};
    const int32_t result =
        lmdif1(residuals_of(fcn, *m, *n), *m, *n, qel::span_of(x, 4 * positive(*n)),
               qel::span_of(fvec, positive(*m)), *tol, *nreport, run);
    *info = result;
    if (result == kLmInvalid) return;
    *iter = run.iter;
    *par = run.par;
    *xnorm = run.xnorm;
    *fnorm = run.fnorm;
    *gnorm = run.gnorm;
    *delta = run.delta;
  });
}

QEL_EXPORT float ENORM(const int32_t* n, const float* x) {
  return qel::guarded_value(0.0f, [&] { return enorm(qel::span_of(x, positive(*n))); });
}

QEL_EXPORT void QRFAC(const int32_t* m, const int32_t* n, float* a, const int32_t* lda,
                      const int32_t* pivot, int32_t* ipvt, const int32_t* /*lipvt*/, float* rdiag,
                      float* acnorm, float* wa) {
  qel::guarded_void([&] {
    const size_t rows = positive(*m), cols = positive(*n);
    // A leading dimension shorter than the rows would address outside the matrix.
    if (cols == 0 || positive(*lda) < rows) return;
    const bool piv = qel::logical(*pivot);
    std::vector<int32_t> p(cols);
    qrfac(rows, cols, {a, positive(*lda)}, piv, p, {rdiag, cols}, {acnorm, cols}, {wa, cols});
    if (piv) std::transform(p.begin(), p.end(), ipvt, [](int32_t v) { return v + 1; });
  });
}

QEL_EXPORT void QRSOLV(const int32_t* n, float* r, const int32_t* ldr, const int32_t* ipvt,
                       const float* diag, const float* qtb, float* x, float* sdiag, float* wa) {
  qel::guarded_void([&] {
    const size_t cols = positive(*n);
    if (cols == 0 || positive(*ldr) < cols) return;
    const std::vector<int32_t> p = permutation_in(ipvt, cols);
    if (p.empty()) return;
    qrsolv(cols, {r, positive(*ldr)}, p, {diag, cols}, {qtb, cols}, {x, cols}, {sdiag, cols},
           {wa, cols});
  });
}

QEL_EXPORT void LMPAR(const int32_t* n, float* r, const int32_t* ldr, const int32_t* ipvt,
                      const float* diag, const float* qtb, const float* delta, float* par, float* x,
                      float* sdiag, float* wa1, float* wa2, const void* /*spare*/) {
  qel::guarded_void([&] {
    const size_t cols = positive(*n);
    if (cols == 0 || positive(*ldr) < cols) return;
    const std::vector<int32_t> p = permutation_in(ipvt, cols);
    if (p.empty()) return;
    lmpar(cols, {r, positive(*ldr)}, p, {diag, cols}, {qtb, cols}, *delta, *par, {x, cols},
          {sdiag, cols}, {wa1, cols}, {wa2, cols});
  });
}

QEL_EXPORT void NLSQ(QEL_RESIDUALS fcn, const int32_t* m, const int32_t* n, float* x, float* fvec,
                     const float* tol, int32_t* iter, const void* /*spare1*/, float* lambda,
                     float* fnorm, const void* /*spare2*/, int32_t* status) {
  qel::guarded(status, {kNlsqNoMemory, kNlsqInvalid}, [&] {
    if (fcn == nullptr) {
      *status = kNlsqInvalid;
      return;
    }
    NlsqResult res;
    const int32_t result =
        nlsq(residuals_of(fcn, *m, *n), *m, *n, qel::span_of(x, 4 * positive(*n)),
             qel::span_of(fvec, positive(*m)), *tol, res);
    if (result != kNlsqDone) *status = result;
    if (result == kNlsqInvalid) return;
    *iter = res.iter;
    if (res.fnorm_set) *fnorm = res.fnorm;
    if (res.lambda_set) *lambda = res.lambda;
  });
}
