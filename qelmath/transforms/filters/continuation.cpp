// Continuation (101), its residual (105) and multilayer continuation (114): the field
// at another height, by the one continuation operator.
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kContinuationParameters[] = {
    {FilterSlot::RPARAM1, "Distance, positive upward", FilterUnit::Cells},
};

constexpr FilterParameter kResidualParameters[] = {
    {FilterSlot::IPARAM1, "Polynomial order"},
    {FilterSlot::RPARAM1, "Upward continuation distance", FilterUnit::Cells},
};

constexpr FilterParameter kMultilayerParameters[] = {
    {FilterSlot::IPARAM2, "Residual: highest continuation elevations at the top of the model"},
    {FilterSlot::RPARAM1, "Minimum level", FilterUnit::Cells},
    {FilterSlot::RPARAM2, "Maximum level", FilterUnit::Cells},
    {FilterSlot::RPARAM3, "Level increment", FilterUnit::Cells},
    {FilterSlot::RPARAM4, "Minimum gradient"},
};

void describe_continuation(int32_t& /*status*/) {
  setup::line("Continuation:");
  setup::value("Distance: ", filter_parameters().RPARAM[0], 10, 4);
  setup::lengths_to_cells(kContinuationParameters);
  setup::name(continuation_filter.name);
}

void describe_residual(int32_t& /*status*/) {
  const FilterParameters& p = filter_parameters();
  setup::line("Reste Residual: ");
  setup::integer("Polynomial Order: ", p.IPARAM[0], 2);
  setup::value("UC dist: ", p.RPARAM[0], 10, 4);
  setup::lengths_to_cells(kResidualParameters);
  setup::name(continuation_residual_filter.name);
}

void describe_multilayer(int32_t& status) {
  const FilterParameters& p = filter_parameters();
  const bool resid = p.IPARAM[1] != 0;
  setup::line("Multilayer Continuation: ");
  setup::yes_no("Resid: ", resid);
  setup::value("Min level: ", p.RPARAM[0], 9, 1);
  setup::value("Max level: ", p.RPARAM[1], 9, 1);
  setup::value("Increment: ", p.RPARAM[2], 9, 2);
  setup::value("Min gradient: ", p.RPARAM[3], 9, 2);
  setup::line(
      resid ? "Model Orientation: Highest continuation elevations are at the top of the model"
            : "Model Orientation: Lowest continuation elevations are at the top of the model");
  // The levels are stepped from the start to the end: a step that does not advance
  // would never finish.
  if (!(p.RPARAM[2] > 0.0f) || !(p.RPARAM[1] > p.RPARAM[0])) status = kFilterParameterInvalid;
  setup::lengths_to_cells(kMultilayerParameters);
  setup::name(multilayer_continuation_filter.name);
}

}  // namespace

const FilterRecord continuation_filter{
    .code = FILTER_CONTINUATION,
    .name = "Continuation",
    .title = "upward or downward continuation",
    .parameters = kContinuationParameters,
    .describe = describe_continuation,
    .apply = real_operator<CONTINUATION_RESPONSE>,
    .even_response = CONTINUATION_RESPONSE,
    .general = real_sample<CONTINUATION_RESPONSE>,
    .symmetric = CONTINUATION_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord continuation_residual_filter{
    .code = FILTER_CONTINUATION_RESIDUAL,
    .name = "Reste",
    .title = "continuation residual",
    .parameters = kResidualParameters,
    .describe = describe_residual,
    .apply = real_operator<CONTINUATION_RESIDUAL_RESPONSE>,
    .symmetric = CONTINUATION_RESIDUAL_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord multilayer_continuation_filter{
    .code = FILTER_MULTILAYER_CONTINUATION,
    .name = "MLC",
    .title = "multilayer continuation",
    .parameters = kMultilayerParameters,
    .describe = describe_multilayer,
    .apply = real_operator<CONTINUATION_RESPONSE>,
    .even_response = CONTINUATION_RESPONSE,
    .general = real_sample<CONTINUATION_RESPONSE>,
    .symmetric = CONTINUATION_RESPONSE,
    .in_memory = true,
    .in_memory_only = true,
};

}  // namespace qel::transforms
