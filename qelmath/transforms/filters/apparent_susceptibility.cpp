// Apparent susceptibility (217): the field turned into the susceptibility of vertical
// prisms, from the field and magnetisation directions.
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::RPARAM1, "Field declination"},
    {FilterSlot::RPARAM2, "Field inclination"},
    {FilterSlot::RPARAM3, "Magnetisation declination"},
    {FilterSlot::RPARAM4, "Magnetisation inclination"},
    {FilterSlot::IPARAM2, "Stabilisation"},
    {FilterSlot::RPARAM5, "Field strength"},
    {FilterSlot::RPARAM6, "Prism size", FilterUnit::Cells},
    {FilterSlot::RPARAM7, "Depth of the prisms", FilterUnit::Cells},
    {FilterSlot::HF_CUTOFF, "High-wavenumber taper"},
};

void describe(int32_t& /*status*/) {
  const FilterParameters& p = filter_parameters();
  setup::line("App susc:");
  setup::magnetic_lines();
  setup::value("Field: ", p.RPARAM[4], 10, 2);
  setup::value("Prism: ", p.RPARAM[5], 10, 2);
  setup::value("Susc depth: ", p.RPARAM[6], 10, 2);
  setup::high_frequency();
  setup::lengths_to_cells(kParameters);
  setup::name(apparent_susceptibility_filter.name);
}

}  // namespace

const FilterRecord apparent_susceptibility_filter{
    .code = FILTER_APPARENT_SUSCEPTIBILITY,
    .name = "AppSusc",
    .title = "apparent susceptibility",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::magnetic_directions,
    .describe = describe,
    .apply = complex_operator<APPARENT_SUSCEPTIBILITY_RESPONSE>,
    .general = APPARENT_SUSCEPTIBILITY_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
