#include "numerics/cubic_spline.h"

#include <algorithm>

namespace qel {

namespace {

// Last interval found; every search starts there. Only a speed-up: results never
// depend on it. One per thread so concurrent callers cannot disturb each other.
constexpr int32_t kFirstInterval = 1;
thread_local int32_t g_interval_memory = kFirstInterval;
thread_local int32_t g_reverse_interval_memory = kFirstInterval;

// De Boor's search over breaks read through at(1..lxt), increasing.
template <typename At>
Interval search(At at, int32_t lxt, double x, int32_t& memory) {
  if (lxt < 1) return {1, -1};
  int32_t ilo = std::max(memory, 1);
  int32_t ihi = ilo + 1;
  auto done = [&](int32_t left, int32_t flag) {
    memory = std::clamp(left, 1, std::max(lxt - 1, 1));
    return Interval{left, flag};
  };
  if (ihi >= lxt) {
    if (x >= at(lxt)) return done(lxt, 1);
    if (lxt <= 1) return done(1, -1);
    ilo = lxt - 1;
    ihi = lxt;
  }
  if (x >= at(ihi)) {
    // Step the upper bracket outward.
    for (int32_t step = 1;; step *= 2) {
      ilo = ihi;
      ihi = ilo + step;
      if (ihi >= lxt) {
        if (x >= at(lxt)) return done(lxt, 1);
        ihi = lxt;
        break;
      }
      if (x < at(ihi)) break;
    }
  } else if (x >= at(ilo)) {
    return done(ilo, 0);
  } else {
    // Step the lower bracket downward.
    for (int32_t step = 1;; step *= 2) {
      ihi = ilo;
      ilo = ihi - step;
      if (ilo <= 1) {
        ilo = 1;
        if (x < at(1)) return done(1, -1);
        break;
      }
      if (x >= at(ilo)) break;
    }
  }
  for (;;) {
    const int32_t middle = (ilo + ihi) / 2;
    if (middle == ilo) return done(ilo, 0);
    if (x < at(middle))
      ihi = middle;
    else
      ilo = middle;
  }
}

// Piece index (0-based) holding x, the end pieces extended outward.
int32_t piece_of(std::span<const double> tau, double x) {
  const int32_t n = static_cast<int32_t>(tau.size());
  const Interval iv = search([&](int32_t i) { return tau[i - 1]; }, n - 1, x, g_interval_memory);
  return iv.left - 1;
}

template <typename Antiderivative>
double integrate(std::span<const double> tau, std::span<const double> c, double a, double b,
                 Antiderivative piece) {
  const size_t n = std::min(tau.size(), c.size() / 4);
  if (n < 2 || a == b) return 0.0;
  if (a > b) return -integrate(tau, c, b, a, piece);
  tau = tau.first(n);
  const int32_t ja = piece_of(tau, a), jb = piece_of(tau, b);
  double sum = piece(&c[4 * jb], b - tau[jb]) - piece(&c[4 * ja], a - tau[ja]);
  for (int32_t i = ja; i < jb; ++i) sum += piece(&c[4 * i], tau[i + 1] - tau[i]);
  return sum;
}

}  // namespace

void cubspl(std::span<const double> tau_in, std::span<double> c_in, int32_t ibcbeg,
            int32_t ibcend) {
  const int32_t n = static_cast<int32_t>(std::min(tau_in.size(), c_in.size() / 4));
  if (n < 2) return;
  // 1-based views, as the algorithm is written.
  auto tau = [&](int32_t i) { return tau_in[i - 1]; };
  auto c = [&](int32_t r, int32_t i) -> double& { return c_in[4 * (i - 1) + (r - 1)]; };

  const int32_t l = n - 1;
  for (int32_t m = 2; m <= n; ++m) {
    c(3, m) = tau(m) - tau(m - 1);
    c(4, m) = (c(1, m) - c(1, m - 1)) / c(3, m);
  }

  if (ibcbeg == 1) {
    c(4, 1) = 1.0;
    c(3, 1) = 0.0;
  } else if (ibcbeg >= 2) {
    c(4, 1) = 2.0;
    c(3, 1) = 1.0;
    c(2, 1) = 3.0 * c(4, 2) - c(3, 2) / 2.0 * c(2, 1);
  } else if (n == 2) {
    c(4, 1) = 1.0;
    c(3, 1) = 1.0;
    c(2, 1) = 2.0 * c(4, 2);
  } else {
    c(4, 1) = c(3, 3);
    c(3, 1) = c(3, 2) + c(3, 3);
    c(2, 1) =
        ((c(3, 2) + 2.0 * c(3, 1)) * c(4, 2) * c(3, 3) + c(3, 2) * c(3, 2) * c(4, 3)) / c(3, 1);
  }

  for (int32_t m = 2; m <= l; ++m) {
    const double g = -c(3, m + 1) / c(4, m - 1);
    c(2, m) = g * c(2, m - 1) + 3.0 * (c(3, m) * c(4, m + 1) + c(3, m + 1) * c(4, m));
    c(4, m) = g * c(3, m - 1) + 2.0 * (c(3, m) + c(3, m + 1));
  }

  bool complete = true;  // false: go straight to back substitution
  double g = 0.0;
  if (ibcend == 1) {
    complete = false;
  } else if (ibcend >= 2) {
    c(2, n) = 3.0 * c(4, n) + c(3, n) / 2.0 * c(2, n);
    c(4, n) = 2.0;
    g = -1.0 / c(4, l);
  } else if ((n == 3 && ibcbeg <= 0) || (n == 2 && ibcbeg > 0)) {
    c(2, n) = 2.0 * c(4, n);
    c(4, n) = 1.0;
    g = -1.0 / c(4, l);
  } else if (n == 2) {
    c(2, n) = c(4, n);
    complete = false;
  } else {
    g = c(3, n - 1) + c(3, n);
    c(2, n) = ((c(3, n) + 2.0 * g) * c(4, n) * c(3, n - 1) +
               c(3, n) * c(3, n) * (c(1, n - 1) - c(1, n - 2)) / c(3, n - 1)) /
              g;
    g = -g / c(4, l);
    c(4, n) = c(3, n - 1);
  }
  if (complete) {
    c(4, n) = g * c(3, n - 1) + c(4, n);
    c(2, n) = (g * c(2, n - 1) + c(2, n)) / c(4, n);
  }

  for (int32_t j = l; j >= 1; --j) c(2, j) = (c(2, j) - c(3, j) * c(2, j + 1)) / c(4, j);

  for (int32_t i = 2; i <= n; ++i) {
    const double dtau = c(3, i);
    const double d1 = (c(1, i) - c(1, i - 1)) / dtau;
    const double d3 = c(2, i - 1) + c(2, i) - 2.0 * d1;
    c(3, i - 1) = 2.0 * (d1 - c(2, i - 1) - d3) / dtau;
    c(4, i - 1) = (d3 / dtau) * (6.0 / dtau);
  }
}

double cubval(std::span<const double> tau, std::span<const double> c, double x) {
  const size_t n = std::min(tau.size(), c.size() / 4);
  if (n == 0) return 0.0;
  if (x <= tau[0]) return c[0];
  if (x >= tau[n - 1]) return c[4 * (n - 1)];
  const int32_t i = piece_of(tau.first(n), x);
  const double* ci = &c[4 * i];
  const double h = x - tau[i];
  return ci[0] + h * (ci[1] + h * (ci[2] + h * ci[3] / 3.0) / 2.0);
}

void reset_interval_memories() {
  g_interval_memory = kFirstInterval;
  g_reverse_interval_memory = kFirstInterval;
}

Interval interv(std::span<const double> xt, double x) {
  return search([&](int32_t i) { return xt[i - 1]; }, static_cast<int32_t>(xt.size()), x,
                g_interval_memory);
}

Interval rinterv(std::span<const double> xt, double x) {
  const int32_t lxt = static_cast<int32_t>(xt.size());
  // Search the sequence read from its last element (increasing) and map back:
  // xt(lxt+1-l) <= x < xt(lxt-l) is xt(left) > x >= xt(left+1) with left = lxt - l.
  const Interval r =
      search([&](int32_t i) { return xt[lxt - i]; }, lxt, x, g_reverse_interval_memory);
  if (r.flag == 1) return {1, -1};
  if (r.flag == -1) return {lxt, 1};
  return {lxt - r.left, 0};
}

double cubint(std::span<const double> tau, std::span<const double> c, double a, double b) {
  return integrate(tau, c, a, b, [](const double* ci, double h) {
    return h * (ci[0] + h * (ci[1] + h * (ci[2] + h * ci[3] / 4.0) / 3.0) / 2.0);
  });
}

double cubint2(std::span<const double> tau, std::span<const double> c, double a, double b) {
  return integrate(tau, c, a, b, [](const double* ci, double h) {
    return h * h * (ci[0] / 2.0 + h * (ci[1] / 3.0 + h * (ci[2] / 8.0 + h * ci[3] / 30.0)));
  });
}

}  // namespace qel
