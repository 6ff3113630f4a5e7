#include "modelling/rhoplus/bvls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {
namespace {

void report(std::string_view message) {
  modelling::write_line(rhoplus_state().unit.LUOUT, message);
}

// ||v|| of n values without overflow for large entries.
double norm2(const double* v, int32_t n) {
  double scale = 0.0, ssq = 1.0;
  for (int32_t i = 0; i < n; ++i) {
    if (v[i] == 0.0) continue;
    const double a = std::fabs(v[i]);
    if (scale < a) {
      ssq = 1.0 + ssq * (scale / a) * (scale / a);
      scale = a;
    } else {
      ssq += (a / scale) * (a / scale);
    }
  }
  return scale * std::sqrt(ssq);
}

}  // namespace

double QRSOLVE(int32_t m, int32_t n, double* a, double* b, double* x) {
  if (m < n) return -2.0;
  auto at = [&](int32_t i, int32_t j) -> double& { return a[i + static_cast<size_t>(j) * m]; };
  bool singular = false;
  for (int32_t k = 0; k < n; ++k) {
    double* col = &at(k, k);
    const double sigma = norm2(col, m - k);
    if (sigma == 0.0) {
      singular = true;
      continue;
    }
    const double alpha = col[0] > 0.0 ? -sigma : sigma;
    col[0] -= alpha;
    const double beta = -alpha * col[0];  // v'v / 2 for v = col
    for (int32_t j = k + 1; j < n; ++j) {
      double s = 0.0;
      for (int32_t i = k; i < m; ++i) s += at(i, k) * at(i, j);
      s /= beta;
      for (int32_t i = k; i < m; ++i) at(i, j) -= s * at(i, k);
    }
    double s = 0.0;
    for (int32_t i = k; i < m; ++i) s += at(i, k) * b[i];
    s /= beta;
    for (int32_t i = k; i < m; ++i) b[i] -= s * at(i, k);
    at(k, k) = alpha;  // the diagonal of R
  }
  if (singular) return -1.0;
  for (int32_t k = n - 1; k >= 0; --k) {
    double s = b[k];
    for (int32_t j = k + 1; j < n; ++j) s -= at(k, j) * x[j];
    x[k] = s / at(k, k);
  }
  return static_cast<double>(m - n);
}

void BVLS(int32_t key, int32_t m, int32_t n, const double* a, const double* b, const double* bl,
          const double* bu, double* x, double* w, double* act, double* zz, int32_t* istate,
          int32_t& loopa, int32_t& status) {
  status = 0;
  constexpr std::string_view kNoFree = ">>> No free variables in BVLS--check input bounds.";
  if (n < 1) {
    report(kNoFree);
    status = -1022;
    return;
  }
  double widest = 0.0;
  for (int32_t j = 0; j < n; ++j) {
    if (bl[j] > bu[j]) {
      report(">>> Inconsistent bounds in BVLS. ");
      status = -1021;
      return;
    }
    widest = std::max(widest, bu[j] - bl[j]);
  }
  if (widest == 0.0) {
    report(kNoFree);
    status = -1022;
    return;
  }

  int32_t natbnd;
  if (key == 0) {
    for (int32_t j = 0; j < n; ++j) istate[j] = -(j + 1);
    natbnd = n;
  } else {
    natbnd = istate[n];
  }
  int32_t nact = n - natbnd;
  if (nact > m) {
    report(">>> Too many active variables in BVLS starting solution!");
    status = -1024;
    return;
  }
  for (int32_t k = 0; k < natbnd; ++k) {
    const int32_t j = std::abs(istate[k]) - 1;
    x[j] = istate[k] > 0 ? bu[j] : bl[j];
  }
  for (int32_t k = natbnd; k < n; ++k) {
    const int32_t j = istate[k] - 1;
    x[j] = 0.5 * (bl[j] + bu[j]);
  }

  auto col = [&](int32_t j) { return a + static_cast<size_t>(j) * m; };
  const double bnorm = norm2(b, m);
  loopa = 1;
  int32_t just_bound = -1;  // the variable moved to a bound at the end of the last iteration
  double obj = 0.0;

  enum class Inner { Done, PutBack };
  // Solves for the free variables, stepping back to the first bound met and binding
  // the variables that reach one, until the free solution lies inside its bounds. A
  // variable just released (freed >= 0, at the bound given by the sign of was) is put
  // back when the first solution fails or would move it out of the box.
  auto solve_free = [&](int32_t freed, int32_t was) -> Inner {
    bool first_solve = true;
    while (nact > 0) {
      // The free subproblem: free columns, and b less the bound variables' part.
      for (int32_t i = 0; i < m; ++i) zz[i] = b[i];
      for (int32_t k = 0; k < natbnd; ++k) {
        const int32_t j = std::abs(istate[k]) - 1;
        for (int32_t i = 0; i < m; ++i) zz[i] -= col(j)[i] * x[j];
      }
      for (int32_t k = 0; k < nact; ++k)
        std::copy(col(istate[natbnd + k] - 1), col(istate[natbnd + k] - 1) + m,
                  act + static_cast<size_t>(k) * m);
      double* z = act + static_cast<size_t>(nact) * m;
      const double result = QRSOLVE(m, nact, act, zz, z);
      if (first_solve && freed >= 0) {
        // z[0] belongs to the first free entry, the variable just released.
        const bool wrong_way = (was < 0 && z[0] < bl[freed]) || (was > 0 && z[0] > bu[freed]);
        if (result < 0.0 || wrong_way) {
          istate[natbnd] = x[freed] >= bu[freed] ? freed + 1 : -(freed + 1);
          ++natbnd;
          --nact;
          w[freed] = 0.0;
          return Inner::PutBack;
        }
      }
      first_solve = false;
      bool inside = true;
      for (int32_t k = 0; k < nact; ++k) {
        const int32_t j = istate[natbnd + k] - 1;
        if (z[k] > bu[j] || z[k] < bl[j]) inside = false;
      }
      if (inside) {
        for (int32_t k = 0; k < nact; ++k) x[istate[natbnd + k] - 1] = z[k];
        return Inner::Done;
      }
      // Step towards z as far as the first bound met.
      double alpha = 2.0;
      int32_t stopper = -1;
      bool stopper_upper = false;
      for (int32_t k = 0; k < nact; ++k) {
        const int32_t j = istate[natbnd + k] - 1;
        double step = alpha;
        bool upper = false;
        if (z[k] > bu[j]) {
          step = (bu[j] - x[j]) / (z[k] - x[j]);
          upper = true;
        } else if (z[k] < bl[j]) {
          step = (bl[j] - x[j]) / (z[k] - x[j]);
        }
        if (step < alpha) {
          alpha = step;
          stopper = j;
          stopper_upper = upper;
        }
      }
      for (int32_t k = 0; k < nact; ++k) {
        const int32_t j = istate[natbnd + k] - 1;
        x[j] += alpha * (z[k] - x[j]);
      }
      // Every free variable now at or past a bound, and the one that stopped the step,
      // joins the bound set at that bound.
      for (int32_t k = natbnd; k < n; ++k) {
        const int32_t j = istate[k] - 1;
        bool upper;
        if (j == stopper)
          upper = stopper_upper;
        else if (x[j] >= bu[j])
          upper = true;
        else if (x[j] <= bl[j])
          upper = false;
        else
          continue;
        x[j] = upper ? bu[j] : bl[j];
        istate[k] = istate[natbnd];
        istate[natbnd] = upper ? j + 1 : -(j + 1);
        ++natbnd;
        --nact;
      }
      if (stopper >= 0) just_bound = stopper;
    }
    return Inner::Done;
  };

  // A warm start's free variables start from their solution, not from mid-box.
  if (key != 0 && nact > 0) solve_free(-1, 0);

  for (;;) {
    // Residual and negative gradient.
    for (int32_t i = 0; i < m; ++i) zz[i] = b[i];
    for (int32_t j = 0; j < n; ++j)
      for (int32_t i = 0; i < m; ++i) zz[i] -= col(j)[i] * x[j];
    obj = 0.0;
    for (int32_t i = 0; i < m; ++i) obj += zz[i] * zz[i];
    for (int32_t j = 0; j < n; ++j) {
      double s = 0.0;
      for (int32_t i = 0; i < m; ++i) s += col(j)[i] * zz[i];
      w[j] = s;
    }
    if (std::sqrt(obj) <= 1e-11 * bnorm || (loopa > 1 && natbnd == 0)) break;
    const int32_t last_bound = just_bound;
    just_bound = -1;

    bool converged = false;
    for (;;) {
      // The bound variable whose release most lowers the misfit; the earliest on ties.
      int32_t best = -1;
      double worst = 0.0;
      for (int32_t k = 0; k < natbnd; ++k) {
        const int32_t j = std::abs(istate[k]) - 1;
        const double bad = (istate[k] > 0 ? 1.0 : -1.0) * w[j];
        if (bad < worst) {
          worst = bad;
          best = k;
        }
      }
      if (best < 0) {
        converged = true;
        break;
      }
      const int32_t freed = std::abs(istate[best]) - 1;
      if (freed == last_bound) {
        w[freed] = 0.0;
        continue;
      }
      // Release it: the last bound entry takes its place, it becomes the first free one.
      const int32_t was = istate[best];
      istate[best] = istate[natbnd - 1];
      istate[natbnd - 1] = freed + 1;
      --natbnd;
      ++nact;
      if (nact > m) {
        report(">>> Too many free variables in BVLS!");
        status = -1025;
        istate[n] = natbnd;
        return;
      }
      if (solve_free(freed, was) == Inner::Done) break;
    }
    if (converged) break;
    ++loopa;
    if (loopa > 3 * n) {
      report(">>> BVLS fails to converge! ");
      status = -1026;
      istate[n] = natbnd;
      return;
    }
  }
  w[0] = std::sqrt(obj);
  istate[n] = natbnd;
}

}  // namespace qel::rhoplus
