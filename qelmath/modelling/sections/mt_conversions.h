// Conversions between apparent resistivity and phase, the SI impedance of a half-space
// and the C-response, for one period T in seconds. Angles in degrees.
#ifndef QELMATH_MODELLING_SECTIONS_MT_CONVERSIONS_H
#define QELMATH_MODELLING_SECTIONS_MT_CONVERSIONS_H

#include <complex>

namespace qel::sections {

inline constexpr float kMtTwoPi = 6.283184f;
inline constexpr float kMtMu0 = 1.2566368E-6f;

std::complex<float> resistivity_to_impedance(float rho, float phi, float period);
float impedance_to_resistivity(std::complex<float> z, float period);
float impedance_to_phase(std::complex<float> z);
// Z / (i omega mu0), in metres.
std::complex<float> resistivity_to_c_response(float rho, float phi, float period);

}  // namespace qel::sections

#endif
