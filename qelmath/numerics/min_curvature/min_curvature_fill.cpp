// Start values for the nodes of a minimum-curvature grid that hold none yet (exactly
// 0.0): window means, then gap fills along every fourth row and every column, then the
// mean of everything for what is left.
#include <algorithm>
#include <cstring>

#include "common/work_memory.h"
#include "numerics/min_curvature/min_curvature.h"

namespace qel::minc {

void fill_line_gaps(std::span<float> line) {
  const size_t n = line.size();
  size_t i = 0;
  while (i < n && line[i] == 0.0f) ++i;
  if (i == n) return;
  for (size_t k = 0; k < i; ++k) line[k] = line[i];
  while (i < n) {
    while (i < n && line[i] != 0.0f) ++i;
    if (i == n) break;
    const size_t left = i - 1;
    size_t right = i;
    while (right < n && line[right] == 0.0f) ++right;
    if (right == n) {
      for (size_t k = i; k < n; ++k) line[k] = line[left];
      break;
    }
    const float step = (line[right] - line[left]) / static_cast<float>(right - left);
    float v = line[left];
    for (size_t k = i; k < right; ++k) {
      v += step;
      line[k] = v;
    }
    i = right;
  }
}

namespace {

// One window pass: means of the nonzero values within half-width hw around every empty
// node that far from the edges, taken from the grid as it stood. Returns the nodes filled.
int64_t window_pass(int32_t nx, int32_t ny, float* grid, float* work, int32_t hw) {
  const size_t n = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  std::memcpy(work, grid, n * sizeof(float));
  int64_t filled = 0;
  for (int32_t j = hw; j < ny - hw; ++j) {
    for (int32_t i = hw; i < nx - hw; ++i) {
      const size_t k = static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i);
      if (grid[k] != 0.0f) continue;
      float sum = 0.0f;
      int32_t count = 0;
      for (int32_t b = j - hw; b <= j + hw; ++b) {
        const float* row = grid + static_cast<size_t>(b) * static_cast<size_t>(nx);
        for (int32_t a = i - hw; a <= i + hw; ++a) {
          if (row[a] != 0.0f) {
            sum += row[a];
            ++count;
          }
        }
      }
      if (count > 0) {
        work[k] = sum / static_cast<float>(count);
        ++filled;
      }
    }
  }
  if (filled > 0) {
    for (size_t k = 0; k < n; ++k)
      if (grid[k] == 0.0f) grid[k] = work[k];
  }
  return filled;
}

}  // namespace

int32_t fill_empty_nodes(int32_t nx, int32_t ny, float* grid) {
  const size_t n = static_cast<size_t>(nx) * static_cast<size_t>(ny);
  if (std::none_of(grid, grid + n, [](float v) { return v == 0.0f; })) return 0;

  auto line = try_alloc_work<float>(static_cast<size_t>(std::max(nx, ny)));
  auto work = try_alloc_work<float>(n);
  if (!line || !work) return kNoStageStorage;

  if (nx >= 9 && ny >= 9) {
    const int32_t last_pass = std::max(nx, ny) / 8;
    for (int32_t pass = 1;; ++pass) {
      const int32_t hw = pass == 1 ? 1 : pass == 2 ? 3 : 4;
      const int64_t filled = window_pass(nx, ny, grid, work.get(), hw);
      if (pass > last_pass) break;
      if (hw == 4 && filled == 0) break;
    }
  }

  if (ny >= 9) {
    for (int32_t j = 5; j <= ny - 4; j += 4)
      fill_line_gaps(std::span<float>(grid + static_cast<size_t>(j - 1) * static_cast<size_t>(nx),
                                      static_cast<size_t>(nx)));
  }

  const std::span<float> column(line.get(), static_cast<size_t>(ny));
  for (int32_t i = 0; i < nx; ++i) {
    for (int32_t j = 0; j < ny; ++j)
      column[static_cast<size_t>(j)] =
          grid[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i)];
    fill_line_gaps(column);
    for (int32_t j = 0; j < ny; ++j)
      grid[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i)] =
          column[static_cast<size_t>(j)];
  }

  double sum = 0.0;
  int64_t valued = 0, empty = 0;
  for (size_t k = 0; k < n; ++k) {
    if (grid[k] == 0.0f) {
      ++empty;
    } else {
      sum += grid[k];
      ++valued;
    }
  }
  if (empty == 0) return 0;
  if (valued == 0) return kNothingToFill;
  const float mean = static_cast<float>(sum / static_cast<double>(valued));
  for (size_t k = 0; k < n; ++k)
    if (grid[k] == 0.0f) grid[k] = mean;
  return 0;
}

}  // namespace qel::minc
