// What the least-squares routines share: the residual callback, the layout of the
// parameter vector and the precision constants the whole family works with.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace qel::lsq {

// The residuals at x (of which only the first n values are read) into fvec (m values).
// iflag arrives as the caller set it; a negative value on return stops the caller.
using ResidualFn =
    std::function<void(std::span<const float> x, std::span<float> fvec, int32_t& iflag)>;

// The parameter vector holds four blocks of n values: the values themselves, then the
// lower limits, upper limits and typical magnitudes that steer the difference steps.
struct ParameterBlocks {
  std::span<float> values;
  std::span<const float> lower, upper, typical;
};
inline ParameterBlocks parameter_blocks(std::span<float> x, size_t n) {
  return {x.subspan(0, n), x.subspan(n, n), x.subspan(2 * n, n), x.subspan(3 * n, n)};
}

// The family's own precision figures, deliberately coarser than single precision's so
// that tests and tolerances stay clear of round-off.
constexpr float kEpsMachine = 1.0e-6f;
constexpr float kDwarf = 1.0e-32f;

// Column-major view of a caller's matrix with leading dimension ld, 0-based.
struct ColMajor {
  float* p;
  size_t ld;
  float& operator()(size_t i, size_t j) const { return p[i + j * ld]; }
};

}  // namespace qel::lsq
