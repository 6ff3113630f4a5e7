// Derivatives along a direction (204) and their mixed forms: d2/dxdz (206), d2/dydz
// (207), d2/dxdy (208), the horizontal (209) and vertical (210) derivative of the
// vertical integral. The direction is RPARAM(2) relative to the grid azimuth.
#include <complex>
#include <string_view>

#include "transforms/design/filter_parameters.h"
#include "transforms/fft/wavenumber_operators.h"
#include "transforms/filters/operator_forms.h"
#include "transforms/filters/setup_lines.h"

namespace qel::transforms {

namespace {

constexpr FilterParameter kParameters[] = {
    {FilterSlot::RPARAM1, "Derivative order"},
    {FilterSlot::RPARAM2, "Direction"},
    {FilterSlot::AZIMUTH, "Grid azimuth"},
    {FilterSlot::HF_CUTOFF, "High-wavenumber taper"},
};

void describe_derivative(std::string_view header, std::string_view name, int32_t& status) {
  setup::derivative_lines(header, status, true);
  setup::name(name);
}

void describe_horizontal(int32_t& status) {
  describe_derivative("horizontal grad", horizontal_derivative_filter.name, status);
}
void describe_dxdz(int32_t& status) {
  describe_derivative("grad d2dxdz: ", dxdz_filter.name, status);
}
void describe_dydz(int32_t& status) {
  describe_derivative("grad d2dydz: ", dydz_filter.name, status);
}
void describe_dxdy(int32_t& status) {
  describe_derivative("grad d2dxdy: ", dxdy_filter.name, status);
}
void describe_dx_integral(int32_t& status) {
  describe_derivative("grad izdx/dy: ", dx_integral_filter.name, status);
}
void describe_dz_integral(int32_t& status) {
  describe_derivative("grad izdz: ", dz_integral_filter.name, status);
}

// The directional derivative times the vertical derivative, the latter in single
// precision in the wavenumber domain and in double in the general design.
void with_vertical_derivative(double u, double v, float /*k*/, float* f) {
  double re = 0.0, im = 0.0;
  DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, re, im);
  const float vd = static_cast<float>(VERTICAL_DERIVATIVE_RESPONSE(u, v));
  re *= vd;
  im *= vd;
  multiply_coefficient(f, re, im);
}

void with_vertical_derivative_sample(double u, double v, double& re, double& im) {
  DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, re, im);
  const double d = VERTICAL_DERIVATIVE_RESPONSE(u, v);
  re *= d;
  im *= d;
}

// d2/dxdy: the x derivative times the y derivative, each direction set in the block,
// which keeps the y direction afterwards.
void along_x_and_y(double& xr, double& xi, double& yr, double& yi, double u, double v) {
  FilterParameters& p = filter_parameters();
  p.DIR_SIN = 1.0;
  p.DIR_COS = 0.0;
  DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, xr, xi);
  p.DIR_COS = 1.0;
  p.DIR_SIN = 0.0;
  DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, yr, yi);
}

// The wavenumber domain forms the product in single precision, the design in double.
void dxdy(double u, double v, float /*k*/, float* f) {
  double xr = 0.0, xi = 0.0, yr = 0.0, yi = 0.0;
  along_x_and_y(xr, xi, yr, yi, u, v);
  const std::complex<float> z =
      std::complex<float>(static_cast<float>(xr), static_cast<float>(xi)) *
      std::complex<float>(static_cast<float>(yr), static_cast<float>(yi));
  multiply_coefficient(f, z.real(), z.imag());
}

void dxdy_sample(double u, double v, double& re, double& im) {
  double xr = 0, xi = 0, yr = 0, yi = 0;
  along_x_and_y(xr, xi, yr, yi, u, v);
  re = xr * yr - xi * yi;
  im = xi * yr + xr * yi;
}

void with_vertical_integral(double u, double v, float /*k*/, float* f) {
  double re = 0.0, im = 0.0;
  DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, re, im);
  const float vi = static_cast<float>(VERTICAL_INTEGRAL_RESPONSE(u, v));
  re *= vi;
  im *= vi;
  multiply_coefficient(f, re, im);
}

// The general design samples 210 as it samples 209.
void with_vertical_integral_sample(double u, double v, double& re, double& im) {
  DIRECTIONAL_DERIVATIVE_RESPONSE(u, v, re, im);
  const double d = VERTICAL_INTEGRAL_RESPONSE(u, v);
  re *= d;
  im *= d;
}

void vertical_of_integral(double u, double v, float /*k*/, float* f) {
  scale_coefficient(
      f, static_cast<float>(VERTICAL_DERIVATIVE_RESPONSE(u, v)) * VERTICAL_INTEGRAL_RESPONSE(u, v));
}

}  // namespace

const FilterRecord horizontal_derivative_filter{
    .code = FILTER_HORIZONTAL_DERIVATIVE,
    .name = "HG",
    .title = "horizontal derivative in a direction",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::derivative_direction,
    .describe = describe_horizontal,
    .apply = complex_operator<DIRECTIONAL_DERIVATIVE_RESPONSE>,
    .general = DIRECTIONAL_DERIVATIVE_RESPONSE,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord dxdz_filter{
    .code = FILTER_DXDZ,
    .name = "DxDz",
    .title = "mixed derivative d2/dxdz",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::derivative_direction,
    .describe = describe_dxdz,
    .apply = with_vertical_derivative,
    .general = with_vertical_derivative_sample,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord dydz_filter{
    .code = FILTER_DYDZ,
    .name = "DyDz",
    .title = "mixed derivative d2/dydz",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::derivative_direction,
    .describe = describe_dydz,
    .apply = with_vertical_derivative,
    .general = with_vertical_derivative_sample,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord dxdy_filter{
    .code = FILTER_DXDY,
    .name = "DxDy",
    .title = "mixed derivative d2/dxdy",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::derivative_direction,
    .describe = describe_dxdy,
    .apply = dxdy,
    .general = dxdy_sample,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord dx_integral_filter{
    .code = FILTER_DX_INTEGRAL,
    .name = "DxVI",
    .title = "horizontal derivative of the vertical integral",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::derivative_direction,
    .describe = describe_dx_integral,
    .apply = with_vertical_integral,
    .general = with_vertical_integral_sample,
    .single_operator = true,
    .in_memory = true,
};

const FilterRecord dz_integral_filter{
    .code = FILTER_DZ_INTEGRAL,
    .name = "DzVI",
    .title = "vertical derivative of the vertical integral",
    .parameters = kParameters,
    .is_complex = true,
    .directions = setup::derivative_direction,
    .describe = describe_dz_integral,
    .apply = vertical_of_integral,
    .general = with_vertical_integral_sample,
    .single_operator = true,
    .in_memory = true,
};

}  // namespace qel::transforms
