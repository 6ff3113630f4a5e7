// Search-radius mask: data marks in the mask scratch file are thinned of isolated data,
// widened by the search radius and trimmed to the data outline (whose notches narrower
// than the radius are bridged), then every unmarked node of the grid becomes the dummy.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/work_memory.h"
#include "gridio/text/fixed_fields.h"
#include "numerics/min_curvature/min_curvature_driver.h"

namespace qel::minc {

namespace {

// Rows of the mask scratch file, 1-based.
class MaskRows {
 public:
  explicit MaskRows(MincWorkState& w) : w_(w) {}
  bool read(int32_t r, int32_t* row) {
    return w_.mask_file.read_at(offset(r), row, static_cast<size_t>(w_.MC) * 4);
  }
  bool write(int32_t r, const int32_t* row) {
    return w_.mask_file.write_at(offset(r), row, static_cast<size_t>(w_.MC) * 4);
  }

 private:
  int64_t offset(int32_t r) const { return (int64_t{r} - 1) * w_.MC * 4; }
  MincWorkState& w_;
};

// Walks the (2R+1)-square window over every interior node. The ring keeps the rows as
// they were before this pass, so a change never feeds a later decision of the same pass.
// `decide` gets the window count and the node and returns true when it changed it.
bool window_pass(MincWorkState& w, std::vector<int32_t>& ring, std::vector<int32_t>& sums,
                 const std::function<bool(int32_t, int32_t&)>& decide) {
  const int32_t MC = w.MC, MR = w.MR, R = w.R, span = 2 * R + 1;
  MaskRows rows(w);
  std::fill(sums.begin(), sums.end(), 0);
  auto slot = [&](int32_t r) { return ring.data() + static_cast<size_t>((r - 1) % span) * MC; };
  for (int32_t r = 1; r <= span; ++r) {
    if (!rows.read(r, slot(r))) return false;
    for (int32_t c = 0; c < MC; ++c) sums[c] += slot(r)[c];
  }
  std::vector<int32_t> row(static_cast<size_t>(MC));
  for (int32_t j = R + 1; j <= MR - R; ++j) {
    std::copy_n(slot(j), MC, row.begin());
    int64_t total = 0;
    for (int32_t c = 1; c <= 2 * R; ++c) total += sums[c - 1];
    bool changed = false;
    for (int32_t i = R + 1; i <= MC - R; ++i) {
      total += sums[i + R - 1];
      if (decide(static_cast<int32_t>(total), row[i - 1])) changed = true;
      total -= sums[i - R - 1];
    }
    if (changed && !rows.write(j, row.data())) return false;
    if (j < MR - R) {
      int32_t* old = slot(j - R);
      for (int32_t c = 0; c < MC; ++c) sums[c] -= old[c];
      if (!rows.read(j + R + 1, old)) return false;
      for (int32_t c = 0; c < MC; ++c) sums[c] += old[c];
    }
  }
  return true;
}

// First and last index of an extent, 1-based; empty when first > last.
struct Extent {
  int32_t first, last;
};

struct Vertex {
  int32_t walk, value;
};

enum class Side { Bottom, Right, Top, Left };
// Bottom and left keep the smaller value, right and top the larger.
bool keeps_smaller(Side s) { return s == Side::Bottom || s == Side::Left; }

int32_t keep(Side s, int32_t a, int32_t b) {
  return keeps_smaller(s) ? std::min(a, b) : std::max(a, b);
}

class Trim {
 public:
  explicit Trim(MincWorkState& w)
      : w_(w),
        MC(w.MC),
        MR(w.MR),
        R(w.R),
        k_(std::max(w.R / 2, 1)),
        row_(static_cast<size_t>(MR) + 2, Extent{MC + 1, 0}),
        col_(static_cast<size_t>(MC) + 2, Extent{MR + 1, 0}) {}

  bool run() {
    MaskRows rows(w_);
    std::vector<int32_t> row(static_cast<size_t>(MC));
    for (int32_t j = R; j <= MR - R + 1; ++j) {
      if (!rows.read(j, row.data())) return false;
      for (int32_t i = R; i <= MC - R + 1; ++i)
        if (row[i - 1] == 1) extend(i, j);
    }
    std::vector<Vertex> sides[4];
    for (int32_t c = R; c <= MC - R + 1; ++c)
      if (!empty(col(c))) append(sides[0], Side::Bottom, {c, col(c).first});
    if (sides[0].size() == 1) return true;  // a single column of data: no outline
    for (int32_t r = R; r <= MR - R + 1; ++r)
      if (!empty(rowx(r))) append(sides[1], Side::Right, {r, rowx(r).last});
    for (int32_t c = MC - R + 1; c >= R; --c)
      if (!empty(col(c))) append(sides[2], Side::Top, {c, col(c).last});
    for (int32_t r = MR - R + 1; r >= R; --r)
      if (!empty(rowx(r))) append(sides[3], Side::Left, {r, rowx(r).first});

    const Side order[4] = {Side::Bottom, Side::Right, Side::Top, Side::Left};
    for (int s = 0; s < 4; ++s) back_to_extents(sides[s], order[s]);
    for (int32_t r = R; r <= MR - R + 1; ++r) --rowx(r).first, ++rowx(r).last;
    for (int32_t c = R; c <= MC - R + 1; ++c) --col(c).first, ++col(c).last;

    for (int32_t j = R; j <= MR - R + 1; ++j) {
      if (!rows.read(j, row.data())) return false;
      bool changed = false;
      for (int32_t i = R; i <= MC - R + 1; ++i) {
        const bool outside =
            j < col(i).first || j > col(i).last || i < rowx(j).first || i > rowx(j).last;
        if (outside && row[i - 1] != 0) {
          row[i - 1] = 0;
          changed = true;
        }
      }
      if (changed && !rows.write(j, row.data())) return false;
    }
    return true;
  }

 private:
  Extent& rowx(int32_t r) { return row_[static_cast<size_t>(r)]; }
  Extent& col(int32_t c) { return col_[static_cast<size_t>(c)]; }
  static bool empty(const Extent& e) { return e.first > e.last; }

  // Grows the row extent of j and the column extent of i by data node (i, j), reaching
  // the edge when the node lies within k of it, and carrying the bound to the neighbours.
  void extend(int32_t i, int32_t j) {
    grow(row_, j, i, MC, j > R, j <= MR - R);
    grow(col_, i, j, MR, i > R, i <= MC - R);
  }
  void grow(std::vector<Extent>& ext, int32_t at, int32_t pos, int32_t size, bool lower_ok,
            bool upper_ok) {
    auto touch = [&](int32_t n, auto&& f) {
      if (n == at || (n == at - 1 && lower_ok) || (n == at + 1 && upper_ok))
        f(ext[static_cast<size_t>(n)]);
    };
    if (pos < ext[static_cast<size_t>(at)].first) {
      if (pos - R < k_) {
        for (int32_t n = at - 1; n <= at + 1; ++n) touch(n, [](Extent& e) { e.first = 1; });
      } else {
        const int32_t f = std::max(pos - 1, 1);
        ext[static_cast<size_t>(at)].first = f;
        for (int32_t n : {at - 1, at + 1})
          touch(n, [f](Extent& e) { e.first = std::min(e.first, f); });
      }
    }
    if (pos > ext[static_cast<size_t>(at)].last) {
      if ((size - R + 1) - pos < k_) {
        for (int32_t n = at - 1; n <= at + 1; ++n) touch(n, [size](Extent& e) { e.last = size; });
      } else {
        const int32_t l = std::min(pos + 1, size);
        ext[static_cast<size_t>(at)].last = l;
        for (int32_t n : {at - 1, at + 1})
          touch(n, [l](Extent& e) { e.last = std::max(e.last, l); });
      }
    }
  }

  // Appends a vertex and bridges the notches behind it that are narrower than R.
  void append(std::vector<Vertex>& side, Side s, Vertex b) {
    side.push_back(b);
    const int32_t bi = static_cast<int32_t>(side.size()) - 1;
    if (side.size() < 3) return;
    for (int32_t k = bi - 2; k >= 0; --k) {
      const Vertex vk = side[static_cast<size_t>(k)];
      const int32_t along = std::abs(b.walk - vk.walk);
      if (along > R) break;
      const float dw = static_cast<float>(b.walk - vk.walk),
                  dv = static_cast<float>(b.value - vk.value);
      if (std::sqrt(dw * dw + dv * dv) > static_cast<float>(R)) continue;
      for (int32_t m = k + 1; m < bi; ++m) {
        Vertex& vm = side[static_cast<size_t>(m)];
        const auto chord = static_cast<int32_t>(std::trunc(
            static_cast<float>(vk.value) + static_cast<float>(vm.walk - vk.walk) * dv / dw));
        vm.value = keep(s, vm.value, chord);
      }
    }
  }

  int32_t& bound(Side s, int32_t walk) {
    switch (s) {
      case Side::Bottom:
        return col(walk).first;
      case Side::Top:
        return col(walk).last;
      case Side::Right:
        return rowx(walk).last;
      default:
        return rowx(walk).first;
    }
  }

  void back_to_extents(const std::vector<Vertex>& side, Side s) {
    const int32_t across_lo = R;
    const int32_t across_hi = (s == Side::Bottom || s == Side::Top) ? MR - R + 1 : MC - R + 1;
    const int32_t empty_value = (s == Side::Bottom) ? MR + 1 : (s == Side::Left) ? MC + 1 : 0;
    for (size_t p = 0; p < side.size(); ++p) {
      const Vertex vp = side[p];
      int32_t& own = bound(s, vp.walk);
      own = keep(s, own, vp.value);
      if (p + 1 == side.size()) break;
      const Vertex next = side[p + 1];
      const int32_t step = vp.walk < next.walk ? 1 : -1;
      if (std::abs(next.walk - vp.walk) > R) {
        for (int32_t x = vp.walk + step; x != next.walk; x += step) bound(s, x) = empty_value;
        continue;
      }
      for (size_t q = p + 1; q < side.size(); ++q) {
        const Vertex vq = side[q];
        const int32_t g = std::abs(vq.walk - vp.walk);
        if (g > R) break;
        const auto sr = static_cast<int32_t>(std::trunc(std::sqrt(std::max(R * R - g * g, 0))));
        int32_t a, e;
        if (keeps_smaller(s)) {
          a = std::max({vq.value - sr, across_lo, vp.value});
          e = std::max({vp.value - sr, across_lo, vq.value});
        } else {
          a = std::min({vq.value + sr, across_hi, vp.value});
          e = std::min({vp.value + sr, across_hi, vq.value});
        }
        // Distance along the walk, so that the sides walked downward run from p to q too.
        for (int32_t x = vp.walk;; x += step) {
          const int32_t d = std::abs(x - vp.walk);
          const auto v = static_cast<int32_t>(
              std::trunc(static_cast<float>(a) + static_cast<float>(d) * static_cast<float>(e - a) /
                                                     static_cast<float>(g)));
          int32_t& b = bound(s, x);
          b = keep(s, b, v);
          if (x == vq.walk) break;
        }
      }
    }
  }

  MincWorkState& w_;
  const int32_t MC, MR, R, k_;
  std::vector<Extent> row_, col_;
};

}  // namespace

int32_t mask_grid(MincWorkState& w, int32_t min_count, std::ostream& log) {
  const int32_t MC = w.MC, span = 2 * w.R + 1;
  std::vector<int32_t> sums(static_cast<size_t>(MC));
  std::vector<int32_t> ring(static_cast<size_t>(MC) * span);

  int32_t removed = 0;
  if (!window_pass(w, ring, sums, [&](int32_t count, int32_t& node) {
        if (count >= 2 || node == 0) return false;
        node = 0;
        ++removed;
        return true;
      }))
    return kNoStageStorage;
  if (removed >= 1) log << " num isolated data  removed: " << int_field(removed, 9) << "  \n";

  const int32_t threshold = min_count <= 0 ? 1 : std::min(min_count, span * span);
  if (!window_pass(w, ring, sums, [&](int32_t count, int32_t& node) {
        if (count < threshold || node != 0) return false;
        node = 2;
        return true;
      }))
    return kNoStageStorage;
  if (!Trim(w).run()) return kNoStageStorage;

  // Apply: unmarked nodes of the grid become the dummy.
  std::vector<int32_t> marks(static_cast<size_t>(w.nx));
  std::vector<float> values(static_cast<size_t>(w.nx));
  const size_t bytes = static_cast<size_t>(w.nx) * 4;
  for (int32_t j = 1; j <= w.ny; ++j) {
    const int64_t mask_at = ((int64_t{w.R} + j - 1) * MC + w.R) * 4;
    const int64_t grid_at = (int64_t{j} - 1) * w.nx * 4;
    if (!w.mask_file.read_at(mask_at, marks.data(), bytes) ||
        !w.grid_file.read_at(grid_at, values.data(), bytes))
      return kNoStageStorage;
    bool changed = false;
    for (int32_t i = 0; i < w.nx; ++i)
      if (marks[i] == 0) values[i] = w.dummy, changed = true;
    if (changed && !w.grid_file.write_at(grid_at, values.data(), bytes)) return kNoStageStorage;
  }
  return 0;
}

}  // namespace qel::minc
