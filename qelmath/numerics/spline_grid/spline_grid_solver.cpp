// Multilevel fit of the smoothing quadratic B-spline: the coefficients minimise the
// squared misfit to the points plus p times the thin-plate bending energy of the
// coefficient lattice, relaxed by Gauss-Seidel sweeps from a coarse lattice down to the
// frame's own, each level starting from the surface of the one before.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "numerics/spline_grid/spline_grid.h"

namespace qel::spline {

namespace {

constexpr int32_t kMostLevels = 32;
constexpr int32_t kNodeCap = 2;  // points per node of the coarsest level

// The three basis weights of local parameter t (t = 0.5 on a node).
struct Weights {
  float w[3];
};
Weights weights_of(float t) {
  const float a = 0.5f * (1.0f - t) * (1.0f - t), c = 0.5f * t * t;
  return {{a, 1.0f - a - c, c}};
}

// Node index and local parameter of a position s in node units (node k at s = k - 1).
void locate(double s, int32_t& k, float& t) {
  const double p = s + 1.5;
  k = static_cast<int32_t>(p);
  t = static_cast<float>(p - k);
}

// Class of a lattice position along one direction: 0 ring, 1 next to the ring, 2 inner.
int32_t position_class(int32_t k, int32_t n) {
  if (k == 0 || k == n + 1) return 0;
  if (k == 1 || k == n) return 1;
  return 2;
}

constexpr float kBendDiagonal[3][3] = {{4, 10, 11}, {10, 18, 19}, {11, 19, 20}};

// Coupling of the bending energy between (k, l) and (k + dk, l + dl), |dk|, |dl| <= 2.
float bend_coupling(int32_t k, int32_t l, int32_t dk, int32_t dl, int32_t nh, int32_t mh) {
  const int32_t ak = std::abs(dk), al = std::abs(dl);
  if (ak == 0 && al == 0) return kBendDiagonal[position_class(l, mh)][position_class(k, nh)];
  if ((ak == 2 && al == 0) || (ak == 0 && al == 2)) return 1;
  if (ak == 1 && al == 1) return 2;
  if (ak == 1 && al == 0) {
    const bool ring_row = l == 0 || l == mh + 1;
    const bool ring_pair = std::min(k, k + dk) == 0 || std::max(k, k + dk) == nh + 1;
    return ring_pair ? (ring_row ? -4.0f : -6.0f) : (ring_row ? -6.0f : -8.0f);
  }
  if (ak == 0 && al == 1) {
    const bool ring_col = k == 0 || k == nh + 1;
    const bool ring_pair = std::min(l, l + dl) == 0 || std::max(l, l + dl) == mh + 1;
    return ring_pair ? (ring_col ? -4.0f : -6.0f) : (ring_col ? -6.0f : -8.0f);
  }
  return 0;
}

// Normal-matrix coupling between (k, l) and (k + dk, l + dl): entry R[|dl|][|dk|] of the
// record at the lower-left of the two.
float normal_coupling(const float* normals, int32_t nh, int32_t k, int32_t l, int32_t dk,
                      int32_t dl) {
  const int32_t k0 = std::min(k, k + dk), l0 = std::min(l, l + dl);
  return normals[9 * at(nh, k0, l0) + 3 * static_cast<size_t>(std::abs(dl)) +
                 static_cast<size_t>(std::abs(dk))];
}

// Solves 0.125 c[j-1] + 0.75 c[j] + 0.125 c[j+1] = value[j] for the inner values of a
// line of n > 2 (the end values stay and are their own coefficients).
void solve_line(float* v, size_t stride, int32_t n, std::vector<double>& diag,
                std::vector<double>& rhs) {
  if (n <= 2) return;
  const int32_t inner = n - 2;
  diag.assign(static_cast<size_t>(inner), 0.0);
  rhs.assign(static_cast<size_t>(inner), 0.0);
  for (int32_t j = 0; j < inner; ++j) rhs[static_cast<size_t>(j)] = v[(j + 1) * stride];
  rhs[0] -= 0.125 * v[0];
  rhs[static_cast<size_t>(inner - 1)] -= 0.125 * v[(n - 1) * stride];
  diag[0] = 0.75;
  for (int32_t j = 1; j < inner; ++j) {
    const double m = 0.125 / diag[static_cast<size_t>(j - 1)];
    diag[static_cast<size_t>(j)] = 0.75 - m * 0.125;
    rhs[static_cast<size_t>(j)] -= m * rhs[static_cast<size_t>(j - 1)];
  }
  double next = rhs[static_cast<size_t>(inner - 1)] / diag[static_cast<size_t>(inner - 1)];
  v[(inner)*stride] = static_cast<float>(next);
  for (int32_t j = inner - 2; j >= 0; --j) {
    next = (rhs[static_cast<size_t>(j)] - 0.125 * next) / diag[static_cast<size_t>(j)];
    v[(j + 1) * stride] = static_cast<float>(next);
  }
}

// Node values of the previous level's surface at the nodes of the new lattice.
void refine_level(float* coef, float* scratch, int32_t nh_old, int32_t h_old, int32_t nh,
                  int32_t mh, int32_t h) {
  const double ratio = static_cast<double>(h) / h_old;
  for (int32_t l = 1; l <= mh; ++l)
    for (int32_t k = 1; k <= nh; ++k)
      scratch[at(nh, k, l)] =
          static_cast<float>(surface_at(coef, nh_old, (k - 1) * ratio, (l - 1) * ratio));
  for (int32_t l = 1; l <= mh; ++l)
    std::memcpy(coef + at(nh, 1, l), scratch + at(nh, 1, l), static_cast<size_t>(nh) * 4);
}

// Normal equations of one level from the points; seeds occupied nodes at the first.
// Returns the number of points used, or -1 on a read error.
int64_t accumulate_normals(PointFile& points, const SolverArrays& a, int32_t nh, int32_t mh,
                           int32_t h, bool first_level) {
  const size_t positions = static_cast<size_t>(nh + 2) * static_cast<size_t>(mh + 2);
  std::fill_n(a.rhs, positions, 0.0f);
  std::fill_n(a.normals, 9 * positions, 0.0f);
  std::fill_n(a.counts, positions, int16_t{0});
  int64_t used = 0;
  const bool ok = points.for_each([&](const FramePoint& p) {
    int32_t k = 0, l = 0;
    float tc = 0, tr = 0;
    locate(p.u / static_cast<double>(h), k, tc);
    locate(p.v / static_cast<double>(h), l, tr);
    if (k < 1 || k > nh || l < 1 || l > mh) return;
    int16_t& count = a.counts[at(nh, k, l)];
    if (count >= kNodeCap) return;
    ++used;
    if (first_level) {
      float& c = a.coef[at(nh, k, l)];
      c = (static_cast<float>(count) * c + p.z) / static_cast<float>(count + 1);
      ++count;
    }
    const Weights row = weights_of(tr), col = weights_of(tc);
    float W[3][3];
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 3; ++c) W[r][c] = row.w[r] * col.w[c];
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 3; ++c) {
        const size_t node = at(nh, k - 1 + c, l - 1 + r);
        a.rhs[node] += W[r][c] * p.z;
        float* rec = a.normals + 9 * node;
        for (int32_t dr = 0; r + dr <= 2; ++dr)
          for (int32_t dc = 0; c + dc <= 2; ++dc) rec[3 * dr + dc] += W[r][c] * W[r + dr][c + dc];
      }
  });
  return ok ? used : -1;
}

// One Gauss-Seidel sweep over every position; returns the number of changes above tol.
int64_t relaxation_sweep(const SolverArrays& a, int32_t nh, int32_t mh, float p,
                         const SolverSettings& s) {
  int64_t changes = 0;
  for (int32_t l = 0; l <= mh + 1; ++l)
    for (int32_t k = 0; k <= nh + 1; ++k) {
      float off = 0, bend = 0;
      for (int32_t dl = -2; dl <= 2; ++dl) {
        const int32_t l2 = l + dl;
        if (l2 < 0 || l2 > mh + 1) continue;
        for (int32_t dk = -2; dk <= 2; ++dk) {
          const int32_t k2 = k + dk;
          if (k2 < 0 || k2 > nh + 1 || (dk == 0 && dl == 0)) continue;
          const float c = a.coef[at(nh, k2, l2)];
          off += normal_coupling(a.normals, nh, k, l, dk, dl) * c;
          bend += bend_coupling(k, l, dk, dl, nh, mh) * c;
        }
      }
      const size_t node = at(nh, k, l);
      const float q = a.coef[node];
      const float diag = a.normals[9 * node] + p * bend_coupling(k, l, 0, 0, nh, mh);
      const float target = (a.rhs[node] - off - p * bend) / diag;
      const float delta = std::clamp(s.relax * (target - q), -s.step_max, s.step_max);
      a.coef[node] = q + delta;
      if (std::fabs(delta) > s.tol) ++changes;
    }
  return changes;
}

}  // namespace

int32_t level_nodes(int32_t n, int32_t h) {
  auto nh = static_cast<int32_t>(static_cast<double>(n - 1) / h + 1.0);
  if (1 + int64_t{nh - 1} * h < n) ++nh;
  return nh;
}

std::vector<int32_t> level_spacings(int32_t n, int32_t m) {
  int32_t levels = 1;
  for (;;) {
    const int32_t h = int32_t{1} << levels;
    if (levels == kMostLevels - 1 || level_nodes(n, h) < 10 || level_nodes(m, h) < 10) break;
    ++levels;
  }
  std::vector<int32_t> s;
  for (int32_t i = levels - 1; i >= 0; --i) s.push_back(int32_t{1} << i);
  return s;
}

void fit_start_plane(float* coef, int32_t nh, int32_t mh, int32_t h, const PlaneSums& s) {
  // Symmetric elimination of the 3 x 3 normal equations of z = a + b u + c v.
  const double n = s.n;
  const double su = static_cast<float>(s.u), sv = static_cast<float>(s.v);
  const double ubar = su / n, vbar = sv / n;
  const double suu = s.uu - ubar * su, svv = s.vv - vbar * sv;
  const double suv = static_cast<float>(s.uv - ubar * sv);
  const double suz = s.uz - ubar * s.z, svz = s.vz - vbar * s.z;
  double b = 0, c = 0;
  // Points along one line (or a single point) leave a direction undetermined: it gets
  // no slope rather than a division by zero.
  const double det = suu * svv - suv * suv;
  const double scale = std::max(suu * svv, 1e-300);
  if (std::fabs(det) > 1e-9 * scale) {
    b = (suz * svv - svz * suv) / det;
    c = (svz * suu - suz * suv) / det;
  } else if (suu > 0) {
    b = suz / suu;
  } else if (svv > 0) {
    c = svz / svv;
  }
  const double a = (s.z - b * su - c * sv) / n;
  for (int32_t l = 0; l <= mh + 1; ++l)
    for (int32_t k = 0; k <= nh + 1; ++k)
      coef[at(nh, k, l)] = static_cast<float>(a + b * static_cast<float>((k - 1) * h) +
                                              c * static_cast<float>((l - 1) * h));
}

void nodes_to_coefficients(float* coef, int32_t nh, int32_t mh) {
  std::vector<double> diag, rhs;
  const size_t stride = static_cast<size_t>(nh + 2);
  for (int32_t l = 1; l <= mh; ++l) {
    float* row = coef + at(nh, 0, l);
    solve_line(row + 1, 1, nh, diag, rhs);
    row[0] = 2 * row[1] - row[2];
    row[nh + 1] = 2 * row[nh] - row[nh - 1];
  }
  for (int32_t k = 0; k <= nh + 1; ++k) {
    float* col = coef + k;
    solve_line(col + stride, stride, mh, diag, rhs);
    col[0] = 2 * col[stride] - col[2 * stride];
    col[(mh + 1) * stride] = 2 * col[mh * stride] - col[(mh - 1) * stride];
  }
}

double surface_at(const float* coef, int32_t nh, double s, double t) {
  int32_t k = 0, l = 0;
  float tc = 0, tr = 0;
  locate(s, k, tc);
  locate(t, l, tr);
  const Weights row = weights_of(tr), col = weights_of(tc);
  double value = 0;
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 3; ++c)
      value += double{row.w[r]} * col.w[c] * coef[at(nh, k - 1 + c, l - 1 + r)];
  return value;
}

bool fit_surface(PointFile& points, const PlaneSums& sums, int32_t n, int32_t m,
                 const SolverSettings& settings, const SolverArrays& a) {
  const std::vector<int32_t> spacings = level_spacings(n, m);
  int32_t nh_old = 0, h_old = 0;
  for (size_t level = 0; level < spacings.size(); ++level) {
    const int32_t h = spacings[level];
    const int32_t nh = level_nodes(n, h), mh = level_nodes(m, h);
    if (level == 0)
      fit_start_plane(a.coef, nh, mh, h, sums);
    else
      refine_level(a.coef, a.normals, nh_old, h_old, nh, mh, h);
    nodes_to_coefficients(a.coef, nh, mh);
    const int64_t used = accumulate_normals(points, a, nh, mh, h, level == 0);
    if (used < 0) return false;
    const float p =
        settings.smooth * std::max(1.0f / static_cast<float>(std::max<int64_t>(used, 1)), 0.01f);
    for (int32_t sweep = 1; sweep <= settings.max_sweeps; ++sweep)
      if (relaxation_sweep(a, nh, mh, p, settings) == 0) break;
    nh_old = nh, h_old = h;
  }
  return true;
}

}  // namespace qel::spline
