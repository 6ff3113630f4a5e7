#include "gridproc/extension/extension_sweeps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/grid_header.h"
#include "gridproc/cell_values.h"

namespace qel::gridproc {

namespace {

constexpr int32_t WINDOW_ROWS = 5;
constexpr int32_t BASE_START = 16;  // countdown base of the first provisional cells
constexpr int32_t BASE_MOST = 32;
constexpr int32_t HOLES_DONE_GRACE = 25;  // sweeps after the holes before Q drops to 1

enum Side { SIDE_INNER = 0, SIDE_FIRST = 1, SIDE_LAST = 2 };

struct Candidate {
  int32_t column;
  Side side;
  int32_t gap;
};

class Sweeper {
 public:
  Sweeper(RunScan& scan, ExtensionGrid& grid, const SweepSettings& settings)
      : scan_(scan),
        grid_(grid),
        set_(settings),
        nex_(grid.columns()),
        nvx_(grid.rows()),
        window_(static_cast<size_t>(WINDOW_ROWS) * static_cast<size_t>(nex_), DUMMY_R4),
        previous_(static_cast<size_t>(nex_), DUMMY_R4),
        taken_(static_cast<size_t>(nex_), 0) {
    candidates_.reserve(static_cast<size_t>(nex_));
    const int32_t n = std::max(nex_, nvx_);
    most_ = n / 2 + 1;
    taper_.assign(static_cast<size_t>(most_) + 1, 0.0f);
    for (int32_t k = 1; k <= most_; ++k) {
      taper_[static_cast<size_t>(k)] =
          std::min(1.0f, static_cast<float>(k - 1) * 2.0f / static_cast<float>(n));
    }
  }

  SweepOutcome run();
  SweepOutcome extrapolate_only() {
    SweepOutcome out;
    out.ok = count_dummies() && extrapolation_sweep();
    out.sweeps = 1;
    return out;
  }

 private:
  int32_t file_row(int32_t q) const { return dir_ > 0 ? q : nvx_ - 1 - q; }
  std::span<float> window(int32_t q) {
    const auto slot = static_cast<size_t>(((q % WINDOW_ROWS) + WINDOW_ROWS) % WINDOW_ROWS);
    return std::span<float>(window_).subspan(slot * static_cast<size_t>(nex_),
                                             static_cast<size_t>(nex_));
  }
  // Window value at column c of the row `dy` rows from row p in file order.
  float window_at(int32_t c, int32_t p, int32_t dy) {
    return window(p + dir_ * dy)[static_cast<size_t>(c)];
  }

  bool count_dummies();
  bool load_window_row(int32_t q);
  bool begin_sweep();
  bool extrapolation_sweep();
  bool averaging_sweep(int32_t& estimates, int32_t& fills);
  template <typename Process>
  bool sweep_rows(bool refresh_window, Process&& process);
  bool estimate(const Candidate& cand, int32_t p, int32_t r, std::span<float> row, int32_t& fills);
  void extrapolate_row_ends(int32_t r, std::span<float> row);
  void extrapolate_column_ends(int32_t p, int32_t r, std::span<float> row);
  void store_extrapolated(int32_t c, int32_t r, std::span<float> row, float a, float b);
  void build_candidates(int32_t p, int32_t r, std::span<const float> row);
  void take(int32_t c, Side side, int32_t gap);
  bool has_valid_neighbour(int32_t c, int32_t p);

  RunScan& scan_;
  ExtensionGrid& grid_;
  SweepSettings set_;
  int32_t nex_, nvx_;
  std::vector<float> window_;
  std::vector<float> previous_;  // current values of the row processed just before
  std::vector<int32_t> taken_;
  std::vector<Candidate> candidates_;
  std::vector<float> taper_;  // 1-based
  int32_t most_ = 1;          // M, the taper's length

  int32_t dir_ = 1;
  int64_t remaining_ = 0;  // R
  int64_t holes_ = 0;      // H
  int32_t threshold_ = 2;  // Q
  int32_t passes_ = 0;     // P
  int32_t base_ = BASE_START;
  float weight_ = 0.0f;         // t
  int32_t holes_done_at_ = -1;  // S
  bool holes_first_ = true;
};

bool Sweeper::count_dummies() {
  std::vector<float> row(static_cast<size_t>(nex_));
  for (int32_t r = 0; r < nvx_; ++r) {
    if (!grid_.load(r, row)) return false;
    for (int32_t c = 0; c < nex_; ++c) {
      if (!is_open_dummy(row[static_cast<size_t>(c)])) continue;
      ++remaining_;
      if (scan_.cell(c, r) >= 0) ++holes_;
    }
  }
  return true;
}

bool Sweeper::load_window_row(int32_t q) {
  const auto to = window(q);
  if (q < 0 || q >= nvx_) {
    std::fill(to.begin(), to.end(), DUMMY_R4);
    return true;
  }
  return grid_.load(file_row(q), to);
}

bool Sweeper::begin_sweep() {
  std::fill(window_.begin(), window_.end(), DUMMY_R4);
  std::fill(previous_.begin(), previous_.end(), DUMMY_R4);
  return load_window_row(0) && load_window_row(1);
}

void Sweeper::store_extrapolated(int32_t c, int32_t r, std::span<float> row, float a, float b) {
  row[static_cast<size_t>(c)] = is_valid(b) ? 2.0f * a - b : a;
  --remaining_;
  taken_[static_cast<size_t>(c)] = 1;
  scan_.cell(c, r) = static_cast<int8_t>(base_ + 2);
}

void Sweeper::extrapolate_row_ends(int32_t r, std::span<float> row) {
  const IndexRange gi = scan_.row_gap_index[static_cast<size_t>(r)];
  if (gi.none()) return;
  for (int32_t g = gi.first; g <= gi.last; ++g) {
    if (scan_.row_gap_exterior[static_cast<size_t>(g)] == 0) continue;
    Span& gap = scan_.row_gaps[static_cast<size_t>(g)];
    if (gap.last - gap.first <= 2) continue;
    const int32_t s = gap.first;
    const int32_t e = gap.last;
    // A cell of exactly -1.0E30 is left alone here as in every other sweep.
    if (s >= 2 && is_open_dummy(row[static_cast<size_t>(s)])) {
      store_extrapolated(s, r, row, row[static_cast<size_t>(s - 1)],
                         row[static_cast<size_t>(s - 2)]);
      gap.first = s + 1;
    }
    if (e <= nex_ - 3 && is_open_dummy(row[static_cast<size_t>(e)])) {
      store_extrapolated(e, r, row, row[static_cast<size_t>(e + 1)],
                         row[static_cast<size_t>(e + 2)]);
      gap.last = e - 1;
    }
  }
}

// The extrapolation sweep runs in file order, so the window rows behind row p hold the
// values this sweep gave them and the rows ahead are untouched.
void Sweeper::extrapolate_column_ends(int32_t p, int32_t r, std::span<float> row) {
  for (int32_t c = 0; c < nex_; ++c) {
    const auto cu = static_cast<size_t>(c);
    if (taken_[cu] != 0 || scan_.column_run_index[cu].none() || scan_.column_gap_index[cu].none() ||
        scan_.cell(c, r) >= 2) {
      continue;
    }
    const int32_t g = gap_holding(scan_.column_gap_index[cu], scan_.column_gaps, r);
    if (g < 0 || scan_.column_gap_exterior[static_cast<size_t>(g)] == 0) continue;
    const Span gap = scan_.column_gaps[static_cast<size_t>(g)];
    if (gap.last - gap.first <= 2 || !is_open_dummy(row[cu])) continue;
    if (gap.first == r && gap.first >= 2) {
      store_extrapolated(c, r, row, window_at(c, p, -1), window_at(c, p, -2));
    } else if (gap.last == r && gap.last <= nvx_ - 3) {
      store_extrapolated(c, r, row, window_at(c, p, 1), window_at(c, p, 2));
    }
  }
}

// Runs one sweep in the current direction; `process(p, r, row)` works on row r (sweep
// position p) and tells whether it changed the row. The extrapolation sweep keeps the
// window current behind it; an averaging sweep keeps its window as the sweep found it
// and remembers the row just processed.
template <typename Process>
bool Sweeper::sweep_rows(bool refresh_window, Process&& process) {
  if (!begin_sweep()) return false;
  for (int32_t p = 0; p < nvx_; ++p) {
    const int32_t r = file_row(p);
    if (!load_window_row(p + 2)) return false;
    auto row = grid_.edit(r, window(p));
    std::fill(taken_.begin(), taken_.end(), 0);
    const bool changed = process(p, r, row);
    if (!grid_.commit(r, changed)) return false;
    const auto keep = refresh_window ? window(p) : std::span<float>(previous_);
    std::copy(row.begin(), row.end(), keep.begin());
  }
  return true;
}

bool Sweeper::extrapolation_sweep() {
  dir_ = 1;
  return sweep_rows(true, [&](int32_t p, int32_t r, std::span<float> row) {
    const int64_t before = remaining_;
    extrapolate_row_ends(r, row);
    extrapolate_column_ends(p, r, row);
    return remaining_ != before;
  });
}

void Sweeper::take(int32_t c, Side side, int32_t gap) {
  taken_[static_cast<size_t>(c)] = static_cast<int32_t>(candidates_.size()) + 1;
  candidates_.push_back({c, side, gap});
}

bool Sweeper::has_valid_neighbour(int32_t c, int32_t p) {
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t cc = c + dx;
      if ((dx == 0 && dy == 0) || cc < 0 || cc >= nex_) continue;
      if (is_valid(window_at(cc, p, dy))) return true;
    }
  }
  return false;
}

void Sweeper::build_candidates(int32_t p, int32_t r, std::span<const float> row) {
  candidates_.clear();
  const bool holes_only = holes_first_ && !set_.extension;
  const IndexRange gi = scan_.row_gap_index[static_cast<size_t>(r)];
  if (!scan_.row_run_index[static_cast<size_t>(r)].none() && !gi.none()) {
    // Current values of the rows above and below: the one processed just before in this
    // sweep has changed since the window was loaded.
    const auto current_neighbour_value = [&](int32_t c, int32_t dy) {
      const int32_t q = p + dir_ * dy;
      return q == p - 1 ? previous_[static_cast<size_t>(c)] : window(q)[static_cast<size_t>(c)];
    };
    for (int32_t g = gi.first; g <= gi.last; ++g) {
      const Span gap = scan_.row_gaps[static_cast<size_t>(g)];
      if (gap.empty() || (holes_only && scan_.row_gap_exterior[static_cast<size_t>(g)] != 0))
        continue;
      const auto open = [&](int32_t c) {
        return taken_[static_cast<size_t>(c)] == 0 && is_open_dummy(row[static_cast<size_t>(c)]);
      };
      if ((gap.first > 0 || gap.first == gap.last) && open(gap.first))
        take(gap.first, SIDE_FIRST, g);
      if (gap.last < nex_ - 1 && gap.first < gap.last && open(gap.last))
        take(gap.last, SIDE_LAST, g);
      for (int32_t c = gap.first + 1; c < gap.last; ++c) {
        if (!open(c)) continue;
        if ((r > 0 && is_valid(current_neighbour_value(c, -1))) ||
            (r < nvx_ - 1 && is_valid(current_neighbour_value(c, 1)))) {
          take(c, SIDE_INNER, g);
        }
      }
    }
  }
  if (!set_.extension) return;
  const auto here = window(p);
  for (int32_t c = 0; c < nex_; ++c) {
    if (taken_[static_cast<size_t>(c)] != 0) continue;
    const int8_t cls = scan_.cell(c, r);
    const bool exterior_dummy = cls < 0 && is_open_dummy(here[static_cast<size_t>(c)]);
    if ((exterior_dummy || cls >= 2) && has_valid_neighbour(c, p)) take(c, SIDE_INNER, -1);
  }
}

// Estimates one candidate from the 5 x 5 window around it; false when it has fewer
// than Q valid direct or diagonal neighbours.
bool Sweeper::estimate(const Candidate& cand, int32_t p, int32_t r, std::span<float> row,
                       int32_t& fills) {
  const int32_t c = cand.column;
  int8_t& cls = scan_.cell(c, r);
  const float own = window(p)[static_cast<size_t>(c)];
  double sum = 0.0, weights = 0.0, taper = 0.0;
  int32_t count = 0;
  if (is_valid(own) && cls >= 2) {
    sum = own;
    weights = 1.0;
    count = 1;
    if (!holes_first_) taper = taper_[static_cast<size_t>(std::clamp(passes_, 1, most_))];
  }
  for (int32_t dy = -2; dy <= 2; ++dy) {
    for (int32_t dx = -2; dx <= 2; ++dx) {
      const int32_t cc = c + dx;
      if ((dx == 0 && dy == 0) || cc < 0 || cc >= nex_) continue;
      const float u = window_at(cc, p, dy);
      if (!is_valid(u)) continue;
      const double k = std::ldexp(1.0, -(std::abs(dx) + std::abs(dy)));
      const double w = k + (1.0 - k) * taper;
      sum += w * u;
      weights += w;
      if (std::abs(dx) <= 1 && std::abs(dy) <= 1) ++count;
    }
  }
  if (count < threshold_) return false;
  const double value = sum / weights;
  float& cell = row[static_cast<size_t>(c)];
  if (is_open_dummy(cell)) {
    ++fills;
    if (cls == CLASS_HOLE) {
      cls = CLASS_VALID;
      --holes_;
    }
    cell = weight_ > 0.0f ? static_cast<float>(weight_ * set_.fill + (1.0f - weight_) * value)
                          : static_cast<float>(value);
  } else {
    cell = static_cast<float>(value);
  }
  if (cls < 0) {
    cls = static_cast<int8_t>(base_ + 2);
  } else if (cls >= 2) {
    cls = cls - 1 <= 2 ? int8_t{0} : static_cast<int8_t>(cls - 1);
  }
  if (cand.gap >= 0 && cand.side != SIDE_INNER) {
    Span& gap = scan_.row_gaps[static_cast<size_t>(cand.gap)];
    if (cand.side == SIDE_FIRST) gap.first = c + 1;
    if (cand.side == SIDE_LAST) gap.last = c - 1;
    if (gap.first > gap.last) gap = {-1, -2};
  }
  return true;
}

bool Sweeper::averaging_sweep(int32_t& estimates, int32_t& fills) {
  estimates = 0;
  fills = 0;
  return sweep_rows(false, [&](int32_t p, int32_t r, std::span<float> row) {
    build_candidates(p, r, row);
    bool changed = false;
    for (const Candidate& cand : candidates_) {
      if (!estimate(cand, p, r, row, fills)) continue;
      ++estimates;
      changed = true;
    }
    return changed;
  });
}

SweepOutcome Sweeper::run() {
  SweepOutcome out;
  if (!count_dummies()) {
    out.ok = false;
    return out;
  }
  if (set_.extension) {
    if (!extrapolation_sweep()) {
      out.ok = false;
      return out;
    }
    ++out.sweeps;
    passes_ = 1;
    dir_ = -1;
  }
  for (;;) {
    int32_t estimates = 0, fills = 0;
    if (!averaging_sweep(estimates, fills)) {
      out.ok = false;
      break;
    }
    ++out.sweeps;
    remaining_ -= fills;
    if (estimates == 0) {
      // With the threshold already at 1 nothing can change any more: cells reachable
      // only through -1.0E30 cells stay dummy instead of the sweeps running for ever.
      if (remaining_ <= 0 || threshold_ == 1) break;
      threshold_ = 1;
    }
    out.filled += fills;
    if (holes_first_ && holes_ <= 0) {
      if (!set_.extension) break;
      holes_first_ = false;
      holes_done_at_ = passes_;
    }
    if (!holes_first_) {
      if (remaining_ == 0) break;
      if (set_.limit > 0 && set_.limit < passes_) break;
      if (holes_done_at_ >= 0 && passes_ - holes_done_at_ == HOLES_DONE_GRACE) threshold_ = 1;
    }
    ++passes_;
    if (base_ < BASE_MOST) ++base_;
    weight_ = passes_ <= most_ ? taper_[static_cast<size_t>(passes_)] : 1.0f;
    dir_ = -dir_;
  }
  out.holes_first = holes_first_;
  return out;
}

}  // namespace

SweepOutcome sweep_fill(RunScan& scan, ExtensionGrid& grid, const SweepSettings& settings) {
  Sweeper sweeper(scan, grid, settings);
  return sweeper.run();
}

SweepOutcome extrapolate_gap_ends(RunScan& scan, ExtensionGrid& grid) {
  SweepSettings settings;
  settings.extension = true;
  Sweeper sweeper(scan, grid, settings);
  return sweeper.extrapolate_only();
}

}  // namespace qel::gridproc
