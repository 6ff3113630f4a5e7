// Delaunay triangulation into plain triangle arrays: points scaled to the unit square,
// ordered along a serpentine path of bins, inserted into an enclosing triangle with
// stack-driven diagonal swaps; and the linear value in the triangle holding a point.
#include <cmath>
#include <utility>

#include "numerics/triangulation/triangle_arrays.h"
#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

namespace {

constexpr int32_t kStackOverflow = -1001;
constexpr int32_t kStackEmpty = -1002;
constexpr int32_t kNoBackLink = -1003;
constexpr int32_t kWrongCount = -1000;

// True when p lies inside the circumcircle of (1, 2, 3) in the sense of the swap test.
bool swap_wanted(double x1, double y1, double x2, double y2, double x3, double y3, double xp,
                 double yp) {
  const double x13 = x1 - x3, y13 = y1 - y3, x23 = x2 - x3, y23 = y2 - y3;
  const double x1p = x1 - xp, y1p = y1 - yp, x2p = x2 - xp, y2p = y2 - yp;
  const double cosa = x13 * x23 + y13 * y23;
  const double cosb = x2p * x1p + y1p * y2p;
  if (cosa >= 0 && cosb >= 0) return false;
  if (cosa < 0 && cosb < 0) return true;
  const double sina = x13 * y23 - x23 * y13;
  const double sinb = x2p * y1p - x1p * y2p;
  return cosa * sinb + sina * cosb < 0;
}

// The triangle reached from t, or 0 when the walk goes round in a circle: that needs
// more moves than there are triangles, which rounding among points a rounding error
// apart can cause.
template <typename I>
int32_t walk(double px, double py, int32_t t, const double* x, const double* y, Tris<I> tr,
             int32_t ntri) {
  int32_t moves = 0;
  for (int32_t i = 1; i <= 3;) {
    const int32_t q1 = tr.vert(i, t), q2 = tr.vert(i % 3 + 1, t);
    if ((y[q1 - 1] - py) * (x[q2 - 1] - px) > (x[q1 - 1] - px) * (y[q2 - 1] - py)) {
      const int32_t next = tr.nb(i, t);
      if (next == 0) return t;
      if (++moves > ntri) return 0;
      t = next;
      i = 1;
    } else {
      ++i;
    }
  }
  return t;
}

// Sorts plist by the bin of each point (bins indexed by point number).
void sort_by_bin(int32_t n, int32_t* plist, const int32_t* bins) {
  sort_by_key_middle(n, plist, [&](int32_t p) { return bins[p - 1]; });
}

class Inserter {
 public:
  Inserter(int32_t npts, double* x, double* y, int32_t* stack, Tris<int32_t> tr)
      : npts_(npts), x_(x), y_(y), stack_(stack), tr_(tr) {}

  int32_t push(int32_t item) {
    ++top_;
    if (top_ > npts_) return kStackOverflow;
    stack_[top_ - 1] = item;
    return 0;
  }
  int32_t pop(int32_t& item) {
    if (top_ < 1) return kStackEmpty;
    item = stack_[top_ - 1];
    --top_;
    return 0;
  }

  // Inserts every listed point; returns IER and the triangle count.
  int32_t run(int32_t n, const int32_t* plist, int32_t& count) {
    const int32_t ntmax = 2 * npts_ + 1;
    for (int32_t i = 0; i < 3 * ntmax; ++i) tr_.v[i] = tr_.adj[i] = 0;
    for (int32_t i = 0; i < npts_; ++i) stack_[i] = 0;
    tr_.vert(1, 1) = npts_ + 1;
    tr_.vert(2, 1) = npts_ + 2;
    tr_.vert(3, 1) = npts_ + 3;
    x_[npts_] = -10;
    y_[npts_] = -10;
    x_[npts_ + 1] = 10;
    y_[npts_ + 1] = -10;
    x_[npts_ + 2] = 0;
    y_[npts_ + 2] = 10;
    int32_t nt = 1;
    count = nt;
    for (int32_t k = 1; k <= n; ++k) {
      const int32_t p = plist[k - 1];
      const double xp = x_[p - 1], yp = y_[p - 1];
      const int32_t t = walk(xp, yp, nt, x_, y_, tr_, nt);
      if (t == 0) return finish(kNotSettled, nt, count);
      const int32_t q1 = tr_.vert(1, t), q2 = tr_.vert(2, t), q3 = tr_.vert(3, t);
      const int32_t a = tr_.nb(1, t), b = tr_.nb(2, t), c = tr_.nb(3, t);
      set(t, p, q1, q2, nt + 2, a, nt + 1);
      set(nt + 1, p, q2, q3, t, b, nt + 2);
      set(nt + 2, p, q3, q1, nt + 1, c, t);
      int32_t ier = 0;
      if (a != 0 && (ier = push(t)) != 0) return finish(ier, nt + 2, count);
      if (b != 0) {
        if (!relink(b, t, nt + 1)) return finish(kNoBackLink, nt + 2, count);
        if ((ier = push(nt + 1)) != 0) return finish(ier, nt + 2, count);
      }
      if (c != 0) {
        if (!relink(c, t, nt + 2)) return finish(kNoBackLink, nt + 2, count);
        if ((ier = push(nt + 2)) != 0) return finish(ier, nt + 2, count);
      }
      nt += 2;
      while (top_ > 0) {
        int32_t l = 0;
        pop(l);
        const int32_t r = tr_.nb(2, l);
        const int32_t e = adjacent_slot(r, l, tr_);
        if (e == 0) return finish(kNoBackLink, nt, count);
        const int32_t e2 = e % 3 + 1, e3 = e2 % 3 + 1;
        const int32_t v1 = tr_.vert(e, r), v2 = tr_.vert(e2, r), v3 = tr_.vert(e3, r);
        if (!swap_wanted(x_[v1 - 1], y_[v1 - 1], x_[v2 - 1], y_[v2 - 1], x_[v3 - 1], y_[v3 - 1], xp,
                         yp))
          continue;
        const int32_t ra = tr_.nb(e2, r), rb = tr_.nb(e3, r), lc = tr_.nb(3, l);
        tr_.vert(3, l) = v3;
        tr_.nb(2, l) = ra;
        tr_.nb(3, l) = r;
        set(r, p, v3, v1, l, rb, lc);
        if (ra != 0) {
          if (!relink(ra, r, l)) return finish(kNoBackLink, nt, count);
          if ((ier = push(l)) != 0) return finish(ier, nt, count);
        }
        if (rb != 0 && (ier = push(r)) != 0) return finish(ier, nt, count);
        if (lc != 0 && !relink(lc, l, r)) return finish(kNoBackLink, nt, count);
      }
    }
    count = nt;
    return 0;
  }

 private:
  void set(int32_t t, int32_t v1, int32_t v2, int32_t v3, int32_t a1, int32_t a2, int32_t a3) {
    tr_.set(t, v1, v2, v3, a1, a2, a3);
  }
  bool relink(int32_t t, int32_t from, int32_t to) {
    const int32_t slot = adjacent_slot(t, from, tr_);
    if (slot == 0) return false;
    tr_.nb(slot, t) = to;
    return true;
  }
  static int32_t finish(int32_t ier, int32_t nt, int32_t& count) {
    count = nt;
    return ier;
  }

  int32_t npts_;
  double* x_;
  double* y_;
  int32_t* stack_;
  Tris<int32_t> tr_;
  int32_t top_ = 0;
};

// Drops the triangles that use an enclosing vertex and closes the gaps.
int32_t compact(int32_t npts, int32_t nt, Tris<int32_t> tr, int32_t& kept) {
  int32_t s = 0;
  for (int32_t t = 1; t <= nt; ++t) {
    const bool removed = tr.vert(1, t) > npts || tr.vert(2, t) > npts || tr.vert(3, t) > npts;
    if (removed) {
      for (int32_t i = 1; i <= 3; ++i) {
        const int32_t a = tr.nb(i, t);
        if (a == 0) continue;
        const int32_t slot = adjacent_slot(a, t, tr);
        if (slot == 0) {
          kept = s;
          return kNoBackLink;
        }
        tr.nb(slot, a) = 0;
      }
      continue;
    }
    ++s;
    for (int32_t i = 1; i <= 3; ++i) {
      tr.vert(i, s) = tr.vert(i, t);
      tr.nb(i, s) = tr.nb(i, t);
    }
    for (int32_t i = 1; i <= 3; ++i) {
      const int32_t a = tr.nb(i, s);
      if (a == 0) continue;
      const int32_t slot = adjacent_slot(a, t, tr);
      if (slot == 0) {
        kept = s;
        return kNoBackLink;
      }
      tr.nb(slot, a) = s;
    }
  }
  kept = s;
  return 0;
}

}  // namespace

BinnedResult binned_delaunay(int32_t npts, int32_t n, double* x, double* y, int32_t* plist,
                             int32_t* bins, int32_t* trivert, int32_t* triadj) {
  BinnedResult r;
  // Fewer than three points, points outside the arrays, non-finite coordinates or all
  // points at one position leave no triangulation to build; nothing is changed.
  if (n < 3 || n > npts) {
    r.ier = -1;
    return r;
  }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = plist[k];
    if (p < 1 || p > npts || !std::isfinite(x[p - 1]) || !std::isfinite(y[p - 1])) {
      r.ier = -1;
      return r;
    }
  }
  double xmin = x[plist[0] - 1], xmax = xmin, ymin = y[plist[0] - 1], ymax = ymin;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = plist[k];
    xmin = std::min(xmin, x[p - 1]);
    xmax = std::max(xmax, x[p - 1]);
    ymin = std::min(ymin, y[p - 1]);
    ymax = std::max(ymax, y[p - 1]);
  }
  const double dmax = std::max(xmax - xmin, ymax - ymin);
  if (!(dmax > 0)) {
    r.ier = -1;
    return r;
  }
  const double f = 1.0 / dmax;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = plist[k];
    x[p - 1] = (x[p - 1] - xmin) * f;
    y[p - 1] = (y[p - 1] - ymin) * f;
  }

  // Serpentine bins: left to right along even rows, right to left along odd ones.
  const int32_t ndiv =
      static_cast<int32_t>(std::lround(std::sqrt(std::sqrt(static_cast<float>(n)))));
  const double c = static_cast<double>(1.01f);
  const double fdiv = static_cast<double>(static_cast<float>(ndiv));
  // A zero extent in one direction puts every point in the first bin of that direction.
  const double fx = xmax > xmin ? fdiv / ((xmax - xmin) * c / dmax) : 0.0;
  const double fy = ymax > ymin ? fdiv / ((ymax - ymin) * c / dmax) : 0.0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = plist[k];
    const int32_t row = static_cast<int32_t>(y[p - 1] * fy);
    const int32_t col = static_cast<int32_t>(x[p - 1] * fx);
    bins[p - 1] = row % 2 == 0 ? row * ndiv + col + 1 : (row + 1) * ndiv - col;
  }
  sort_by_bin(n, plist, bins);

  const Tris<int32_t> tr{trivert, triadj};
  Inserter inserter(npts, x, y, bins, tr);
  int32_t count = 0;
  r.ier = inserter.run(n, plist, count);
  r.ntri = count;
  if (r.ier == 0) {
    if (count != 2 * n + 1) {
      r.ier = kWrongCount;
    } else {
      r.ier = complete_binned_hull(npts, n, x, y, plist, count, tr);
      if (r.ier == 0) r.ier = compact(npts, count, tr, r.ntri);
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = plist[k];
    x[p - 1] = x[p - 1] * dmax + xmin;
    y[p - 1] = y[p - 1] * dmax + ymin;
  }
  return r;
}

int32_t walk_to_triangle(double px, double py, int32_t itri, const double* x, const double* y,
                         const int32_t* trivert, const int32_t* triadj, int32_t ntri) {
  const int32_t start = itri >= 1 && itri <= ntri ? itri : ntri;
  return walk(px, py, start, x, y, Tris<const int32_t>{trivert, triadj}, ntri);
}

int32_t triangle_value(double px, double py, const double* x, const double* y, const double* z,
                       int32_t ntri, const int32_t* trivert, const int32_t* triadj, int32_t& itri,
                       float& pz) {
  if (ntri < 1) return -1;  // no triangle to walk from
  const int32_t t = walk_to_triangle(px, py, itri, x, y, trivert, triadj, ntri);
  if (t == 0) return -1;  // the walk went round in a circle
  itri = t;
  const Tris<const int32_t> tr{trivert, triadj};
  const int32_t v1 = tr.vert(1, t), v2 = tr.vert(2, t), v3 = tr.vert(3, t);
  double b[3];
  if (!barycentric<double>(px, py, x[v1 - 1], x[v2 - 1], x[v3 - 1], y[v1 - 1], y[v2 - 1], y[v3 - 1],
                           b))
    return 1;
  pz = static_cast<float>(b[0] * z[v1 - 1] + b[1] * z[v2 - 1] + b[2] * z[v3 - 1]);
  return 0;
}

}  // namespace qel::tri
