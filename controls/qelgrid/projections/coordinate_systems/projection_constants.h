// The 20 derived constants of a coordinate-system record: the ellipsoid's axes and
// eccentricities and, for the conic projections, their cone constants. They come from
// the numerical library's CRDPRM, the routine that gives the same constants to records
// read back from the settings, so a system built from the EPSG definitions and the same
// system stored and loaded again convert coordinates alike.
#pragma once

#include <array>
#include <cstdint>

namespace qelgrid::projections {

// Projection indexes 3 (Lambert conformal), 4 (Albers equal-area) and 5 (equidistant).
inline constexpr bool is_conic_projection(int32_t projection) {
  return projection >= 3 && projection <= 5;
}

// The ellipsoid code of the sphere ("Mercator (Spherical)").
inline constexpr int32_t kSphereEllipsoid = 23;

// Fills the constants (element 1 at index 0) from the angles in degrees. An ellipsoid
// code outside 2..23 takes the values of code 1 and becomes 1. Elements a projection
// does not set keep what was passed in. False when the numerical library is not
// loaded: nothing is changed then.
bool compute_projection_constants(int32_t& ellipsoid, int32_t projection, int32_t hemisphere,
                                  double longitude_of_origin, double latitude_of_origin,
                                  double standard_parallel_1, double standard_parallel_2,
                                  double false_easting, double false_northing, double scale_factor,
                                  double zone_width, std::array<double, 20>& constants);

}  // namespace qelgrid::projections
