// Panel plan of the minimum-curvature gridding: as few panels as the work memory allows,
// with the coarse grid, the bucket capacity and the storage of the later stages.
#include <algorithm>

#include "common/work_memory.h"
#include "numerics/min_curvature/min_curvature.h"

namespace qel::minc {

namespace {

// Largest bucket capacity: the buckets of all panels together take no more room than
// the node records of one panel.
constexpr int32_t kFullBucket = 1364;

}  // namespace

int32_t size_panels(MincWorkState& w) {
  w.S = std::max(w.S, 1);
  w.T = std::max(w.T, 1);
  w.V = std::max(w.V, 1);
  w.C = w.V + ceil_div(w.NXP - w.V, w.S);
  w.RB = w.V + ceil_div(w.NYP - w.V, w.T);

  // Coarse spacing: the first h from 4 whose grid has no more nodes than a panel. Past
  // the covered extent the grid stays 6 x 6, so the search ends there for tiny grids.
  const int64_t TC = int64_t{w.S} * (w.C - w.V) + w.V;
  const int64_t TR = int64_t{w.T} * (w.RB - w.V) + w.V;
  const int64_t panel_nodes = int64_t{w.C} * w.RB;
  const int64_t last_h = std::max<int64_t>({4, TC + 1, TR + 1});
  for (int64_t h = 4;; ++h) {
    const int64_t M = TC / h + 6, L = TR / h + 6;
    if (M * L <= panel_nodes || h >= last_h) {
      w.h = static_cast<int32_t>(h);
      w.M = static_cast<int32_t>(M);
      w.L = static_cast<int32_t>(L);
      break;
    }
  }

  const int64_t panels = int64_t{w.S} * w.T;
  int64_t K = kFullBucket;
  while (K > 4 && panels * K > 2 * panel_nodes) K -= 4;
  w.K = static_cast<int32_t>(K);

  const auto n = [](int64_t v) { return static_cast<size_t>(v); };
  auto records = try_alloc_work<float>(n(panel_nodes * 6));
  if (!records) return kNoNodeRecords;
  auto flags = try_alloc_work<int32_t>(n(panel_nodes));
  if (!flags) return kNoNodeFlags;
  auto bucket = try_alloc_work<float>(n(K * 3));
  if (!bucket) return kNoBucketBuffer;
  auto coarse = try_alloc_work<float>(n(int64_t{w.M} * w.L));
  if (!coarse) return kNoCoarseGrid;
  auto column = try_alloc_work<float>(n(int64_t{w.RB} * 3));
  auto tier = try_alloc_work<float>(n(int64_t{w.S} * w.C * 6));
  auto panel = try_alloc_work<float>(n(panel_nodes));
  if (!column || !tier || !panel) return kNoStrips;
  // The mask pass and the grid writer need this much later; ask for it before any work.
  const auto probe = try_alloc_work<int32_t>(
      n(panel_nodes + int64_t{w.MC} * (2 * int64_t{w.R} + 4) + 2 * int64_t{w.MR}));
  if (!probe) return kNoProbeMemory;

  w.bucket_buffer = std::move(bucket);
  w.coarse = std::move(coarse);
  w.column_strip = std::move(column);
  w.tier_strip = std::move(tier);
  w.panel = std::move(panel);
  return 0;
}

int32_t plan_panels(MincWorkState& w) {
  w.S = 1;
  w.T = 1;
  w.V = 1;
  int32_t status = size_panels(w);
  while (status < 0) {
    const int32_t wide = std::max(w.R + 3, 10);
    w.V = (wide > w.C / 2 || wide > w.RB / 2) ? 5 : wide;
    // Panels must advance: an overlap as wide as the padded grid would leave no step.
    w.V = std::min({w.V, w.NXP - 1, w.NYP - 1});
    if (w.C > w.RB) {
      ++w.S;
    } else {
      ++w.T;
    }
    status = size_panels(w);
    if (w.C < 512 && w.RB < 512) break;
  }
  return status;
}

}  // namespace qel::minc
