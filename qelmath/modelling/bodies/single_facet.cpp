#include "modelling/bodies/single_facet.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/cross_product.h"

namespace qel::bodies {
namespace {

constexpr double kNegligiblePole = static_cast<double>(1e-6F);
constexpr double kNearEdgeRatio = static_cast<double>(0.1F);
constexpr double kLevelEdge = static_cast<double>(0.1F);
constexpr int kCornerPasses = 10;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  const CrossProduct c = cross_product(a[0], a[1], a[2], b[0], b[1], b[2]);
  return {c.c1, c.c2, c.c3};
}
double norm(const Vec3& a) { return std::sqrt(dot(a, a)); }
Vec3 unit_or_zero(const Vec3& a, double& length) {
  length = norm(a);
  if (length == 0.0) return a;
  return {a[0] / length, a[1] / length, a[2] / length};
}

// Column c (0-based) of point i in a column-major (n, columns) array.
template <typename Real>
Real& cell(Real* a, int32_t n, int32_t i, int c) {
  return a[static_cast<size_t>(i) + static_cast<size_t>(n) * c];
}

// The face vector G at the point q for the corner-given face, with the solid angle from
// the corner angles and the edge terms of the older near-edge rule. The point moves as
// the rule says; false asks for another pass.
struct CornerPass {
  Vec3 g{};
  double dp = 0.0;
};
bool corner_pass(const CornerFace& f, const Vec3& n, int count, Vec3& q, CornerPass& out) {
  const int32_t nc = f.ncorn;
  auto corner = [&](int32_t k) { return Vec3{f.cn[k], f.ce[k], f.cd[k]}; };
  auto from_point = [&](int32_t k) {
    const Vec3 c = corner(k);
    return Vec3{c[0] - q[0], c[1] - q[1], c[2] - q[2]};
  };
  const double dp = (f.cn[0] - q[0]) * n[0] + (f.ce[0] - q[1]) * n[1] + (f.cd[0] - q[2]) * n[2];
  double omega = 0.0;
  if (dp != 0.0) {
    // r[nc] is the closing corner, so the angles run over corners 2..n, then corner 1.
    std::vector<Vec3> r(static_cast<size_t>(nc) + 1);
    for (int32_t k = 0; k <= nc; ++k) r[k] = from_point(k);
    double s = 0.0;
    for (int32_t k = 0; k + 1 < nc; ++k) s += facet_vertex_angle(r[k], r[k + 1], r[k + 2], n).angle;
    s += facet_vertex_angle(r[nc - 1], r[0], r[1], n).angle;
    const double e = dp < 0.0 ? -1.0 : 1.0;
    omega = -e * (s - (nc - 2) * std::numbers::pi);
  }

  Vec3 p = {0, 0, 0};
  for (int32_t k = 0; k < nc; ++k) {
    Vec3 a = from_point(k);
    const Vec3 b = from_point(k + 1);
    const double r1 = norm(a), r2 = norm(b);
    const double c = norm(cross(a, b));
    if (std::sqrt(c * c / (r1 * r2)) < kNearEdgeRatio) {
      if (std::fabs(f.cd[k + 1] - f.cd[k]) < kLevelEdge) {
        q[0] += count * (f.ce[k + 1] - f.ce[k]) / 10.0;
        q[1] += count * (f.cn[k + 1] - f.cn[k]) / 10.0;
      }
      q[2] -= 1.0;
      if (count < kCornerPasses) return false;
      // After the last pass the nearer corner's vector carries the edge term.
      if (r1 > r2) a = b;
    }
    const Vec3 w = {f.wkn[k], f.wke[k], f.wkd[k]};
    const double lsq = dot(w, w), len = std::sqrt(lsq);
    double bb = 2.0 * dot(a, w);
    double t = (bb / len) * 0.5;
    double sign = 1.0;
    if (r1 + t == 0.0) {
      bb = -bb;
      t = -t;
      sign = -1.0;
    }
    const double integral =
        r1 + t == 0.0 ? 0.0 : std::log((std::sqrt(lsq + r1 * r1 + bb) + len + t) / (r1 + t)) / len;
    for (int i = 0; i < 3; ++i) p[i] += sign * integral * w[i];
  }
  const Vec3 pxn = cross(p, n);
  out.g = {omega * n[0] + pxn[0], omega * n[1] + pxn[1], omega * n[2] + pxn[2]};
  out.dp = dp;
  return true;
}

// The normal and the results of one table face, in the precision of its arrays.
template <typename Real>
std::optional<int32_t> table_face(const TableFace& tf, const Real* vert, const Real* obs,
                                  Real* out) {
  if (tf.ncorn > kMaxFacetCorners) return kSingleFacetTooManyCorners;
  Facet f;
  f.n = tf.ncorn > 0 ? tf.ncorn : 0;
  double x1 = 0, y1 = 0, z1 = 0;
  for (int k = 0; k < f.n; ++k) {
    const int64_t v =
        int64_t{tf.faces[static_cast<size_t>(tf.iface - 1) * tf.ncorn + k]} + tf.ioff - 1;
    const double x = vert[3 * v], y = vert[3 * v + 1], z = vert[3 * v + 2];
    if (k == 0) x1 = x, y1 = y, z1 = z;
    f.p[k] = {y - y1, x - x1, -(z - z1)};
  }
  if (f.n < 3 || !prepare_facet(f)) return std::nullopt;
  const Vec3& n = f.normal;
  double sigma = 1.0;
  if (tf.smag != 0.0F) {
    sigma = static_cast<double>(tf.smag) *
            (static_cast<double>(tf.un) * n[0] + static_cast<double>(tf.ue) * n[1] +
             static_cast<double>(tf.ud) * n[2]);
    if (std::fabs(sigma) < kNegligiblePole && tf.dens == 0.0F) return std::nullopt;
  } else if (tf.dens == 0.0F) {
    return std::nullopt;
  }
  constexpr double kUnitShift = 1.0;
  const double rho = tf.dens;
  for (int32_t i = 0; i < tf.nobs; ++i) {
    const Vec3 q0 = {cell(obs, tf.nobs, i, 1) - y1, cell(obs, tf.nobs, i, 0) - x1,
                     z1 - cell(obs, tf.nobs, i, 2)};
    const FacetTerms t = facet_terms(f, q0, sigma, rho, kUnitShift);
    auto add = [&](int c, double v) {
      Real& o = cell(out, tf.nobs, i, c);
      o = static_cast<Real>(static_cast<double>(o) + v);
    };
    if (tf.smag != 0.0F) add(0, tf.dn * t.h[0] + tf.de * t.h[1] + tf.dd * t.h[2]);
    if (tf.dens != 0.0F) add(1, -t.g);
    add(2, t.h[1]);
    add(3, t.h[0]);
    add(4, -t.h[2]);
  }
  return 0;
}

}  // namespace

VertexAngle facet_vertex_angle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& n) {
  const double d = dot(n, a);
  if (d == 0.0) return {};
  Vec3 u{}, v{};
  if (d > 0.0) {
    u = a;
    v = c;
  } else if (d < 0.0) {
    u = c;
    v = a;
  }
  double l1 = 0.0, l2 = 0.0;
  const Vec3 m1 = unit_or_zero(cross(b, v), l1);
  if (l1 == 0.0) return {};
  const Vec3 m2 = unit_or_zero(cross(b, u), l2);
  if (l2 == 0.0) return {};
  const double q = dot(m1, m2);
  if (std::fabs(q) >= 1.0) return {};
  const double theta = std::acos(q);
  if (dot(u, m1) < 0.0) return {(std::numbers::pi + std::numbers::pi) - theta, -1.0};
  return {theta, 1.0};
}

void corner_facet_response(const CornerFace& f) {
  const int32_t nc = f.ncorn;
  if (nc < 1) return;
  f.cn[nc] = f.cn[0];
  f.ce[nc] = f.ce[0];
  f.cd[nc] = f.cd[0];
  for (int32_t k = 0; k < nc; ++k) {
    f.wkn[k] = f.cn[k + 1] - f.cn[k];
    f.wke[k] = f.ce[k + 1] - f.ce[k];
    f.wkd[k] = f.cd[k + 1] - f.cd[k];
  }
  Vec3 sum = {0, 0, 0};
  for (int32_t k = 1; k + 1 < nc; ++k) {
    const Vec3 c = cross({f.cn[k] - f.cn[0], f.ce[k] - f.ce[0], f.cd[k] - f.cd[0]},
                         {f.cn[k + 1] - f.cn[0], f.ce[k + 1] - f.ce[0], f.cd[k + 1] - f.cd[0]});
    for (int i = 0; i < 3; ++i) sum[i] += c[i];
  }
  double length = 0.0;
  const Vec3 n = unit_or_zero(sum, length);
  if (length == 0.0) return;
  double sigma = 0.0;
  if (f.lmag) {
    sigma = static_cast<double>(f.mn) * n[0] + static_cast<double>(f.me) * n[1] +
            static_cast<double>(f.md) * n[2];
    if (std::fabs(sigma) < kNegligiblePole && !f.lgrav) return;
  }
  for (int32_t i = 0; i < f.nobs; ++i) {
    Vec3 q = {cell(f.obs, f.nobs, i, 1) - cell(f.obs, f.nobs, 0, 1),
              cell(f.obs, f.nobs, i, 0) - cell(f.obs, f.nobs, 0, 0),
              cell(f.obs, f.nobs, 0, 2) - cell(f.obs, f.nobs, i, 2)};
    CornerPass pass;
    for (int count = 1; !corner_pass(f, n, count, q, pass); ++count) {
    }
    const Vec3& g = pass.g;
    if (f.lmag) {
      const Vec3 h = {sigma * g[0], sigma * g[1], sigma * g[2]};
      cell(f.out, f.nobs, i, 0) += f.dn * h[0] + f.de * h[1] + f.dd * h[2];
      cell(f.out, f.nobs, i, 2) += h[1];
      cell(f.out, f.nobs, i, 3) += h[0];
      cell(f.out, f.nobs, i, 4) -= h[2];
    }
    if (f.lgrav && pass.dp != 0.0) cell(f.out, f.nobs, i, 1) -= pass.dp * g[2];
  }
}

std::optional<int32_t> table_facet_response(const TableFace& face, const double* vert,
                                            const double* obs, double* out) {
  return table_face(face, vert, obs, out);
}

std::optional<int32_t> table_facet_response(const TableFace& face, const float* vert,
                                            const float* obs, float* out) {
  return table_face(face, vert, obs, out);
}

}  // namespace qel::bodies
