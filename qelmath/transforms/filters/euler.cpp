// Euler deconvolution (107): source positions from the field and its three derivatives,
// written to a solutions file instead of a grid.
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::IPARAM1, "Window step"},         {FilterSlot::RPARAM1, "Sensor height"},
    {FilterSlot::RPARAM2, "Magnetic background"}, {FilterSlot::RPARAM3, "Structural index"},
    {FilterSlot::RPARAM4, "Top limit"},           {FilterSlot::RPARAM5, "Bottom limit"},
    {FilterSlot::RPARAM6, "Misfit percentage"},
};

void describe(int32_t& /*status*/) {
  FilterParameters& p = filter_parameters();
  setup::line("Euler decon: ");
  setup::integer("Window step: ", p.IPARAM[0], 2);
  setup::value("Sensor height: ", p.RPARAM[0], 9, 1);
  setup::value("Mag Background: ", p.RPARAM[1], 9, 1);
  setup::value("SI: ", p.RPARAM[2], 10, 4);
  setup::value("Top limit: ", p.RPARAM[3], 9, 1);
  setup::value("Bottom limit: ", p.RPARAM[4], 9, 1);
  setup::value("Misfit %: ", p.RPARAM[5], 6, 1);
  p.RPARAM[0] = 1.0f;  // the derivatives are of first order
  setup::name(euler_filter.name);
}

}  // namespace

const FilterRecord euler_filter{
    .code = FILTER_EULER,
    .name = "ED",
    .title = "Euler deconvolution",
    .parameters = kParameters,
    .describe = describe,
    .symmetric = VERTICAL_DERIVATIVE_RESPONSE,
    .in_memory = true,
};

}  // namespace qel::transforms
