#include "numerics/lsq/nlsq.h"

#include <algorithm>
#include <cmath>

#include "common/work_memory.h"
#include "numerics/lsq/damping_bracket.h"
#include "numerics/lsq/matrix_utils.h"
#include "numerics/lsq/norm_jacobian.h"
#include "numerics/lsq/svd.h"

namespace qel::lsq {

namespace {

constexpr float kDampingFactor = 100.0f;  // mu = 100 * lambda
constexpr float kCarryOver = 1.2f;        // next iteration starts at 1.2 * accepted lambda
constexpr float kSmallestStep = 1.0e-10f;
constexpr int kMaxCount = 10;  // bracket steps end when the count passes this
constexpr float kJacobianEpsfcn = 1.0e-6f;

class DampedSearch {
 public:
  DampedSearch(const ResidualFn& fcn, size_t m, size_t n, std::span<float> x)
      : fcn_(fcn), m_(m), n_(n), x_(x) {}

  bool obtain() {
    const size_t mn = m_ * n_, nn = n_ * n_;
    // fjac, u, v; s, three work vectors, utf, z, p0, p, trial (4n); Jacobian work, ftrial.
    block_ = try_alloc_work<float>(2 * mn + nn + 12 * n_ + 2 * m_);
    if (!block_) return false;
    float* p = block_.get();
    auto take = [&p](size_t count) {
      const std::span<float> s(p, count);
      p += count;
      return s;
    };
    fjac_ = take(mn);
    u_ = take(mn);
    v_ = take(nn);
    s_ = take(n_);
    work_ = take(3 * n_);
    jac_work_ = take(m_);  // the Jacobian's residuals need m values, not the 3n above
    utf_ = take(n_);
    z_ = take(n_);
    p0_ = take(n_);
    p_ = take(n_);
    trial_ = take(4 * n_);
    ftrial_ = take(m_);
    return true;
  }

  // One outer iteration from x with residuals fvec: Jacobian, decomposition, damping
  // search. Returns false when the callback stopped (iflag) or the decomposition failed.
  bool prepare(std::span<float> fvec, int32_t& iflag, int32_t& status) {
    iflag = 2;
    forward_diff_jacobian(fcn_, m_, n_, x_, fvec, {fjac_.data(), m_}, iflag, kJacobianEpsfcn,
                          jac_work_);
    if (iflag < 0) return false;
    if (singular_value_decomp_uv(fjac_.data(), m_, n_, s_, u_.data(), v_.data(), work_) !=
        kSvdDone) {
      status = kNlsqNoConvergence;
      return false;
    }
    const int32_t m = static_cast<int32_t>(m_), n = static_cast<int32_t>(n_);
    smax_ = vector_min_max(s_).vmax;
    matrix_transpose_times_vector(u_.data(), m, n, fvec.data(), m, utf_.data());
    return true;
  }

  // The damping search; returns the chosen entry, or -1 when the callback stopped.
  int32_t search(float lam3) {
    step_for(kDampingFactor * smax_, p0_);
    pn0_ = enorm(p0_);
    b_ = {};
    b_.lam[2] = lam3;
    int32_t k = 2;
    int count = 1;
    Eval e = evaluate(k);
    while (e == Eval::kMore && k > 0) {
      --k;
      ++count;
      b_.lam[static_cast<size_t>(k)] = 0.5f * b_.lam[static_cast<size_t>(k) + 1];
      e = evaluate(k);
    }
    while (e == Eval::kMore) {
      const BracketMove move = bracket_damping(b_, k);
      ++count;
      if (move == kBracketStop || count > kMaxCount) {
        const MinMax by_norm = vector_min_max(b_.fn);
        const MinMax by_angle = vector_min_max(b_.ang);
        k = std::max(by_norm.imin, by_angle.imin);
        e = evaluate(k);
        break;
      }
      e = evaluate(k);
    }
    return e == Eval::kStopped ? -1 : k;
  }

  float lam(int32_t k) const { return b_.lam[static_cast<size_t>(k)]; }
  float fn(int32_t k) const { return b_.fn[static_cast<size_t>(k)]; }
  std::span<const float> trial() const { return trial_; }
  std::span<const float> ftrial() const { return ftrial_; }

 private:
  enum class Eval { kMore, kSmallStep, kStopped };

  // out = V diag(1 / (s + mu)) U^T fvec.
  void step_for(float mu, std::span<float> out) {
    for (size_t i = 0; i < n_; ++i) z_[i] = utf_[i] / (s_[i] + mu);
    const int32_t n = static_cast<int32_t>(n_);
    matrix_product(v_.data(), n, n, z_.data(), n, 1, out.data());
  }

  Eval evaluate(int32_t k) {
    const size_t kk = static_cast<size_t>(k);
    step_for(kDampingFactor * b_.lam[kk], p_);
    for (size_t i = 0; i < n_; ++i) trial_[i] = x_[i] - p_[i];
    std::copy(x_.begin() + static_cast<ptrdiff_t>(n_), x_.begin() + static_cast<ptrdiff_t>(4 * n_),
              trial_.begin() + static_cast<ptrdiff_t>(n_));
    int32_t iflag = 1;
    fcn_(trial_, ftrial_, iflag);
    if (iflag < 0) return Eval::kStopped;
    b_.fn[kk] = enorm(ftrial_);
    const float pn = enorm(p_);
    if (pn < kSmallestStep) return Eval::kSmallStep;
    float dot = 0.0f;
    for (size_t i = 0; i < n_; ++i) dot += p_[i] * p0_[i];
    b_.ang[kk] = vector_angle_degrees(dot, pn * pn0_);
    return Eval::kMore;
  }

  const ResidualFn& fcn_;
  size_t m_, n_;
  std::span<float> x_;
  std::unique_ptr<float[]> block_;
  std::span<float> fjac_, u_, v_, s_, work_, jac_work_, utf_, z_, p0_, p_, trial_, ftrial_;
  float smax_ = 0.0f, pn0_ = 0.0f;
  DampingBracket b_;
};

}  // namespace

int32_t nlsq(const ResidualFn& fcn, int32_t m_in, int32_t n_in, std::span<float> x,
             std::span<float> fvec, float tol, NlsqResult& result) {
  // The decomposition needs at least as many residuals as parameters.
  if (n_in < 1 || m_in < 1 || m_in < n_in || tol < 0.0f) return kNlsqInvalid;
  const size_t m = static_cast<size_t>(m_in), n = static_cast<size_t>(n_in);
  if (x.size() < 4 * n || fvec.size() < m) return kNlsqInvalid;
  x = x.first(4 * n);
  fvec = fvec.first(m);

  result.iter = 1;
  DampedSearch search(fcn, m, n, x);
  if (!search.obtain()) return kNlsqNoMemory;
  int32_t iflag = 1;
  fcn(x, fvec, iflag);
  if (iflag < 0) return kNlsqDone;

  for (;;) {
    const float f0 = enorm(fvec);
    result.fnorm = f0;
    result.fnorm_set = true;
    int32_t status = kNlsqDone;
    if (!search.prepare(fvec, iflag, status)) return status;

    float lam3;
    if (result.iter == 1) {
      const float xn = enorm(x.first(n));
      lam3 = xn != 0.0f ? kDampingFactor * xn : kDampingFactor;
    } else {
      lam3 = kCarryOver * result.lambda;
    }
    const int32_t k = search.search(lam3);
    if (k < 0) return kNlsqDone;

    const float rel = f0 > 0.0f ? 100.0f * (f0 - search.fn(k)) / f0 : 0.0f;
    if (!(rel > 0.0f)) return kNlsqDone;
    std::copy_n(search.trial().begin(), n, x.begin());
    std::copy(search.ftrial().begin(), search.ftrial().end(), fvec.begin());
    result.lambda = search.lam(k);
    result.lambda_set = true;
    ++result.iter;
  }
}

}  // namespace qel::lsq
