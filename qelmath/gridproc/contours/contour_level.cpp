#include "gridproc/contours/contour_level.h"

#include <algorithm>

#include "common/grid_header.h"

namespace qel::gridproc {

namespace {
constexpr float WINDOW_DUMMY = DUMMY_R4;  // what invalid nodes are in the window
}

ContourLevelPass::ContourLevelPass(ByteFile& grid, const ContourGrid& g, double dx, double dy)
    : grid_(grid), g_(g), dx_(dx), dy_(dy) {
  for (auto& row : window_) row.assign(static_cast<size_t>(g.nc) + 2, WINDOW_DUMMY);
  row_.resize(static_cast<size_t>(g.nc));
  edges_.resize(static_cast<size_t>(g.nc) + 2);
  starting_.resize(static_cast<size_t>(std::max(g.nr, 0)) + 1);
  ending_.resize(starting_.size());
  for (const CellRun& run : g.column_runs) {
    starting_[static_cast<size_t>(run.first)].push_back(run.line);
    if (run.last != run.first) ending_[static_cast<size_t>(run.last)].push_back(run.line);
  }
}

bool ContourLevelPass::load_row(int32_t window_row, int32_t grid_row) {
  auto& to = window_[static_cast<size_t>(window_row - 1)];
  std::fill(to.begin(), to.end(), WINDOW_DUMMY);
  if (grid_row < 1 || grid_row > g_.nr) return true;
  if (!grid_.read_at(contour_row_offset(g_.sense, g_.nc, g_.nr, grid_row), row_.data(),
                     row_.size() * sizeof(float)))
    return false;
  for (size_t j = 0; j < row_.size(); ++j) {
    const float v = row_[j];
    if (!contour_node_valid(v, g_.dummy)) continue;
    // No node may lie exactly on the level.
    const float shifted = v - level_;
    to[j + 1] = shifted == 0.0f ? g_.ztol : shifted;
  }
  return true;
}

void ContourLevelPass::clear_edges(bool keep_bottoms) {
  for (EdgeState& e : edges_) {
    if (keep_bottoms) {
      e.position = {e.position[1], 0.0};
      e.state = {e.state[1], 0};
    } else {
      e.position = {};
      e.state = {};
    }
  }
}

bool ContourLevelPass::move_window(int32_t q, int32_t r) {
  const int32_t step = r - q;
  if (step == 0) return true;
  if (step >= 1 && step <= 3) {
    std::rotate(window_.begin(), window_.begin() + step, window_.end());
    for (int32_t k = 4 - step + 1; k <= 4; ++k) {
      if (!load_row(k, r - 2 + k)) return false;
    }
    clear_edges(step == 1);
    return true;
  }
  for (int32_t k = 1; k <= 4; ++k) {
    if (!load_row(k, r - 2 + k)) return false;
  }
  clear_edges(false);
  return true;
}

void ContourLevelPass::set_boundaries(int32_t r, int32_t c1, int32_t c2) {
  for (int32_t k = c1; k <= c2; ++k) {
    EdgeState& e = edges_[static_cast<size_t>(k)];
    e.boundary = {0, 0};
    const ColumnSpan span = g_.column_index[static_cast<size_t>(k - 1)];
    for (int32_t p = span.first; p >= 1 && p <= span.last; ++p) {
      const CellRun& run = g_.column_runs[static_cast<size_t>(p - 1)];
      if (run.first == r) e.boundary[0] = 1;
      if (run.last == r) e.boundary[1] = 1;
    }
  }
}

void ContourLevelPass::extend_window_edges(int32_t r) {
  auto fill = [this](int32_t row, int32_t column, float value) {
    float& v = w(row, column);
    if (v == WINDOW_DUMMY) v = value;
  };
  for (const CellRun& run : g_.row_runs) {
    if (run.line < r) continue;
    if (run.line > r) break;
    for (int32_t row : {2, 3}) {
      fill(row, run.first - 1, 2 * w(row, run.first) - w(row, run.first + 1));
      fill(row, run.last + 2, 2 * w(row, run.last + 1) - w(row, run.last));
    }
  }
  for (int32_t j : starting_[static_cast<size_t>(r)]) {
    for (int32_t column : {j, j + 1}) fill(1, column, 2 * w(2, column) - w(3, column));
  }
  for (int32_t j : ending_[static_cast<size_t>(r)]) {
    for (int32_t column : {j, j + 1}) fill(4, column, 2 * w(3, column) - w(2, column));
  }
}

void ContourLevelPass::search(int32_t r, int32_t c1, int32_t c2) {
  auto neg = [](float a, float b) { return a * b < 0.0f; };
  if (neg(w(2, c1), w(3, c1))) trace(HEADING_EAST, c1, r, c1, c2);
  if (edges_[static_cast<size_t>(c2 + 1)].state[0] != USED && neg(w(2, c2 + 1), w(3, c2 + 1)))
    trace(HEADING_WEST, c2, r, c1, c2);
  for (int32_t k = c1; k <= c2; ++k) {
    if (edges_[static_cast<size_t>(k)].state[0] != USED && neg(w(2, k), w(2, k + 1)))
      trace(HEADING_SOUTH, k, r, c1, c2);
  }
  for (int32_t k = c1; k <= c2; ++k) {
    if (edges_[static_cast<size_t>(k)].state[1] == 0 && neg(w(3, k), w(3, k + 1)))
      trace(HEADING_NORTH, k, r, c1, c2);
  }
}

bool ContourLevelPass::run(float level, const std::string& label, ContourFileWriter& out) {
  level_ = level;
  ContourLevelLines lines(out, label);
  lines_ = &lines;
  read_ok_ = true;
  for (EdgeState& e : edges_) e = EdgeState{};
  for (auto& row : window_) std::fill(row.begin(), row.end(), WINDOW_DUMMY);
  if (g_.row_runs.empty()) return true;

  int32_t q = g_.row_runs[0].line;
  for (int32_t k = 1; k <= 4; ++k) {
    if (!load_row(k, q - 2 + k)) return false;
  }
  int32_t extended = 0;  // the extension of a cell row fills only dummies: once is enough
  for (size_t i = 0; i < g_.row_runs.size(); ++i) {
    const CellRun& run = g_.row_runs[i];
    const RunRange range = g_.run_ranges[i];
    if (!(range.lo < level && level <= range.hi + g_.ztol)) continue;
    if (!move_window(q, run.line)) return false;
    if (run.line != q) extended = 0;
    q = run.line;
    set_boundaries(run.line, run.first, run.last);
    if (extended != run.line) {
      extend_window_edges(run.line);
      extended = run.line;
    }
    search(run.line, run.first, run.last);
  }
  if (lines.piece_count() > 0) lines.join();
  lines_ = nullptr;
  return read_ok_;
}

}  // namespace qel::gridproc
