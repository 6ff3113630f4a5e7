// The outline walk and the polyline writer of the boundary outlines.
#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridproc/boundary/outline_dxf.h"
#include "gridproc/boundary/outline_mask.h"
#include "numerics/polygons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace qel::gridproc {
namespace {

struct Step {
  int32_t dc, dr;
};
// Once round a cell; entry 8 repeats entry 0.
constexpr std::array<Step, 9> kRing = {
    {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}};
// The four edge neighbours, then the diagonals.
constexpr std::array<Step, 8> kEdgeFirst = {
    {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};

struct Cell {
  int32_t c = 0, r = 0;
  Cell operator+(Step s) const { return {c + s.dc, r + s.dr}; }
};
struct PathPoint {
  Cell cell;
  int32_t counter = 0;
};

constexpr int32_t kPathMark = 100;

// Perpendicular distance of p from the line through a and b, or from a when they meet.
double outline_point_distance(double ax, double ay, double bx, double by, double px, double py) {
  const double length = std::hypot(bx - ax, by - ay);
  if (length > 0) return std::fabs((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / length;
  return std::hypot(px - ax, py - ay);
}

// Douglas-Peucker over points first..last (0-based): keeps the farthest point beyond the
// tolerance and recurses on both sides.
void simplify_outline_span(const std::vector<double>& x, const std::vector<double>& y, size_t first,
                           size_t last, double tolerance, std::vector<char>& keep) {
  if (first + 1 >= last) return;
  size_t best = first;
  double far = -1;
  for (size_t i = first + 1; i < last; ++i) {
    const double d = outline_point_distance(x[first], y[first], x[last], y[last], x[i], y[i]);
    if (d > far) {
      far = d;
      best = i;
    }
  }
  if (far > tolerance) {
    keep[best] = 1;
    simplify_outline_span(x, y, first, best, tolerance, keep);
    simplify_outline_span(x, y, best, last, tolerance, keep);
  }
}

class OutlineWalk {
 public:
  OutlineWalk(OutlineMode mode, int32_t inner, OutlineMask& mask, int32_t& count)
      : mode_(mode), inner_(inner), mask_(mask), count_(count) {}

  void run() {
    count_ = 0;
    for (;;) {
      std::optional<Cell> start = scan();
      if (!start) return;
      int32_t counter = 0;
      if (mode_ == OutlineMode::Grid && !remove_spur(*start, counter)) continue;
      path_.assign(1, PathPoint{*start, counter});
      set(*start, -(kPathMark + 1));
      walk(*start, counter);
    }
  }

  const std::string& text() const { return text_; }

 private:
  int32_t get(Cell c) const { return mask_.get(c.c, c.r); }
  void set(Cell c, int32_t v) {
    if (mask_.inside(c.c, c.r)) mask_.at(c.c, c.r) = v;
  }
  int32_t n() const { return static_cast<int32_t>(path_.size()); }

  std::optional<Cell> scan() const {
    for (int32_t r = 2; r <= mask_.rows - 1; ++r)
      for (int32_t c = 2; c <= mask_.columns - 1; ++c)
        if (mask_.get(c, r) == -1) return Cell{c, r};
    return std::nullopt;
  }

  // Grid mode: lone candidates and one-cell spurs are cleared; true when the walk can
  // start at s (two or more candidate neighbours, their number in counter).
  bool remove_spur(Cell& s, int32_t& counter) {
    for (;;) {
      int32_t found = 0;
      Cell first;
      for (Step e : kEdgeFirst)
        if (get(s + e) == -1 && found++ == 0) first = s + e;
      if (found == 0) {
        set(s, 1);
        return false;
      }
      if (found >= 2) {
        counter = found;
        return true;
      }
      set(s, 1);
      s = first;
    }
  }

  void append(Cell c, int32_t counter) {
    path_.push_back(PathPoint{c, counter});
    set(c, -(kPathMark + n()));
  }

  void clear_walk() {
    for (const auto& p : path_) set(p.cell, 1);
    path_.clear();
    for (Cell c : outside_) set(c, 1);
    outside_.clear();
  }

  void walk(Cell current, int32_t counter) {
    for (;;) {
      const bool stuck =
          mode_ == OutlineMode::Data ? !data_step(current) : !grid_step(current, counter);
      if (path_.empty()) return;  // backed out of the whole walk
      if (!stuck) continue;
      if (!tests(current, counter)) return;
    }
  }

  // One step along the outside cells; false when no step is left.
  bool data_step(Cell& c) {
    for (size_t k = 1; k <= 8; ++k) {
      const Cell a = c + kRing[k - 1], b = c + kRing[k];
      const int32_t vb = get(b);
      if (get(a) != 0 || (vb != 1 && vb != -1)) continue;
      outside_.push_back(a);
      set(a, kPathMark + n());
      for (size_t e = 0; e < 8; ++e)
        if (get(a + kRing[e]) == -1) {
          append(a + kRing[e], 0);
          break;
        }
      c = a;
      return true;
    }
    return false;
  }

  // One step from candidate to candidate; false when the tests must decide.
  bool grid_step(Cell& c, int32_t& counter) {
    int32_t found = 0, smallest = n() + 1, largest = 0;
    Cell first;
    for (Step e : kEdgeFirst) {
      const int32_t v = get(c + e);
      if (v == -1) {
        if (found++ == 0) first = c + e;
      } else if (v < -kPathMark) {
        const int32_t j = -v - kPathMark;
        smallest = std::min(smallest, j);
        largest = std::max(largest, j);
      }
    }
    counter += found;
    if (found > 0) {
      append(first, counter);
      c = first;
      return true;
    }
    if (smallest == 1) return false;
    if (largest == n() - 1) {
      // A pocket: back up one point.
      set(c, 1);
      path_.pop_back();
      if (path_.empty()) return true;
      c = path_.back().cell;
      return true;
    }
    return false;
  }

  // Closure, loop or dead end at the current cell; true when the walk goes on.
  bool tests(Cell& c, int32_t& counter) {
    for (size_t k = 1; k <= 8; ++k) {
      const int32_t v = get(c + kRing[k]);
      if (v == kPathMark + 1 || v == -(kPathMark + 1)) {
        path_.push_back(path_.front());
        write_polyline(1);
        clear_walk();
        return false;
      }
    }
    for (size_t k = 1; k <= 8; ++k) {
      const int32_t v = get(c + kRing[k]);
      if (get(c + kRing[k - 1]) == 0 && v < -kPathMark && v != -(kPathMark + n()))
        return loop_at(-v - kPathMark, c, counter);
    }
    clear_walk();
    return false;
  }

  bool loop_at(int32_t j, Cell& c, int32_t& counter) {
    std::optional<Cell> q;
    if (j > 1)
      for (int32_t i = j - 1; i <= n() && !q; ++i)
        for (size_t e = 0; e < 8; ++e) {
          const Cell cand = path_[static_cast<size_t>(i - 1)].cell + kRing[e];
          if (get(cand) == -1) {
            q = cand;
            break;
          }
        }
    path_.push_back(path_[static_cast<size_t>(j - 1)]);
    write_polyline(j);
    while (!outside_.empty() && get(outside_.back()) >= kPathMark + j) {
      set(outside_.back(), 1);
      outside_.pop_back();
    }
    if (!path_.empty() && q) {
      append(*q, counter);
      c = *q;
      return true;
    }
    clear_walk();
    return false;
  }

  // Writes path entries s..n (1-based; entry n repeats entry s), then clears them from
  // the mask and cuts the path back to s (empties it when s is 1).
  void write_polyline(int32_t s) {
    const int32_t last = n();
    if (last - s >= 2) emit(s, last);
    for (int32_t i = (s == 1 ? 1 : s + 1); i <= last; ++i)
      set(path_[static_cast<size_t>(i - 1)].cell, 1);
    path_.resize(s == 1 ? 0 : static_cast<size_t>(s));
  }

  void emit(int32_t s, int32_t last) {
    ++count_;
    auto cell = [&](int32_t i) { return path_[static_cast<size_t>(i - 1)].cell; };
    const int64_t ax = cell(s + 1).c - cell(s).c, ay = cell(s + 1).r - cell(s).r;
    const int64_t bx = cell(last - 1).c - cell(s).c, by = cell(last - 1).r - cell(s).r;
    const bool reverse = ax * by - ay * bx > 0;
    std::vector<double> x, y;
    int32_t c0 = mask_.columns, c1 = 1, r0 = mask_.rows, r1 = 1;
    for (int32_t k = 0; k <= last - s; ++k) {
      const Cell p = cell(reverse ? last - k : s + k);
      x.push_back(mask_.xw + (p.c - 1) * mask_.hx);
      y.push_back(mask_.yw + (p.r - 1) * mask_.hy);
      c0 = std::min(c0, p.c), c1 = std::max(c1, p.c), r0 = std::min(r0, p.r),
      r1 = std::max(r1, p.r);
    }
    if (inner_ != 1) mark_interior(x, y, c0, c1, r0, r1);
    if (count_ == 1) text_ += dxf_header();
    if (mode_ == OutlineMode::Grid) thin(x, y);
    text_ += dxf_polyline(count_, x, y);
  }

  void mark_interior(const std::vector<double>& x, const std::vector<double>& y, int32_t c0,
                     int32_t c1, int32_t r0, int32_t r1) {
    const auto npoints = static_cast<int32_t>(x.size());
    std::vector<double> table(static_cast<size_t>(kPolygonRecord) * (x.size() + 1));
    const int32_t edges = build_polygon_table(npoints, x, y, 1.0e-5, table);
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c)
        if (mask_.get(c, r) == -1 &&
            point_in_polygon(mask_.xw + (c - 1) * mask_.hx, mask_.yw + (r - 1) * mask_.hy, edges,
                             table, 0.001))
          mask_.at(c, r) = 1;
  }

  // Douglas-Peucker with the cell width as tolerance; the ends are kept.
  void thin(std::vector<double>& x, std::vector<double>& y) const {
    const size_t count = x.size();
    if (count < 2) return;
    std::vector<char> keep(count, 0);
    keep[0] = keep[count - 1] = 1;
    if (count > 2) {
      size_t best = 0;
      double far = -1;
      for (size_t k = 1; k + 1 < count; ++k) {
        const double d = std::hypot(x[k] - x[0], y[k] - y[0]);
        if (d > far) {
          far = d;
          best = k;
        }
      }
      if (far > mask_.hx) {
        keep[best] = 1;
        simplify_outline_span(x, y, 0, best, mask_.hx, keep);
        simplify_outline_span(x, y, best, count - 1, mask_.hx, keep);
      }
    }
    size_t out = 0;
    for (size_t k = 0; k < count; ++k)
      if (keep[k]) {
        x[out] = x[k];
        y[out] = y[k];
        ++out;
      }
    x.resize(out);
    y.resize(out);
  }

  OutlineMode mode_;
  int32_t inner_;
  OutlineMask& mask_;
  int32_t& count_;
  std::vector<PathPoint> path_;
  std::vector<Cell> outside_;
  std::string text_;
};

}  // namespace

bool allocate_outline_mask(OutlineMask& mask, int32_t columns, int32_t rows) {
  mask.columns = columns;
  mask.rows = rows;
  const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  mask.cells = try_alloc_work<int32_t>(n);
  return mask.cells != nullptr;
}

int32_t trace_grid_outlines(OutlineMode mode, const std::filesystem::path& dxf, int32_t inner,
                            OutlineMask& mask, int32_t& count) {
  OutlineWalk walk(mode, inner, mask, count);
  walk.run();
  if (count == 0) return 0;
  const std::string text = walk.text() + dxf_trailer();
  ByteFile file;
  if (file.open(dxf, ByteFile::Mode::Create) && file.write(text.data(), text.size()) &&
      file.flush())
    return 0;
  file.close();
  std::error_code ec;
  std::filesystem::remove(dxf, ec);
  return -1;
}

}  // namespace qel::gridproc
