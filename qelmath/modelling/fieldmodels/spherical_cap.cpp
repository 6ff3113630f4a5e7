#include "modelling/fieldmodels/spherical_cap.h"

#include "base/angles.h"

#include <cmath>

namespace qel::fieldmodels {

double spherical_cap_attraction(double radius, double caprad, double height) {
  constexpr double kTwoPi = 2 * kestrine::base::pi_as_stored;
  const double r = (radius > 0.001 && radius < 1000000.0) ? radius : kDefaultEarthRadiusKm;
  const double s = (caprad > 0.001 && caprad < kTwoPi * r * 0.25) ? caprad : kDefaultCapRadiusKm;
  const double h = height;
  const double rh = r + h;
  const double alpha = s / rh;  // the cap's angle seen from the station's radius
  const double eta = r / rh;
  const double eps = h / rh;
  const double t = std::sin(alpha / 2.0);
  const double f = std::cos(alpha);
  const double k = std::sin(alpha) * std::sin(alpha);
  const double d = std::sqrt((f - eta) * (f - eta) + k);
  const double lambda = d * ((f + eta) * eta + 3.0 * f * f - 2.0) +
                        t * (4.0 * t * t - 6.0 * f * f) -
                        3.0 * k * f * std::log(2.0 * (t - t * t) / (f - eta + d));
  return kTwoPi * 6.673 * 2.67 * ((1.0 - eps + eps * eps / 3.0) * h - rh / 3.0 * lambda);
}

}  // namespace qel::fieldmodels
