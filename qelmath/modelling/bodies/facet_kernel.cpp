#include "modelling/bodies/facet_kernel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "modelling/bodies/facet_trace.h"
#include "numerics/cross_product.h"

namespace qel::bodies {

namespace {

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double norm(const Vec3& a) { return std::sqrt(dot(a, a)); }
Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
CrossProduct cross(const Vec3& a, const Vec3& b) {
  return cross_product(a[0], a[1], a[2], b[0], b[1], b[2]);
}

// Pass `cl_loop` of the face term at the point q. An edge line too close to q moves q
// along the normal by cl_loop * shift_unit; before the last pass that abandons the pass
// (false), from then on the pass goes on with the vectors it formed, the move still
// counting.
bool evaluate(const Facet& f, Vec3& q, double sigma, double rho, int cl_loop, double shift_unit,
              FacetTerms& out, FacetTrace* trace) {
  const bool may_abandon = cl_loop < kMaxShiftPasses;
  const double step = cl_loop * shift_unit;
  std::array<Vec3, kMaxFacetCorners + 1> r{};
  std::array<double, kMaxFacetCorners + 1> rl{};
  for (int k = 0; k < f.n; ++k) {
    r[k] = sub(f.p[k], q);
    rl[k] = norm(r[k]);
  }
  r[f.n] = r[0];
  rl[f.n] = rl[0];
  const Vec3& n = f.normal;
  const double dp = dot(r[0], n);
  const int fsign = dp < 0.0 ? -1 : 1;
  double w = 0.0;
  for (int k = 0; k + 2 < f.n; ++k) w += triangle_solid_angle(r[0], r[k + 1], r[k + 2], fsign);
  const double omega = -fsign * std::abs(w);
  if (trace != nullptr)
    trace->pass({r[0], r[1], r[2]}, cl_loop, rl[0], shift_unit, dp, fsign, w, omega);

  Vec3 p = {0, 0, 0};
  for (int k = 0; k < f.n; ++k) {
    const double cross_length = cross(r[k], r[k + 1]).length;
    if (trace != nullptr) trace->edge(k + 1, r[k], rl[k], r[k + 1], rl[k + 1], cross_length);
    if (rl[k] * rl[k + 1] * cross_length < kNearEdge) {
      for (int c = 0; c < 3; ++c) q[c] += step * n[c];
      if (trace != nullptr) trace->shift(q);
      if (may_abandon) return false;
    }
    const double b = 2.0 * dot(f.e[k], r[k]);
    const double t = (b / f.len[k]) * 0.5;
    double integral = 0.0;
    if (rl[k] + t != 0.0) {
      integral = std::log((std::sqrt(f.lsq[k] + b + rl[k] * rl[k]) + f.len[k] + t) / (t + rl[k])) /
                 f.len[k];
    } else {
      integral = std::log(std::abs(f.len[k] - rl[k]) / rl[k]) / f.len[k];
    }
    for (int c = 0; c < 3; ++c) p[c] += integral * f.e[k][c];
    if (trace != nullptr) trace->edge_term(b, rl[k], integral, p);
  }

  const Vec3 g = {omega * n[0] + p[1] * n[2] - p[2] * n[1],
                  omega * n[1] + p[2] * n[0] - p[0] * n[2],
                  omega * n[2] + p[0] * n[1] - p[1] * n[0]};
  out.h = {sigma * g[0], sigma * g[1], sigma * g[2]};
  out.g = dp == 0.0 ? 0.0 : kFacetGravity * rho * dp * g[2];
  out.t = {n[0] * g[0], n[0] * g[1], n[0] * g[2], n[1] * g[1], n[1] * g[2], n[2] * g[2]};
  return true;
}

FacetTerms extrapolated(const FacetTerms& kept, const FacetTerms& now) {
  FacetTerms out;
  for (int c = 0; c < 3; ++c) out.h[c] = 2.0 * kept.h[c] - now.h[c];
  out.g = 2.0 * kept.g - now.g;
  for (int c = 0; c < 6; ++c) out.t[c] = 2.0 * kept.t[c] - now.t[c];
  return out;
}

}  // namespace

double triangle_solid_angle(const Vec3& a, const Vec3& b, const Vec3& c, int isign) {
  const double la = norm(a), lb = norm(b), lc = norm(c);
  const CrossProduct bc = cross(b, c);
  const double num = a[0] * bc.c1 + a[1] * bc.c2 + a[2] * bc.c3;
  double den = la * lb * lc + dot(a, b) * lc + dot(a, c) * lb + dot(b, c) * la;
  if (den == 0.0) den = kZeroDenominator;
  return 2.0 * isign * std::atan2(num, den);
}

bool prepare_facet(Facet& f) {
  f.p[f.n] = f.p[0];
  for (int k = 0; k < f.n; ++k) {
    f.e[k] = sub(f.p[k + 1], f.p[k]);
    f.lsq[k] = dot(f.e[k], f.e[k]);
    f.len[k] = std::sqrt(f.lsq[k]);
  }
  Vec3 sum = {0, 0, 0};
  for (int k = 1; k + 1 < f.n; ++k) {
    const CrossProduct c = cross(sub(f.p[k], f.p[0]), sub(f.p[k + 1], f.p[0]));
    sum[0] += c.c1;
    sum[1] += c.c2;
    sum[2] += c.c3;
  }
  f.normal_sum = sum;
  const double l = norm(sum);
  if (l == 0.0) return false;
  f.normal = {sum[0] / l, sum[1] / l, sum[2] / l};
  return true;
}

double facet_shift_unit(const Facet& f, const Vec3& q0) {
  return std::max({norm(sub(f.p[0], q0)), f.len[0], f.len[1]}) / 1000.0;
}

FacetTerms facet_terms(const Facet& f, const Vec3& q0, double sigma, double rho, double shift_unit,
                       FacetPassLog* log, FacetTrace* trace) {
  Vec3 q = q0;
  std::optional<FacetTerms> kept;
  for (int cl_loop = 1;; ++cl_loop) {
    FacetTerms now;
    if (!evaluate(f, q, sigma, rho, cl_loop, shift_unit, now, trace)) continue;
    if (cl_loop == 1) {
      if (log != nullptr) *log = {cl_loop, false};
      return now;
    }
    if (!kept) {
      // Computed at a moved point: keep it and compute once more twice as far out.
      kept = now;
      for (int c = 0; c < 3; ++c) q[c] = q0[c] + 2.0 * (q[c] - q0[c]);
      if (trace != nullptr) trace->extrapolate(q);
      continue;
    }
    if (log != nullptr) *log = {cl_loop, true};
    return extrapolated(*kept, now);
  }
}

}  // namespace qel::bodies
