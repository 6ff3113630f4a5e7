// The two ways FFTRSP multiplies a coefficient by an operator, and the component
// combinations the filters share.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>

namespace qel::transforms {

// A real factor multiplies both parts in single precision.
inline void scale_coefficient(float* f, double factor) {
  const float r = static_cast<float>(factor);
  f[0] *= r;
  f[1] *= r;
}

// A complex factor is multiplied in double and stored back in single.
inline void multiply_coefficient(float* f, double re, double im) {
  const std::complex<double> z = std::complex<double>(f[0], f[1]) * std::complex<double>(re, im);
  f[0] = static_cast<float>(z.real());
  f[1] = static_cast<float>(z.imag());
}

// FFTRSP's application of an operator that is the one response, real or complex.
template <double (*Response)(double, double)>
void real_operator(double u, double v, float /*k*/, float* f) {
  scale_coefficient(f, Response(u, v));
}
template <void (*Response)(double, double, double&, double&)>
void complex_operator(double u, double v, float /*k*/, float* f) {
  double re = 0.0, im = 0.0;
  Response(u, v, re, im);
  multiply_coefficient(f, re, im);
}

// The general convolution design's sample of a real operator (imaginary part 0).
template <double (*Response)(double, double)>
void real_sample(double u, double v, double& re, double& /*im*/) {
  re = Response(u, v);
}

// The vertical derivative of RPARAM(1)'s order times the high-wavenumber taper, as
// FFTRSP applies it (vertical derivative, total gradient).
void tapered_vertical_derivative(double u, double v, float k, float* f);

// The magnitude of the three components: the total gradient, the field magnitude.
inline float total_magnitude(int32_t /*option*/, float x, float y, float z) {
  return std::sqrt(z * z + x * x + y * y);
}

}  // namespace qel::transforms
