// The field in geocentric spherical components from coefficients prepared in advance
// (arrays of 105 values indexed N(N-1)/2 + M, degree N - 1, order M - 1).
#ifndef QELMATH_MODELLING_FIELDMODELS_GEOCENTRIC_FIELD_H
#define QELMATH_MODELLING_FIELDMODELS_GEOCENTRIC_FIELD_H

#include <cstddef>
#include <span>

namespace qel::fieldmodels {

inline constexpr size_t kGeoCoefficients = 105;

struct GeoFieldComponents {
  double br = 0.0;      // radial, outward
  double btheta = 0.0;  // colatitude, southward
  double bphi = 0.0;    // longitude, eastward
};

// Highest degree summed at r_re reference radii (fewer terms far out); r_re > 0.
int igrf_geo_degree(double r_re);

// gcoef, hcoef: normalised coefficients; rec: recursion factors. A distance that is not
// positive gives NaN components.
GeoFieldComponents igrf_geo(double r_re, double colat_rad, double lon_rad,
                            std::span<const double> gcoef, std::span<const double> hcoef,
                            std::span<const double> rec);

}  // namespace qel::fieldmodels

#endif
