// Exported cubic spline routines.
#include "common/abi.h"
#include "numerics/cubic_spline.h"
#include "qelmath/qel_geometry.h"

namespace {
size_t count_of(int32_t n) { return n > 0 ? static_cast<size_t>(n) : 0; }
}  // namespace

QEL_EXPORT void CUBSPL(const int32_t* n, const double* tau, double* c, const int32_t* ibcbeg,
                       const int32_t* ibcend) {
  qel::guarded_void([&] {
    qel::cubspl({tau, count_of(*n)}, {c, 4 * count_of(*n)}, *ibcbeg, *ibcend);
  });
}

QEL_EXPORT double CUBVAL(const int32_t* n, const double* tau, const double* c, const double* x) {
  return qel::guarded_value<double>(0.0, [&]() -> double {
    return qel::cubval({tau, count_of(*n)}, {c, 4 * count_of(*n)}, *x);
  });
}

QEL_EXPORT void INTERV(const double* xt, const int32_t* lxt, const double* x, int32_t* left,
                       int32_t* mflag) {
  qel::guarded_void([&] {
    const qel::Interval r = qel::interv({xt, count_of(*lxt)}, *x);
    *left = r.left;
    *mflag = r.flag;
  });
}

QEL_EXPORT void RINTERV(const double* xt, const int32_t* lxt, const double* x, int32_t* left,
                        int32_t* mflag) {
  qel::guarded_void([&] {
    const qel::Interval r = qel::rinterv({xt, count_of(*lxt)}, *x);
    *left = r.left;
    *mflag = r.flag;
  });
}

QEL_EXPORT double CUBINT(const int32_t* n, const double* tau, const double* c, const double* a,
                         const double* b) {
  return qel::guarded_value<double>(0.0, [&]() -> double {
    return qel::cubint({tau, count_of(*n)}, {c, 4 * count_of(*n)}, *a, *b);
  });
}

QEL_EXPORT double CUBINT2(const double* tau, const double* c, const int32_t* n, const double* a,
                          const double* b) {
  return qel::guarded_value<double>(0.0, [&]() -> double {
    return qel::cubint2({tau, count_of(*n)}, {c, 4 * count_of(*n)}, *a, *b);
  });
}
