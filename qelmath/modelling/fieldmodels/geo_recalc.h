// Preparation of the geocentric-route coefficients for a moment of universal time, and the
// dipole, sun and magnetospheric-frame quantities of that moment.
#ifndef QELMATH_MODELLING_FIELDMODELS_GEO_RECALC_H
#define QELMATH_MODELLING_FIELDMODELS_GEO_RECALC_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qel::fieldmodels {

// Quantities of the last preparation, 1-based positions as listed: 1-8 dipole axis
// (sin/cos of colatitude and longitude and their products), 9-10 sin/cos mu, 11-12 sin/cos
// of the dipole tilt, 13-14 sin/cos kappa, 15 kappa, 16 tilt, 17 magnetic local time of
// the sun in hours, 18-19 cos/sin of the sidereal angle, 20-28 the geographic-to-
// magnetospheric rotation, column by column.
inline constexpr int kGeoFrameValues = 28;
using GeoFrame = std::array<double, kGeoFrameValues>;
const GeoFrame& geo_frame();
void reset_geo_frame();

// Epochs whose sets the preparation interpolates; years are limited to this span.
inline constexpr int kGeoFirstYear = 1965;
inline constexpr int kGeoLastYear = 2010;

// Recursion factors (N - M)(N + M - 2) / ((2N - 1)(2N - 3)) in single precision.
void geo_recursion_factors(std::span<double> rec);

// Multiplies Schmidt semi-normalised coefficients into the form the recursion uses.
void geo_normalise(std::span<double> coef);
double geo_normalisation_factor(int degree, int order);

// Fills gcoef, hcoef and rec (105 values each) and the frame. Years before 1965 count as
// 1965, after 2010 as 2010; from 2005 on the 2005.0 set is extrapolated.
void geo_recalc(int32_t iyear, int32_t iday, int32_t ihour, int32_t imin, int32_t isec,
                std::span<double> gcoef, std::span<double> hcoef, std::span<double> rec);

}  // namespace qel::fieldmodels

#endif
