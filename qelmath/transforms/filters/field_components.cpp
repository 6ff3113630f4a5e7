// The field components of total-field data (312, 313, 314) and their magnitude, VRMI
// (212). The components never pass through the set-up: the callers set the block.
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kVrmiParameters[] = {
    {FilterSlot::RPARAM1, "Field declination"},
    {FilterSlot::RPARAM2, "Field inclination"},
    {FilterSlot::IPARAM2, "Stabilisation"},
    {FilterSlot::RPARAM3, "Layer thickness (in cells for the multilayer form)", FilterUnit::Cells},
    {FilterSlot::IPARAM3, "Multilayer: 1 gives the multilayer form"},
    {FilterSlot::RPARAM6, "Variable direction: above 0 reads the direction grids"},
};

void describe_vrmi(int32_t& /*status*/) {
  const FilterParameters& p = filter_parameters();
  setup::line("TMI VRMI: ");
  setup::pair("Incl, Dec: ", p.RPARAM[1], p.RPARAM[0]);
  setup::yes_no("Stabilization Applied: ", p.IPARAM[1] != 0);
  setup::value("Layer thickness: ", p.RPARAM[2], 6, 1);
  setup::yes_no("Multilayer: ", p.IPARAM[2] != 0);
  if (p.IPARAM[2] != 0) setup::lengths_to_cells(kVrmiParameters);
  setup::yes_no("Variable VRMI: ", p.RPARAM[5] != 0.0f);
  setup::name(vrmi_filter.name);
}

bool variable_direction(const FilterIparams& /*iparams*/, const FilterRparams& rparams) {
  return rparams[5] > 0.0f;
}

// The multilayer and the variable-direction forms have routines of their own.
bool from_components(const FilterIparams& iparams, const FilterRparams& rparams) {
  return iparams[2] != 1 && !variable_direction(iparams, rparams);
}

}  // namespace

const FilterRecord vrmi_filter{
    .code = FILTER_VRMI,
    .name = "VRMI",
    .title = "VRMI (field magnitude from total-field data)",
    .parameters = kVrmiParameters,
    .is_complex = true,
    .directions = setup::magnetic_directions,
    .describe = describe_vrmi,
    .combine = total_magnitude,
    .in_memory = true,
    .combined = from_components,
    .by_panels = variable_direction,
};

const FilterRecord field_x_filter{
    .code = FILTER_FIELD_X,
    .title = "x field component",
    .is_complex = true,
    .apply = complex_operator<TX_RESPONSE>,
    .general = TX_RESPONSE,
    .zero_sum = true,
};

const FilterRecord field_y_filter{
    .code = FILTER_FIELD_Y,
    .title = "y field component",
    .is_complex = true,
    .apply = complex_operator<TY_RESPONSE>,
    .general = TY_RESPONSE,
    .zero_sum = true,
};

const FilterRecord field_z_filter{
    .code = FILTER_FIELD_Z,
    .title = "z field component",
    .is_complex = true,
    .apply = complex_operator<TZ_RESPONSE>,
    .general = TZ_RESPONSE,
    .zero_sum = true,
};

}  // namespace qel::transforms
