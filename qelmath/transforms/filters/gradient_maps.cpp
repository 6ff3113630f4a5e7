// Maps combined from the gradients of one grid: the total gradient (106), the tilt, theta
// and TDX maps (109) and the magnitude of the horizontal gradient (110). In memory they
// are combined from component grids; in the convolution mode from the filtered value and
// the horizontal gradients around each cell.
#include <algorithm>
#include <cmath>

#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr float kDegrees = 57.29577f;

constexpr FilterParameter kTotalGradientParameters[] = {
    {FilterSlot::HF_CUTOFF, "High-wavenumber taper"},
    {FilterSlot::IPARAM2, "Vertical integral: 1 integrates the total gradient"},
    {FilterSlot::LF_CUTOFF, "Low-wavenumber taper of the vertical integral"},
};

constexpr FilterParameter kTiltParameters[] = {
    {FilterSlot::IPARAM2, "Map: 0 theta, 2 TDX, else tilt"},
    {FilterSlot::IPARAM3, "Components: 1 from the magnetic field, else from the derivatives"},
    {FilterSlot::RPARAM1, "Field declination"},
    {FilterSlot::RPARAM2, "Field inclination"},
    {FilterSlot::HF_CUTOFF, "High-wavenumber taper"},
};

constexpr FilterParameter kMagnitudeParameters[] = {
    {FilterSlot::HF_CUTOFF, "High-wavenumber taper"},
};

void describe_total_gradient(int32_t& /*status*/) {
  FilterParameters& p = filter_parameters();
  setup::line("Total gradient: ");
  setup::value("HF: ", p.HF_CUTOFF, 10, 4);
  if (p.IPARAM[1] != 0) {
    setup::line("VI: Yes");
    setup::value("LF: ", p.LF_CUTOFF, 10, 4);
  } else {
    setup::line("VI: No");
  }
  p.RPARAM[0] = 1.0f;  // first-order derivatives
  setup::name(total_gradient_filter.name);
}

bool from_field(const FilterParameters& p) { return p.IPARAM[2] == 1; }

void tilt_directions() {
  if (from_field(filter_parameters())) setup::magnetic_directions();
}

void describe_tilt(int32_t& /*status*/) {
  const FilterParameters& p = filter_parameters();
  // Named by what the map computes: option 0 is the angle from the total gradient.
  const int32_t option = p.IPARAM[1];
  if (option == 0) {
    setup::line("Theta map     ");
    setup::name("ThetaMap");
  } else if (option == 2) {
    setup::line("TDX map     ");
    setup::name("TDXMap");
  } else {
    setup::line("Tilt map      ");
    setup::name(tilt_map_filter.name);
  }
  if (from_field(p)) {
    setup::line("Calculated using mag field components");
    setup::pair("Incl, Dec: ", p.RPARAM[1], p.RPARAM[0]);
  } else {
    setup::line("Calculated using mag derivative components");
  }
  setup::value("HF: ", p.HF_CUTOFF, 10, 4);
}

void describe_magnitude(int32_t& /*status*/) {
  setup::line("Magnitude of horizontal gradient: ");
  setup::high_frequency();
  setup::name(gradient_magnitude_filter.name);
}

float tilt(int32_t option, float x, float y, float z) {
  const float h = std::sqrt(x * x + y * y);
  if (option == 0) {
    const float t = std::sqrt(z * z + x * x + y * y);
    return t <= 0.0f ? 0.0f : std::acos(std::min(h / t, 0.9999f)) * kDegrees;
  }
  float a = h <= 0.0f ? (z >= 0.0f ? 90.0f : -90.0f) : std::atan(z / h) * kDegrees;
  if (option == 2) a = a >= 0.0f ? 90.0f - a : -90.0f - a;
  return a;
}

float horizontal_magnitude(int32_t /*option*/, float x, float y, float /*z*/) {
  return std::sqrt(x * x + y * y);
}

// The convolution pass forms the horizontal gradient itself: the kernel is the impulse.
double unit_response(double /*u*/, double /*v*/) { return 1.0; }

// The disk transform has no second pass for the vertical integral of the total gradient.
bool without_integral(const FilterIparams& iparams, const FilterRparams& /*rparams*/) {
  return iparams[1] != 1;
}

}  // namespace

const FilterRecord total_gradient_filter{
    .code = FILTER_TOTAL_GRADIENT,
    .name = "AS",
    .title = "total gradient",
    .parameters = kTotalGradientParameters,
    .describe = describe_total_gradient,
    .apply = tapered_vertical_derivative,
    .symmetric = VERTICAL_DERIVATIVE_RESPONSE,
    .combine = total_magnitude,
    .in_memory = true,
    .convolution_gradients = true,
    .combined = always_route<true>,
    .on_disk = without_integral,
};

const FilterRecord tilt_map_filter{
    .code = FILTER_TILT_MAP,
    .name = "TiltMap",
    .title = "tilt, theta or TDX map",
    .parameters = kTiltParameters,
    .directions = tilt_directions,
    .describe = describe_tilt,
    .symmetric = VERTICAL_DERIVATIVE_RESPONSE,
    .combine = tilt,
    .in_memory = true,
    .convolution_gradients = true,
    .combined = always_route<true>,
};

const FilterRecord gradient_magnitude_filter{
    .code = FILTER_GRADIENT_MAGNITUDE,
    .name = "Magnitude_HG",
    .title = "magnitude of the horizontal gradient",
    .parameters = kMagnitudeParameters,
    .describe = describe_magnitude,
    .symmetric = unit_response,
    .combine = horizontal_magnitude,
    .in_memory = true,
    .convolution_gradients = true,
    .combined = always_route<true>,
};

}  // namespace qel::transforms
