// Strike filter (115): removes features along an azimuth, in the wavenumber domain as a
// block with a roll-off, in the convolution mode as a line average.
#include <cmath>

#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::AZIMUTH, "Azimuth of the strike"},
    {FilterSlot::RPARAM1, "Block width"},
    {FilterSlot::RPARAM2, "Roll-off"},
    {FilterSlot::RPARAM3, "Crossline filter", FilterUnit::Cells},
};

// Into [-90, 90): a strike has no sense of direction.
float strike_azimuth(float a) {
  if (a >= 360.0f) {
    a = std::fmod(a, 360.0f);
  } else if (a < 0.0f) {
    a = 360.0f - std::fmod(-a, 360.0f);
  }
  if (a >= 180.0f) a -= 180.0f;
  if (a >= 90.0f) a -= 180.0f;
  return a;
}

void describe(int32_t& /*status*/) {
  FilterParameters& p = filter_parameters();
  setup::line("Strike filter: ");
  setup::value("Azim: ", p.AZIMUTH, 6, 1);
  p.AZIMUTH = strike_azimuth(p.AZIMUTH);
  if (p.STRIKE_BLOCK != 0) {
    setup::value("Block: ", p.RPARAM[0], 10, 2);
    setup::value("Roll-off: ", p.RPARAM[1], 10, 2);
    setup::value("Crossline-filter: ", p.RPARAM[2], 10, 2);
    setup::lengths_to_cells(kParameters);
    p.RPARAM[1] = std::fmin(0.5f * p.RPARAM[0], std::fmax(std::fabs(p.RPARAM[1]), 1.0f));
  } else {
    // The direction the convolution design uses.
    const double a = p.AZIMUTH * p.DEG_TO_RAD;
    p.RPARAM[1] = static_cast<float>(std::cos(a));
    p.RPARAM[2] = static_cast<float>(std::sin(a));
  }
  setup::name(strike_filter.name);
}

// The unit impulse plus the box average minus the average along one axis.
void line_average_removal(int32_t n1, int32_t n2, float* c) {
  const int32_t l1 = 2 * n1 - 1, l2 = 2 * n2 - 1;
  const size_t cells = static_cast<size_t>(n1) * static_cast<size_t>(n2);
  for (size_t k = 0; k < cells; ++k) c[k] = 1.0f;
  const double sum = quadrant_full_sum(n1, n2, c);
  for (size_t k = 0; k < cells; ++k) c[k] = static_cast<float>(c[k] / sum);
  if (std::fabs(filter_parameters().RPARAM[2]) < 0.01f) {
    for (int32_t j = 0; j < n2; ++j) c[kernel_index(n1, 0, j)] -= 1.0f / static_cast<float>(l2);
  } else {
    for (int32_t i = 0; i < n1; ++i) c[kernel_index(n1, i, 0)] -= 1.0f / static_cast<float>(l1);
  }
  c[0] += 1.0f;
}

}  // namespace

const FilterRecord strike_filter{
    .code = FILTER_STRIKE,
    .name = "SF",
    .title = "strike filter",
    .parameters = kParameters,
    .describe = describe,
    .apply = real_operator<STRIKE_FILTER_RESPONSE>,
    .kernel = line_average_removal,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
