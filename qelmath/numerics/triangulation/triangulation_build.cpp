// Incremental Delaunay construction: adding one node, the whole mesh, and the node
// preparation of the single family (near-duplicates removed, non-collinear start).
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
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

// Links node k, found in triangle (i1, i2, i3) or outside the hull between the visible
// nodes i1 and i2 (i3 == 0), and swaps the arcs opposite it until the Delaunay property
// holds around it. 0, or -4 when a swap finds its other diagonal already there.
template <typename T>
int32_t link_node(int32_t k, int32_t i1, int32_t i2, int32_t i3, Nodes<T> p, Lists m,
                  int32_t& lnew);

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
  return link_node(k, i1, i2, i3, p, m, lnew);
}

template <typename T>
int32_t link_node(int32_t k, int32_t i1, int32_t i2, int32_t i3, Nodes<T> p, Lists m,
                  int32_t& lnew) {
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

namespace {

// The least and greatest x and y of nodes 1..n.
template <typename T>
std::array<T, 4> extent(int32_t n, const T* x, const T* y) {
  T xmin = x[0], xmax = x[0], ymin = y[0], ymax = y[0];
  for (int32_t i = 1; i < n; ++i) {
    xmin = std::min(xmin, x[i]);
    xmax = std::max(xmax, x[i]);
    ymin = std::min(ymin, y[i]);
    ymax = std::max(ymax, y[i]);
  }
  return {xmin, xmax, ymin, ymax};
}

}  // namespace

template <typename T>
int32_t prepare_nodes(int32_t& n, T* x, T* y, T* z, int32_t* key, int32_t* ind, int32_t* keep) {
  int32_t ier = 0;
  const auto [xmin, xmax, ymin, ymax] = extent(n, x, y);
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

namespace {

// Squared distance between nodes a and b (1-based).
template <typename T>
T distance2(const T* x, const T* y, int32_t a, int32_t b) {
  const T dx = x[a - 1] - x[b - 1], dy = y[a - 1] - y[b - 1];
  return dx * dx + dy * dy;
}

// The nearest of nodes 1, 2 and 3 to node k, the first one on a tie.
template <typename T>
int32_t nearest_of_first_three(const T* x, const T* y, int32_t k, T* d = nullptr) {
  const T d1 = distance2(x, y, k, 1), d2 = distance2(x, y, k, 2), d3 = distance2(x, y, k, 3);
  int32_t j = 3;
  T dj = d3;
  if (d1 <= d2 && d1 <= d3) {
    j = 1;
    dj = d1;
  } else if (d2 <= d1 && d2 <= d3) {
    j = 2;
    dj = d2;
  }
  if (d != nullptr) *d = dj;
  return j;
}

// Nodes 4..n in input order, each search starting at the nearest node inserted. The
// not yet inserted nodes hang in one chain per inserted node, the one nearest to them
// (near: the chain's first node, or an inserted node's nearest; next: the chain's link).
template <typename T>
int32_t insert_by_nearest_nodes(int32_t n, T* x, T* y, T* z, Lists m, int32_t& lnew) {
  const size_t count = static_cast<size_t>(n);
  auto near = try_alloc_work<int32_t>(count);
  auto next = try_alloc_work<int32_t>(count);
  auto dist = try_alloc_work<T>(count);
  if (!near || !next || !dist) return kNoWorkMemory;
  const auto nr = [&](int32_t k) -> int32_t& { return near[k - 1]; };
  const auto nx = [&](int32_t k) -> int32_t& { return next[k - 1]; };
  const auto ds = [&](int32_t k) -> T& { return dist[k - 1]; };

  // Each remaining node starts in the chain of the nearest of the first three.
  for (int32_t k = n; k >= 4; --k) {
    const int32_t j = nearest_of_first_three(x, y, k, &ds(k));
    nr(k) = j;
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
        const T d = distance2(x, y, ic, k);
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

// Position of a point along a Hilbert curve through a 2^16 x 2^16 lattice.
uint32_t hilbert_key(uint32_t cx, uint32_t cy) {
  uint32_t key = 0;
  for (uint32_t s = 1u << 15; s > 0; s >>= 1) {
    const uint32_t rx = (cx & s) != 0 ? 1 : 0, ry = (cy & s) != 0 ? 1 : 0;
    key += s * s * ((3 * rx) ^ ry);
    if (ry == 0) {  // rotate the quadrant
      if (rx == 1) {
        cx = s - 1 - (cx & (s - 1));
        cy = s - 1 - (cy & (s - 1));
      }
      std::swap(cx, cy);
    }
    cx &= s - 1;
    cy &= s - 1;
  }
  return key;
}

// The order of nodes 4..n for `InsertionOrder::Spatial` (1-based numbers): a fixed
// pseudo-random shuffle, then rounds that double in size (the last holds half the
// nodes), each sorted along a Hilbert curve over the nodes' extent. Random rounds keep
// the growing triangulation well shaped whatever the input's order (stations come line
// by line); the curve keeps each node next to the one inserted before it.
template <typename T>
bool spatial_order(int32_t n, const T* x, const T* y, std::span<int32_t> order) {
  const size_t count = order.size();
  auto keys = try_alloc_work<uint32_t>(static_cast<size_t>(n));
  if (!keys) return false;
  const auto [xmin, xmax, ymin, ymax] = extent(n, x, y);
  // Cells of the lattice from the extent in double precision, clamped to its edge.
  const double sx = xmax > xmin ? 65535.0 / (double(xmax) - double(xmin)) : 0.0;
  const double sy = ymax > ymin ? 65535.0 / (double(ymax) - double(ymin)) : 0.0;
  const auto cell = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 65535.0)); };
  for (int32_t i = 0; i < n; ++i)
    keys[static_cast<size_t>(i)] = hilbert_key(cell((double(x[i]) - double(xmin)) * sx),
                                               cell((double(y[i]) - double(ymin)) * sy));

  for (size_t i = 0; i < count; ++i) order[i] = static_cast<int32_t>(i) + 4;
  // A fixed sequence of its own (xorshift): the searches' seeds stay untouched.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (size_t i = count; i > 1; --i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::swap(order[i - 1], order[static_cast<size_t>(state % i)]);
  }
  const auto by_key = [&](int32_t a, int32_t b) {
    const uint32_t ka = keys[static_cast<size_t>(a - 1)], kb = keys[static_cast<size_t>(b - 1)];
    return ka != kb ? ka < kb : a < b;
  };
  constexpr size_t kFirstRound = 64;
  size_t end = count;
  while (end > kFirstRound) {
    const size_t begin = end / 2;
    std::sort(order.begin() + static_cast<ptrdiff_t>(begin),
              order.begin() + static_cast<ptrdiff_t>(end), by_key);
    end = begin;
  }
  std::sort(order.begin(), order.begin() + static_cast<ptrdiff_t>(end), by_key);
  return true;
}

// The first node (1-based) that repeats an earlier one exactly, and the earlier one; 0
// when none does. The construction in input order stops there, and so does this one.
template <typename T>
std::pair<int32_t, int32_t> first_repeat(int32_t n, const T* x, const T* y) {
  std::vector<int32_t> by_place(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) by_place[static_cast<size_t>(i)] = i + 1;
  std::sort(by_place.begin(), by_place.end(), [&](int32_t a, int32_t b) {
    if (x[a - 1] != x[b - 1]) return x[a - 1] < x[b - 1];
    if (y[a - 1] != y[b - 1]) return y[a - 1] < y[b - 1];
    return a < b;
  });
  std::pair<int32_t, int32_t> first{0, 0};
  for (size_t i = 1; i < by_place.size(); ++i) {
    const int32_t a = by_place[i - 1], b = by_place[i];
    if (x[a - 1] != x[b - 1] || y[a - 1] != y[b - 1]) continue;
    // b repeats the first node of its run of equal places, which a leads to.
    if (first.first == 0 || b < first.first) {
      size_t r = i - 1;
      while (r > 0 && x[by_place[r - 1] - 1] == x[b - 1] && y[by_place[r - 1] - 1] == y[b - 1]) --r;
      first = {b, by_place[r]};
    }
  }
  return first;
}

// Nodes 4..n in spatial order, each search starting at the node inserted before it.
template <typename T>
int32_t insert_in_spatial_order(int32_t n, T* x, T* y, Lists m, int32_t& lnew) {
  // A node repeating an earlier one ends the construction before it, as in input order:
  // the structure then holds the nodes before it.
  const auto [repeat, earlier] = first_repeat(n, x, y);
  const int32_t last = repeat >= 4 ? repeat - 1 : n;
  if (last < 4) return repeat >= 4 ? earlier : 0;
  auto order = try_alloc_work<int32_t>(static_cast<size_t>(last - 3));
  auto inserted = try_alloc_work<int32_t>(static_cast<size_t>(last));
  if (!order || !inserted) return kNoWorkMemory;
  const std::span<int32_t> sequence(order.get(), static_cast<size_t>(last - 3));
  if (!spatial_order<T>(last, x, y, sequence)) return kNoWorkMemory;

  const Nodes<T> p{x, y};
  inserted[0] = 1, inserted[1] = 2, inserted[2] = 3;
  size_t count = 3;
  int32_t start = nearest_of_first_three(x, y, sequence[0]);
  for (const int32_t k : sequence) {
    const Located loc = find_triangle_among<T>(start, x[k - 1], y[k - 1], last, p, m,
                                               std::span<const int32_t>(inserted.get(), count));
    if (loc.failed) return kSearchFailed;
    if (loc.i1 == 0) return -2;
    if (const int32_t ier = link_node<T>(k, loc.i1, loc.i2, loc.i3, p, m, lnew); ier != 0)
      return ier;
    inserted[count++] = k;
    start = k;
  }
  return repeat >= 4 ? earlier : 0;
}

}  // namespace

template <typename T>
int32_t build_mesh(int32_t& n, T* x, T* y, T* z, Lists m, int32_t& lnew, bool prepare,
                   InsertionOrder order) {
  if (prepare) set_swap_tolerance<T>();
  if (n < 3) return -1;
  for (int32_t i = 0; i < n; ++i)
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return kSearchFailed;
  if (!prepare) set_swap_tolerance<T>();

  if (prepare) {
    const size_t count = static_cast<size_t>(n);
    auto key = try_alloc_work<int32_t>(count);
    auto ind = try_alloc_work<int32_t>(count);
    if (!key || !ind) return kNoWorkMemory;
    const int32_t ier = prepare_nodes<T>(n, x, y, z, key.get(), ind.get(), m.llast_);
    if (ier < 0) return ier;
    if (n < 3) return -1;
  }
  // The work storage of the insertion, asked for before anything is written.
  if (n > 3 && !try_alloc_work<int32_t>(static_cast<size_t>(n) * 3)) return kNoWorkMemory;

  for (int32_t i = 0; i < n; ++i) m.llast_[i] = 0;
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
  return order == InsertionOrder::Input ? insert_by_nearest_nodes<T>(n, x, y, z, m, lnew)
                                        : insert_in_spatial_order<T>(n, x, y, m, lnew);
}

template int32_t add_node<double>(int32_t, double, double, double, int32_t, int32_t, int32_t*,
                                  int32_t&, double*, double*, double*, Lists, int32_t&);
template int32_t add_node<float>(int32_t, float, float, float, int32_t, int32_t, int32_t*, int32_t&,
                                 float*, float*, float*, Lists, int32_t&);
template int32_t prepare_nodes<double>(int32_t&, double*, double*, double*, int32_t*, int32_t*,
                                       int32_t*);
template int32_t prepare_nodes<float>(int32_t&, float*, float*, float*, int32_t*, int32_t*,
                                      int32_t*);
template int32_t build_mesh<double>(int32_t&, double*, double*, double*, Lists, int32_t&, bool,
                                    InsertionOrder);
template int32_t build_mesh<float>(int32_t&, float*, float*, float*, Lists, int32_t&, bool,
                                   InsertionOrder);

}  // namespace qel::tri
