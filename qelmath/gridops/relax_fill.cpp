#include "gridops/relax_fill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/work_memory.h"

namespace qel {

namespace {

// Cell states; read as signed, a valid cell counts as -1.
constexpr int8_t kValid = -1;
constexpr int8_t kUnreached = 2;
constexpr int8_t kFront = 1;
constexpr int8_t kFilled = 0;

}  // namespace

int32_t relax_fill_dummies(int32_t columns, int32_t rows, std::span<float> grid, int32_t factor,
                           float fill, float tolerance) {
  if (columns < 1 || rows < 1) return 0;
  const auto nc = static_cast<size_t>(columns), nr = static_cast<size_t>(rows);
  if (grid.size() < nc * nr) return -1;
  auto state = try_alloc_work<int8_t>(nc * nr);
  if (!state) return -1;
  for (size_t i = 0; i < nc * nr; ++i) {
    const bool dummy = grid[i] < -1.0E30f;
    state[i] = dummy ? kUnreached : kValid;
    if (dummy) grid[i] = fill;
  }
  if (columns < 3 || rows < 3) return 0;

  auto at = [nc](size_t c, size_t r) { return r * nc + c; };
  // A sweep reads only values from before it: new values of a row are held back until
  // the row above has been computed.
  std::vector<float> pending(nc), current(nc);
  std::vector<int8_t> pending_state(nc), current_state(nc);
  // A negative factor gives the one sweep of factor 0 rather than no limit at all.
  const int64_t limit = std::max<int64_t>(int64_t{4} * factor + 1, 1);
  for (int64_t sweep = 1;; ++sweep) {
    for (size_t r = 1; r + 1 < nr; ++r)
      for (size_t c = 1; c + 1 < nc; ++c) {
        const int8_t s = state[at(c, r)];
        if (s != kValid && s != kFilled) continue;
        for (size_t rr = r - 1; rr <= r + 1; ++rr)
          for (size_t cc = c - 1; cc <= c + 1; ++cc)
            if (state[at(cc, rr)] == kUnreached) state[at(cc, rr)] = kFront;
      }

    float largest = 0.0f;
    bool have_pending = false;
    for (size_t r = 1; r + 1 < nr; ++r) {
      std::copy_n(&grid[at(0, r)], nc, current.begin());
      std::copy_n(&state[at(0, r)], nc, current_state.begin());
      for (size_t c = 1; c + 1 < nc; ++c) {
        const int8_t s = state[at(c, r)];
        if (s != kFront && s != kFilled) continue;
        const float diagonal = grid[at(c - 1, r - 1)] + grid[at(c + 1, r - 1)] +
                               grid[at(c - 1, r + 1)] + grid[at(c + 1, r + 1)];
        const float edge =
            grid[at(c, r - 1)] + grid[at(c - 1, r)] + grid[at(c + 1, r)] + grid[at(c, r + 1)];
        const float mean = (diagonal * 0.5f + edge) / 6.0f;
        const float change = 0.5f * (mean - grid[at(c, r)]);
        current[c] = grid[at(c, r)] + change;
        current_state[c] = kFilled;
        largest = std::max(largest, std::fabs(change));
      }
      if (have_pending) {
        std::copy(pending.begin(), pending.end(), &grid[at(0, r - 1)]);
        std::copy(pending_state.begin(), pending_state.end(), &state[at(0, r - 1)]);
      }
      std::swap(pending, current);
      std::swap(pending_state, current_state);
      have_pending = true;
    }
    if (have_pending) {
      std::copy(pending.begin(), pending.end(), &grid[at(0, nr - 2)]);
      std::copy(pending_state.begin(), pending_state.end(), &state[at(0, nr - 2)]);
    }
    if (tolerance >= largest || sweep >= limit) break;
  }
  return 0;
}

}  // namespace qel
