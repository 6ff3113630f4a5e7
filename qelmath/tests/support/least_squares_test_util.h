// Test problems for the least-squares routines: residual functions with published
// minima, and a parameter vector builder.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "numerics/lsq/residuals.h"

namespace lsq_test {

// Parameter vector of four blocks: values, wide limits, typical magnitudes 0.
inline std::vector<float> params(std::vector<float> values, float typical = 0.0f) {
  const size_t n = values.size();
  std::vector<float> x(values);
  x.insert(x.end(), n, -1.0e30f);
  x.insert(x.end(), n, 1.0e30f);
  x.insert(x.end(), n, typical);
  return x;
}

// Rosenbrock's valley as two residuals: minimum 0 at (1, 1).
inline void rosenbrock(std::span<const float> x, std::span<float> f) {
  f[0] = 10.0f * (x[1] - x[0] * x[0]);
  f[1] = 1.0f - x[0];
}

// Bard's rational fit (15 residuals, 3 parameters).
inline void bard(std::span<const float> x, std::span<float> f) {
  static const float y[15] = {0.14f, 0.18f, 0.22f, 0.25f, 0.29f, 0.32f, 0.35f, 0.39f,
                              0.37f, 0.58f, 0.73f, 0.96f, 1.34f, 2.10f, 4.39f};
  for (int i = 0; i < 15; ++i) {
    const float u = static_cast<float>(i + 1), v = static_cast<float>(15 - i);
    const float w = std::min(u, v);
    f[static_cast<size_t>(i)] = y[i] - (x[0] + u / (x[1] * v + x[2] * w));
  }
}

// Kowalik and Osborne's enzyme reaction fit (11 residuals, 4 parameters).
inline void kowalik_osborne(std::span<const float> x, std::span<float> f) {
  static const float y[11] = {0.1957f, 0.1947f, 0.1735f, 0.1600f, 0.0844f, 0.0627f,
                              0.0456f, 0.0342f, 0.0323f, 0.0235f, 0.0246f};
  static const float u[11] = {4.0f,   2.0f, 1.0f,    0.5f,    0.25f,  0.167f,
                              0.125f, 0.1f, 0.0833f, 0.0714f, 0.0625f};
  for (size_t i = 0; i < 11; ++i) {
    const float num = u[i] * (u[i] + x[1]);
    const float den = u[i] * (u[i] + x[2]) + x[3];
    f[i] = y[i] - x[0] * num / den;
  }
}

// Decay samples y = a exp(-b t) + c with a fixed ripple, so the fit keeps a residual.
struct DecayData {
  std::vector<double> t, y;
};
inline DecayData decay_data() {
  DecayData d;
  for (int i = 0; i < 20; ++i) {
    const double t = 0.25 * i;
    d.t.push_back(t);
    d.y.push_back(3.0 * std::exp(-0.8 * t) + 0.5 + 0.02 * std::sin(3.0 * i));
  }
  return d;
}
inline void decay_residuals(const DecayData& d, std::span<const float> x, std::span<float> f) {
  for (size_t i = 0; i < d.t.size(); ++i)
    f[i] = static_cast<float>(x[0] * std::exp(-x[1] * d.t[i]) + x[2] - d.y[i]);
}

// The same fit solved independently: Gauss-Newton in double precision with the exact
// Jacobian and normal equations solved by Cramer's rule.
inline std::vector<double> decay_fit_reference(const DecayData& d, std::vector<double> p) {
  for (int it = 0; it < 100; ++it) {
    double jtj[3][3] = {}, jtr[3] = {};
    for (size_t i = 0; i < d.t.size(); ++i) {
      const double e = std::exp(-p[1] * d.t[i]);
      const double r = p[0] * e + p[2] - d.y[i];
      const double j[3] = {e, -p[0] * d.t[i] * e, 1.0};
      for (int a = 0; a < 3; ++a) {
        jtr[a] += j[a] * r;
        for (int b = 0; b < 3; ++b) jtj[a][b] += j[a] * j[b];
      }
    }
    auto det = [](double m[3][3]) {
      return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
             m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
             m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d0 = det(jtj);
    double step[3];
    for (int c = 0; c < 3; ++c) {
      double m[3][3];
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) m[a][b] = b == c ? jtr[a] : jtj[a][b];
      step[c] = det(m) / d0;
    }
    for (int c = 0; c < 3; ++c) p[static_cast<size_t>(c)] -= step[c];
  }
  return p;
}

// A problem with its published minimum, or one computed independently.
struct Problem {
  const char* name;
  size_t m;
  std::vector<float> start;
  std::function<void(std::span<const float>, std::span<float>)> f;
  std::vector<double> minimum;
  double fnorm;
};

// Rosenbrock, Bard and Kowalik-Osborne with the minima published for them, and the
// decay fit (20 residuals, more than four per parameter) against decay_fit_reference.
inline std::vector<Problem> published_problems() {
  static const DecayData decay = decay_data();
  const std::vector<double> ref = decay_fit_reference(decay, {2.5, 1.0, 0.3});
  double ref_norm = 0.0;
  for (size_t i = 0; i < decay.t.size(); ++i) {
    const double r = ref[0] * std::exp(-ref[1] * decay.t[i]) + ref[2] - decay.y[i];
    ref_norm += r * r;
  }
  return {
      {"rosenbrock", 2, {-1.2f, 1.0f}, rosenbrock, {1.0, 1.0}, 0.0},
      {"bard", 15, {1.0f, 1.0f, 1.0f}, bard, {0.08241, 1.133, 2.344}, 0.09063596},
      {"kowalik-osborne",
       11,
       {0.25f, 0.39f, 0.415f, 0.39f},
       kowalik_osborne,
       {0.1928, 0.1913, 0.1231, 0.1361},
       0.01753584},
      {"decay",
       decay.t.size(),
       {2.5f, 1.0f, 0.3f},
       [](std::span<const float> x, std::span<float> f) { decay_residuals(decay, x, f); },
       ref,
       std::sqrt(ref_norm)},
  };
}

inline double norm_of(std::span<const float> v) {
  double s = 0.0;
  for (const float x : v) s += static_cast<double>(x) * x;
  return std::sqrt(s);
}

}  // namespace lsq_test
