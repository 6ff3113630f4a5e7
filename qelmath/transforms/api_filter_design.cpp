// Exported convolution kernel design: argument conversion only.
#include "common/abi.h"
#include "qelmath/qel_filter_design.h"
#include "transforms/design/convolution_design.h"

QEL_EXPORT void CALC_FILTER_COEFFICIENTS(const int32_t* code, const int32_t* iparam1,
                                         const int32_t* iparam2, const float* lf, const float* hf,
                                         const float* rparam1, const float* rparam2,
                                         const float* rparam3, const double* dx, const double* dy,
                                         const float* direction, const int32_t* nx,
                                         const int32_t* ny, float* coefficients, int32_t* status) {
  using namespace qel::transforms;
  qel::guarded(status, {kDesignNoMemory, kDesignNoMemory}, [&] {
    FilterCoefficientRequest q;
    q.code = *code;
    q.iparam1 = *iparam1;
    q.iparam2 = *iparam2;
    q.lf = *lf;
    q.hf = *hf;
    q.rparam1 = *rparam1;
    q.rparam2 = *rparam2;
    q.rparam3 = *rparam3;
    q.dx = *dx;
    q.dy = *dy;
    q.direction = *direction;
    q.nx = *nx;
    q.ny = *ny;
    *status = calc_filter_coefficients(q, coefficients);
  });
}
