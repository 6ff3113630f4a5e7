// Adjacency-list operations, the swap test and the triangle search.
#include <cmath>

#include "numerics/triangulation/triangulation.h"

namespace qel::tri {

namespace {
template <typename T>
T& tolerance_slot() {
  static T tol = 0;
  return tol;
}
}  // namespace

template <typename T>
T swap_tolerance() {
  return tolerance_slot<T>();
}

template <typename T>
void set_swap_tolerance() {
  // The first power of two that vanishes against 1 in T; volatile keeps the sum in T.
  T eps = 1;
  for (;;) {
    volatile T sum = T(1) + eps;
    if (sum <= T(1)) break;
    eps /= 2;
  }
  tolerance_slot<T>() = T(20) * eps;
}

template <typename T>
Seeds& search_seeds() {
  static Seeds seeds;
  return seeds;
}

void reset_family_state() {
  tolerance_slot<float>() = 0;
  tolerance_slot<double>() = 0;
  search_seeds<float>() = Seeds{};
  search_seeds<double>() = Seeds{};
}

int32_t neighbor_pointer(int32_t lpl, int32_t nb, ConstLists m) {
  int32_t lp = m.next(lpl);
  while (lp != lpl) {
    if (m.list(lp) == nb) return lp;
    lp = m.next(lp);
  }
  return lpl;
}

void insert_after(int32_t k, int32_t lp, Lists m, int32_t& lnew) {
  const int32_t lsav = m.next(lp);
  m.next(lp) = lnew;
  m.list(lnew) = k;
  m.next(lnew) = lsav;
  ++lnew;
}

int32_t neighbor_count(int32_t lpl, ConstLists m) {
  int32_t count = 1;
  for (int32_t lp = m.next(lpl); lp != lpl; lp = m.next(lp)) ++count;
  return count;
}

int32_t swap_diagonal(int32_t in1, int32_t in2, int32_t io1, int32_t io2, Lists m) {
  int32_t lp = neighbor_pointer(m.last(in1), in2, m);
  if (std::abs(m.list(lp)) == in2) return 0;

  // Drop io2 from the list of io1.
  lp = neighbor_pointer(m.last(io1), in2, m);
  int32_t lph = m.next(lp);
  m.next(lp) = m.next(lph);
  if (m.last(io1) == lph) m.last(io1) = lp;

  // The freed entry takes in2 in the list of in1, after io1.
  lp = neighbor_pointer(m.last(in1), io1, m);
  m.list(lph) = in2;
  m.next(lph) = m.next(lp);
  m.next(lp) = lph;

  // Drop io1 from the list of io2.
  lp = neighbor_pointer(m.last(io2), in1, m);
  lph = m.next(lp);
  m.next(lp) = m.next(lph);
  if (m.last(io2) == lph) m.last(io2) = lp;

  // The freed entry takes in1 in the list of in2, after io2.
  lp = neighbor_pointer(m.last(in2), io2, m);
  m.list(lph) = in1;
  m.next(lph) = m.next(lp);
  m.next(lp) = lph;
  return lph;
}

int32_t random_node(int32_t n, Seeds& s) {
  s.ix = (171 * s.ix) % 30269;
  s.iy = (172 * s.iy) % 30307;
  s.iz = (170 * s.iz) % 30323;
  const float sum = static_cast<float>(s.ix) / 30269.0f + static_cast<float>(s.iy) / 30307.0f +
                    static_cast<float>(s.iz) / 30323.0f;
  const float u = sum - std::trunc(sum);
  const int32_t k = static_cast<int32_t>(static_cast<float>(n) * u + 1.0f);
  // Single-precision rounding can reach n+1 for large n.
  return k < 1 ? 1 : (k > n ? n : k);
}

template <typename T>
bool needs_swap(int32_t in1, int32_t in2, int32_t io1, int32_t io2, Nodes<T> p) {
  const T dx11 = p.x(io1) - p.x(in1), dx12 = p.x(io2) - p.x(in1);
  const T dy11 = p.y(io1) - p.y(in1), dy12 = p.y(io2) - p.y(in1);
  const T dx21 = p.x(io1) - p.x(in2), dx22 = p.x(io2) - p.x(in2);
  const T dy21 = p.y(io1) - p.y(in2), dy22 = p.y(io2) - p.y(in2);
  const T cos1 = dx11 * dx12 + dy11 * dy12;
  const T cos2 = dx22 * dx21 + dy22 * dy21;
  if (cos1 >= 0 && cos2 >= 0) return false;
  if (cos1 < 0 && cos2 < 0) return true;
  const T sin1 = dx11 * dy12 - dx12 * dy11;
  const T sin2 = dx22 * dy21 - dx21 * dy22;
  const T sin12 = sin1 * cos2 + cos1 * sin2;
  return sin12 < -swap_tolerance<T>();
}

namespace {

// Random restarts allowed before the search gives up, and steps per walk: a walk on a
// valid structure never comes near either, non-finite input or a damaged structure
// would otherwise run for ever.
constexpr int kMaxRestarts = 1000;
constexpr int kMaxStartDraws = 100000;

template <typename T>
class Search {
 public:
  Search(T px, T py, int32_t n, Nodes<T> p, ConstLists m, std::span<const int32_t> restarts)
      : px_(px),
        py_(py),
        n_(n),
        p_(p),
        m_(m),
        restarts_(restarts),
        step_budget_(8 * static_cast<int64_t>(n) + 64) {}

  Located run(int32_t nst) {
    Located none;
    none.failed = true;
    if (!std::isfinite(px_) || !std::isfinite(py_) || n_ < 1) return none;
    int32_t n0 = nst;
    if (!inserted(n0) && !draw(n0)) return none;
    for (int restarts = 0; restarts <= kMaxRestarts; ++restarts) {
      Located r;
      int32_t next_start = 0;
      steps_ = 0;
      if (walk(n0, r, next_start)) return r;
      n0 = next_start;
      if (n0 == 0 && !draw(n0)) return none;
    }
    return none;
  }

 private:
  bool inserted(int32_t k) const { return k >= 1 && k <= n_ && m_.last(k) != 0; }
  // Restarts stay among nodes that are in the structure.
  bool draw(int32_t& k) {
    Seeds& s = search_seeds<T>();
    if (!restarts_.empty()) {
      k = restarts_[static_cast<size_t>(random_node(static_cast<int32_t>(restarts_.size()), s) -
                                        1)];
      return true;
    }
    for (int i = 0; i < kMaxStartDraws; ++i) {
      k = random_node(n_, s);
      if (m_.last(k) != 0) return true;
    }
    return false;
  }
  bool left(int32_t a, int32_t b) const {
    return left_of_line(p_.x(a), p_.y(a), p_.x(b), p_.y(b), px_, py_);
  }
  bool forward_point(int32_t a, int32_t b) const {
    return (p_.x(b) - p_.x(a)) * (px_ - p_.x(a)) + (p_.y(b) - p_.y(a)) * (py_ - p_.y(a)) >= 0;
  }
  bool forward_node(int32_t a, int32_t b, int32_t c) const {
    return (p_.x(b) - p_.x(a)) * (p_.x(c) - p_.x(a)) + (p_.y(b) - p_.y(a)) * (p_.y(c) - p_.y(a)) >=
           0;
  }
  bool tick() { return ++steps_ <= step_budget_; }

  // One walk from n0. Returns true with the answer, or false with the node to restart
  // from in next_start (0: draw one at random).
  bool walk(int32_t n0, Located& r, int32_t& next_start) {
    next_start = 0;
    int32_t nl = m_.list(m_.last(n0));
    int32_t lp = m_.next(m_.last(n0));
    int32_t nf = m_.list(lp);
    int32_t n1 = nf, n2 = 0, n3 = 0, nb = 0, np = 0, npp = 0;
    enum class Go { Wedge, Opposite, Hop, Outside, Rightmost } go = Go::Wedge;

    if (nl < 0) {
      nl = -nl;
      if (!left(n0, nf)) {
        nl = n0;
        go = Go::Outside;
      } else if (!left(nl, n0)) {
        nb = nf;
        nf = n0;
        np = nl;
        npp = n0;
        go = Go::Rightmost;
      }
    } else {
      while (!left(n0, n1)) {
        if (!tick()) return false;
        lp = m_.next(lp);
        n1 = m_.list(lp);
        if (n1 == nl) {
          go = Go::Opposite;
          break;
        }
      }
    }

    if (go == Go::Wedge) {
      // n1 is the last neighbour with P left of n0->n1; find the wedge holding P.
      bool found_wedge = false;
      do {
        if (!tick()) return false;
        lp = m_.next(lp);
        n2 = std::abs(m_.list(lp));
        if (!left(n0, n2)) {
          found_wedge = true;
          break;
        }
        n1 = n2;
      } while (n1 != nl);
      if (found_wedge) {
        go = Go::Hop;
      } else if (!left(n0, nf)) {
        go = Go::Opposite;
      } else if (px_ == p_.x(n0) && py_ == p_.y(n0)) {
        next_start = n1;
        return false;
      } else {
        // P is left of or on every arc from n0: on a line through n0 or beyond it.
        for (;;) {
          if (!tick()) return false;
          if (!left(n1, n0)) {
            next_start = n1;
            return false;
          }
          lp = m_.next(lp);
          n1 = std::abs(m_.list(lp));
          if (n1 == nl) {
            r = Located{};
            return true;
          }
        }
      }
    }

    if (go == Go::Opposite) {
      n2 = nf;
      go = Go::Hop;
    }

    if (go == Go::Hop) {
      n3 = n0;
      int32_t n1s = n1, n2s = n2;
      for (;;) {
        if (!tick()) return false;
        if (left(n1, n2)) {
          const T b1 =
              (p_.x(n3) - p_.x(n2)) * (py_ - p_.y(n2)) - (px_ - p_.x(n2)) * (p_.y(n3) - p_.y(n2));
          const T b2 =
              (p_.x(n1) - p_.x(n3)) * (py_ - p_.y(n3)) - (px_ - p_.x(n3)) * (p_.y(n1) - p_.y(n3));
          const volatile T s1 = b1 + T(1);
          const volatile T s2 = b2 + T(1);
          if (s1 >= T(1) && s2 >= T(1)) {
            r = Located{n1, n2, n3, false};
            return true;
          }
          return false;
        }
        lp = neighbor_pointer(m_.last(n2), n1, m_);
        if (m_.list(lp) < 0) {
          nf = n2;
          nl = n1;
          go = Go::Outside;
          break;
        }
        const int32_t n4 = std::abs(m_.list(m_.next(lp)));
        if (left(n0, n4)) {
          n3 = n1;
          n1 = n4;
          n2s = n2;
          if (n1 != n1s && n1 != n0) continue;
        } else {
          n3 = n2;
          n2 = n4;
          n1s = n1;
          if (n2 != n2s && n2 != n0) continue;
        }
        return false;  // the walk cycled
      }
    }

    // Rightmost visible hull node, walking counterclockwise from nf; entering from a
    // boundary start node the first candidate needs no side test.
    if (go == Go::Outside) {
      np = nl;
      npp = nf;
    }
    for (bool tested = go == Go::Outside;; tested = true) {
      if (!tick()) return false;
      if (tested) nb = m_.list(m_.next(m_.last(nf)));
      if ((!tested || left(nf, nb)) && (forward_point(nf, np) || forward_node(nf, np, nb))) break;
      np = nf;
      nf = nb;
    }
    const int32_t i1 = nf;
    // Leftmost visible hull node, walking clockwise from nl.
    for (;;) {
      if (!tick()) return false;
      nb = -m_.list(m_.last(nl));
      if (left(nb, nl) && (forward_point(nl, npp) || forward_node(nl, npp, nb))) {
        r = Located{i1, nl, 0, false};
        return true;
      }
      npp = nl;
      nl = nb;
    }
  }

  T px_, py_;
  int32_t n_;
  Nodes<T> p_;
  ConstLists m_;
  std::span<const int32_t> restarts_;
  int64_t step_budget_;
  int64_t steps_ = 0;
};

}  // namespace

template <typename T>
Located find_triangle(int32_t nst, T px, T py, int32_t n, Nodes<T> p, ConstLists m) {
  return Search<T>(px, py, n, p, m, {}).run(nst);
}

template <typename T>
Located find_triangle_among(int32_t nst, T px, T py, int32_t n, Nodes<T> p, ConstLists m,
                            std::span<const int32_t> restarts) {
  return Search<T>(px, py, n, p, m, restarts).run(nst);
}

template double swap_tolerance<double>();
template float swap_tolerance<float>();
template void set_swap_tolerance<double>();
template void set_swap_tolerance<float>();
template Seeds& search_seeds<double>();
template Seeds& search_seeds<float>();
template bool needs_swap<double>(int32_t, int32_t, int32_t, int32_t, Nodes<double>);
template bool needs_swap<float>(int32_t, int32_t, int32_t, int32_t, Nodes<float>);
template Located find_triangle<double>(int32_t, double, double, int32_t, Nodes<double>, ConstLists);
template Located find_triangle<float>(int32_t, float, float, int32_t, Nodes<float>, ConstLists);
template Located find_triangle_among<double>(int32_t, double, double, int32_t, Nodes<double>,
                                             ConstLists, std::span<const int32_t>);
template Located find_triangle_among<float>(int32_t, float, float, int32_t, Nodes<float>,
                                            ConstLists, std::span<const int32_t>);

}  // namespace qel::tri
