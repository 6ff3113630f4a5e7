// Synthetic MT soundings for the Rho+ tests: layered-earth impedances turned into the
// caller's 9-value data table.
#pragma once

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace rhoplus_testing {

using Complex = std::complex<double>;
inline constexpr double kMu0 = 4e-7 * M_PI;

// Surface impedance of a stack of layers over a half-space (exp(+i w t)), by the
// upward recursion through each layer.
inline Complex layered_impedance(double f, const std::vector<double>& rho,
                                 const std::vector<double>& thick) {
  const double w = 2.0 * M_PI * f;
  const Complex iwm(0.0, w * kMu0);
  Complex z = iwm / std::sqrt(iwm / rho.back());
  for (size_t j = thick.size(); j-- > 0;) {
    const Complex k = std::sqrt(iwm / rho[j]);
    const Complex z0 = iwm / k;
    const Complex t = std::tanh(k * thick[j]);
    z = z0 * (z + z0 * t) / (z0 + z * t);
  }
  return z;
}

struct Datum {
  double f, rho, rho_err, phi, phi_err;
};

inline std::vector<float> table(const std::vector<Datum>& data) {
  std::vector<float> t;
  for (const Datum& d : data) {
    for (double v : {d.f, d.rho, d.rho_err, d.phi, d.phi_err, 1.0, 1.0, 0.0, 0.0})
      t.push_back(static_cast<float>(v));
  }
  return t;
}

inline std::vector<Datum> sounding(const std::function<Complex(double)>& z, int n, double f0,
                                   double f1, double rho_err = 0.05, double phi_err = 1.43) {
  std::vector<Datum> data;
  for (int i = 0; i < n; ++i) {
    const double f = f0 * std::pow(f1 / f0, i / double(n - 1));
    const Complex zi = z(f);
    const double rho = std::norm(zi) / (2.0 * M_PI * f * kMu0);
    data.push_back({f, rho, rho_err * rho, std::arg(zi) * 180.0 / M_PI, phi_err});
  }
  return data;
}

// 100 ohm-m, 1 km thick, over 10 ohm-m; n frequencies from 1e-3 to 1e3 Hz.
inline std::vector<Datum> two_layer(int n = 20) {
  return sounding(
      [](double f) {
        return layered_impedance(f, {100.0, 10.0}, {1000.0});
      },
      n, 1e-3, 1e3);
}

}  // namespace rhoplus_testing
