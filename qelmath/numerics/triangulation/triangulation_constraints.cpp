// Constraint curves forced into a triangulation: one arc at a time by swapping out
// the arcs that cross it, then re-optimising the new arcs.
#include <cstdio>
#include <vector>

#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

namespace {

// The arc-pair work array: column c (1-based) holds two end nodes.
struct Arcs {
  int32_t* w;
  int32_t& a(int32_t c) const { return w[2 * (c - 1)]; }
  int32_t& b(int32_t c) const { return w[2 * (c - 1) + 1]; }
  void set(int32_t c, int32_t p, int32_t q) const {
    a(c) = p;
    b(c) = q;
  }
  void copy(int32_t to, int32_t from) const { set(to, a(from), b(from)); }
};

void report_edge_failure(int32_t in1, int32_t in2) {
  std::printf(
      "\n\n     *** Error in EDGE:  Invalid triangulation or null triangles on boundary\n"
      "         IN1 =%4d, IN2=%4d\n\n",
      static_cast<int>(in1), static_cast<int>(in2));
  std::fflush(stdout);
}

void report_optim_failure(int32_t nit, int32_t ier) {
  std::printf("\n\n     *** Error in OPTIM:  NIT = %4d, IER = %1d ***\n\n", static_cast<int>(nit),
              static_cast<int>(ier));
  std::fflush(stdout);
}

}  // namespace

template <typename T>
int32_t optimize_arcs(Nodes<T> p, int32_t na, Lists m, int32_t& nit, int32_t* iwk) {
  if (na < 0 || nit < 1) {
    nit = 0;
    return 2;
  }
  if (na == 0) {
    nit = 0;
    return 0;
  }
  const Arcs arcs{iwk};
  const int32_t maxit = nit;
  int32_t iter = 0;
  for (;;) {
    if (iter == maxit) {
      nit = maxit;
      return 1;
    }
    ++iter;
    bool swapped = false;
    for (int32_t i = 1; i <= na; ++i) {
      const int32_t io1 = arcs.a(i), io2 = arcs.b(i);
      const int32_t lpl = m.last(io1);
      int32_t lpp = lpl;
      int32_t lp = m.next(lpp);
      while (lp != lpl && m.list(lp) != io2) {
        lpp = lp;
        lp = m.next(lp);
      }
      if (lp == lpl) {
        if (std::abs(m.list(lp)) != io2) {
          nit = iter;
          return 3;
        }
        if (m.list(lp) < 0) continue;  // a hull arc
      }
      const int32_t n2 = m.list(lpp);
      if (n2 < 0) continue;  // io1 on the hull with io2 its first neighbour
      const int32_t n1 = std::abs(m.list(m.next(lp)));
      if (!needs_swap<T>(n1, n2, io1, io2, p)) continue;
      if (swap_diagonal(n1, n2, io1, io2, m) == 0) {
        nit = iter;
        return 4;
      }
      swapped = true;
      arcs.set(i, n1, n2);
    }
    if (!swapped) {
      nit = iter;
      return 0;
    }
  }
}

template <typename T>
int32_t force_edge(int32_t in1, int32_t in2, Nodes<T> p, int32_t& lwk, int32_t* iwk, Lists m) {
  if (in1 < 1 || in2 < 1 || in1 == in2 || lwk < 0 || m.last(in1) < 1) return 1;
  {
    const int32_t lpl = m.last(in1);
    int32_t lp = lpl;
    do {
      if (std::abs(m.list(lp)) == in2) {
        lwk = 0;
        return 0;
      }
      lp = m.next(lp);
      if (lp < 1) return 1;
    } while (lp != lpl);
  }
  const auto left = [&](int32_t a, int32_t b, int32_t c) {
    return left_of_line(p.x(a), p.y(a), p.x(b), p.y(b), p.x(c), p.y(c));
  };
  const Arcs arcs{iwk};

  // The first arc crossing n1-n2, seen from n1; with n1 on a collinear hull run the
  // search is tried once more from the other end.
  int32_t n1 = in1, n2 = in2, nl = 0, nr = 0;
  for (bool interchanged = false;; interchanged = true) {
    const T x1 = p.x(n1), y1 = p.y(n1), x2 = p.x(n2), y2 = p.y(n2);
    const T dx = x2 - x1, dy = y2 - y1;
    const int32_t lpl = m.last(n1);
    const int32_t lpf = m.next(lpl);
    int32_t lp = lpf;
    nr = m.list(lp);
    bool found = false, failed = false;
    if (m.list(lpl) > 0) {
      while (!left(n2, n1, nr)) {
        lp = m.next(lp);
        nr = m.list(lp);
        if (lp == lpf) {
          failed = true;
          break;
        }
      }
    }
    while (!failed) {
      nl = std::abs(m.list(m.next(lp)));
      if (left(n1, n2, nl)) {
        const bool past_n1 = dx * (p.x(nl) - x1) + dy * (p.y(nl) - y1) >= 0 ||
                             dx * (p.x(nr) - x1) + dy * (p.y(nr) - y1) >= 0;
        const bool before_n2 = dx * (p.x(nl) - x2) + dy * (p.y(nl) - y2) <= 0 ||
                               dx * (p.x(nr) - x2) + dy * (p.y(nr) - y2) <= 0;
        if (past_n1 && before_n2) {
          found = true;
          break;
        }
        if (!left(n2, n1, nl)) {
          failed = true;
          break;
        }
      }
      lp = m.next(lp);
      if (lp == lpf || nl == m.list(lpf)) {
        failed = true;
        break;
      }
      nr = nl;
    }
    if (found) break;
    if (interchanged) {
      report_edge_failure(in1, in2);
      return 3;
    }
    std::swap(n1, n2);
  }

  // Collect the crossing arcs from n1 towards n2.
  int32_t used = 0;
  for (;;) {
    if (used == lwk) return 2;
    ++used;
    arcs.set(used, nl, nr);
    const int32_t lp = neighbor_pointer(m.last(nl), nr, m);
    if (std::abs(m.list(lp)) != nr) {
      report_edge_failure(in1, in2);
      return 3;
    }
    const int32_t next = std::abs(m.list(m.next(lp)));
    if (next == n2) break;
    if (left(n1, n2, next))
      nl = next;
    else
      nr = next;
  }
  const int32_t iwend = used;
  lwk = used;

  // Swap the crossing arcs out: new arcs left of n1->n2 collect before iwf, those right
  // of it after iwl. Each pass removes at least one crossing arc on a valid structure;
  // the pass cap only guards a damaged one.
  int32_t iwf = 1, iwl = iwend, iwc = 0;
  const int64_t max_passes = 4 * static_cast<int64_t>(iwend) * iwend + 16;
  bool done = false;
  for (int64_t pass = 0; !done; ++pass) {
    if (pass > max_passes) {
      report_edge_failure(in1, in2);
      return 3;
    }
    int32_t n0 = n1, lft = 0;
    nl = arcs.a(iwf);
    nr = arcs.b(iwf);
    iwc = iwf;
    while (iwc < iwl) {
      int32_t next;
      const bool case_l = arcs.a(iwc + 1) != nl;
      if (case_l) {
        next = arcs.a(iwc + 1);
        const bool can = left(nl, n0, next) && (lft <= 0 || left(n0, nr, next));
        if (!can) {
          n0 = nl;
          lft = -1;
          nl = next;
          ++iwc;
          continue;
        }
        swap_diagonal(next, n0, nl, nr, m);
        if (lft <= 0) {
          for (int32_t c = iwc - 1; c >= iwf; --c) arcs.copy(c + 1, c);
          arcs.set(iwf, next, n0);
          ++iwf;
        } else {
          arcs.set(iwc, next, n0);
        }
        nl = next;
        ++iwc;
      } else {
        next = arcs.b(iwc + 1);
        const bool can = left(n0, nr, next) && (lft >= 0 || left(nl, n0, next));
        if (!can) {
          n0 = nr;
          lft = 1;
          nr = next;
          ++iwc;
          continue;
        }
        swap_diagonal(next, n0, nl, nr, m);
        if (lft >= 0) {
          for (int32_t c = iwc + 1; c <= iwl; ++c) arcs.copy(c - 1, c);
          arcs.set(iwl, n0, next);
          --iwl;
        } else {
          arcs.set(iwc, n0, next);
          ++iwc;
        }
        nr = next;
      }
    }
    // n2 lies opposite nl-nr.
    if (n0 == n1) {
      swap_diagonal(n2, n1, nl, nr, m);
      arcs.set(iwc, 0, 0);
      done = true;
    } else if (lft >= 0 && left(n0, nr, n2)) {
      swap_diagonal(n2, n0, nl, nr, m);
      arcs.set(iwl, n0, n2);
      --iwl;
    } else if (lft < 0 && left(nl, n0, n2)) {
      swap_diagonal(n2, n0, nl, nr, m);
      for (int32_t c = iwl - 1; c >= iwf; --c) arcs.copy(c + 1, c);
      arcs.set(iwf, n2, n0);
      ++iwf;
    }
  }

  // Re-optimise the new arcs on each side of n1-n2.
  if (iwc > 1) {
    int32_t nit = 3 * (iwc - 1);
    const int32_t ier = optimize_arcs<T>(p, iwc - 1, m, nit, iwk);
    if (ier != 0) {
      report_optim_failure(nit, ier);
      return 4;
    }
  }
  if (iwc < iwend) {
    int32_t nit = 3 * (iwend - iwc);
    const int32_t ier = optimize_arcs<T>(p, iwend - iwc, m, nit, iwk + 2 * iwc);
    if (ier != 0) {
      report_optim_failure(nit, ier);
      return 4;
    }
  }
  return 0;
}

template <typename T>
int32_t add_constraints(int32_t ncurv, const int32_t* lcurv, int32_t n, Nodes<T> p, Lists m) {
  if (ncurv < 0) return 1;
  if (ncurv == 0) return n > 3 ? 0 : 1;
  if (lcurv[0] < 1) return 1;
  int32_t l = n + 1;
  for (int32_t i = ncurv; i >= 1; --i) {
    if (l - lcurv[i - 1] < 3) return 1;
    l = lcurv[i - 1];
  }

  std::vector<int32_t> iwk;
  try {
    iwk.resize(2 * static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return kNoWorkMemory;
  }
  const auto curve_end = [&](int32_t i) { return i == ncurv ? n : lcurv[i] - 1; };

  for (int32_t i = ncurv; i >= 1; --i) {
    const int32_t f = lcurv[i - 1], g = curve_end(i);
    int32_t kbak = g;
    for (int32_t k = f; k <= g; ++k) {
      int32_t lwk = n;
      const int32_t ier = force_edge<T>(kbak, k, p, lwk, iwk.data(), m);
      if (ier != 0) return ier;
      kbak = k;
    }
  }

  // Every side must now be an arc, and only the curve's own nodes may lie between a
  // node's two curve neighbours (inside the constraint region).
  for (int32_t i = ncurv; i >= 1; --i) {
    const int32_t f = lcurv[i - 1], g = curve_end(i);
    for (int32_t k = f; k <= g; ++k) {
      const int32_t kfor = k == g ? f : k + 1;
      const int32_t kbak = k == f ? g : k - 1;
      const int32_t lpl = m.last(k);
      int32_t lp = lpl, lpfor = 0, lpbak = 0;
      do {
        lp = m.next(lp);
        const int32_t v = std::abs(m.list(lp));
        if (v == kfor) lpfor = lp;
        if (v == kbak) lpbak = lp;
      } while (lp != lpl);
      if (lpfor == 0 || lpbak == 0) return 4;
      for (lp = m.next(lpfor); lp != lpbak; lp = m.next(lp)) {
        const int32_t v = std::abs(m.list(lp));
        if (v < f || v > g) return 5;
      }
    }
  }
  return 0;
}

template int32_t optimize_arcs<double>(Nodes<double>, int32_t, Lists, int32_t&, int32_t*);
template int32_t optimize_arcs<float>(Nodes<float>, int32_t, Lists, int32_t&, int32_t*);
template int32_t force_edge<double>(int32_t, int32_t, Nodes<double>, int32_t&, int32_t*, Lists);
template int32_t force_edge<float>(int32_t, int32_t, Nodes<float>, int32_t&, int32_t*, Lists);
template int32_t add_constraints<double>(int32_t, const int32_t*, int32_t, Nodes<double>, Lists);
template int32_t add_constraints<float>(int32_t, const int32_t*, int32_t, Nodes<float>, Lists);

}  // namespace qel::tri
