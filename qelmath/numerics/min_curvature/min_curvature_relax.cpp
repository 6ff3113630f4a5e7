// Minimum-curvature relaxation: Gauss-Seidel sweeps in row order over the biharmonic
// equations (reduced near the edges, data equations next to off-node data) with an
// over-relaxation factor adapted to the progress of the error.
#include <algorithm>
#include <cmath>

#include "numerics/min_curvature/min_curvature.h"

namespace qel::minc {

namespace {

// Divisors of the equations as the single-precision factors the method uses.
constexpr float kHalf = 0.5f;
constexpr float kSixth = 0.16666667f;
constexpr float kSeventh = 0.14285713f;
constexpr float kEighteenth = 0.055555556f;
constexpr float kNineteenth = 0.05263158f;
constexpr float kTwentieth = 0.05f;

// Place of a node along one axis: 0 on the edge, 1 next to it, 2 inside; `in` is the
// direction towards the inside.
struct Axis {
  int32_t place;
  int32_t in;
};
Axis axis(int32_t i, int32_t n) {
  if (i == 1) return {0, 1};
  if (i == n) return {0, -1};
  if (i == 2) return {1, 1};
  if (i == n - 1) return {1, -1};
  return {2, 1};
}

// The value the equation of an edge node asks for. Each reduced equation is written
// once with the inward (A, B) and outward directions; the mirrored nodes use the same
// terms in the same order.
float edge_target(const float* g, int32_t nx, Axis ax, Axis ay) {
  const auto G = [&](int32_t a, int32_t b) { return g[b * nx + a]; };
  const int32_t sx = ax.in, sy = ay.in;
  switch (ax.place * 3 + ay.place) {
    case 0:  // corner
      return (2.0f * (G(sx, 0) + G(0, sy)) - G(2 * sx, 0) - G(0, 2 * sy)) * kHalf;
    case 3:  // one in along x, on the y edge
      return (4.0f * (G(sx, 0) + G(0, sy)) + 2.0f * G(-sx, 0) - G(2 * sx, 0) - G(-sx, sy) -
              G(sx, sy) - G(0, 2 * sy)) *
             kSixth;
    case 1:  // on the x edge, one in along y
      return (4.0f * (G(sx, 0) + G(0, sy)) + 2.0f * G(0, -sy) - G(sx, -sy) - G(2 * sx, 0) -
              G(sx, sy) - G(0, 2 * sy)) *
             kSixth;
    case 6:  // inside along x, on the y edge
      return (4.0f * (G(-1, 0) + G(1, 0) + G(0, sy)) - G(-2, 0) - G(2, 0) - G(-1, sy) - G(1, sy) -
              G(0, 2 * sy)) *
             kSeventh;
    case 2:  // on the x edge, inside along y
      return (4.0f * (G(0, 1) + G(0, -1) + G(sx, 0)) - G(0, 2) - G(0, -2) - G(sx, 1) - G(sx, -1) -
              G(2 * sx, 0)) *
             kSeventh;
    case 4:  // one in along both
      return (8.0f * (G(sx, 0) + G(0, sy)) + 4.0f * (G(-sx, 0) + G(0, -sy)) - 2.0f * G(sx, sy) -
              G(-sx, sy) - G(sx, -sy) - G(2 * sx, 0) - G(0, 2 * sy)) *
             kEighteenth;
    case 7:  // inside along x, one in along y
      return (8.0f * (G(-1, 0) + G(1, 0) + G(0, sy)) + 4.0f * G(0, -sy) -
              2.0f * (G(-1, sy) + G(1, sy)) - G(-1, -sy) - G(1, -sy) - G(-2, 0) - G(2, 0) -
              G(0, 2 * sy)) *
             kNineteenth;
    default:  // 5: one in along x, inside along y
      return (8.0f * (G(sx, 0) + G(0, 1) + G(0, -1)) + 4.0f * G(-sx, 0) -
              2.0f * (G(sx, 1) + G(sx, -1)) - G(-sx, 1) - G(-sx, -1) - G(2 * sx, 0) - G(0, 2) -
              G(0, -2)) *
             kNineteenth;
  }
}

float interior_target(const float* g, int32_t nx, int32_t flag, const float* r) {
  const float E = g[1], W = g[-1], N = g[nx], S = g[-nx];
  const float NE = g[nx + 1], NW = g[nx - 1], SE = g[-nx + 1], SW = g[-nx - 1];
  const float EE = g[2], WW = g[-2], NN = g[2 * nx], SS = g[-2 * nx];
  if (flag < 1 || flag > 4)
    return (8.0f * (E + W + N + S) - 2.0f * (NE + NW + SE + SW) - (EE + WW + NN + SS)) * kTwentieth;
  float tq;
  switch (flag) {
    case 1:
      tq = r[0] * SE + r[1] * S + r[2] * W + r[3] * NW;
      break;
    case 2:
      tq = r[0] * SW + r[1] * S + r[2] * E + r[3] * NE;
      break;
    case 3:
      tq = r[0] * NW + r[1] * N + r[2] * E + r[3] * SE;
      break;
    default:
      tq = r[0] * NE + r[1] * N + r[2] * W + r[3] * SW;
      break;
  }
  return r[5] *
         ((E + W + N + S) - (NE + NW + SE + SW) * 0.5f - (EE + WW + NN + SS) * 0.25f + r[4] + tq);
}

// One sweep; returns the tracked change of largest magnitude.
float sweep(int32_t nx, int32_t ny, float* grid, const int32_t* flags, const float* records,
            float omega) {
  float delta = 0.0f;
  for (int32_t j = 1; j <= ny; ++j) {
    const Axis ay = axis(j, ny);
    for (int32_t i = 1; i <= nx; ++i) {
      const size_t k =
          static_cast<size_t>(j - 1) * static_cast<size_t>(nx) + static_cast<size_t>(i - 1);
      if (flags[k] == -1) continue;
      const Axis ax = axis(i, nx);
      float* g = grid + k;
      if (ax.place == 2 && ay.place == 2) {
        const float change = omega * (interior_target(g, nx, flags[k], records + 6 * k) - *g);
        *g += change;
        const float mag = std::fabs(change);
        if (mag >= std::fabs(delta) && mag < 1.0e8f) delta = change;
      } else {
        *g += omega * (edge_target(g, nx, ax, ay) - *g);
      }
    }
  }
  return delta;
}

}  // namespace

RelaxControl::RelaxControl(float tolerance, int32_t max_sweeps)
    : tolerance_(std::fabs(tolerance)),
      max_sweeps_(max_sweeps),
      window_(stall_window(max_sweeps)) {}

bool RelaxControl::after_sweep(float delta, RelaxRun& run) {
  if (sweeps_ == 0) run.initial_error = std::fabs(delta / omega_);
  ++sweeps_;
  if (delta == 0.0f) return false;
  const float mag = std::fabs(delta);
  if (mag >= best_) {
    if (mag > 1.5f * best_) {
      code_ = kRelaxDiverging;
      return false;
    }
    if (sweeps_ - best_sweep_ > window_) {
      code_ = kRelaxStalled;
      return false;
    }
  } else {
    best_ = mag;
    best_sweep_ = sweeps_;
  }
  run.final_error = std::fabs(delta / omega_);
  if (run.final_error <= tolerance_ && sweeps_ >= 5) return false;
  const float ratio = run.final_error / previous_;
  previous_ = run.final_error;
  if (ratio <= 1.0f) {
    if (ratio >= 0.8f && omega_ < 1.6f) omega_ += 0.1f;
  } else if (rises_ == 1) {
    omega_ = std::max(1.0f, omega_ - 0.1f * std::trunc(10.0f * ratio - 9.11f));
    rises_ = 0;
  } else {
    ++rises_;
  }
  return true;
}

void RelaxControl::finish(RelaxRun& run) const {
  run.code = code_;
  run.sweeps = sweeps_;
  run.omega = omega_;
}

void relax_min_curvature(int32_t nx, int32_t ny, float* grid, const int32_t* flags,
                         const float* records, float tolerance, int32_t max_sweeps, RelaxRun& run) {
  if (nx < 5 || ny < 5) return;
  RelaxControl control(tolerance, max_sweeps);
  run.initial_error = 0.0f;
  while (control.may_sweep()) {
    const float delta = sweep(nx, ny, grid, flags, records, control.omega());
    if (!control.after_sweep(delta, run)) break;
  }
  control.finish(run);
}

}  // namespace qel::minc
