#include "numerics/lsq/norm_jacobian.h"

#include <algorithm>
#include <cmath>

namespace qel::lsq {

float enorm(std::span<const float> x) {
  float sum = 0.0f;
  for (const float v : x) sum += v * v;
  return std::sqrt(sum);
}

float difference_step(float value, float lower, float upper, float typical, float epsfcn) {
  const float eps = std::sqrt(std::max(epsfcn, kEpsMachine));
  float h = 0.001f * std::max(std::fabs(value), std::fabs(typical));
  if (h == 0.0f) h = eps;
  if (value + h > upper) h = -h;
  // The forward fallback is not tested against the upper limit again: a parameter
  // squeezed between close limits still gets a usable step.
  if (h < 0.0f && value + h < lower) h = eps;
  return h;
}

void forward_diff_jacobian(const ResidualFn& fcn, size_t m, size_t n, std::span<float> x,
                           std::span<const float> fvec, ColMajor fjac, int32_t& iflag, float epsfcn,
                           std::span<float> wa) {
  const ParameterBlocks p = parameter_blocks(x, n);
  for (size_t j = 0; j < n; ++j) {
    const float temp = p.values[j];
    const float h = difference_step(temp, p.lower[j], p.upper[j], p.typical[j], epsfcn);
    p.values[j] = temp + h;
    fcn(x, wa.first(m), iflag);
    if (iflag < 0) return;
    for (size_t i = 0; i < m; ++i) fjac(i, j) = (wa[i] - fvec[i]) / h;
    p.values[j] = temp;
  }
}

}  // namespace qel::lsq
