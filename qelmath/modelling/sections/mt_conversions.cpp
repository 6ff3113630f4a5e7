#include "modelling/sections/mt_conversions.h"

#include <cmath>

namespace qel::sections {
namespace {

constexpr float kRadPerDeg = 3.141592f / 180.0f;
constexpr float kDegPerRad = 180.0f / 3.141592f;

}  // namespace

std::complex<float> resistivity_to_impedance(float rho, float phi, float period) {
  const float omega = kMtTwoPi / period;
  const float modulus = std::sqrt(omega * rho * kMtMu0);
  const float a = phi * kRadPerDeg;
  return {modulus * std::cos(a), modulus * std::sin(a)};
}

float impedance_to_resistivity(std::complex<float> z, float period) {
  const float omega = kMtTwoPi / period;
  const auto modulus = static_cast<float>(std::abs(std::complex<double>(z)));
  return modulus * modulus / (omega * kMtMu0);
}

float impedance_to_phase(std::complex<float> z) {
  return std::atan2(z.imag(), z.real()) * kDegPerRad;
}

std::complex<float> resistivity_to_c_response(float rho, float phi, float period) {
  const float omega = kMtTwoPi / period;
  const float scale = std::sqrt(rho * omega / kMtMu0);
  const float a = phi * kRadPerDeg;
  return {scale * std::sin(a) / omega, -scale * std::cos(a) / omega};
}

}  // namespace qel::sections
