// Transform ensemble (205): up to 25 derived grids from one forward transform. Its set-up
// logs the derivative lines and keeps the previous name; each component names itself.
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::RPARAM1, "Field declination"},
    {FilterSlot::RPARAM2, "Field inclination"},
    {FilterSlot::IPARAM2, "Stabilisation of the reduction to the pole"},
    {FilterSlot::IPARAM3, "Selection mask of the outputs"},
    {FilterSlot::HF_CUTOFF, "High-wavenumber taper of the derivatives"},
    {FilterSlot::LF_CUTOFF, "Low-wavenumber taper of the integrals and field components"},
};

void describe(int32_t& status) { setup::derivative_lines("", status, false); }

}  // namespace

const FilterRecord ensemble_filter{
    .code = FILTER_ENSEMBLE,
    .title = "transform ensemble",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::derivative_direction,
    .describe = describe,
    .in_memory = true,
    .in_memory_only = true,
};

}  // namespace qel::transforms
