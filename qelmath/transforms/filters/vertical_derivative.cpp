// Vertical derivative (102) of any order, with the high-wavenumber taper.
#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::RPARAM1, "Derivative order"},
    {FilterSlot::HF_CUTOFF, "High-wavenumber taper"},
};

void describe(int32_t& /*status*/) {
  const FilterParameters& p = filter_parameters();
  setup::line("Vert gradient: ");
  setup::value("Order: ", p.RPARAM[0], 8, 2);
  setup::value("HF: ", p.HF_CUTOFF, 10, 4);
  setup::name(vertical_derivative_filter.name);
}

}  // namespace

void tapered_vertical_derivative(double u, double v, float k, float* f) {
  scale_coefficient(f, high_wavenumber_taper(k) * VERTICAL_DERIVATIVE_RESPONSE(u, v));
}

const FilterRecord vertical_derivative_filter{
    .code = FILTER_VERTICAL_DERIVATIVE,
    .name = "VG",
    .title = "vertical derivative",
    .parameters = kParameters,
    .describe = describe,
    .apply = tapered_vertical_derivative,
    .symmetric = VERTICAL_DERIVATIVE_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
