// Exported in-memory FFT: argument conversion only.
#include "common/abi.h"
#include "qelmath/qel_transforms.h"
#include "transforms/fft/fft_plans.h"

QEL_EXPORT void FOURN(float* data, const int32_t* ndim, const int32_t* nn, const int32_t* isign) {
  qel::guarded_void([&] { qel::transforms::fourn(data, *ndim, nn, *isign); });
}
