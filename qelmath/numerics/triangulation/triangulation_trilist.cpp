// Explicit triangle list of a triangulation: vertices, neighbouring triangles and arc
// numbers, with the triangles inside constraint regions grouped at the end.
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

namespace {

class Lister {
 public:
  Lister(int32_t ncurv, const int32_t* lcurv, int32_t n, ConstLists m, int32_t nrows, int32_t* out)
      : ncurv_(ncurv), lcurv_(lcurv), n_(n), m_(m), nrows_(nrows), out_(out) {}

  int32_t& cell(int32_t t, int32_t row) const {
    return out_[static_cast<size_t>(t - 1) * nrows_ + row - 1];
  }

  // Last node of the curve that holds node j (j >= LCURV(1)).
  int32_t curve_end(int32_t j) const {
    for (int32_t i = ncurv_; i >= 1; --i)
      if (j >= lcurv_[i - 1]) return i == ncurv_ ? n_ : lcurv_[i] - 1;
    return n_;
  }
  bool in_region(int32_t j, int32_t a, int32_t b) const {
    return ncurv_ > 0 && j >= lcurv_[0] && a < b && b <= curve_end(j);
  }

  // Lists the triangles of node j whose other vertices are larger; region_pass
  // selects the constraint-region triangles. Returns false on a broken structure.
  bool node(int32_t j, bool region_pass) {
    const int32_t lpl = m_.last(j);
    int32_t lp = lpl;
    do {
      lp = m_.next(lp);
      const int32_t a = m_.list(lp);
      const int32_t b = std::abs(m_.list(m_.next(lp)));
      if (a <= j || b <= j) continue;
      if (in_region(j, a, b) != region_pass) continue;
      ++nt_;
      cell(nt_, 1) = j;
      cell(nt_, 2) = a;
      cell(nt_, 3) = b;
      if (nrows_ >= 6 && !link(nt_)) return false;
    } while (lp != lpl);
    return true;
  }

 private:
  static uint64_t edge_key(int32_t a, int32_t b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  }

  // Neighbours (and arc numbers) of the new triangle t through each of its sides.
  bool link(int32_t t) {
    for (int32_t i = 1; i <= 3; ++i) {
      const int32_t u = cell(t, i % 3 + 1), v = cell(t, (i + 1) % 3 + 1);
      // The triangle beyond u->v is (u, w, v), w just before v in the list of u.
      const int32_t lpl = m_.last(u);
      int32_t lpp = lpl, lp = m_.next(lpl);
      for (;;) {
        if (std::abs(m_.list(lp)) == v) break;
        if (lp == lpl) return false;
        lpp = lp;
        lp = m_.next(lp);
      }
      const int32_t w = m_.list(lpp);
      if (w < 0) {
        cell(t, i + 3) = 0;
        if (nrows_ == 9) cell(t, i + 6) = ++arcs_;
      } else {
        const auto found = sides_.find(edge_key(v, u));
        if (found != sides_.end()) {
          const int32_t other = found->second / 4, side = found->second % 4;
          cell(t, i + 3) = other;
          cell(other, side + 3) = t;
          if (nrows_ == 9) {
            ++arcs_;
            cell(t, i + 6) = arcs_;
            cell(other, side + 6) = arcs_;
          }
        }
      }
      sides_[edge_key(u, v)] = t * 4 + i;
    }
    return true;
  }

  int32_t ncurv_;
  const int32_t* lcurv_;
  int32_t n_;
  ConstLists m_;
  int32_t nrows_;
  int32_t* out_;
  std::unordered_map<uint64_t, int32_t> sides_;  // directed side -> triangle * 4 + side
  int32_t arcs_ = 0;

 public:
  int32_t nt_ = 0;
};

}  // namespace

TriangleList list_triangles(int32_t ncurv, const int32_t* lcurv, int32_t n, ConstLists m,
                            int32_t nrows, int32_t* trilist, int32_t* lcfirst) {
  TriangleList r;
  bool valid = ncurv >= 0 && (nrows == 3 || nrows == 6 || nrows == 9);
  if (valid && ncurv == 0) valid = n >= 3;
  if (valid && ncurv > 0) {
    valid = lcurv[0] >= 1;
    int32_t l = n + 1;
    for (int32_t i = ncurv; i >= 1 && valid; --i) {
      if (l - lcurv[i - 1] < 3) valid = false;
      l = lcurv[i - 1];
    }
  }
  if (!valid) {
    r.ier = 1;
    return r;
  }

  try {
    Lister lister(ncurv, lcurv, n, m, nrows, trilist);
    for (int32_t j = 1; j <= n - 2; ++j)
      if (!lister.node(j, false)) {
        r.ier = 2;
        return r;
      }
    if (ncurv > 0) {
      int32_t curve = 1;
      for (int32_t j = lcurv[0]; j <= n - 2; ++j) {
        while (curve <= ncurv && lcurv[curve - 1] <= j) {
          lcfirst[curve - 1] = lister.nt_ + 1;
          ++curve;
        }
        if (!lister.node(j, true)) {
          r.ier = 2;
          return r;
        }
      }
      for (; curve <= ncurv; ++curve) lcfirst[curve - 1] = lister.nt_ + 1;
    }
    r.nt = lister.nt_;
  } catch (const std::bad_alloc&) {
    r.ier = kNoWorkMemory;
  }
  return r;
}

}  // namespace qel::tri
