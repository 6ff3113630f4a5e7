// Triangulation of nodes that form a skewed rectangular grid: the lists come straight
// from the grid, then the hull is completed and the arcs optimised by swaps.
#include <cstdlib>

#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

namespace {

// True when b is in the list of a.
bool adjacent(int32_t a, int32_t b, ConstLists m) {
  const int32_t lpl = m.last(a);
  int32_t lp = lpl;
  do {
    if (std::abs(m.list(lp)) == b) return true;
    lp = m.next(lp);
  } while (lp != lpl);
  return false;
}

}  // namespace

template <typename T>
int32_t mesh_regular_grid(int32_t nx, int32_t ny, const T* x, const T* y, int32_t& nit, Lists m,
                          int32_t& lnew) {
  const int32_t nit_in = nit;
  nit = 0;
  if (nx < 2 || ny < 2 || nit_in < 0) return -1;
  set_swap_tolerance<T>();
  const Nodes<T> p{x, y};
  const bool test_diagonals = nit_in > 0;
  const int32_t n = nx * ny;
  const auto left = [&](int32_t a, int32_t b, int32_t c) {
    return left_of_line(p.x(a), p.y(a), p.x(b), p.y(b), p.x(c), p.y(c));
  };

  lnew = 1;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t i = (k - 1) % nx + 1, j = (k - 1) / nx + 1;
    // Cell k's diagonal: k-(k+1+nx) unless the swap test prefers (k+1)-(k+nx).
    bool main_diagonal_k = true;
    if (i < nx && j < ny && test_diagonals) {
      if (left(k + 1, k + nx, k) || left(k, k + 1 + nx, k + nx) ||
          left(k + nx, k + 1, k + 1 + nx) || left(k + 1 + nx, k, k + 1))
        return k;
      main_diagonal_k = !needs_swap<T>(k + 1, k + nx, k, k + 1 + nx, p);
    }
    const bool up = j > 1, down = j<ny, lf = i> 1, rt = i < nx;
    // Earlier cells' choices are read back from the lists already built.
    const bool up_left = up && lf && adjacent(k - 1 - nx, k, m);
    const bool down_left = down && lf && !adjacent(k - 1, k + nx, m);
    const bool down_right = down && rt && main_diagonal_k;
    const bool up_right = up && rt && !adjacent(k - nx, k + 1, m);

    // Counterclockwise from above.
    int32_t ring[8];
    int count = 0;
    int start = 0;
    const auto add = [&](bool present, int32_t node, bool is_first) {
      if (!present) return;
      if (is_first) start = count;
      ring[count++] = node;
    };
    const bool interior = up && down && lf && rt;
    // A boundary node starts with the next boundary node counterclockwise.
    const int32_t first = interior         ? k - nx
                          : (!lf && !up)   ? k + nx
                          : (!rt && !up)   ? k - 1
                          : (!lf && !down) ? k + 1
                          : (!rt && !down) ? k - nx
                          : !lf            ? k + nx
                          : !down          ? k + 1
                          : !rt            ? k - nx
                                           : k - 1;
    add(up, k - nx, first == k - nx);
    add(up_left, k - 1 - nx, false);
    add(lf, k - 1, first == k - 1);
    add(down_left, k - 1 + nx, false);
    add(down, k + nx, first == k + nx);
    add(down_right, k + 1 + nx, false);
    add(rt, k + 1, first == k + 1);
    add(up_right, k + 1 - nx, false);

    const int32_t base = lnew;
    for (int c = 0; c < count; ++c) {
      const int32_t lp = base + c;
      m.list(lp) = ring[(start + c) % count];
      m.next(lp) = c + 1 < count ? lp + 1 : base;
    }
    const int32_t lpl = base + count - 1;
    if (!interior) m.list(lpl) = -m.list(lpl);
    m.last(k) = lpl;
    lnew += count;
  }
  if (nit_in == 0) return 0;

  // Hull completion where the grid boundary is not convex. Each walk starts at a node
  // still on the hull with its current first neighbour: after an arc over node NX+1
  // that node is interior, and a walk starting there would add the same arc again.
  const int64_t max_steps = 4 * static_cast<int64_t>(n) + 16;
  int32_t n0 = 1;
  for (bool added = true; added;) {
    added = false;
    int32_t n1 = n0, n2 = m.list(m.next(m.last(n0)));
    int64_t steps = 0;
    do {
      if (++steps > max_steps) return -3;  // the boundary walk does not close
      const int32_t n3 = m.list(m.next(m.last(n2)));
      if (left(n1, n2, n3)) {
        n1 = n2;
      } else {
        insert_after(n3, m.last(n1), m, lnew);
        m.list(m.last(n2)) = -m.list(m.last(n2));
        const int32_t lp3 = m.last(n3);
        m.list(lp3) = n2;
        insert_after(-n1, lp3, m, lnew);
        m.last(n3) = lnew - 1;
        if (n2 == n0) n0 = n3;
        added = true;
      }
      n2 = n3;
    } while (n1 != n0);
  }
  nit = 1;
  if (nit_in == 1) return 0;

  // Optimisation passes; pass 2 leaves the cell diagonals alone.
  for (int32_t pass = 2;; ++pass) {
    bool swapped = false;
    for (int32_t n1 = 1; n1 <= n - 1; ++n1) {
      const int32_t count = neighbor_count(m.last(n1), m);
      int32_t lp4 = m.last(n1);
      for (int32_t c = 0; c < count; ++c) {
        const int32_t lp2 = m.next(lp4);
        const int32_t n2 = m.list(lp2);
        const int32_t n3 = std::abs(m.list(m.next(lp2)));
        const int32_t n4 = m.list(lp4);
        if (n4 > 0 && n2 > n1 && (pass != 2 || std::abs(n1 + nx - n2) != 1) &&
            needs_swap<T>(n3, n4, n1, n2, p) && swap_diagonal(n3, n4, n1, n2, m) != 0) {
          swapped = true;  // n4's entry now precedes n3: continue from n4
        } else {
          lp4 = lp2;
        }
        if (m.list(m.last(n1)) == -n3) break;
      }
    }
    if (!swapped) {
      nit = pass;
      return 0;
    }
    if (pass >= nit_in) {
      nit = pass;
      return -2;
    }
  }
}

template int32_t mesh_regular_grid<double>(int32_t, int32_t, const double*, const double*, int32_t&,
                                           Lists, int32_t&);
template int32_t mesh_regular_grid<float>(int32_t, int32_t, const float*, const float*, int32_t&,
                                          Lists, int32_t&);

}  // namespace qel::tri
