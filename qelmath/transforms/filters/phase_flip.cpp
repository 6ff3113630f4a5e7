// Phase flip (211) along a direction.
#include <cmath>

#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::AZIMUTH, "Azimuth, as logged"},
    {FilterSlot::RPARAM1, "Direction of the operator"},
};

float phase_flip_azimuth(float a) { return a >= 0.0f ? std::fmod(a, 360.0f) : a + 360.0f; }

void describe(int32_t& /*status*/) {
  FilterParameters& p = filter_parameters();
  setup::line("Phase flip: ");
  p.AZIMUTH = phase_flip_azimuth(p.AZIMUTH);
  setup::value("Azim: ", p.AZIMUTH, 6, 1);
  setup::name(phase_flip_filter.name);
}

}  // namespace

const FilterRecord phase_flip_filter{
    .code = FILTER_PHASE_FLIP,
    .name = "PhaseFlip",
    .title = "phase flip",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::derivative_direction,
    .describe = describe,
    .apply = complex_operator<PHASE_FLIP_RESPONSE>,
    .general = PHASE_FLIP_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
