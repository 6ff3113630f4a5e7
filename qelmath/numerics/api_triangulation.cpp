// Exported triangulation routines: argument conversion only.
#include "common/abi.h"
#include "numerics/triangulation/triangulation.h"
#include "qelmath/qel_triangulation.h"

namespace tri = qel::tri;

namespace {

tri::Lists lists(int32_t* list, int32_t* lnext, int32_t* llast) {
  return tri::Lists{list, lnext, llast};
}
tri::ConstLists lists(const int32_t* list, const int32_t* lnext, const int32_t* llast) {
  return tri::ConstLists(list, lnext, llast);
}

template <typename T>
void coords(T px, T py, T x1, T x2, T x3, T y1, T y2, T y3, T* b, int32_t* ier) {
  *ier = tri::barycentric<T>(px, py, x1, x2, x3, y1, y2, y3, b) ? 0 : 1;
}

template <typename T>
void interpolate(const int32_t* n, T px, T py, const T* x, const T* y, const T* z,
                 const int32_t* list, const int32_t* lnext, const int32_t* llast, int32_t* istart,
                 int32_t* i1, int32_t* i2, int32_t* i3, T* pz, int32_t* ier) {
  const tri::Interpolated r = tri::interpolate<T>(*n, px, py, tri::Nodes<T>{x, y}, z,
                                                  lists(list, lnext, llast), *istart, *pz);
  *ier = r.ier;
  if (i1 != nullptr && r.ier != -1) {
    *i1 = r.where.i1;
    *i2 = r.where.i2;
    *i3 = r.where.i3;
  }
}

}  // namespace

QEL_EXPORT void TRMESH8(const int32_t* n, const double* x, const double* y, const double* z,
                        int32_t* list, int32_t* lnext, int32_t* llast, int32_t* lnew,
                        int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    // Without the node preparation nothing but the lists is written.
    int32_t count = *n;
    *ier = tri::build_mesh<double>(count, const_cast<double*>(x), const_cast<double*>(y),
                                   const_cast<double*>(z), lists(list, lnext, llast), *lnew, false);
  });
}

QEL_EXPORT void TRMESH(int32_t* n, float* x, float* y, float* z, int32_t* list, int32_t* lnext,
                       int32_t* llast, int32_t* lnew, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    *ier = tri::build_mesh<float>(*n, x, y, z, lists(list, lnext, llast), *lnew, true);
  });
}

QEL_EXPORT void ADDNOD8(const int32_t* k, const double* xk, const double* yk, const double* zk,
                        const int32_t* istart, const int32_t* ncurv, int32_t* lcurv, int32_t* n,
                        double* x, double* y, double* z, int32_t* list, int32_t* lnext,
                        int32_t* llast, int32_t* lnew, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    *ier = tri::add_node<double>(*k, *xk, *yk, *zk, *istart, *ncurv, lcurv, *n, x, y, z,
                                 lists(list, lnext, llast), *lnew);
  });
}

QEL_EXPORT void ADDNOD(const int32_t* k, const float* xk, const float* yk, const float* zk,
                       const int32_t* istart, const int32_t* ncurv, int32_t* lcurv, int32_t* n,
                       float* x, float* y, float* z, int32_t* list, int32_t* lnext, int32_t* llast,
                       int32_t* lnew, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    *ier = tri::add_node<float>(*k, *xk, *yk, *zk, *istart, *ncurv, lcurv, *n, x, y, z,
                                lists(list, lnext, llast), *lnew);
  });
}

QEL_EXPORT void COORDS8(const double* px, const double* py, const double* x1, const double* x2,
                        const double* x3, const double* y1, const double* y2, const double* y3,
                        double* b, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] { coords(*px, *py, *x1, *x2, *x3, *y1, *y2, *y3, b, ier); });
}

QEL_EXPORT void COORDS(const float* px, const float* py, const float* x1, const float* x2,
                       const float* x3, const float* y1, const float* y2, const float* y3, float* b,
                       int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] { coords(*px, *py, *x1, *x2, *x3, *y1, *y2, *y3, b, ier); });
}

QEL_EXPORT void INTRC08(const int32_t* n, const double* px, const double* py, const double* x,
                        const double* y, const double* z, const int32_t* list, const int32_t* lnext,
                        const int32_t* llast, int32_t* istart, double* pz, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    interpolate<double>(n, *px, *py, x, y, z, list, lnext, llast, istart, nullptr, nullptr, nullptr,
                        pz, ier);
  });
}

QEL_EXPORT void INTRC0(const int32_t* n, const float* px, const float* py, const float* x,
                       const float* y, const float* z, const int32_t* list, const int32_t* lnext,
                       const int32_t* llast, int32_t* istart, float* pz, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    interpolate<float>(n, *px, *py, x, y, z, list, lnext, llast, istart, nullptr, nullptr, nullptr,
                       pz, ier);
  });
}

QEL_EXPORT void INTTRI8(const int32_t* n, const double* px, const double* py, const double* x,
                        const double* y, const double* z, const int32_t* list, const int32_t* lnext,
                        const int32_t* llast, int32_t* istart, int32_t* i1, int32_t* i2,
                        int32_t* i3, double* pz, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    interpolate<double>(n, *px, *py, x, y, z, list, lnext, llast, istart, i1, i2, i3, pz, ier);
  });
}

QEL_EXPORT void INTTRI(const int32_t* n, const float* px, const float* py, const float* x,
                       const float* y, const float* z, const int32_t* list, const int32_t* lnext,
                       const int32_t* llast, int32_t* istart, int32_t* i1, int32_t* i2, int32_t* i3,
                       float* pz, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    interpolate<float>(n, *px, *py, x, y, z, list, lnext, llast, istart, i1, i2, i3, pz, ier);
  });
}

QEL_EXPORT void REORDR8(const int32_t* n, const int32_t* iflag, double* a, double* b, double* c,
                        int32_t* ind) {
  qel::guarded_void([&] { tri::reorder<double>(*n, *iflag, a, b, c, ind); });
}

QEL_EXPORT void REORDR(const int32_t* n, const int32_t* iflag, float* a, float* b, float* c,
                       int32_t* ind) {
  qel::guarded_void([&] { tri::reorder<float>(*n, *iflag, a, b, c, ind); });
}

QEL_EXPORT void ADDCST8(const int32_t* ncurv, const int32_t* lcurv, const int32_t* n,
                        const double* x, const double* y, int32_t* list, int32_t* lnext,
                        int32_t* llast, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    *ier = tri::add_constraints<double>(*ncurv, lcurv, *n, tri::Nodes<double>{x, y},
                                        lists(list, lnext, llast));
  });
}

QEL_EXPORT void ADDCST(const int32_t* ncurv, const int32_t* lcurv, const int32_t* n, const float* x,
                       const float* y, int32_t* list, int32_t* lnext, int32_t* llast,
                       int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    *ier = tri::add_constraints<float>(*ncurv, lcurv, *n, tri::Nodes<float>{x, y},
                                       lists(list, lnext, llast));
  });
}

QEL_EXPORT void TRLIST(const int32_t* ncurv, const int32_t* lcurv, const int32_t* n,
                       const int32_t* list, const int32_t* lnext, const int32_t* llast,
                       const int32_t* nrows, int32_t* nt, int32_t* trilist, int32_t* lcfirst,
                       int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    const tri::TriangleList r =
        tri::list_triangles(*ncurv, lcurv, *n, lists(list, lnext, llast), *nrows, trilist, lcfirst);
    *nt = r.nt;
    *ier = r.ier;
  });
}

QEL_EXPORT void TRMSHR8(const int32_t* nx, const int32_t* ny, const double* x, const double* y,
                        const double*, int32_t* nit, int32_t* list, int32_t* lnext, int32_t* llast,
                        int32_t* lnew, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    *ier = tri::mesh_regular_grid<double>(*nx, *ny, x, y, *nit, lists(list, lnext, llast), *lnew);
  });
}

QEL_EXPORT void TRMSHR(const int32_t* nx, const int32_t* ny, const float* x, const float* y,
                       const float*, int32_t* nit, int32_t* list, int32_t* lnext, int32_t* llast,
                       int32_t* lnew, int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    *ier = tri::mesh_regular_grid<float>(*nx, *ny, x, y, *nit, lists(list, lnext, llast), *lnew);
  });
}

QEL_EXPORT void DELTRI(const int32_t* npts, const int32_t* n, double* x, double* y, int32_t* plist,
                       int32_t* bins, int32_t* ntri, int32_t* trivert, int32_t* triadj,
                       int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    const tri::BinnedResult r = tri::binned_delaunay(*npts, *n, x, y, plist, bins, trivert, triadj);
    *ntri = r.ntri;
    *ier = r.ier;
  });
}

QEL_EXPORT void TRIVAL(const double* px, const double* py, const int32_t*, const int32_t*,
                       const double* x, const double* y, const double* z, const int32_t* ntri,
                       const int32_t* trivert, const int32_t* triadj, int32_t* itri, float* pz,
                       int32_t* ier) {
  qel::guarded(ier, {-1, -1}, [&] {
    *ier = tri::triangle_value(*px, *py, x, y, z, *ntri, trivert, triadj, *itri, *pz);
  });
}
