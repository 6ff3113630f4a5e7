// Vertical attraction of a spherical cap of rock (density 2.67) between the sea-level
// sphere and the sphere through the station: the Bouguer correction with curvature.
#ifndef QELMATH_MODELLING_FIELDMODELS_SPHERICAL_CAP_H
#define QELMATH_MODELLING_FIELDMODELS_SPHERICAL_CAP_H

namespace qel::fieldmodels {

inline constexpr double kDefaultEarthRadiusKm = 6371.0;
inline constexpr double kDefaultCapRadiusKm = 166.7;

// mGal, lengths in km. A radius outside (0.001, 1e6) takes 6371; a cap radius outside
// (0.001, a quarter circumference) takes 166.7.
double spherical_cap_attraction(double radius, double caprad, double height);

}  // namespace qel::fieldmodels

#endif
