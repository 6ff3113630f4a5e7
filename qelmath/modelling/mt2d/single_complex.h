// Single-precision complex values whose divisions are formed in double precision.
#pragma once

#include <complex>

namespace qel::mt2d {

inline std::complex<float> to_single(std::complex<double> v) {
  return {static_cast<float>(v.real()), static_cast<float>(v.imag())};
}

inline std::complex<float> divide(std::complex<float> a, std::complex<float> b) {
  return to_single(std::complex<double>(a) / std::complex<double>(b));
}

}  // namespace qel::mt2d
