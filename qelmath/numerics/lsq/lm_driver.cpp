#include "numerics/lsq/lm_driver.h"

#include <algorithm>
#include <cmath>

#include "common/work_memory.h"
#include "numerics/lsq/lm_parameter.h"
#include "numerics/lsq/norm_jacobian.h"
#include "numerics/lsq/qr_factor.h"

namespace qel::lsq {

namespace {

// Work storage of one call, in one block: released on every return.
struct LmWork {
  std::unique_ptr<float[]> block;
  std::unique_ptr<int32_t[]> ipvt_block;
  std::span<float> diag, qtf, wa1, wa2, wa3, wa4, wf;
  std::span<int32_t> ipvt;
  ColMajor fjac{nullptr, 0};

  bool obtain(size_t m, size_t n) {
    block = try_alloc_work<float>(m * n + 7 * n + m);
    ipvt_block = try_alloc_work<int32_t>(n);
    if (!block || !ipvt_block) return false;
    float* p = block.get();
    fjac = {p, m};
    p += m * n;
    for (std::span<float>* v : {&diag, &qtf, &wa1, &wa2, &wa3, &wa4}) {
      *v = {p, n};
      p += n;
    }
    wf = {p, m};
    ipvt = {ipvt_block.get(), n};
    return true;
  }
};

// Q^T fvec into qtf and R's diagonal back into fjac; returns the scaled gradient norm.
float apply_qt(size_t m, size_t n, LmWork& w, std::span<const float> fvec, float fnorm) {
  std::copy_n(fvec.begin(), m, w.wf.begin());
  for (size_t j = 0; j < n; ++j) {
    if (w.fjac(j, j) != 0.0f) {
      float sum = 0.0f;
      for (size_t i = j; i < m; ++i) sum += w.fjac(i, j) * w.wf[i];
      const float temp = -sum / w.fjac(j, j);
      for (size_t i = j; i < m; ++i) w.wf[i] += w.fjac(i, j) * temp;
    }
    w.fjac(j, j) = w.wa1[j];
    w.qtf[j] = w.wf[j];
  }
  float gnorm = 0.0f;
  if (fnorm == 0.0f) return gnorm;
  for (size_t j = 0; j < n; ++j) {
    const size_t l = static_cast<size_t>(w.ipvt[j]);
    if (w.wa2[l] == 0.0f) continue;
    float sum = 0.0f;
    for (size_t i = 0; i <= j; ++i) sum += w.fjac(i, j) * (w.qtf[i] / fnorm);
    gnorm = std::max(gnorm, std::fabs(sum / w.wa2[l]));
  }
  return gnorm;
}

// The convergence tests after a trial step, first that holds wins; 0 when none holds.
int32_t stop_code(float actred, float prered, float ratio, float tol, const LmRun& run,
                  int64_t nfev, int64_t maxfev) {
  if (std::fabs(actred) <= tol && prered <= tol && ratio <= 2.0f) return kLmReductionTol;
  if (run.delta <= tol * run.xnorm) return kLmStepTol;
  if (nfev >= maxfev) return kLmEvaluationLimit;
  if (std::fabs(actred) <= kEpsMachine && prered <= kEpsMachine && ratio <= 2.0f)
    return kLmReductionPrecision;
  if (run.delta <= kEpsMachine * run.xnorm) return kLmStepPrecision;
  if (run.gnorm <= kEpsMachine) return kLmGradientPrecision;
  return 0;
}

}  // namespace

int32_t lmdif1(const ResidualFn& fcn, int32_t m_in, int32_t n_in, std::span<float> x,
               std::span<float> fvec, float tol, int32_t nreport, LmRun& run) {
  if (n_in <= 0 || n_in > m_in || tol < 0.0f) return kLmInvalid;
  const size_t m = static_cast<size_t>(m_in), n = static_cast<size_t>(n_in);
  if (x.size() < 4 * n || fvec.size() < m) return kLmInvalid;
  LmWork w;
  if (!w.obtain(m, n)) return kLmNoMemory;

  const int64_t maxfev = 200 * (int64_t{n_in} + 1);
  int64_t nfev = 0;
  run.fnorm = enorm(fvec.first(m));
  if (run.iter == 0) run.par = 0.1f;
  const std::span<float> xv = x.first(n);
  bool first_jacobian = true;

  for (;;) {
    int32_t iflag = 2;
    forward_diff_jacobian(fcn, m, n, x, fvec, w.fjac, iflag, 0.0f, w.wf);
    nfev += n_in;
    if (iflag < 0) return iflag;
    qrfac(m, n, w.fjac, true, w.ipvt, w.wa1, w.wa2, w.wa3);
    if (first_jacobian) {
      // A continued run brings no scale factors: they are rebuilt from this call's first
      // Jacobian, so that every factor is positive before the parameter search uses it.
      for (size_t j = 0; j < n; ++j) w.diag[j] = w.wa2[j] != 0.0f ? w.wa2[j] : 1.0f;
      if (run.iter == 0) {
        for (size_t j = 0; j < n; ++j) w.wa3[j] = w.diag[j] * xv[j];
        run.xnorm = enorm(w.wa3);
        run.delta = run.xnorm != 0.0f ? run.xnorm : 1.0f;
      }
      first_jacobian = false;
    }
    run.gnorm = apply_qt(m, n, w, fvec, run.fnorm);
    if (run.gnorm <= 0.0f) return kLmGradientZero;
    for (size_t j = 0; j < n; ++j) w.diag[j] = std::max(w.diag[j], w.wa2[j]);

    float ratio = 0.0f;
    do {
      lmpar(n, w.fjac, w.ipvt, w.diag, w.qtf, run.delta, run.par, w.wa1, w.wa2, w.wa3, w.wa4);
      for (size_t j = 0; j < n; ++j) {
        w.wa1[j] = -w.wa1[j];
        w.wa2[j] = xv[j] + w.wa1[j];
        w.wa3[j] = w.diag[j] * w.wa1[j];
      }
      const float pnorm = enorm(w.wa3);
      if (run.iter == 0) run.delta = std::min(run.delta, pnorm);

      iflag = 1;
      fcn(w.wa2, w.wf, iflag);
      ++nfev;
      if (iflag < 0) return iflag;
      const float fnorm1 = enorm(w.wf);
      float actred = -1.0f;
      if (fnorm1 < 10.0f * run.fnorm) {
        const float q = fnorm1 / run.fnorm;
        actred = 1.0f - q * q;
      }

      // Predicted reduction and directional derivative of the linear model.
      for (size_t j = 0; j < n; ++j) {
        w.wa3[j] = 0.0f;
        const float temp = w.wa1[static_cast<size_t>(w.ipvt[j])];
        for (size_t i = 0; i <= j; ++i) w.wa3[i] += w.fjac(i, j) * temp;
      }
      const float temp1 = enorm(w.wa3) / run.fnorm;
      const float temp2 = std::sqrt(run.par) * pnorm / run.fnorm;
      const float prered = temp1 * temp1 + 2.0f * temp2 * temp2;
      const float dirder = -(temp1 * temp1 + temp2 * temp2);
      ratio = prered != 0.0f ? actred / prered : 0.0f;

      if (ratio <= 0.25f) {
        float temp = actred >= 0.0f ? 0.5f : 0.5f * dirder / (dirder + 0.5f * actred);
        if (fnorm1 >= 10.0f * run.fnorm || temp < 0.1f) temp = 0.1f;
        run.par /= temp;
        run.delta = temp * std::min(run.delta, 10.0f * pnorm);
      } else if (run.par == 0.0f || ratio >= 0.75f) {
        run.delta = 2.0f * pnorm;
        run.par *= 0.5f;
      }

      if (ratio >= 1.0e-4f) {
        ++run.iter;
        for (size_t j = 0; j < n; ++j) {
          xv[j] = w.wa2[j];
          w.wa2[j] = w.diag[j] * xv[j];
        }
        std::copy_n(w.wf.begin(), m, fvec.begin());
        run.xnorm = enorm(w.wa2);
        run.fnorm = fnorm1;
      }

      const int32_t stop = stop_code(actred, prered, ratio, tol, run, nfev, maxfev);
      if (stop != 0) return stop;
    } while (ratio < 1.0e-4f);

    if (nreport != 0 && run.iter % nreport == 0) return kLmPaused;
  }
}

}  // namespace qel::lsq
