// Completing the hull of the binned triangulation. Its enclosing triangle lies at a fixed
// distance, so the circumcircle of a thin triangle along the hull (a point just inside a
// long hull side) can reach an enclosing vertex; the swap test then keeps that vertex
// joined to the point and the thin triangle never appears. Here every hull side of the
// listed points is forced into the structure by diagonal swaps, and the sides between
// listed points are then swapped until each is Delaunay again. Nothing is changed when
// the hull is already whole.
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <new>
#include <utility>
#include <vector>

#include "numerics/triangulation/triangle_arrays.h"
#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

namespace {

constexpr int32_t kNoBackLink = -1003;
// The swaps did not settle within their bound (only rounding could cause it).
constexpr int32_t kHullNotCompleted = -1004;

// Adds v to a nonoverlapping expansion kept in increasing magnitude, dropping zeros.
void grow_expansion(std::array<double, 16>& e, int& m, double v) {
  double q = v;
  int k = 0;
  for (int i = 0; i < m; ++i) {
    const double s = q + e[i];
    const double bv = s - q;
    const double err = (q - (s - bv)) + (e[i] - bv);
    q = s;
    if (err != 0) e[k++] = err;
  }
  if (q != 0) e[k++] = q;
  m = k;
}

// Sign of the orientation of (a, b, c): +1 counterclockwise, -1 clockwise, 0 collinear.
// Exact, so that the forcing swaps below cannot be misled by rounding about which side
// of a hull side a point lies on.
int orientation(double ax, double ay, double bx, double by, double cx, double cy) {
  const double detl = (ax - cx) * (by - cy), detr = (ay - cy) * (bx - cx);
  const double det = detl - detr;
  const double bound = 3.3306690738754716e-16 * (std::abs(detl) + std::abs(detr));
  if (det > bound) return 1;
  if (-det > bound) return -1;
  // The determinant as the exact sum of six products, each split into value and error.
  const std::array<std::pair<double, double>, 6> products = {
      std::pair{ax, by}, {-ax, cy}, {-cx, by}, {-ay, bx}, {ay, cx}, {cy, bx}};
  std::array<double, 16> e{};
  int m = 0;
  for (const auto& [f, g] : products) {
    const double p = f * g;
    grow_expansion(e, m, std::fma(f, g, -p));
    grow_expansion(e, m, p);
  }
  if (m == 0) return 0;
  return e[m - 1] > 0 ? 1 : -1;
}

// The Delaunay swap test of the insertion with a small margin: a swap only when the two
// opposite angles clearly exceed a half turn, so cocircular points cannot swap forever.
bool clearly_needs_swap(double x1, double y1, double x2, double y2, double x3, double y3, double xp,
                        double yp) {
  const double x13 = x1 - x3, y13 = y1 - y3, x23 = x2 - x3, y23 = y2 - y3;
  const double x1p = x1 - xp, y1p = y1 - yp, x2p = x2 - xp, y2p = y2 - yp;
  const double cosa = x13 * x23 + y13 * y23;
  const double cosb = x2p * x1p + y1p * y2p;
  if (cosa >= 0 && cosb >= 0) return false;
  const double sina = x13 * y23 - x23 * y13;
  const double sinb = x2p * y1p - x1p * y2p;
  const double s1 = cosa * sinb, s2 = sina * cosb;
  return s1 + s2 < -1e-12 * (std::abs(s1) + std::abs(s2));
}

class HullMender {
 public:
  HullMender(int32_t npts, const double* x, const double* y, int32_t nt, Tris<int32_t> tr)
      : npts_(npts), x_(x), y_(y), nt_(nt), tr_(tr), owner_(static_cast<size_t>(npts) + 4, 0) {
    for (int32_t t = 1; t <= nt_; ++t)
      for (int32_t i = 1; i <= 3; ++i) owner_[tr_.vert(i, t)] = t;
  }

  int orient(int32_t a, int32_t b, int32_t c) const {
    return orientation(x_[a - 1], y_[a - 1], x_[b - 1], y_[b - 1], x_[c - 1], y_[c - 1]);
  }

  // Forces side a-b (listed points, a before b counterclockwise along the hull).
  int32_t force_side(int32_t a, int32_t b) {
    std::deque<std::pair<int32_t, int32_t>> crossing;
    int32_t ier = crossing_sides(a, b, crossing);
    if (ier != 0 || crossing.empty()) return ier;
    // Each side crossing a-b joins a listed point inside the hull to an enclosing vertex
    // outside it; swapping in a strictly convex quadrilateral always makes progress.
    for (int64_t budget =
             100 * static_cast<int64_t>(crossing.size()) * static_cast<int64_t>(crossing.size()) +
             1000;
         !crossing.empty(); --budget) {
      if (budget == 0) return kHullNotCompleted;
      const auto [u, w] = crossing.front();
      crossing.pop_front();
      int32_t t = 0, k = 0;
      if (!find_side(u, w, t, k)) return kNoBackLink;
      int32_t c = 0, d = 0;
      if (!flip(t, k, c, d)) {
        crossing.emplace_back(u, w);
        continue;
      }
      if (crosses(c, d, a, b)) crossing.emplace_back(c, d);
    }
    return 0;
  }

  // Swaps sides between listed points until each passes the Delaunay test.
  int32_t restore_delaunay() {
    std::vector<int32_t> stack;
    for (int32_t t = 1; t <= nt_; ++t)
      if (listed_only(t)) stack.push_back(t);
    for (int64_t budget = 4 * static_cast<int64_t>(nt_) * static_cast<int64_t>(nt_) + 1000;
         !stack.empty(); --budget) {
      if (budget == 0) return kHullNotCompleted;
      const int32_t t = stack.back();
      stack.pop_back();
      if (!listed_only(t)) continue;
      for (int32_t k = 1; k <= 3; ++k) {
        const int32_t r = tr_.nb(k, t);
        if (r == 0 || !listed_only(r)) continue;
        const int32_t j = adjacent_slot(r, t, tr_);
        if (j == 0) return kNoBackLink;
        const int32_t q1 = tr_.vert(j, r), q2 = tr_.vert(j % 3 + 1, r),
                      q3 = tr_.vert((j + 1) % 3 + 1, r);
        const int32_t p = tr_.vert((k + 1) % 3 + 1, t);
        if (!clearly_needs_swap(x_[q1 - 1], y_[q1 - 1], x_[q2 - 1], y_[q2 - 1], x_[q3 - 1],
                                y_[q3 - 1], x_[p - 1], y_[p - 1]))
          continue;
        int32_t c = 0, d = 0;
        if (!flip(t, k, c, d)) continue;
        stack.push_back(t);
        stack.push_back(r);
        break;
      }
    }
    return 0;
  }

  bool has_side(int32_t a, int32_t b) const {
    bool found = false;
    for_fan(a, [&](int32_t t, int32_t i) {
      found = tr_.vert(i % 3 + 1, t) == b || tr_.vert((i + 1) % 3 + 1, t) == b;
      return found;
    });
    return found;
  }

 private:
  bool listed_only(int32_t t) const {
    return tr_.vert(1, t) <= npts_ && tr_.vert(2, t) <= npts_ && tr_.vert(3, t) <= npts_;
  }

  // Visits the triangles around listed point a counterclockwise (its fan is closed: it
  // lies inside the enclosing triangle) until f(t, slot of a) returns true.
  template <typename F>
  void for_fan(int32_t a, F f) const {
    const int32_t first = owner_[a];
    int32_t t = first;
    for (int32_t guard = 0; guard <= nt_; ++guard) {
      int32_t i = 1;
      while (i <= 3 && tr_.vert(i, t) != a) ++i;
      if (i > 3 || f(t, i)) return;
      t = tr_.nb((i + 1) % 3 + 1, t);  // across the side from the previous vertex to a
      if (t == 0 || t == first) return;
    }
  }

  // The sides crossed by segment a-b, in order from a.
  int32_t crossing_sides(int32_t a, int32_t b, std::deque<std::pair<int32_t, int32_t>>& out) const {
    int32_t start = 0, u = 0, w = 0;
    bool present = false;
    for_fan(a, [&](int32_t t, int32_t i) {
      const int32_t v1 = tr_.vert(i % 3 + 1, t), v2 = tr_.vert((i + 1) % 3 + 1, t);
      if (v1 == b || v2 == b) return present = true;
      if (orient(a, v1, b) > 0 && orient(a, v2, b) < 0) {
        start = t;
        u = v1;
        w = v2;
        return true;
      }
      return false;
    });
    if (present) return 0;
    if (start == 0) return kNoBackLink;
    int32_t t = start;
    for (int32_t guard = 0; guard <= nt_; ++guard) {
      out.emplace_back(u, w);
      int32_t i = 1;
      while (i <= 3 && tr_.vert(i, t) != u) ++i;
      if (i > 3 || tr_.vert(i % 3 + 1, t) != w) return kNoBackLink;
      const int32_t r = tr_.nb(i, t);
      if (r == 0) return kNoBackLink;
      const int32_t j = adjacent_slot(r, t, tr_);
      if (j == 0) return kNoBackLink;
      const int32_t z = tr_.vert((j + 1) % 3 + 1, r);
      if (z == b) return 0;
      const int side = orient(a, b, z);
      if (side == 0) return kNoBackLink;  // a point on a hull side: not a hull side then
      if (side < 0)
        u = z;
      else
        w = z;
      t = r;
    }
    return kNoBackLink;
  }

  // Triangle t and slot k of the side joining u and w (either direction).
  bool find_side(int32_t u, int32_t w, int32_t& t, int32_t& k) const {
    const int32_t c = u <= npts_ ? u : w, other = c == u ? w : u;
    bool found = false;
    for_fan(c, [&](int32_t tt, int32_t i) {
      if (tr_.vert(i % 3 + 1, tt) == other) {
        t = tt;
        k = i;
        found = true;
      } else if (tr_.vert((i + 1) % 3 + 1, tt) == other) {
        t = tt;
        k = (i + 1) % 3 + 1;
        found = true;
      }
      return found;
    });
    return found;
  }

  bool crosses(int32_t c, int32_t d, int32_t a, int32_t b) const {
    return orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0;
  }

  // Replaces the diagonal in side k of t by the other one when the quadrilateral is
  // strictly convex; c and d receive the new diagonal's ends.
  bool flip(int32_t t, int32_t k, int32_t& c_out, int32_t& d_out) {
    const int32_t k2 = k % 3 + 1, k3 = k2 % 3 + 1;
    const int32_t a = tr_.vert(k, t), b = tr_.vert(k2, t), c = tr_.vert(k3, t);
    const int32_t r = tr_.nb(k, t);
    if (r == 0) return false;
    const int32_t j = adjacent_slot(r, t, tr_);
    if (j == 0) return false;
    const int32_t j2 = j % 3 + 1, j3 = j2 % 3 + 1;
    const int32_t d = tr_.vert(j3, r);
    if (orient(c, a, d) <= 0 || orient(d, b, c) <= 0) return false;
    const int32_t n_bc = tr_.nb(k2, t), n_ca = tr_.nb(k3, t), n_ad = tr_.nb(j2, r),
                  n_db = tr_.nb(j3, r);
    set(t, c, a, d, n_ca, n_ad, r);
    set(r, d, b, c, n_db, n_bc, t);
    if (n_ad != 0) relink(n_ad, r, t);
    if (n_bc != 0) relink(n_bc, t, r);
    owner_[a] = owner_[c] = t;
    owner_[b] = owner_[d] = r;
    c_out = c;
    d_out = d;
    return true;
  }

  void set(int32_t t, int32_t v1, int32_t v2, int32_t v3, int32_t a1, int32_t a2, int32_t a3) {
    tr_.set(t, v1, v2, v3, a1, a2, a3);
  }
  void relink(int32_t t, int32_t from, int32_t to) {
    const int32_t slot = adjacent_slot(t, from, tr_);
    if (slot != 0) tr_.nb(slot, t) = to;
  }

  int32_t npts_;
  const double* x_;
  const double* y_;
  int32_t nt_;
  Tris<int32_t> tr_;
  std::vector<int32_t> owner_;  // a triangle holding each vertex
};

// The hull of the listed points counterclockwise, points on its sides included; empty
// when they all lie on one line or a point is given twice.
std::vector<int32_t> hull_points(int32_t n, const double* x, const double* y,
                                 const int32_t* plist) {
  std::vector<int32_t> pts(plist, plist + n);
  std::sort(pts.begin(), pts.end(), [&](int32_t p, int32_t q) {
    return x[p - 1] < x[q - 1] || (x[p - 1] == x[q - 1] && y[p - 1] < y[q - 1]);
  });
  const auto orient = [&](int32_t a, int32_t b, int32_t c) {
    return orientation(x[a - 1], y[a - 1], x[b - 1], y[b - 1], x[c - 1], y[c - 1]);
  };
  // A point given twice sits in zero-area triangles that no swap can pass.
  for (size_t i = 1; i < pts.size(); ++i)
    if (x[pts[i] - 1] == x[pts[i - 1] - 1] && y[pts[i] - 1] == y[pts[i - 1] - 1]) return {};
  bool flat = true;
  for (const int32_t p : pts) flat = flat && orient(pts.front(), pts.back(), p) == 0;
  if (flat) return {};
  std::vector<int32_t> hull;
  const auto chain = [&](auto first, auto last) {
    const size_t base = hull.size();
    for (auto it = first; it != last; ++it) {
      while (hull.size() >= base + 2 && orient(hull[hull.size() - 2], hull.back(), *it) < 0)
        hull.pop_back();
      hull.push_back(*it);
    }
    hull.pop_back();  // the next chain starts there
  };
  chain(pts.begin(), pts.end());
  chain(pts.rbegin(), pts.rend());
  return hull;
}

}  // namespace

int32_t complete_binned_hull(int32_t npts, int32_t n, const double* x, const double* y,
                             const int32_t* plist, int32_t nt, Tris<int32_t> tr) {
  try {
    const std::vector<int32_t> hull = hull_points(n, x, y, plist);
    if (hull.empty()) return 0;
    HullMender mender(npts, x, y, nt, tr);
    bool mended = false;
    for (size_t i = 0; i < hull.size(); ++i) {
      const int32_t a = hull[i], b = hull[(i + 1) % hull.size()];
      if (mender.has_side(a, b)) continue;
      const int32_t ier = mender.force_side(a, b);
      if (ier != 0) return ier;
      mended = true;
    }
    return mended ? mender.restore_delaunay() : 0;
  } catch (const std::bad_alloc&) {
    return kNoWorkMemory;
  }
}

}  // namespace qel::tri
