// Smoothing (100): a radial low-pass window, or its residual.
#include <cmath>

#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::IPARAM1, "Window: 1 linear, 2 sinc squared, 3 Hanning, 4 Hamming, else trapezoid"},
    {FilterSlot::IPARAM2, "Residual: 1 gives the residual of the window"},
    {FilterSlot::HF_CUTOFF, "Roll-off of the trapezoid window"},
};

void describe(int32_t& /*status*/) {
  setup::line("Smoothing filter");
  setup::yes_no("Residual: ", filter_parameters().IPARAM[1] != 0);
  setup::high_frequency();
  setup::name(smoothing_filter.name);
}

// The quadrant of the radial window, normalised to a unit sum, optionally as its residual.
void window_kernel(int32_t n1, int32_t n2, float* c) {
  const FilterParameters& p = filter_parameters();
  const float pi = static_cast<float>(p.PI);
  for (int32_t j = 0; j < n2; ++j)
    for (int32_t i = 0; i < n1; ++i) {
      const float a = static_cast<float>(i) / static_cast<float>(n1);
      const float b = static_cast<float>(j) / static_cast<float>(n2);
      const float r = std::sqrt(a * a + b * b);
      float w = 1.0f;
      if (r > 1.0f) {
        w = 0.0f;
      } else if (r > 1.0E-4f) {
        switch (p.IPARAM[0]) {
          case 1:
            w = 1.0f - r;
            break;
          case 2: {
            const float s = std::sin(pi * r) / (pi * r);
            w = s * s;
            break;
          }
          case 3:
            w = 0.5f * (1.0f - std::cos(pi * (1.0f - r)));
            break;
          case 4:
            w = 0.54f - 0.46f * std::cos(pi * (1.0f - r));
            break;
          default:
            w = 1.0f;
        }
      }
      c[kernel_index(n1, i, j)] = w < 0.0f ? 0.0f : w;
    }
  const double sum = quadrant_full_sum(n1, n2, c);
  for (size_t k = 0; k < static_cast<size_t>(n1) * static_cast<size_t>(n2); ++k)
    c[k] = static_cast<float>(c[k] / sum);
  if (p.IPARAM[1] == 1) {
    for (size_t k = 0; k < static_cast<size_t>(n1) * static_cast<size_t>(n2); ++k) c[k] = -c[k];
    c[0] += 1.0f;
  }
}

}  // namespace

const FilterRecord smoothing_filter{
    .code = FILTER_SMOOTHING,
    .name = "Smoothing",
    .title = "smoothing (low-pass or its residual)",
    .parameters = kParameters,
    .describe = describe,
    .apply = real_operator<SMOOTHING_FILTER_RESPONSE>,
    .symmetric = SMOOTHING_FILTER_RESPONSE,
    .kernel = window_kernel,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
