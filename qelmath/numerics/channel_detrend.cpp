// Detrending by segments: quiet-end levels, a fitted start level after each middle mark,
// and the trend as constants, one constant, or a not-a-knot spline with straight pieces.
#include "numerics/channel_detrend.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "numerics/cubic_spline.h"

namespace qel {

namespace {

class Channel {
 public:
  explicit Channel(const DetrendRequest& r) : r_(r) {}
  int32_t A(int32_t k) const { return table(r_.A, k); }
  int32_t B(int32_t k) const { return table(r_.B, k); }
  int32_t C(int32_t k) const { return table(r_.C, k); }
  bool flagged(int32_t k) const { return table(r_.F, k) == 1; }
  float y(int32_t i) const { return r_.data[index(i)]; }

  // Mean of the samples from `last` - w to `last` (those before sample 1 left out).
  double quiet_level(int32_t last, int32_t w) const {
    double sum = 0;
    int32_t n = 0;
    for (int32_t i = std::max(last - w, 1); i <= last; ++i) sum += y(i), ++n;
    return n > 0 ? sum / n : 0.0;
  }

  // The start level after mark b: y t = a0 + a1 t + a2 t^2 fitted over the offsets
  // R/128 .. R/4 (t in milliseconds), the level being a1; `fallback` when the fit is
  // not determined.
  double start_level(int32_t b, double fallback) const {
    double s[5] = {}, z[3] = {};
    for (int32_t i = r_.R / 128; i <= r_.R / 4; ++i) {
      const double t = 1000.0 * i / r_.S;
      const double zt = y(b + i) * t;
      double p = 1;
      for (double& v : s) v += p, p *= t;
      z[0] += zt, z[1] += zt * t, z[2] += zt * t * t;
    }
    const auto det3 = [](double a, double b1, double c, double d, double e, double f, double g,
                         double h, double k) {
      return a * (e * k - f * h) - b1 * (d * k - f * g) + c * (d * h - e * g);
    };
    const double det = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    if (!(std::fabs(det) > 9.999999974752427e-7)) return fallback;
    return det3(s[0], z[0], s[2], s[1], z[1], s[3], s[2], z[2], s[4]) / det;
  }

  void remove(int32_t i, double trend) {
    r_.trend[index(i)] = static_cast<float>(trend);
    r_.data[index(i)] = static_cast<float>(r_.data[index(i)] - trend);
    sum_ += trend, squares_ += trend * trend, ++count_;
  }

  void store_statistics() const {
    const double mean = count_ > 0 ? sum_ / count_ : 0.0;
    const double sd = count_ > 0 ? std::sqrt(std::fabs(squares_ / count_ - mean * mean)) : 0.0;
    r_.mean[r_.ch - 1] = mean;
    r_.stddev[r_.ch - 1] = sd;
  }

 private:
  int32_t table(const int32_t* t, int32_t k) const {
    return t[static_cast<size_t>(r_.ch - 1) +
             static_cast<size_t>(k - 1) * static_cast<size_t>(r_.V)];
  }
  size_t index(int32_t i) const {
    return static_cast<size_t>(r_.ch - 1) + static_cast<size_t>(i - 1) * static_cast<size_t>(r_.W);
  }
  const DetrendRequest& r_;
  double sum_ = 0, squares_ = 0;
  int64_t count_ = 0;
};

// Straight line from (a, ya) to (b, yb) at i; the value at b for a single point.
double line_at(int32_t a, double ya, int32_t b, double yb, int32_t i) {
  if (b == a) return yb;
  return ya + (yb - ya) * static_cast<double>(i - a) / static_cast<double>(b - a);
}

void set_constant_column(double* coef, int32_t j, double value) {
  coef[4 * j] = value;
  std::fill_n(coef + 4 * j + 1, 3, 0.0);
}

}  // namespace

void detrend_channel(const DetrendRequest& r) {
  Channel ch(r);
  const bool statistics = r.trend_type != 3 && r.trend_type != 5;

  if (r.mode != 0) {
    // Every level is taken before any sample is changed.
    for (int32_t k = 1; k <= r.G; ++k) {
      const double level = ch.quiet_level(ch.C(k), r.R / 4);
      r.breaks[2 * k - 2] = ch.A(k), r.breaks[2 * k - 1] = ch.C(k);
      set_constant_column(r.coef, 2 * k - 2, level);
      set_constant_column(r.coef, 2 * k - 1, level);
    }
    for (int32_t k = 1; k <= r.G; ++k) {
      const double ya = r.coef[4 * (2 * k - 2)], yc = r.coef[4 * (2 * k - 1)];
      for (int32_t i = ch.A(k); i <= ch.C(k); ++i)
        ch.remove(i, line_at(ch.A(k), ya, ch.C(k), yc, i));
    }
    if (statistics) ch.store_statistics();
    return;
  }

  if (!statistics) {
    double sum = 0;
    int64_t n = 0;
    for (int32_t k = 1; k <= r.G; ++k) {
      if (!ch.flagged(k)) continue;
      for (int32_t i = std::max(ch.C(k) - r.R / 8, 1); i <= ch.C(k); ++i) sum += ch.y(i), ++n;
    }
    const double u = n > 0 ? sum / static_cast<double>(n) : 0.0;
    for (int32_t j = 0; j < 2 * r.G + 1; ++j) set_constant_column(r.coef, j, u);
    for (int32_t i = 1; i <= r.samples; ++i) ch.remove(i, u);
    r.mean[r.ch - 1] = u;
    r.stddev[r.ch - 1] = 0.0;
    return;
  }

  // Breaks: the level before the first segment, then a start level after each flagged
  // segment's middle mark and its quiet-end level.
  int32_t nb = 0;
  const int32_t e = std::max(r.G > 0 ? ch.A(1) - 1 : 1, 1);
  r.breaks[nb] = e + 1;
  r.coef[4 * nb++] = ch.quiet_level(e, r.R / 8);
  for (int32_t k = 1; k <= r.G; ++k) {
    if (!ch.flagged(k)) continue;
    const double quiet = ch.quiet_level(ch.C(k), r.R / 8);
    r.breaks[nb] = ch.B(k);
    r.coef[4 * nb++] = ch.start_level(ch.B(k), quiet);
    r.breaks[nb] = ch.C(k);
    r.coef[4 * nb++] = quiet;
  }
  const std::span<const double> tau(r.breaks, static_cast<size_t>(nb));
  const std::span<double> c(r.coef, 4 * static_cast<size_t>(nb));
  if (nb >= 2)
    cubspl(tau, c, kSplineNotAKnot, kSplineNotAKnot);
  else
    set_constant_column(r.coef, 0, r.coef[0]);
  const auto value = [&](int32_t i) { return cubval(tau, c, i); };
  for (int32_t k = 1; k <= r.G; ++k) {
    for (int32_t i = ch.A(k); i <= ch.B(k); ++i) ch.remove(i, value(i));
    const int32_t b1 = ch.B(k) + 1, cl = ch.C(k);
    const double yb = value(b1), yc = value(cl);
    for (int32_t i = b1; i <= cl; ++i) ch.remove(i, line_at(b1, yb, cl, yc, i));
  }
  ch.store_statistics();
}

}  // namespace qel
