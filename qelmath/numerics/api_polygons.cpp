// Exported polygon routines: building the edge table and the tests against it.
#include <cstdlib>
#include <vector>

#include "common/abi.h"
#include "numerics/polygons.h"
#include "qelmath/qel_geometry.h"

namespace {

constexpr int32_t kTrue = -1, kFalse = 0;

std::span<const double> table_in(int32_t npol, const double* t) {
  return {t, qel::kPolygonRecord * (qel::count_of(npol) + 1)};
}

template <typename T, typename Tol>
void build(int32_t* npol, double* poltab, const T* x, const T* y, Tol tol) {
  const size_t v = qel::count_of(*npol);
  const std::vector<double> xd(x, x + v), yd(y, y + v);
  *npol = qel::build_polygon_table(*npol, xd, yd, static_cast<double>(tol),
                                   std::span<double>(poltab, qel::kPolygonRecord * (v + 1)));
}

template <typename T>
void clip(const int32_t* npol, const double* poltab, float tol, T x1, T y1, T x2, T y2,
          const qel::SegmentLine& line, int32_t* nout, T* xout, T* yout) {
  const qel::SegmentClip c =
      qel::clip_segment_to_polygon(*npol, table_in(*npol, poltab), tol, x1, y1, x2, y2, line);
  if (!c.clipped) return;
  *nout = static_cast<int32_t>(c.points.size());
  for (size_t i = 0; i < c.points.size(); ++i) {
    xout[i] = static_cast<T>(c.points[i].x);
    yout[i] = static_cast<T>(c.points[i].y);
  }
}

}  // namespace

QEL_EXPORT void CNVPOL(int32_t* npol, double* poltab, const float* x, const float* y,
                       const float* tol) {
  qel::guarded_void([&] { build(npol, poltab, x, y, *tol); });
}

QEL_EXPORT void CNVPOL8(int32_t* npol, double* poltab, const double* x, const double* y,
                        const float* tol) {
  qel::guarded_void([&] { build(npol, poltab, x, y, *tol); });
}

QEL_EXPORT void CNVPOLD(int32_t* npol, double* poltab, const double* x, const double* y,
                        const double* tol) {
  qel::guarded_void([&] { build(npol, poltab, x, y, *tol); });
}

QEL_EXPORT int32_t INPOLY(const float* px, const float* py, const int32_t* npol,
                          const double* poltab, const float* tol) {
  return qel::guarded_value<int32_t>(kFalse, [&]() -> int32_t {
    return qel::point_in_polygon(*px, *py, *npol, table_in(*npol, poltab), *tol) ? kTrue : kFalse;
  });
}

QEL_EXPORT int32_t INPOLY8(const double* px, const double* py, const int32_t* npol,
                           const double* poltab, const float* tol) {
  return qel::guarded_value<int32_t>(kFalse, [&]() -> int32_t {
    return qel::point_in_polygon(*px, *py, *npol, table_in(*npol, poltab), *tol) ? kTrue : kFalse;
  });
}

QEL_EXPORT int32_t ONPOLY(const float* px, const float* py, const int32_t* npol,
                          const double* poltab, const float* tol) {
  return qel::guarded_value<int32_t>(kFalse, [&]() -> int32_t {
    return qel::point_on_polygon(*px, *py, *npol, table_in(*npol, poltab), *tol) ? kTrue : kFalse;
  });
}

QEL_EXPORT int32_t ONPOLY8(const double* px, const double* py, const int32_t* npol,
                           const double* poltab, const float* tol) {
  return qel::guarded_value<int32_t>(kFalse, [&]() -> int32_t {
    return qel::point_on_polygon(*px, *py, *npol, table_in(*npol, poltab), *tol) ? kTrue : kFalse;
  });
}

QEL_EXPORT float DSTPOLY(const int32_t* npol, const double* poltab, const float* px,
                         const float* py) {
  return qel::guarded_value<float>(0.0F, [&]() -> float {
    return static_cast<float>(qel::polygon_distance(*npol, table_in(*npol, poltab), *px, *py));
  });
}

QEL_EXPORT double DSTPOLY8(const int32_t* npol, const double* poltab, const double* px,
                           const double* py) {
  return qel::guarded_value<double>(0.0, [&]() -> double {
    return qel::polygon_distance(*npol, table_in(*npol, poltab), *px, *py);
  });
}

QEL_EXPORT void POLLIN(const int32_t* npol, const double* poltab, const float* tol, const float* x1,
                       const float* y1, const float* x2, const float* y2, int32_t* nout,
                       float* xout, float* yout) {
  qel::guarded_void([&] {
    clip(npol, poltab, *tol, *x1, *y1, *x2, *y2, qel::segment_line_single(*x1, *y1, *x2, *y2), nout,
         xout, yout);
  });
}

QEL_EXPORT void POLLIN8(const int32_t* npol, const double* poltab, const float* tol,
                        const double* x1, const double* y1, const double* x2, const double* y2,
                        int32_t* nout, double* xout, double* yout) {
  qel::guarded_void([&] {
    clip(npol, poltab, *tol, *x1, *y1, *x2, *y2, qel::segment_line(*x1, *y1, *x2, *y2), nout, xout,
         yout);
  });
}

QEL_EXPORT int32_t LOGTST(const int32_t* value) {
  return qel::guarded_value<int32_t>(kFalse,
                                     [&]() -> int32_t { return *value >= 0 ? kTrue : kFalse; });
}
