// The derivative stack by convolution: sixteen grids of the input's window, the data
// itself and fifteen derivatives and integrals of it, each made by a convolution pass
// over the padded work grid and written as a grid of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "transforms/convolution_passes.h"

namespace qel::transforms {

inline constexpr int32_t kDerivativeStackBands = 16;

// "<base>_band00.grd" ... "<base>_band15.grd", the base cut from the output name.
std::string derivative_band_name(std::string_view output, int32_t band);

// Writes every band grid of `o` (its output names the stack). `c` holds an n x n kernel.
// Returns the status of the last coefficient design, or -1 when a file fails; then the
// band grids this call wrote are removed again, so no partial stack is left.
int32_t SOM_CONVOLUTION_STACK(const WindowOutput& o, int32_t n, float* c, float dummy);

}  // namespace qel::transforms
