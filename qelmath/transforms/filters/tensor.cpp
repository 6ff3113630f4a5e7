// Tensor transform (116): a ratio of gradient-tensor components along an azimuth.
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::AZIMUTH, "Azimuth of the operator"},
    {FilterSlot::IPARAM2, "Ratio of the tensor components"},
};

void directions() { set_filter_direction(filter_parameters().AZIMUTH); }

void describe(int32_t& /*status*/) {
  setup::line("Tensor transform: ");
  setup::value("Azim: ", filter_parameters().AZIMUTH, 6, 1);
  setup::name(tensor_filter.name);
}

}  // namespace

const FilterRecord tensor_filter{
    .code = FILTER_TENSOR,
    .name = "Tensor",
    .title = "tensor transform",
    .parameters = kParameters,
    .directions = directions,
    .describe = describe,
    .apply = real_operator<TENSOR_TRANSFORM_RESPONSE>,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
