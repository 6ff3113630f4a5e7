// Reduction to the pole (201), to the equator (202) and magnetic pseudo-gravity (203):
// operators of the field and magnetisation directions.
#include <string_view>

#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kReductionParameters[] = {
    {FilterSlot::RPARAM1, "Field declination"},
    {FilterSlot::RPARAM2, "Field inclination"},
    {FilterSlot::RPARAM3, "Magnetisation declination"},
    {FilterSlot::RPARAM4, "Magnetisation inclination"},
    {FilterSlot::IPARAM2, "Stabilisation"},
};

constexpr FilterParameter kPoleParameters[] = {
    {FilterSlot::RPARAM1, "Field declination"},
    {FilterSlot::RPARAM2, "Field inclination"},
    {FilterSlot::RPARAM3, "Magnetisation declination"},
    {FilterSlot::RPARAM4, "Magnetisation inclination"},
    {FilterSlot::IPARAM2, "Stabilisation"},
    {FilterSlot::IPARAM3, "Variable direction: 1 reads the direction grids"},
};

void describe_magnetic(std::string_view header, std::string_view name) {
  setup::line(header);
  setup::magnetic_lines();
  setup::name(name);
}

void describe_pole(int32_t& /*status*/) {
  setup::line("Reduction to the pole: ");
  setup::magnetic_lines();
  setup::yes_no("Variable RTP: ", filter_parameters().IPARAM[2] != 0);
  setup::name(pole_reduction_filter.name);
}

void describe_equator(int32_t& /*status*/) {
  describe_magnetic("Reduction to the equator: ", equator_reduction_filter.name);
}

void describe_pseudo_gravity(int32_t& /*status*/) {
  describe_magnetic("Mag pseudo gravity: ", pseudo_gravity_filter.name);
}

// The direction grids beside the output give the field direction panel by panel.
bool variable_direction(const FilterIparams& iparams, const FilterRparams& /*rparams*/) {
  return iparams[2] == 1;
}

bool fixed_direction(const FilterIparams& iparams, const FilterRparams& rparams) {
  return !variable_direction(iparams, rparams);
}

}  // namespace

const FilterRecord pole_reduction_filter{
    .code = FILTER_POLE_REDUCTION,
    .name = "RTP",
    .title = "reduction to the pole",
    .parameters = kPoleParameters,
    .is_complex = true,
    .directions = setup::magnetic_directions,
    .describe = describe_pole,
    .apply = complex_operator<RTP_RESPONSE>,
    .general = RTP_RESPONSE,
    .in_memory = true,
    .on_disk = fixed_direction,
    .by_panels = variable_direction,
};

const FilterRecord equator_reduction_filter{
    .code = FILTER_EQUATOR_REDUCTION,
    .name = "RTE",
    .title = "reduction to the equator",
    .parameters = kReductionParameters,
    .is_complex = true,
    .directions = setup::magnetic_directions,
    .describe = describe_equator,
    .apply = complex_operator<RTE_RESPONSE>,
    .general = RTE_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord pseudo_gravity_filter{
    .code = FILTER_PSEUDO_GRAVITY,
    .name = "MagPseudoGrav",
    .title = "magnetic pseudo-gravity",
    .parameters = kReductionParameters,
    .is_complex = true,
    .directions = setup::magnetic_directions,
    .describe = describe_pseudo_gravity,
    .apply = complex_operator<PSEUDO_GRAVITY_RESPONSE>,
    .general = PSEUDO_GRAVITY_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
