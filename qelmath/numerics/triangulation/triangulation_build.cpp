// Incremental Delaunay construction: adding one node, the whole mesh, and the node
// preparation of the single family (near-duplicates removed, non-collinear start).
#include <cmath>
#include <vector>

#include "common/work_memory.h"
#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

void add_interior_node(int32_t k, int32_t i1, int32_t i2, int32_t i3, Lists m, int32_t& lnew) {
  insert_after(k, neighbor_pointer(m.last(i1), i2, m), m, lnew);
  insert_after(k, neighbor_pointer(m.last(i2), i3, m), m, lnew);
  insert_after(k, neighbor_pointer(m.last(i3), i1, m), m, lnew);
  m.list(lnew) = i1;
  m.list(lnew + 1) = i2;
  m.list(lnew + 2) = i3;
  m.next(lnew) = lnew + 1;
  m.next(lnew + 1) = lnew + 2;
  m.next(lnew + 2) = lnew;
  m.last(k) = lnew + 2;
  lnew += 3;
}

void add_boundary_node(int32_t k, int32_t i1, int32_t i2, Lists m, int32_t& lnew) {
  // k becomes the last neighbour of i1; i1's old last neighbour is no longer on the hull.
  int32_t lp = m.last(i1);
  const int32_t lsav = m.next(lp);
  m.next(lp) = lnew;
  m.list(lnew) = -k;
  m.next(lnew) = lsav;
  m.last(i1) = lnew;
  ++lnew;
  int32_t next = -m.list(lp);
  m.list(lp) = next;
  const int32_t nsav = next;

  // k becomes the first neighbour of every visible node up to i2.
  for (;;) {
    lp = m.last(next);
    insert_after(k, lp, m, lnew);
    if (next == i2) break;
    next = -m.list(lp);
    m.list(lp) = next;
  }

  // The list of k: i1, the nodes between, then -i2.
  const int32_t first = lnew;
  m.list(lnew) = i1;
  m.next(lnew) = lnew + 1;
  ++lnew;
  next = nsav;
  while (next != i2) {
    m.list(lnew) = next;
    m.next(lnew) = lnew + 1;
    ++lnew;
    next = m.list(m.last(next));
  }
  m.list(lnew) = -i2;
  m.next(lnew) = first;
  m.last(k) = lnew;
  ++lnew;
}

template <typename T>
int32_t add_node(int32_t k, T xk, T yk, T zk, int32_t istart, int32_t ncurv, int32_t* lcurv,
                 int32_t& n, T* x, T* y, T* z, Lists m, int32_t& lnew) {
  if (k < 1 || istart < 1 || istart > n || ncurv < 0 || n < 3) return -1;
  int32_t l = n + 1;
  for (int32_t i = ncurv; i >= 1; --i) {
    if (l - lcurv[i - 1] < 3) return -1;
    l = lcurv[i - 1];
  }
  if (k > l) return -1;
  if (!std::isfinite(xk) || !std::isfinite(yk)) return kSearchFailed;

  const Nodes<T> p{x, y};
  const Located loc = find_triangle<T>(istart, xk, yk, n, p, m);
  if (loc.failed) return kSearchFailed;
  int32_t i1 = loc.i1, i2 = loc.i2, i3 = loc.i3;
  if (i1 == 0) return -2;
  if (i3 != 0) {
    for (const int32_t v : {i1, i2, i3})
      if (xk == p.x(v) && yk == p.y(v)) return v;
  }

  ++n;
  if (k < n) {
    // The new node takes index k: every later node moves one place up.
    for (int32_t j = n - 1; j >= k; --j) {
      x[j] = x[j - 1];
      y[j] = y[j - 1];
      z[j] = z[j - 1];
      m.last(j + 1) = m.last(j);
    }
    for (int32_t i = 0; i < ncurv; ++i) ++lcurv[i];
    for (int32_t lp = 1; lp < lnew; ++lp) {
      int32_t& v = m.list(lp);
      if (v >= k) ++v;
      if (v <= -k) --v;
    }
    if (i1 >= k) ++i1;
    if (i2 >= k) ++i2;
    if (i3 >= k) ++i3;
  }
  x[k - 1] = xk;
  y[k - 1] = yk;
  z[k - 1] = zk;
  if (i3 == 0)
    add_boundary_node(k, i1, i2, m, lnew);
  else
    add_interior_node(k, i1, i2, i3, m, lnew);

  // Swap the arcs opposite k until the Delaunay property holds around it.
  const int32_t lpf = m.next(m.last(k));
  int32_t io2 = m.list(lpf);
  int32_t lpo1 = m.next(lpf);
  int32_t io1 = std::abs(m.list(lpo1));
  for (;;) {
    const int32_t lp = neighbor_pointer(m.last(io1), io2, m);
    if (m.list(lp) >= 0) {
      const int32_t in1 = std::abs(m.list(m.next(lp)));
      if (needs_swap<T>(in1, k, io1, io2, p)) {
        lpo1 = swap_diagonal(in1, k, io1, io2, m);
        if (lpo1 == 0) return -4;
        io1 = in1;
        continue;
      }
    }
    if (lpo1 == lpf || m.list(lpo1) < 0) return 0;
    io2 = io1;
    lpo1 = m.next(lpo1);
    io1 = std::abs(m.list(lpo1));
  }
}

template <typename T>
int32_t prepare_nodes(int32_t& n, T* x, T* y, T* z, int32_t* key, int32_t* ind, int32_t* keep) {
  int32_t ier = 0;
  T xmin = x[0], xmax = x[0], ymin = y[0], ymax = y[0];
  for (int32_t i = 1; i < n; ++i) {
    xmin = std::min(xmin, x[i]);
    xmax = std::max(xmax, x[i]);
    ymin = std::min(ymin, y[i]);
    ymax = std::max(ymax, y[i]);
  }
  const T dx = (xmax - xmin) / T(32767), dy = (ymax - ymin) / T(32767);
  if (dx <= 0 || dy <= 0) {
    ier = -1;
  } else {
    for (int32_t i = 0; i < n; ++i) {
      key[i] = static_cast<int32_t>((x[i] - xmin) / dx) +
               32768 * static_cast<int32_t>((y[i] - ymin) / dy);
      keep[i] = i + 1;
    }
    sort_index_singleton<int32_t>(n, key, ind);
    permute_by_index<int32_t>(n, ind, key);
    const T tx = dx / T(32), ty = dy / T(32);
    bool removed = false;
    for (int32_t p = 0; p < n;) {
      int32_t q = p;
      while (q + 1 < n && key[q + 1] == key[p]) ++q;
      for (int32_t j = p + 1; j <= q; ++j) {
        const int32_t nj = ind[j] - 1;
        for (int32_t i = p; i < j; ++i) {
          const int32_t ni = ind[i] - 1;
          if (keep[ni] < 0) continue;
          if (std::abs(x[nj] - x[ni]) < tx && std::abs(y[nj] - y[ni]) < ty) {
            keep[nj] = -1;
            removed = true;
            break;
          }
        }
      }
      p = q + 1;
    }
    if (removed) {
      int32_t kept = 0;
      for (int32_t i = 0; i < n; ++i) {
        if (keep[i] < 0) continue;
        x[kept] = x[i];
        y[kept] = y[i];
        z[kept] = z[i];
        ++kept;
      }
      n = kept;
    }
  }

  // Rotate the order until the first three nodes are not collinear.
  if (n < 3) return ier;
  for (int32_t moves = 0;; ++moves) {
    const bool l1 = left_of_line(x[0], y[0], x[1], y[1], x[2], y[2]);
    const bool l2 = left_of_line(x[1], y[1], x[0], y[0], x[2], y[2]);
    if (!(l1 && l2)) break;
    if (moves == n) return -2;
    const T xs = x[0], ys = y[0], zs = z[0];
    for (int32_t i = 0; i + 1 < n; ++i) {
      x[i] = x[i + 1];
      y[i] = y[i + 1];
      z[i] = z[i + 1];
    }
    x[n - 1] = xs;
    y[n - 1] = ys;
    z[n - 1] = zs;
  }
  return ier;
}

template <typename T>
int32_t build_mesh(int32_t& n, T* x, T* y, T* z, Lists m, int32_t& lnew, bool prepare) {
  if (prepare) set_swap_tolerance<T>();
  if (n < 3) return -1;
  for (int32_t i = 0; i < n; ++i)
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return kSearchFailed;
  if (!prepare) set_swap_tolerance<T>();

  const size_t count = static_cast<size_t>(n);
  auto near = try_alloc_work<int32_t>(count);
  auto next = try_alloc_work<int32_t>(count);
  auto dist = try_alloc_work<T>(count);
  if (!near || !next || !dist) return kNoWorkMemory;

  if (prepare) {
    const int32_t ier = prepare_nodes<T>(n, x, y, z, near.get(), next.get(), m.llast_);
    if (ier < 0) return ier;
    if (n < 3) return -1;
  }

  for (int32_t i = 0; i < n; ++i) m.llast_[i] = near[i] = next[i] = 0;
  const auto nr = [&](int32_t k) -> int32_t& { return near[k - 1]; };
  const auto nx = [&](int32_t k) -> int32_t& { return next[k - 1]; };
  const auto ds = [&](int32_t k) -> T& { return dist[k - 1]; };
  const auto d2 = [&](int32_t a, int32_t b) {
    const T dx = x[a - 1] - x[b - 1], dy = y[a - 1] - y[b - 1];
    return dx * dx + dy * dy;
  };

  static constexpr int32_t kCcw[6] = {2, -3, 3, -1, 1, -2};
  static constexpr int32_t kCw[6] = {3, -2, 1, -3, 2, -1};
  const int32_t* first;
  if (!left_of_line(x[0], y[0], x[1], y[1], x[2], y[2]))
    first = kCw;
  else if (!left_of_line(x[1], y[1], x[0], y[0], x[2], y[2]))
    first = kCcw;
  else
    return -2;
  static constexpr int32_t kNext[6] = {2, 1, 4, 3, 6, 5};
  for (int32_t lp = 1; lp <= 6; ++lp) {
    m.list(lp) = first[lp - 1];
    m.next(lp) = kNext[lp - 1];
  }
  m.last(1) = 2;
  m.last(2) = 4;
  m.last(3) = 6;
  lnew = 7;
  if (n == 3) return 0;

  // Each remaining node starts in the chain of the nearest of the first three.
  for (int32_t k = n; k >= 4; --k) {
    const T d1 = d2(k, 1), dd2 = d2(k, 2), d3 = d2(k, 3);
    int32_t j;
    T d;
    if (d1 <= dd2 && d1 <= d3) {
      j = 1;
      d = d1;
    } else if (dd2 <= d1 && dd2 <= d3) {
      j = 2;
      d = dd2;
    } else {
      j = 3;
      d = d3;
    }
    nr(k) = j;
    ds(k) = d;
    nx(k) = nr(j);
    nr(j) = k;
  }

  for (int32_t k = 4; k <= n; ++k) {
    int32_t nk = k - 1;
    const int32_t ier =
        add_node<T>(k, x[k - 1], y[k - 1], z[k - 1], nr(k), 0, nullptr, nk, x, y, z, m, lnew);
    if (ier != 0) return ier;

    // Take k out of the chain of its nearest node.
    const int32_t i = nr(k);
    if (nr(i) == k) {
      nr(i) = nx(k);
    } else {
      int32_t i0 = nr(i);
      while (nx(i0) != k) i0 = nx(i0);
      nx(i0) = nx(k);
    }
    nr(k) = 0;

    // Nodes now nearer to k than to their nearest neighbour of k move to k's chain.
    const int32_t lpl = m.last(k);
    int32_t lp = lpl;
    do {
      lp = m.next(lp);
      const int32_t j = std::abs(m.list(lp));
      int32_t i0 = 0;
      for (int32_t ic = nr(j); ic != 0;) {
        const int32_t following = nx(ic);
        const T d = d2(ic, k);
        if (d < ds(ic)) {
          nr(ic) = k;
          ds(ic) = d;
          if (i0 == 0)
            nr(j) = following;
          else
            nx(i0) = following;
          nx(ic) = nr(k);
          nr(k) = ic;
        } else {
          i0 = ic;
        }
        ic = following;
      }
    } while (lp != lpl);
  }
  return 0;
}

template int32_t add_node<double>(int32_t, double, double, double, int32_t, int32_t, int32_t*,
                                  int32_t&, double*, double*, double*, Lists, int32_t&);
template int32_t add_node<float>(int32_t, float, float, float, int32_t, int32_t, int32_t*, int32_t&,
                                 float*, float*, float*, Lists, int32_t&);
template int32_t prepare_nodes<double>(int32_t&, double*, double*, double*, int32_t*, int32_t*,
                                       int32_t*);
template int32_t prepare_nodes<float>(int32_t&, float*, float*, float*, int32_t*, int32_t*,
                                      int32_t*);
template int32_t build_mesh<double>(int32_t&, double*, double*, double*, Lists, int32_t&, bool);
template int32_t build_mesh<float>(int32_t&, float*, float*, float*, Lists, int32_t&, bool);

}  // namespace qel::tri
