// A view of plain triangle arrays (3 x ntri, column-major, 1-based): the vertices of
// each triangle counterclockwise and, for side i (vertex i to vertex i mod 3 + 1), the
// triangle across it or 0.
#pragma once

#include <cstdint>

namespace qel::tri {

// The walk to a point or the swaps did not settle within their bound; only rounding
// among points a rounding error apart can cause it.
constexpr int32_t kNotSettled = -1004;

template <typename I>
struct Tris {
  I* v;
  I* adj;
  I& vert(int32_t i, int32_t t) const { return v[3 * (t - 1) + i - 1]; }
  I& nb(int32_t i, int32_t t) const { return adj[3 * (t - 1) + i - 1]; }
  // Triangle t with vertices v1..v3 and the triangles a1..a3 across its sides.
  void set(int32_t t, I v1, I v2, I v3, I a1, I a2, I a3) const {
    vert(1, t) = v1, vert(2, t) = v2, vert(3, t) = v3;
    nb(1, t) = a1, nb(2, t) = a2, nb(3, t) = a3;
  }
};

// Slot i of triangle l that points to k, or 0.
inline int32_t adjacent_slot(int32_t l, int32_t k, Tris<int32_t> tr) {
  for (int32_t i = 1; i <= 3; ++i)
    if (tr.nb(i, l) == k) return i;
  return 0;
}

// Completes the hull of a finished binned triangulation of plist's n points (before the
// triangles of the enclosing vertices npts+1..npts+3 are dropped; nt triangles). Returns
// 0, or a negative IER when the structure could not be mended.
int32_t complete_binned_hull(int32_t npts, int32_t n, const double* x, const double* y,
                             const int32_t* plist, int32_t nt, Tris<int32_t> tr);

}  // namespace qel::tri
