// Hole fill (112): the dummy cells of the grid filled, without a transform.
#include "gridproc/extension/grid_array_output.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

static_assert(FILTER_HOLE_FILL == gridproc::HOLE_FILL_FILTER_CODE,
              "the grid writer keeps the hole-fill output as it is");

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::IPARAM2, "Fill option; 0 or more needs no padding"},
};

void describe(int32_t& /*status*/) {
  setup::line("Hole fill: ");
  setup::name(hole_fill_filter.name);
}

}  // namespace

const FilterRecord hole_fill_filter{
    .code = FILTER_HOLE_FILL,
    .name = "HoleFill",
    .title = "hole fill",
    .parameters = kParameters,
    .describe = describe,
    .every_mode = true,
};

}  // namespace qel::transforms
