// Magnetic (103) and gravity (104) layer extraction: the field of a layer between a top
// and a thickness.
#include <string_view>

#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::RPARAM1, "Top of the layer", FilterUnit::Cells},
    {FilterSlot::RPARAM2, "Thickness of the layer", FilterUnit::Cells},
};

void describe_layer(std::string_view header, std::string_view name) {
  const FilterParameters& p = filter_parameters();
  setup::line(header);
  setup::value("Top: ", p.RPARAM[0], 10, 4);
  setup::value("Thick: ", p.RPARAM[1], 10, 4);
  setup::lengths_to_cells(kParameters);
  setup::name(name);
}

void describe_magnetic(int32_t& /*status*/) {
  describe_layer("Magnetic layer extraction: ", magnetic_layer_filter.name);
}

void describe_gravity(int32_t& /*status*/) {
  describe_layer("Gravity layer extraction: ", gravity_layer_filter.name);
}

}  // namespace

const FilterRecord magnetic_layer_filter{
    .code = FILTER_MAGNETIC_LAYER,
    .name = "MLE",
    .title = "magnetic layer extraction",
    .parameters = kParameters,
    .describe = describe_magnetic,
    .apply = real_operator<MAGNETIC_LAYER_RESPONSE>,
    .symmetric = MAGNETIC_LAYER_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord gravity_layer_filter{
    .code = FILTER_GRAVITY_LAYER,
    .name = "GLE",
    .title = "gravity layer extraction",
    .parameters = kParameters,
    .describe = describe_gravity,
    .apply = real_operator<GRAVITY_LAYER_RESPONSE>,
    .symmetric = GRAVITY_LAYER_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
