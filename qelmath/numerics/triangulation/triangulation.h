// Delaunay triangulation held as adjacency lists (LIST, LNEXT, LLAST, LNEW), the
// operations on it and the routines that build, search and interpolate on it.
//
// Node numbers and list pointers stay 1-based inside these routines: a list entry
// stores a node number whose sign marks the hull, so node 0 cannot exist, and the
// callers' arrays hold exactly these values. The accessors below do the offset.
//
// Every routine that touches coordinates exists for double (the "8" family) and for
// float (the single family); each family keeps its own swap tolerance and search seeds.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

namespace qel::tri {

// Status shared by the construction and interpolation routines when the triangle
// search cannot finish: non-finite coordinates or a structure that is not valid.
constexpr int32_t kSearchFailed = -3;
// Work storage that could not be obtained.
constexpr int32_t kNoWorkMemory = -1001;

// A view of the caller's triangulation arrays; pointers and nodes are 1-based.
template <typename I>
struct BasicLists {
  I* list_;
  I* lnext_;
  I* llast_;
  I& list(int32_t lp) const { return list_[lp - 1]; }
  I& next(int32_t lp) const { return lnext_[lp - 1]; }
  I& last(int32_t k) const { return llast_[k - 1]; }
};
using Lists = BasicLists<int32_t>;
struct ConstLists : BasicLists<const int32_t> {
  ConstLists(const int32_t* l, const int32_t* n, const int32_t* e)
      : BasicLists<const int32_t>{l, n, e} {}
  ConstLists(const Lists& m) : BasicLists<const int32_t>{m.list_, m.lnext_, m.llast_} {}  // NOLINT
};

// Node coordinates of one family, 1-based.
template <typename T>
struct Nodes {
  const T* x_;
  const T* y_;
  T x(int32_t k) const { return x_[k - 1]; }
  T y(int32_t k) const { return y_[k - 1]; }
};

// ---- static state of each family ------------------------------------------------

template <typename T>
T swap_tolerance();
// 20 times the unit roundoff of T; set by the constructors.
template <typename T>
void set_swap_tolerance();

struct Seeds {
  int32_t ix = 1, iy = 2, iz = 3;
};
template <typename T>
Seeds& search_seeds();
// Tolerances back to 0 (unset) and seeds to their start, for both families.
void reset_family_state();

// ---- list operations shared by both families --------------------------------------

// Pointer of the first entry (from the first neighbour on) holding nb; lpl when none.
int32_t neighbor_pointer(int32_t lpl, int32_t nb, ConstLists m);
void insert_after(int32_t k, int32_t lp, Lists m, int32_t& lnew);
int32_t neighbor_count(int32_t lpl, ConstLists m);
// Replaces arc io1-io2 by in1-in2; returns the pointer of in1 in the list of in2, or 0
// when in1 and in2 were already adjacent (nothing changed).
int32_t swap_diagonal(int32_t in1, int32_t in2, int32_t io1, int32_t io2, Lists m);
// Wichmann-Hill start node, 1..n.
int32_t random_node(int32_t n, Seeds& s);

// ---- geometric tests of a family ------------------------------------------------

template <typename T>
bool left_of_line(T x1, T y1, T x2, T y2, T x0, T y0) {
  return (x0 - x1) * (y2 - y1) <= (x2 - x1) * (y0 - y1);
}
template <typename T>
bool needs_swap(int32_t in1, int32_t in2, int32_t io1, int32_t io2, Nodes<T> p);

// Result of the triangle search: a triangle (i3 != 0), the rightmost and leftmost
// visible hull nodes (i3 == 0), all zero when P and the nodes met are collinear;
// `failed` when the walk could not finish (the other fields are then 0).
struct Located {
  int32_t i1 = 0, i2 = 0, i3 = 0;
  bool failed = false;
};
template <typename T>
Located find_triangle(int32_t nst, T px, T py, int32_t n, Nodes<T> p, ConstLists m);
// The same search in a structure that holds only some of nodes 1..n: its restarts draw
// among `restarts` (nodes in the structure, none empty) instead of 1..n.
template <typename T>
Located find_triangle_among(int32_t nst, T px, T py, int32_t n, Nodes<T> p, ConstLists m,
                            std::span<const int32_t> restarts);

// ---- construction ---------------------------------------------------------------

void add_interior_node(int32_t k, int32_t i1, int32_t i2, int32_t i3, Lists m, int32_t& lnew);
void add_boundary_node(int32_t k, int32_t i1, int32_t i2, Lists m, int32_t& lnew);

// Adds node k at (xk, yk) with value zk; x, y, z hold room for n+1 nodes. Returns IER.
template <typename T>
int32_t add_node(int32_t k, T xk, T yk, T zk, int32_t istart, int32_t ncurv, int32_t* lcurv,
                 int32_t& n, T* x, T* y, T* z, Lists m, int32_t& lnew);

// The order in which the construction inserts nodes 4..n. Both give the Delaunay
// triangulation of the nodes with the same node numbers; where it is not unique (nodes on
// one circle, within the swap tolerance) they may choose different ones, and the list
// entries lie in other places. `Spatial` goes along a space-filling curve in rounds of
// growing size and starts each search at the node inserted last; `Input` goes in input
// order and starts each search at the nearest node inserted, as its chains keep it (the
// previous construction, for tests and benchmarks).
enum class InsertionOrder { Spatial, Input };

// Delaunay triangulation of n nodes; with `prepare` (the single family's TRMESH) the
// near-duplicates are removed first and the order rotated to a non-collinear start,
// changing n, x, y and z. Returns IER.
template <typename T>
int32_t build_mesh(int32_t& n, T* x, T* y, T* z, Lists m, int32_t& lnew, bool prepare,
                   InsertionOrder order = InsertionOrder::Spatial);

// Removes near-duplicates (same key cell of a 32767-cell frame, within 1/32 of a cell)
// and rotates the order until the first three nodes are not collinear. key, ind and
// keep are work arrays of n. Returns 0, -1 (zero extent) or -2 (all collinear).
template <typename T>
int32_t prepare_nodes(int32_t& n, T* x, T* y, T* z, int32_t* key, int32_t* ind, int32_t* keep);

// ---- interpolation --------------------------------------------------------------

// Barycentric coordinates; false (b untouched) when the vertices are collinear.
template <typename T>
bool barycentric(T px, T py, T x1, T x2, T x3, T y1, T y2, T y3, T b[3]);

struct Interpolated {
  Located where;
  int32_t ier = 0;
};
// Value at P; istart is updated to the search's first node on success.
template <typename T>
Interpolated interpolate(int32_t n, T px, T py, Nodes<T> p, const T* z, ConstLists m,
                         int32_t& istart, T& pz);

// ---- sorting and checks ---------------------------------------------------------

// Sorts ind(1..n) in place by key(ind(k)), increasing: the quicksort with the middle
// element as pivot that both the index sort and the binned triangulation use. The
// shorter side is always continued with, so 128 pending ranges are ample.
template <typename KeyOf>
void sort_by_key_middle(int32_t n, int32_t* ind, KeyOf key_of) {
  const auto key = [&](int32_t pos) { return key_of(ind[pos - 1]); };
  const auto swap_at = [&](int32_t i, int32_t j) { std::swap(ind[i - 1], ind[j - 1]); };
  int32_t stack_lo[128], stack_hi[128];
  int top = 0;
  int32_t lo = 1, hi = n;
  for (;;) {
    while (lo >= hi) {
      if (top == 0) return;
      --top;
      lo = stack_lo[top];
      hi = stack_hi[top];
    }
    const int32_t mid = (lo + hi) / 2;
    const auto pivot = key(mid);
    int32_t i = lo, j = hi;
    for (;;) {
      while (key(i) < pivot) ++i;
      while (key(j) > pivot) --j;
      if (i >= j - 1) break;
      swap_at(i, j);
      ++i;
      --j;
    }
    if (j >= i) {
      if (i < j) swap_at(i, j);
      --j;
      ++i;
    }
    if (j < mid) {
      stack_lo[top] = i;
      stack_hi[top] = hi;
      hi = j;
    } else {
      stack_lo[top] = lo;
      stack_hi[top] = j;
      lo = i;
    }
    ++top;
  }
}

void sort_index_middle(int32_t n, const double* a, int32_t* ind);
template <typename K>
void sort_index_singleton(int32_t n, const K* a, int32_t* ind);
template <typename T>
void permute_by_index(int32_t n, int32_t* ind, T* a);
template <typename T>
void reorder(int32_t n, int32_t iflag, T* a, T* b, T* c, int32_t* ind);
void shift_block(int32_t nfrst, int32_t nlast, int32_t kk, int32_t* iarr);

struct Circle {
  double xc = 0, yc = 0, cr = 0, sa = 0, ar = 0;
};
// Updates c: sa always; xc, yc, cr only for a non-zero area; ar when `ratio`.
void circumcircle(double x1, double y1, double x2, double y2, double x3, double y3, bool ratio,
                  Circle& c);
int32_t smooth_length(int32_t n);

struct MeshCheck {
  int32_t ier = 0;
  double armax = 0;
};
// Checks a double-precision triangulation and writes the first finding to log_path.
MeshCheck check_mesh(int32_t n, const double* x, const double* y, ConstLists m, int32_t lnew,
                     double tol, const std::string& log_path = "trmtest.log");

// ---- constraint curves and triangle lists --------------------------------------

template <typename T>
int32_t add_constraints(int32_t ncurv, const int32_t* lcurv, int32_t n, Nodes<T> p, Lists m);
template <typename T>
int32_t force_edge(int32_t in1, int32_t in2, Nodes<T> p, int32_t& lwk, int32_t* iwk, Lists m);
template <typename T>
int32_t optimize_arcs(Nodes<T> p, int32_t na, Lists m, int32_t& nit, int32_t* iwk);

struct TriangleList {
  int32_t nt = 0;
  int32_t ier = 0;
};
TriangleList list_triangles(int32_t ncurv, const int32_t* lcurv, int32_t n, ConstLists m,
                            int32_t nrows, int32_t* trilist, int32_t* lcfirst);

// ---- regular grid ----------------------------------------------------------------

template <typename T>
int32_t mesh_regular_grid(int32_t nx, int32_t ny, const T* x, const T* y, int32_t& nit, Lists m,
                          int32_t& lnew);

// ---- binned triangulation into triangle arrays -----------------------------------

struct BinnedResult {
  int32_t ntri = 0;
  int32_t ier = 0;
};
BinnedResult binned_delaunay(int32_t npts, int32_t n, double* x, double* y, int32_t* plist,
                             int32_t* bins, int32_t* trivert, int32_t* triadj);
// Walks from itri to the triangle holding (px, py); returns the triangle reached, or 0
// when the walk goes round in a circle.
int32_t walk_to_triangle(double px, double py, int32_t itri, const double* x, const double* y,
                         const int32_t* trivert, const int32_t* triadj, int32_t ntri);
// Linear value at (px, py); returns IER (1 for a zero-area triangle, -1 when no triangle
// is reached; pz unchanged).
int32_t triangle_value(double px, double py, const double* x, const double* y, const double* z,
                       int32_t ntri, const int32_t* trivert, const int32_t* triadj, int32_t& itri,
                       float& pz);

}  // namespace qel::tri
