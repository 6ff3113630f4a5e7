// Coarse grid of the minimum-curvature gridding: the whole area solved once at spacing
// h, and its bicubic (Catmull-Rom) evaluation as the start values of every panel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "numerics/catmull_rom.h"
#include "numerics/min_curvature/min_curvature.h"

namespace qel::minc {

namespace {

// Nearest node of a coordinate: halves round away from zero, then a point half-way
// between two nodes goes to the lower one.
int32_t nearest_node(float c) {
  int32_t n = static_cast<int32_t>(std::round(c + 1.0e-6f));
  if (static_cast<float>(n) - c > 0.4999f) --n;
  return n;
}

// The Catmull-Rom cubic between p1 and p2 at t in [0, 1).
float cubic(float p0, float p1, float p2, float p3, float t) {
  return catmull_rom_single(p0, p1, p2, p3, t);
}

}  // namespace

int32_t solve_coarse_grid(MincWorkState& w) {
  const int64_t nodes = int64_t{w.M} * w.L;
  if (!w.coarse || !obtain_node_storage(w, nodes)) return kNoStageStorage;
  std::fill(w.coarse.get(), w.coarse.get() + nodes, 0.0f);

  const float inv_h = 1.0f / static_cast<float>(w.h);
  const float shift = 1.0f - w.zmin;
  float* records = w.records.get();
  const auto gather = [&](const BucketPoint& pt) {
    const float cp = (pt.p - 3.0f) * inv_h + 3.0f;
    const float cq = (pt.q - 3.0f) * inv_h + 3.0f;
    const int32_t I = nearest_node(cp), J = nearest_node(cq);
    if (I < 1 || I > w.M || J < 1 || J > w.L) return;
    const float ex = cp - static_cast<float>(I), ey = cq - static_cast<float>(J);
    const float wt = 1.0f / (0.1f + ex * ex + ey * ey);
    float* r = records + 6 * ((static_cast<size_t>(J) - 1) * static_cast<size_t>(w.M) +
                              static_cast<size_t>(I) - 1);
    r[0] += wt;
    r[1] += wt * ex;
    r[2] += wt * ey;
    r[5] += wt * (pt.z + shift);
  };
  for (int32_t b = 1; b <= w.S * w.T; ++b)
    if (read_bucket_chain(w, b, gather) < 0) return kNoStageStorage;

  set_data_constraints(true, 0.1f, 0.0f, w.M, w.L, w.coarse.get(), w.flags.get(), records);
  // A fill that could not finish must stop the run: relaxing or using a grid with
  // unfilled nodes would pass holes off as data.
  const int32_t status = fill_empty_nodes(w.M, w.L, w.coarse.get());
  if (status != 0) return status < 0 ? status : kNoStageStorage;
  RelaxRun run;
  relax_min_curvature(w.M, w.L, w.coarse.get(), w.flags.get(), records, w.tolerance, w.max_sweeps,
                      run, w.sweep_order);
  return 0;
}

void bicubic_tile(int32_t n, int32_t h, int32_t I, int32_t J, int32_t M, const float* coarse,
                  float* tile) {
  const auto at = [&](int32_t i, int32_t j) {
    return coarse[static_cast<size_t>(j - 1) * static_cast<size_t>(M) + static_cast<size_t>(i - 1)];
  };
  for (int32_t v = 0; v < n; ++v) {
    const float tv = static_cast<float>(v) / static_cast<float>(h);
    float col[4];
    for (int32_t c = 0; c < 4; ++c) {
      const int32_t i = I - 1 + c;
      col[c] = cubic(at(i, J - 1), at(i, J), at(i, J + 1), at(i, J + 2), tv);
    }
    for (int32_t u = 0; u < n; ++u) {
      const float tu = static_cast<float>(u) / static_cast<float>(h);
      tile[static_cast<size_t>(v) * static_cast<size_t>(n) + static_cast<size_t>(u)] =
          cubic(col[0], col[1], col[2], col[3], tu);
    }
  }
}

int32_t interpolate_coarse_to_panel(MincWorkState& w, int32_t X, int32_t Y) {
  if (!w.coarse || !w.panel || w.h < 1) return kCoarseMissesColumns;
  const int32_t h = w.h;
  const int32_t iLo = (X + 2 * h - 2) / h;
  const int32_t iHi = ceil_div(X + 2 * h - 3 + w.C, h);
  const int32_t jLo = (Y + 2 * h - 2) / h;
  const int32_t jHi = ceil_div(Y + 2 * h - 3 + w.RB, h);
  if (iLo < 1 || iHi + 3 > w.M) return kCoarseMissesColumns;
  if (jLo < 1 || jHi + 3 > w.L) return kCoarseMissesRows;

  std::vector<float> tile(static_cast<size_t>(h) * static_cast<size_t>(h));
  for (int32_t J = jLo; J <= jHi; ++J) {
    for (int32_t I = iLo; I <= iHi; ++I) {
      bicubic_tile(h, h, I + 1, J + 1, w.M, w.coarse.get(), tile.data());
      for (int32_t v = 0; v < h; ++v) {
        const int32_t r = h * J - 2 * h - Y + 3 + v;
        if (r < 1 || r > w.RB) continue;
        for (int32_t u = 0; u < h; ++u) {
          const int32_t c = h * I - 2 * h - X + 3 + u;
          if (c < 1 || c > w.C) continue;
          w.panel[static_cast<size_t>(r - 1) * static_cast<size_t>(w.C) +
                  static_cast<size_t>(c - 1)] =
              tile[static_cast<size_t>(v) * static_cast<size_t>(h) + static_cast<size_t>(u)];
        }
      }
    }
  }
  return 0;
}

}  // namespace qel::minc
