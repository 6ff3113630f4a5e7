// Log spectral slope (108): the slopes of the power spectrum of a sliding window,
// written as points instead of a grid.
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::WINDOW_WIDTH, "Window width, a power of two"},
    {FilterSlot::IPARAM1, "Window step"},
};

void describe(int32_t& status) {
  const FilterParameters& p = filter_parameters();
  setup::line("Log spectral slope: ");
  setup::integer("Window width: ", p.WINDOW_WIDTH, 2);
  setup::integer("Window step: ", p.IPARAM[0], 2);
  // The window moves by its step and its spectrum fills a 256-bin table whose band
  // limits need at least 16 cells.
  if (p.IPARAM[0] < 1 || p.WINDOW_WIDTH < 16 || p.WINDOW_WIDTH > 512) {
    status = kFilterParameterInvalid;
  }
  setup::name(spectral_slope_filter.name);
}

}  // namespace

const FilterRecord spectral_slope_filter{
    .code = FILTER_SPECTRAL_SLOPE,
    .name = "LogSpectralSlope",
    .title = "log spectral slope",
    .parameters = kParameters,
    .describe = describe,
    .every_mode = true,
};

}  // namespace qel::transforms
