#include "gridproc/extension/padded_extension.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "common/abi.h"
#include "common/work_memory.h"
#include "gridproc/cell_values.h"

namespace qel::gridproc {

namespace {

// Weight of a neighbour di columns and dj rows away: 1 / (1 + di^2 + dj^2).
constexpr std::array<std::array<float, 5>, 5> kNeighbourWeights = [] {
  std::array<std::array<float, 5>, 5> k{};
  for (int dj = -2; dj <= 2; ++dj) {
    for (int di = -2; di <= 2; ++di) {
      k[static_cast<size_t>(dj + 2)][static_cast<size_t>(di + 2)] =
          1.0f / static_cast<float>(1 + di * di + dj * dj);
    }
  }
  return k;
}();

float neighbour_weight(int32_t di, int32_t dj) {
  return kNeighbourWeights[static_cast<size_t>(dj + 2)][static_cast<size_t>(di + 2)];
}

// Cell flags of the staged scheme.
constexpr int8_t FIXED = -1;
constexpr int8_t ESTIMATED = 0;
constexpr int8_t FRONT = 1;
constexpr int8_t UNTOUCHED = 2;

class StagedExtension {
 public:
  StagedExtension(std::span<float> grid, int32_t nex, int32_t nvx, std::unique_ptr<int8_t[]> flag,
                  std::unique_ptr<float[]> weight)
      : z_(grid), nex_(nex), nvx_(nvx), flag_(std::move(flag)), wt_(std::move(weight)) {
    for (auto& slot : pending_) {
      slot.z.resize(static_cast<size_t>(nex));
      slot.flag.resize(static_cast<size_t>(nex));
      slot.wt.resize(static_cast<size_t>(nex));
    }
  }

  void run(int32_t m, float fill) {
    classify(fill);
    int32_t stage = 0, half = 2;
    for (int32_t p = 1; p <= 3 * m + 1; ++p) {
      c0_ = std::max(c0_ - 1, 3);
      c1_ = std::min(c1_ + 1, nex_ - 2);
      r0_ = std::max(r0_ - 1, 3);
      r1_ = std::min(r1_ + 1, nvx_ - 2);
      mark_front();
      const float new_weight =
          stage == 0 ? 1.0f : 1.0f / static_cast<float>((p - m + 1) * (p - m + 1));
      if (estimate_pass(stage, half, new_weight) == 0) break;
      if (p + 1 == m) {
        stage = 1;
        half = 1;
      } else if (p + 1 == 2 * m) {
        freeze_estimates();
        stage = 2;
      }
    }
  }

 private:
  size_t at(int32_t c, int32_t r) const {
    return static_cast<size_t>(r - 1) * static_cast<size_t>(nex_) + static_cast<size_t>(c - 1);
  }

  void classify(float fill) {
    c0_ = nex_ - 2;
    c1_ = 3;
    r0_ = nvx_ - 2;
    r1_ = 3;
    for (int32_t r = 1; r <= nvx_; ++r) {
      for (int32_t c = 1; c <= nex_; ++c) {
        const size_t k = at(c, r);
        if (is_open_dummy(z_[k])) {
          flag_[k] = UNTOUCHED;
          wt_[k] = 0.0f;
          z_[k] = fill;
          continue;
        }
        flag_[k] = FIXED;
        wt_[k] = 1.0f;
        c0_ = std::min(c0_, c);
        c1_ = std::max(c1_, c);
        r0_ = std::min(r0_, r);
        r1_ = std::max(r1_, r);
      }
    }
  }

  void mark_front() {
    for (int32_t r = r0_; r <= r1_; ++r) {
      for (int32_t c = c0_; c <= c1_; ++c) {
        const int8_t f = flag_[at(c, r)];
        if (f != FIXED && f != ESTIMATED) continue;
        for (int32_t dj = -1; dj <= 1; ++dj) {
          for (int32_t di = -1; di <= 1; ++di) {
            int8_t& n = flag_[at(c + di, r + dj)];
            if (n == UNTOUCHED) n = FRONT;
          }
        }
      }
    }
  }

  // Estimates of one pass; each row's results wait in a buffer until no later row of
  // the pass reads its old values.
  int64_t estimate_pass(int32_t stage, int32_t half, float new_weight) {
    int64_t total = 0;
    for (int32_t r = r0_; r <= r1_; ++r) {
      if (r - 3 >= r0_) write_back(r - 3);
      Pending& slot = pending_[static_cast<size_t>(r % 3)];
      slot.count = 0;
      for (int32_t c = c0_; c <= c1_; ++c) {
        const size_t k = at(c, r);
        const size_t i = static_cast<size_t>(c - 1);
        slot.z[i] = z_[k];
        slot.flag[i] = flag_[k];
        slot.wt[i] = wt_[k];
        if (flag_[k] != ESTIMATED && flag_[k] != FRONT) continue;
        float sw = 0.0f, swz = 0.0f;
        bool any = false;
        for (int32_t dj = -half; dj <= half; ++dj) {
          for (int32_t di = -half; di <= half; ++di) {
            const size_t n = at(c + di, r + dj);
            if (flag_[n] > stage) continue;
            const float w = neighbour_weight(di, dj) * wt_[n];
            if (!(w > 0.0f)) continue;
            sw += w;
            swz += w * z_[n];
            any = true;
          }
        }
        if (!any) continue;
        slot.z[i] = swz / sw;
        slot.flag[i] = ESTIMATED;
        slot.wt[i] = new_weight;
        ++slot.count;
      }
      total += slot.count;
    }
    for (int32_t r = std::max(r0_, r1_ - 2); r <= r1_; ++r) write_back(r);
    return total;
  }

  void write_back(int32_t r) {
    const Pending& slot = pending_[static_cast<size_t>(r % 3)];
    if (slot.count == 0) return;
    for (int32_t c = c0_; c <= c1_; ++c) {
      const size_t k = at(c, r);
      const size_t i = static_cast<size_t>(c - 1);
      z_[k] = slot.z[i];
      flag_[k] = slot.flag[i];
      wt_[k] = slot.wt[i];
    }
  }

  // The band grown at full weight becomes data; every cell then weighs the same, so the
  // last stage blends the band with the fill value.
  void freeze_estimates() {
    const size_t n = static_cast<size_t>(nex_) * static_cast<size_t>(nvx_);
    for (size_t k = 0; k < n; ++k) {
      if (flag_[k] == ESTIMATED && wt_[k] == 1.0f) flag_[k] = FIXED;
      wt_[k] = 1.0f;
    }
  }

  struct Pending {
    std::vector<float> z;
    std::vector<int8_t> flag;
    std::vector<float> wt;
    int64_t count = 0;
  };

  std::span<float> z_;
  int32_t nex_, nvx_;
  std::unique_ptr<int8_t[]> flag_;
  std::unique_ptr<float[]> wt_;
  std::array<Pending, 3> pending_;
  int32_t c0_ = 0, c1_ = 0, r0_ = 0, r1_ = 0;
};

// One 5 x 5 weighted mean of the row-buffer scheme for the dummy cell at column c of
// the middle window row; false when none of its eight neighbours is valid.
bool window_mean(const std::array<std::span<const float>, 5>& rows, int32_t c, float& value) {
  const size_t i = static_cast<size_t>(c - 1);
  bool near = false;
  for (size_t r = 1; r <= 3 && !near; ++r) {
    near = is_valid(rows[r][i - 1]) || is_valid(rows[r][i + 1]) || (r != 2 && is_valid(rows[r][i]));
  }
  if (!near) return false;
  double sum_kz = 0.0;
  float sum_k = 0.0f;
  for (int32_t dj = -2; dj <= 2; ++dj) {
    const auto& row = rows[static_cast<size_t>(dj + 2)];
    for (int32_t di = -2; di <= 2; ++di) {
      const float v = row[static_cast<size_t>(c - 1 + di)];
      if (!is_valid(v)) continue;
      const float k = neighbour_weight(di, dj);
      sum_kz += static_cast<double>(k * v);
      sum_k += k;
    }
  }
  value = static_cast<float>(sum_kz / static_cast<double>(sum_k));
  return true;
}

// Copies `from` into row r of the grid and writes it back.
bool put_row(ExtensionGrid& grid, int32_t r, std::span<const float> from) {
  auto row = grid.edit(r - 1, from);
  std::copy(from.begin(), from.end(), row.begin());
  return grid.commit(r - 1, true);
}

bool replicate_border(ExtensionGrid& grid, std::span<float> buffer, const PaddedBox& b) {
  const int32_t nex = grid.columns(), nvx = grid.rows();
  const bool west = b.imin + 2 <= nex, east = b.imax - 2 >= 1;
  for (int32_t r = b.jmin + 2; r <= b.jmax - 2; ++r) {
    if (!grid.load(r - 1, buffer)) return false;
    auto row = grid.edit(r - 1, buffer);
    if (west) {
      std::fill(row.begin(), row.begin() + b.imin + 1, row[static_cast<size_t>(b.imin + 1)]);
    }
    if (east) std::fill(row.begin() + b.imax - 2, row.end(), row[static_cast<size_t>(b.imax - 3)]);
    if (!grid.commit(r - 1, true)) return false;
  }
  if (b.jmin + 2 <= nvx) {
    if (!grid.load(b.jmin + 1, buffer)) return false;
    for (int32_t r = 1; r <= b.jmin + 1; ++r) {
      if (!put_row(grid, r, buffer)) return false;
    }
  }
  if (b.jmax - 2 >= 1) {
    if (!grid.load(b.jmax - 3, buffer)) return false;
    for (int32_t r = b.jmax - 1; r <= nvx; ++r) {
      if (!put_row(grid, r, buffer)) return false;
    }
  }
  return true;
}

}  // namespace

int32_t extend_padded_grid_in_memory(std::span<float> grid, int32_t nex, int32_t nvx,
                                     int32_t nextend, float fill) {
  const size_t cells = static_cast<size_t>(nex) * static_cast<size_t>(nvx);
  auto flag = try_alloc_work<int8_t>(cells);
  auto weight = flag ? try_alloc_work<float>(cells) : nullptr;
  if (!weight) return ALLOCATION_FAILED;
  StagedExtension(grid, nex, nvx, std::move(flag), std::move(weight)).run(nextend, fill);
  return 0;
}

bool extend_padded_rows(ExtensionGrid& grid, std::span<float> window, PaddedBox& b,
                        int32_t nextend) {
  const int32_t nex = grid.columns(), nvx = grid.rows();
  const size_t n = static_cast<size_t>(nex);
  const auto clamp_box = [&] {
    b.imin = std::max(b.imin, 1);
    b.imax = std::min(b.imax, nex);
    b.jmin = std::max(b.jmin, 1);
    b.jmax = std::min(b.jmax, nvx);
  };
  b.imin -= 2;
  b.imax += 2;
  b.jmin -= 2;
  b.jmax += 2;
  clamp_box();
  const auto slot = [&](int32_t r) {
    return window.subspan(static_cast<size_t>(((r % 5) + 5) % 5) * n, n);
  };
  const int32_t passes = std::max(nex, nvx) + 1;
  for (int32_t p = 1; p <= passes; ++p) {
    if (p <= nextend - 2) {
      --b.imin;
      ++b.imax;
      --b.jmin;
      ++b.jmax;
      clamp_box();
    }
    bool any_row = false;
    for (int32_t r = b.jmin + 2; r <= b.jmax - 2; ++r) {
      const int32_t first = r == b.jmin + 2 ? r - 2 : r + 2;
      for (int32_t k = first; k <= r + 2; ++k) {
        if (!grid.load(k - 1, slot(k))) return false;
      }
      const std::array<std::span<const float>, 5> rows{slot(r - 2), slot(r - 1), slot(r),
                                                       slot(r + 1), slot(r + 2)};
      const std::span<float> old = slot(r);
      std::span<float> row;
      bool changed = false;
      for (int32_t c = b.imin + 2; c <= b.imax - 2; ++c) {
        float v = 0.0f;
        if (!is_open_dummy(old[static_cast<size_t>(c - 1)]) || !window_mean(rows, c, v)) continue;
        if (!changed) row = grid.edit(r - 1, old);
        row[static_cast<size_t>(c - 1)] = v;
        changed = true;
      }
      if (changed && !grid.commit(r - 1, true)) return false;
      any_row = any_row || changed;
    }
    if (!any_row) break;
  }
  return replicate_border(grid, window.first(n), b);
}

bool extend_padded_grid(ExtensionGrid& grid, std::span<float> window, PaddedBox& box,
                        int32_t nextend, float fill, int32_t& status) {
  if (grid.in_memory()) {
    status = extend_padded_grid_in_memory(grid.cells(), grid.columns(), grid.rows(), nextend, fill);
    if (status == 0) return true;
  }
  return extend_padded_rows(grid, window, box, nextend);
}

}  // namespace qel::gridproc
