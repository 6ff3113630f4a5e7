// Minimum-curvature relaxation: Gauss-Seidel sweeps in row order over the biharmonic
// equations (reduced near the edges, data equations next to off-node data) with an
// over-relaxation factor adapted to the progress of the error.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/vector_lanes.h"
#include "common/work_memory.h"

#include "numerics/min_curvature/min_curvature.h"

// The thread checker's build has one plain sweep: the clones' resolver runs while the
// program is loaded, before the checker's runtime is up, and its checked code crashes there.
#if defined(__SANITIZE_THREAD__)
#define SWEEP_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SWEEP_CLONES
#endif
#endif
#ifndef SWEEP_CLONES
#define SWEEP_CLONES __attribute__((target_clones("avx2", "default")))
#endif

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

// The nodes around one node, G(a, b) the one a columns east and b rows north of it, in
// a grid stored row after row.
struct RowMajor {
  const float* g;
  int32_t nx;
  float operator()(int32_t a, int32_t b) const { return g[b * nx + a]; }
};

// The value the equation of an edge node asks for. Each reduced equation is written
// once with the inward (A, B) and outward directions; the mirrored nodes use the same
// terms in the same order.
template <typename Cells>
float edge_target(const Cells& G, Axis ax, Axis ay) {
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

template <typename Cells>
float interior_target(const Cells& G, int32_t flag, const float* r) {
  const float E = G(1, 0), W = G(-1, 0), N = G(0, 1), S = G(0, -1);
  const float NE = G(1, 1), NW = G(-1, 1), SE = G(1, -1), SW = G(-1, -1);
  const float EE = G(2, 0), WW = G(-2, 0), NN = G(0, 2), SS = G(0, -2);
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

// The change of a node goes into the tracked largest magnitude when it is below 1.0E8
// (a NaN never is).
inline float tracked(float best, float change) {
  const float mag = std::fabs(change);
  return mag < 1.0e8f && mag > best ? mag : best;
}

// Relaxes node (i, j), 1-based, whose neighbours G gives; tracks the change of inside
// nodes.
template <typename Cells>
void relax_node(const Cells& G, float& z, int32_t flag, const float* record, float omega, int32_t i,
                int32_t j, int32_t nx, int32_t ny, float& best) {
  if (flag == -1) return;
  const Axis ax = axis(i, nx), ay = axis(j, ny);
  if (ax.place == 2 && ay.place == 2) {
    const float change = omega * (interior_target(G, flag, record) - z);
    z += change;
    best = tracked(best, change);
  } else {
    z += omega * (edge_target(G, ax, ay) - z);
  }
}

// One sweep node by node in row order, the order that defines the result.
float sweep_in_row_order(int32_t nx, int32_t ny, float* grid, const int32_t* flags,
                         const float* records, float omega) {
  float best = 0.0f;
  for (int32_t j = 1; j <= ny; ++j)
    for (int32_t i = 1; i <= nx; ++i) {
      const size_t k =
          static_cast<size_t>(j - 1) * static_cast<size_t>(nx) + static_cast<size_t>(i - 1);
      relax_node(RowMajor{grid + k, nx}, grid[k], flags[k], records + 6 * k, omega, i, j, nx, ny,
                 best);
    }
  return best;
}

// The grid of one relaxation in bands of four rows, the rows interleaved and each two
// nodes behind the one before it: in band b (rows 4b+1 to 4b+4) vector v holds in lane q
// node (v - 2q, 4b+1+q). A sweep goes through each band's vectors in order, all lanes at
// once. Every node then sees the same neighbours, updated or not, as in the sweep node
// by node in row order (its stencil reaches two nodes along its row and one along the
// rows beside it, and the rows it reads above are two nodes behind, those below two
// ahead), and the single-precision operations of each lane are those of that sweep, so
// the grid is the same bit for bit. The inside nodes of a vector are relaxed at once;
// edge nodes (two rows or columns from an edge) one by one.
class BandedGrid {
 public:
  static constexpr int32_t kLanes = 4;
  // Entries of a block of data coefficients: six vectors of a lane each.
  static constexpr size_t kBlock = 6 * kLanes;
  // Vectors of padding before the first of each band: the stencil reaches four back.
  static constexpr int32_t kPad = 4;

  // False when the storage cannot be had.
  bool make(int32_t nx, int32_t ny, const float* grid, const int32_t* flags, const float* records) {
    nx_ = nx;
    ny_ = ny;
    bands_ = (ny + kLanes - 1) / kLanes;
    // v from -kPad to nx + 6 + kPad, and a band of padding below and above: the vectors
    // at the ends of the rows read theirs as the others do.
    width_ = nx + 2 * (kLanes - 1) + 1 + 2 * kPad;
    const size_t vectors = static_cast<size_t>(bands_ + 2) * static_cast<size_t>(width_);
    z_ = try_alloc_work<float>(vectors * kLanes);
    kind_ = try_alloc_work<int8_t>(vectors * kLanes);
    block_ = try_alloc_work<int32_t>(vectors);
    if (!z_ || !kind_ || !block_) return false;
    row_start_.assign(static_cast<size_t>(ny) + 1, 0);
    for (int32_t j = 1; j <= ny; ++j)
      row_start_[static_cast<size_t>(j)] = static_cast<int64_t>(place(0, j));
    // The kinds the inside equations tell apart: -1 fixed, 1 to 4 a data equation, 0 the
    // free one. Each vector with a data node gets a block of coefficients; the others
    // read block 0, all zeros.
    int32_t blocks = 1;
    for (int32_t j = 1; j <= ny; ++j)
      for (int32_t i = 1; i <= nx; ++i) {
        const int32_t flag = flags[row_major(i, j)];
        const size_t at = place(i, j);
        z_[at] = grid[row_major(i, j)];
        kind_[at] = static_cast<int8_t>(flag == -1 ? -1 : is_data(flag) ? flag : 0);
        if (is_data(flag) && inside(i, j) && block_[at / kLanes] == 0)
          block_[at / kLanes] = blocks++;
      }
    coefficients_ = try_alloc_work<float>(static_cast<size_t>(blocks) * kBlock);
    if (!coefficients_) return false;
    for (int32_t j = 3; j <= ny - 2; ++j)
      for (int32_t i = 3; i <= nx - 2; ++i) {
        const size_t k = row_major(i, j), at = place(i, j);
        if (!is_data(flags[k])) continue;
        float* c =
            coefficients_.get() + static_cast<size_t>(block_[at / kLanes]) * kBlock + lane(j);
        for (size_t r = 0; r < 6; ++r) c[r * kLanes] = records[6 * k + r];
      }
    return true;
  }

  void copy_to(float* grid) const {
    for (int32_t j = 1; j <= ny_; ++j)
      for (int32_t i = 1; i <= nx_; ++i) grid[row_major(i, j)] = z_[place(i, j)];
  }

  // One sweep; returns the largest magnitude of the tracked changes. flags and records
  // are the relaxation's own, for the edge nodes. Made for processors with and without
  // AVX2 (one blend instead of three operations per choice), with the same results.
  SWEEP_CLONES float sweep(const int32_t* flags, const float* records, float omega) {
    using namespace lanes;
    float best[kLanes] = {};
    f32x4 most = splat<f32x4>(0.0f);
    const f32x4 w = splat<f32x4>(omega);
    const int32_t last = nx_ + 2 * (kLanes - 1);
    for (int32_t b = 0; b < bands_; ++b) {
      const int32_t j0 = kLanes * b + 1;
      // The vectors whose lanes are all inside nodes (columns 3 to nx - 2, rows 3 to
      // ny - 2) and those with other nodes too.
      const bool inside_band = j0 >= 3 && j0 + kLanes - 1 <= ny_ - 2;
      const int32_t first_inside = inside_band ? 3 + 2 * (kLanes - 1) : last + 1;
      const int32_t last_inside = inside_band ? nx_ - 2 : last;
      int32_t v = 1;
      for (; v < first_inside && v <= last; ++v)
        most = mixed_vector(b, v, flags, records, w, most, best);
      for (; v <= last_inside; ++v) most = inside_vector<true>(b, v, w, most, i32x4{});
      for (; v <= last; ++v) most = mixed_vector(b, v, flags, records, w, most, best);
    }
    float delta = 0.0f;
    for (int32_t q = 0; q < kLanes; ++q) delta = std::max({delta, best[q], most[q]});
    return delta;
  }

 private:
  // The nodes around node (i, j) in the bands.
  struct Cells {
    const float* z;
    const int64_t* row_start;
    int32_t i, j;
    float operator()(int32_t a, int32_t b) const {
      return z[row_start[j + b] + int64_t{kLanes} * (i + a)];
    }
  };

  static bool is_data(int32_t flag) { return static_cast<uint32_t>(flag - 1) < 4u; }
  bool inside(int32_t i, int32_t j) const {
    return i >= 3 && i <= nx_ - 2 && j >= 3 && j <= ny_ - 2;
  }
  static size_t lane(int32_t j) { return static_cast<size_t>((j - 1) % kLanes); }
  size_t row_major(int32_t i, int32_t j) const {
    return static_cast<size_t>(j - 1) * static_cast<size_t>(nx_) + static_cast<size_t>(i - 1);
  }
  // Vector v of band b (either may be one of the padding's).
  size_t vector_index(int32_t b, int32_t v) const {
    return static_cast<size_t>(b + 1) * static_cast<size_t>(width_) + static_cast<size_t>(v + kPad);
  }
  // Place of node (i, j): band, vector, lane.
  size_t place(int32_t i, int32_t j) const {
    const int32_t q = static_cast<int32_t>(lane(j));
    return vector_index((j - 1) / kLanes, i + 2 * q) * kLanes + static_cast<size_t>(q);
  }

  // A vector with edge nodes, or places outside the grid, among its lanes: the inside
  // nodes at once, the edge nodes one by one (the lanes of one vector do not read each
  // other).
  [[gnu::noinline]] lanes::f32x4 mixed_vector(int32_t b, int32_t v, const int32_t* flags,
                                              const float* records, lanes::f32x4 omega,
                                              lanes::f32x4 most, float* best) {
    lanes::i32x4 inside_lanes{};
    for (int32_t q = 0; q < kLanes; ++q)
      inside_lanes[q] = inside(v - 2 * q, kLanes * b + 1 + q) ? -1 : 0;
    most = inside_vector<false>(b, v, omega, most, inside_lanes);
    for (int32_t q = 0; q < kLanes; ++q) {
      const int32_t i = v - 2 * q, j = kLanes * b + 1 + q;
      if (i < 1 || i > nx_ || j > ny_ || inside_lanes[q] != 0) continue;
      const size_t k = row_major(i, j);
      relax_node(Cells{z_.get(), row_start_.data(), i, j}, z_[place(i, j)], flags[k],
                 records + 6 * k, omega[0], i, j, nx_, ny_, best[q]);
    }
    return most;
  }

  // The four inside nodes of vector v of band b at once, with the operations of
  // `interior_target` in its order; both equations are computed and each lane keeps its
  // flag's. Returns `most` raised by the tracked changes.
  // Only the lanes of `lanes_kept` change unless `all` (every lane inside).
  template <bool all>
  [[gnu::always_inline]] lanes::f32x4 inside_vector(int32_t b, int32_t v, lanes::f32x4 omega,
                                                    lanes::f32x4 most, lanes::i32x4 lanes_kept) {
    using namespace lanes;
    const size_t vector = vector_index(b, v);
    const size_t step = static_cast<size_t>(width_) * kLanes;  // from one band to the next
    float* c = z_.get() + vector * kLanes;
    const float* below = c - step;
    const float* above = c + step;
    const auto at = [](const float* p, int32_t d) { return load<f32x4>(p + kLanes * d); };
    // Lane q's neighbour in the row above is lane q + 1 two vectors on (the top lane's
    // is the next band's bottom lane); in the row below, lane q - 1 two vectors back.
    const auto up = [&](int32_t d, int32_t d_next) {
      return __builtin_shufflevector(at(c, d), at(above, d_next), 1, 2, 3, 4);
    };
    const auto down = [&](int32_t d, int32_t d_previous) {
      return __builtin_shufflevector(at(below, d_previous), at(c, d), 3, 4, 5, 6);
    };
    const f32x4 Z = at(c, 0);
    const f32x4 E = at(c, 1), W = at(c, -1), EE = at(c, 2), WW = at(c, -2);
    const f32x4 N = up(2, -6), NE = up(3, -5), NW = up(1, -7);
    const f32x4 S = down(-2, 6), SE = down(-1, 7), SW = down(-3, 5);
    const f32x4 NN = __builtin_shufflevector(at(c, 4), at(above, -4), 2, 3, 4, 5);
    const f32x4 SS = __builtin_shufflevector(at(below, 4), at(c, -4), 2, 3, 4, 5);

    const f32x4 sum1 = E + W + N + S, sum2 = NE + NW + SE + SW, sum3 = EE + WW + NN + SS;
    const f32x4 free_target =
        (splat<f32x4>(8.0f) * sum1 - splat<f32x4>(2.0f) * sum2 - sum3) * splat<f32x4>(kTwentieth);

    const i32x4 kind =
        __builtin_convertvector(load<Four<int8_t>::type>(kind_.get() + vector * kLanes), i32x4);
    const i32x4 f1 = equal(kind, splat<i32x4>(1)), f2 = equal(kind, splat<i32x4>(2));
    const i32x4 f3 = equal(kind, splat<i32x4>(3)), f4 = equal(kind, splat<i32x4>(4));
    const i32x4 south = f1 | f2, east = f1 | f4, data = south | f3 | f4;
    // The neighbours of the data equation: flag 1 SE, S, W, NW; 2 SW, S, E, NE; 3 NW, N,
    // E, SE; 4 NE, N, W, SW.
    const f32x4 A = blend(south, blend(east, SE, SW), blend(east, NE, NW));
    const f32x4 B = blend(south, S, N);
    const f32x4 C = blend(east, W, E);
    const f32x4 D = blend(south, blend(east, NW, NE), blend(east, SW, SE));
    const float* r = coefficients_.get() + static_cast<size_t>(block_[vector]) * kBlock;
    const auto R = [&](int32_t k) { return load<f32x4>(r + kLanes * k); };
    const f32x4 tq = R(0) * A + R(1) * B + R(2) * C + R(3) * D;
    const f32x4 data_target =
        R(5) * (sum1 - sum2 * splat<f32x4>(0.5f) - sum3 * splat<f32x4>(0.25f) + R(4) + tq);

    const f32x4 change = omega * (blend(data, data_target, free_target) - Z);
    i32x4 fixed = equal(kind, splat<i32x4>(-1));
    if (!all) fixed |= ~lanes_kept;
    store(c, blend(fixed, Z, Z + change));
    const f32x4 mag = blend(fixed, splat<f32x4>(0.0f), abs(change));
    return max(most, blend(less(mag, splat<f32x4>(1.0e8f)), mag, splat<f32x4>(0.0f)));
  }

  int32_t nx_ = 0, ny_ = 0, bands_ = 0, width_ = 0;
  std::unique_ptr<float[]> z_;
  std::unique_ptr<int8_t[]> kind_;    // per node, in the place of its value
  std::unique_ptr<int32_t[]> block_;  // per vector
  std::unique_ptr<float[]> coefficients_;
  std::vector<int64_t> row_start_;  // per row j: the place of (0, j)
};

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
                         const float* records, float tolerance, int32_t max_sweeps, RelaxRun& run,
                         SweepOrder order) {
  if (nx < 5 || ny < 5) return;
  RelaxControl control(tolerance, max_sweeps);
  run.initial_error = 0.0f;
  // Without room for the bands the sweeps go node by node in row order.
  BandedGrid bands;
  const bool banded = order == SweepOrder::Bands && bands.make(nx, ny, grid, flags, records);
  while (control.may_sweep()) {
    const float delta = banded ? bands.sweep(flags, records, control.omega())
                               : sweep_in_row_order(nx, ny, grid, flags, records, control.omega());
    if (!control.after_sweep(delta, run)) break;
  }
  if (banded) bands.copy_to(grid);
  control.finish(run);
}

}  // namespace qel::minc
