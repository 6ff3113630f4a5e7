// Coverage mask of the spline gridding: the nodes nearest to the points, joined to their
// nearest data nodes in neighbouring rows within a cone set by the blanking distance,
// short gaps filled, specks removed, and the result widened by a quarter of the
// distance. The tables are sized to the frame, so any number of rows is safe.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "numerics/spline_grid/spline_grid.h"

namespace qel::spline {

namespace {

struct Segment {
  int32_t c1, r1, c2, r2;
};

int32_t nint(float v) { return static_cast<int32_t>(std::round(v)); }

class Mask {
 public:
  Mask(int16_t* m, int32_t n, int32_t rows) : m_(m), n_(n), rows_(rows) {}
  bool inside(int32_t c, int32_t r) const {
    return c >= 0 && c <= n_ + 1 && r >= 0 && r <= rows_ + 1;
  }
  int16_t& operator()(int32_t c, int32_t r) { return m_[at(n_, c, r)]; }
  int16_t get(int32_t c, int32_t r) const { return inside(c, r) ? m_[at(n_, c, r)] : int16_t{0}; }
  void mark(int32_t c, int32_t r) {
    if (inside(c, r)) (*this)(c, r) = 1;
  }

 private:
  int16_t* m_;
  int32_t n_, rows_;
};

void draw_segment(Mask& mask, const Segment& s) {
  const int32_t dc = s.c2 - s.c1, dr = s.r2 - s.r1;
  if (std::abs(dc) < std::abs(dr)) {
    const int32_t step = dr > 0 ? 1 : -1;
    const float slope = static_cast<float>(dc) / static_cast<float>(dr);
    for (int32_t t = -step;; t += step) {
      mask.mark(s.c1 + nint(static_cast<float>(t) * slope), s.r1 + t);
      if (t == dr) break;
    }
  } else if (dc != 0) {
    const int32_t step = dc > 0 ? 1 : -1;
    const float slope = static_cast<float>(dr) / static_cast<float>(dc);
    for (int32_t t = -step;; t += step) {
      mask.mark(s.c1 + t, s.r1 + nint(static_cast<float>(t) * slope));
      if (t == dc) break;
    }
  }
}

// Fills runs of unmarked positions no longer than `gap` - 1 between marks of a line.
template <typename Get, typename Set>
void fill_gaps(int32_t length, int32_t gap, Get get, Set set) {
  int32_t last = -1;
  for (int32_t i = 0; i < length; ++i) {
    if (!get(i)) continue;
    if (last >= 0 && i - last <= gap)
      for (int32_t f = last + 1; f < i; ++f) set(f);
    last = i;
  }
}

// Marks every position within q of a mark of the line (as marked before the call).
template <typename Get, typename Set>
void widen(int32_t length, int32_t q, Get get, Set set) {
  if (q < 1) return;
  std::vector<char> was(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) was[static_cast<size_t>(i)] = get(i) ? 1 : 0;
  for (int32_t i = 0; i < length; ++i) {
    if (!was[static_cast<size_t>(i)]) continue;
    for (int32_t f = std::max(0, i - q); f <= std::min(length - 1, i + q); ++f) set(f);
  }
}

}  // namespace

int32_t build_coverage_mask(PointFile& points, int16_t* counts, int32_t n, int32_t m, int32_t bx,
                            int32_t by, bool keep_ends) {
  const size_t positions = static_cast<size_t>(n + 2) * static_cast<size_t>(m + 2);
  if (bx < 1 || by < 1) {
    std::fill_n(counts, positions, int16_t{1});
    return 0;
  }
  std::fill_n(counts, positions, int16_t{0});
  Mask mask(counts, n, m);
  std::vector<int32_t> row_first(static_cast<size_t>(m + 2), n + 1),
      row_last(static_cast<size_t>(m + 2), 0);
  int32_t cmin = n + 1, cmax = 0, rmin = m + 1, rmax = 0;

  const bool read = points.for_each([&](const FramePoint& p) {
    const int32_t c = nint(p.u) + 1, r = nint(p.v) + 1;
    if (!mask.inside(c, r)) return;
    cmin = std::min(cmin, c), cmax = std::max(cmax, c);
    rmin = std::min(rmin, r), rmax = std::max(rmax, r);
    row_first[static_cast<size_t>(r)] = std::min(row_first[static_cast<size_t>(r)], c);
    row_last[static_cast<size_t>(r)] = std::max(row_last[static_cast<size_t>(r)], c);
    mask(c, r) = 1;
  });
  if (!read) return kNoPointFile;

  // Segments from each data node to the nearest data nodes of neighbouring rows, all
  // found on the data nodes alone before any is drawn.
  RecordFile<Segment> segments;
  if (!segments.open()) return kNoPointFile;
  bool written = true;
  auto has_data = [&](int32_t r) {
    return row_first[static_cast<size_t>(r)] <= row_last[static_cast<size_t>(r)];
  };
  for (int32_t i = rmin; i <= rmax; ++i) {
    if (!has_data(i)) continue;
    for (int32_t j = row_first[static_cast<size_t>(i)]; j <= row_last[static_cast<size_t>(i)];
         ++j) {
      if (mask(j, i) != 1) continue;
      for (int32_t search = 0; search < 4; ++search) {
        const bool later = search < 2, leftmost = search % 2 == 0;
        const int32_t step = later ? 1 : -1;
        const int32_t end = later ? std::min(i + by, rmax) : std::max(i - by, rmin);
        bool hit = false;
        for (int32_t k = i + step; !hit && (later ? k <= end : k >= end); k += step) {
          if (!has_data(k)) continue;
          const int32_t w = nint(static_cast<float>(bx) *
                                 (static_cast<float>(std::abs(k - i)) / static_cast<float>(by)));
          const int32_t from = leftmost ? std::max(cmin, j - w) : std::min(cmax, j + w);
          const int32_t dir = leftmost ? 1 : -1;
          for (int32_t c = from; leftmost ? c <= j : c >= j; c += dir) {
            if (mask(c, k) != 1) continue;
            Segment s{j, i, c, k};
            if (keep_ends) (later ? s.c2 : s.r2) = later ? j : i;
            written = segments.add(s) && written;
            hit = true;
            break;
          }
        }
      }
    }
  }
  if (!written || !segments.for_each([&](const Segment& s) { draw_segment(mask, s); }))
    return kNoPointFile;

  for (int32_t c = 0; c <= n + 1; ++c)
    fill_gaps(
        m + 2, by, [&](int32_t r) { return mask(c, r) != 0; }, [&](int32_t r) { mask(c, r) = 1; });
  for (int32_t r = 0; r <= m + 1; ++r)
    fill_gaps(
        n + 2, bx, [&](int32_t c) { return mask(c, r) != 0; }, [&](int32_t c) { mask(c, r) = 1; });

  // Specks: a mark whose 3 x 3 window (within the data extents) holds under 4 marks
  // and no border line of it holds 2 goes.
  auto marked = [&](int32_t c, int32_t r) {
    return c >= cmin && c <= cmax && r >= rmin && r <= rmax && mask.get(c, r) != 0 ? 1 : 0;
  };
  for (int32_t r = rmin; r <= rmax; ++r)
    for (int32_t c = cmin; c <= cmax; ++c) {
      if (mask(c, r) == 0) continue;
      int32_t count = 0;
      for (int32_t dr = -1; dr <= 1; ++dr)
        for (int32_t dc = -1; dc <= 1; ++dc) count += marked(c + dc, r + dr);
      if (count >= 4) continue;
      const int32_t lines[4] = {marked(c - 1, r + 1) + marked(c, r + 1) + marked(c + 1, r + 1),
                                marked(c - 1, r - 1) + marked(c, r - 1) + marked(c + 1, r - 1),
                                marked(c - 1, r - 1) + marked(c - 1, r) + marked(c - 1, r + 1),
                                marked(c + 1, r - 1) + marked(c + 1, r) + marked(c + 1, r + 1)};
      if (std::all_of(lines, lines + 4, [](int32_t v) { return v < 2; })) mask(c, r) = 0;
    }

  for (int32_t c = 0; c <= n + 1; ++c)
    widen(
        m + 2, by / 4, [&](int32_t r) { return mask(c, r) != 0; },
        [&](int32_t r) { mask(c, r) = 1; });
  for (int32_t r = 0; r <= m + 1; ++r)
    widen(
        n + 2, bx / 4, [&](int32_t c) { return mask(c, r) != 0; },
        [&](int32_t c) { mask(c, r) = 1; });
  return 0;
}

}  // namespace qel::spline
