// Vertical integral (111), optionally of the total gradient.
#include <cstdlib>

#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::RPARAM1, "Integral order"},
    {FilterSlot::LF_CUTOFF, "Low-wavenumber taper"},
    {FilterSlot::IPARAM2, "Total gradient: 1 integrates the total gradient"},
    {FilterSlot::HF_CUTOFF, "High-wavenumber taper of the total gradient"},
};

void describe(int32_t& /*status*/) {
  const FilterParameters& p = filter_parameters();
  setup::line("Vertical integral: ");
  setup::value("Order: ", p.RPARAM[0], 4, 1);
  setup::value("LF: ", p.LF_CUTOFF, 10, 4);
  if (p.IPARAM[1] != 0) {
    setup::line("AS: Yes");
    setup::high_frequency();
  } else {
    setup::line("AS: No");
  }
  setup::name(vertical_integral_filter.name);
}

// On disk the zero frequency and its four neighbours carry no integral.
void apply_on_disk(double u, double v, int32_t fx, int32_t fy, float* f) {
  const double r = std::abs(fx) + std::abs(fy) <= 1 ? 0.0 : VERTICAL_INTEGRAL_RESPONSE(u, v);
  f[0] = static_cast<float>(f[0] * r);
  f[1] = static_cast<float>(f[1] * r);
}

bool of_total_gradient(const FilterIparams& iparams, const FilterRparams& /*rparams*/) {
  return iparams[1] == 1;
}

bool alone(const FilterIparams& iparams, const FilterRparams& rparams) {
  return !of_total_gradient(iparams, rparams);
}

}  // namespace

const FilterRecord vertical_integral_filter{
    .code = FILTER_VERTICAL_INTEGRAL,
    .name = "VI",
    .title = "vertical integral",
    .parameters = kParameters,
    .describe = describe,
    .apply = real_operator<VERTICAL_INTEGRAL_RESPONSE>,
    .apply_on_disk = apply_on_disk,
    .general = real_sample<VERTICAL_INTEGRAL_RESPONSE>,
    .symmetric = VERTICAL_INTEGRAL_RESPONSE,
    .combine = total_magnitude,
    .in_memory = true,
    .combined = of_total_gradient,
    .on_disk = alone,
};

}  // namespace qel::transforms
